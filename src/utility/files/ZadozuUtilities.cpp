#include "utility/files/ZadozuUtilities.h"

#include "framework/archive/Win32File.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/CMap.h"
#include "framework/objects/CStringZ.h"
#include "imported/coretypes/char16.h"
#include "imported/kpa/CFirstRunFileCache.h"
#include "platform/host/Alerts.h"
#include "platform/toolbox/core/DateTime.h"
#include "utility/appservices/Spin.h"
#include "utility/appservices/ZadozuAppServices.h"
#include "utility/files/CURI.h"
#include "utility/files/PathUtilities.h"
#include "utility/strings/FStringBuffer.h"
#include "utility/strings/PlayerStrings.h"
#include "utility/strings/StringUtilities.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using CopyTimeTable = CMap<CString, const unsigned short*, FILETIME, FILETIME>;

constexpr uint32_t kBulkCount = 64;
constexpr int kMaxFilenameLength = 250;
constexpr uint32_t kBase36Span = 60466176; // 36 to the fifth power
const char kDSStore[] = ".DS_Store";

FILETIME ToFileTime(const UTCDateTime& date) {
    return FILETIME{date.lowSeconds, date.highSeconds};
}

bool ResolveRef(const unsigned short* path, FSRef* ref) {
    return path != nullptr && *path != 0 && CFile::MakeFSRef(path, ref);
}

// The POSIX text of a path, for the few calls that go to the host directly.
bool PosixPath(const unsigned short* path, std::string* out) {
    return path != nullptr && CFile::PathTextToPosix(path, char16_wcslen(path), kCFURLPOSIXPathStyle, out);
}

bool IsSymbolicLink(const unsigned short* path) {
    std::string posix;
    struct stat st;
    return PosixPath(path, &posix) && lstat(posix.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsDotEntry(const unsigned short* name) {
    return char16_wcscmp(name, CString(".")) == 0 || char16_wcscmp(name, CString("..")) == 0;
}

CString WithSlash(const CString& folder) {
    return folder.GetLength() > 0 && folder[folder.GetLength() - 1] == '/' ? folder : folder + WCHAR('/');
}

void AppendLog(FStringBuffer* log, const char* header, const CString& line) {
    if (log == nullptr)
        return;
    for (const char* c = header; *c != 0; ++c)
        log->Append(static_cast<unsigned char>(*c));
    log->Append('\r');
    log->Append('\n');
    const unsigned short* units = line;
    for (int i = 0, n = line.GetLength(); i < n; ++i)
        log->Append(units[i]);
    log->Append('\r');
    log->Append('\n');
}

bool IsExcluded(const CString& name, bool applyExclusions) {
    if (name == CString(kDSStore))
        return true;
    if (!applyExclusions)
        return false;
    const ZadozuAppServices* services = ZadozuAppServices::Get();
    if (services == nullptr)
        return false;
    const CStringArray& excluded = services->GetExcludedFileNames();
    for (int i = 0; i < excluded.GetSize(); ++i)
        if (excluded[i] == name)
            return true;
    return false;
}

struct CatalogItem {
    CString name;
    bool isFolder;
    FILETIME modified;
};

// The items of a folder in catalog order, read with the bulk catalog calls.
std::vector<CatalogItem> ReadCatalog(const FSRef& folder) {
    std::vector<CatalogItem> items;
    FSIterator iterator = nullptr;
    if (FSOpenIterator(&folder, &iterator) != noErr)
        return items;
    std::vector<FSCatalogInfo> infos(kBulkCount);
    std::vector<HFSUniStr255> names(kBulkCount);
    for (;;) {
        uint32_t count = 0;
        const OSErr status =
            FSGetCatalogInfoBulk(iterator, kBulkCount, &count, kFSCatInfoNodeFlags | kFSCatInfoContentMod,
                                 infos.data(), names.data());
        for (uint32_t i = 0; i < count; ++i) {
            CString name;
            name.SetFromHFSUniStr255(names[i]);
            items.push_back({name, (infos[i].nodeFlags & kFSNodeIsDirectoryMask) != 0,
                             ToFileTime(infos[i].contentModDate)});
        }
        if (status != noErr)
            break;
    }
    FSCloseIterator(iterator);
    return items;
}

struct CopyDeepOptions {
    bool deleteExisting;
    bool onlyNewer;
    bool unlock;
    bool applyExclusions;
    FStringBuffer* log;
    CFirstRunFileCache* firstRunCache;
};

void CopyDeepHelper(const CString& source, const CString& destination, bool recurse,
                    const CopyDeepOptions& options, CopyTimeTable& times) {
    FSRef sourceRef;
    FSRef destinationRef;
    if (!CFile::MakeFSRef(source, &sourceRef) || !CFile::MakeFSRef(destination, &destinationRef))
        return;
    for (const CatalogItem& item : ReadCatalog(destinationRef))
        if (!IsExcluded(item.name, options.applyExclusions))
            times.SetAt(destination + item.name, item.modified);
    for (const CatalogItem& item : ReadCatalog(sourceRef)) {
        if (IsExcluded(item.name, options.applyExclusions))
            continue;
        const CString sourcePath = source + item.name;
        const CString destinationPath = destination + item.name;
        FILETIME recorded{};
        bool exists = times.Lookup(destinationPath, recorded);
        if (!item.isFolder) {
            if (options.deleteExisting && exists) {
                ZadozuUtilities::FileDelete(destinationPath, false);
                exists = false;
            }
            if (!exists || (options.onlyNewer && CompareFileTime(&item.modified, &recorded) > 0)) {
                if (ZadozuUtilities::CopyFile(sourcePath, destinationPath, options.log) && options.unlock)
                    ZadozuUtilities::UnlockFile(destinationPath);
            }
            if (options.firstRunCache != nullptr)
                options.firstRunCache->AddEntry(destinationPath,
                                                (uint64_t(item.modified.dwHighDateTime) << 32) |
                                                    item.modified.dwLowDateTime);
        } else if (recurse) {
            if (!exists) {
                CreateDirectory(destinationPath, nullptr);
                AppendLog(options.log, "[create dir]", destinationPath);
            }
            CopyDeepHelper(sourcePath + WCHAR('/'), destinationPath + WCHAR('/'), true, options, times);
        }
        Spin();
    }
}

CString Base36(uint32_t value) {
    unsigned short digits[40];
    char16_itow(int(value), digits, 36);
    return CString(digits);
}

} // namespace

bool ZadozuUtilities::FileExists(const unsigned short* path) {
    FSRef ref;
    return ResolveRef(path, &ref);
}

bool FileExist(const unsigned short* path) {
    return path != nullptr && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool ZadozuUtilities::FileDelete(const unsigned short* path, bool unlock) {
    if (path == nullptr || *path == 0)
        return false;
    try {
        if (unlock && FileExists(path))
            UnlockFile(path);
        CFile::Remove(path);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

void ZadozuUtilities::UnlockFile(const unsigned short* path) {
    FSRef ref;
    FSCatalogInfo info{};
    if (!ResolveRef(path, &ref) ||
        FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr) != noErr)
        return;
    if ((info.nodeFlags & kFSNodeLockedMask) != 0) {
        info.nodeFlags &= uint16_t(~kFSNodeLockedMask);
        FSSetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info);
    }
}

bool ZadozuUtilities::IsFileLocked(const unsigned short* path) {
    FSRef ref;
    FSCatalogInfo info{};
    return ResolveRef(path, &ref) &&
           FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr) == noErr &&
           (info.nodeFlags & kFSNodeLockedMask) != 0;
}

bool ZadozuUtilities::IsFolder(const unsigned short* path) {
    if (path == nullptr)
        return false;
    CString folder(path);
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder = folder.Left(folder.GetLength() - 1);
    CFileStatus status;
    return FileExists(folder) && GetFileStatus(folder, status) &&
           (status.m_attribute & CFile::directory) != 0;
}

bool ZadozuUtilities::GetFileStatus(CFile& file, CFileStatus& status) {
    try {
        return file.GetStatus(status);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool ZadozuUtilities::GetFileStatus(const unsigned short* path, CFileStatus& status) {
    try {
        return path != nullptr && CFile::GetStatus(path, status);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool GetFileTimeFromPath(const unsigned short* path, FILETIME* creation, FILETIME* lastAccess,
                         FILETIME* lastWrite, uint64_t* size) {
    FSRef ref;
    if (!ResolveRef(path, &ref))
        return false;
    uint32_t which = 0;
    if (creation != nullptr)
        which |= kFSCatInfoCreateDate;
    if (lastAccess != nullptr)
        which |= kFSCatInfoAccessDate;
    if (lastWrite != nullptr)
        which |= kFSCatInfoContentMod;
    if (size != nullptr)
        which |= kFSCatInfoDataSizes | kFSCatInfoRsrcSizes;
    FSCatalogInfo info{};
    if (FSGetCatalogInfo(&ref, which, &info, nullptr, nullptr) != noErr)
        return false;
    if (creation != nullptr)
        *creation = ToFileTime(info.createDate);
    if (lastAccess != nullptr)
        *lastAccess = ToFileTime(info.accessDate);
    if (lastWrite != nullptr)
        *lastWrite = ToFileTime(info.contentModDate);
    if (size != nullptr)
        *size = info.dataLogicalSize + info.rsrcLogicalSize;
    return true;
}

bool ZadozuUtilities::IsFileNewer(const unsigned short* pathA, const unsigned short* pathB) {
    CFileStatus a;
    CFileStatus b;
    if (!GetFileStatus(pathA, a))
        a.m_mtime = CTime();
    if (!GetFileStatus(pathB, b))
        b.m_mtime = CTime();
    return a.m_mtime > b.m_mtime;
}

bool ZadozuUtilities::GetFileTypeAndCreator(const unsigned short* path, OSType* type, OSType* creator) {
    FSRef ref;
    FSCatalogInfo info{};
    if (!ResolveRef(path, &ref) ||
        FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr) != noErr)
        return false;
    if (type != nullptr)
        *type = info.finderInfo.fileType;
    if (creator != nullptr)
        *creator = info.finderInfo.fileCreator;
    return true;
}

bool ZadozuUtilities::SetFileTypeAndCreator(const unsigned short* path, OSType type, OSType creator) {
    FSRef ref;
    return ResolveRef(path, &ref) && FSChangeCreatorType(&ref, creator, type) == noErr;
}

bool ZadozuUtilities::CopyFile(const unsigned short* source, const unsigned short* destination,
                               FStringBuffer* log) {
    if (source == nullptr || destination == nullptr)
        return false;
    AppendLog(log, "[copy]", CString(destination));
    if (!::CopyFile(source, destination, FALSE))
        return false;
    CFileStatus sourceStatus;
    CFileStatus destinationStatus;
    if (GetFileStatus(source, sourceStatus) && GetFileStatus(destination, destinationStatus)) {
        destinationStatus.m_ctime = sourceStatus.m_ctime;
        destinationStatus.m_mtime = sourceStatus.m_mtime;
        try {
            CFile::SetStatus(destination, destinationStatus);
        } catch (CException* e) {
            e->Delete();
        }
    }
    return true;
}

void ZadozuUtilities::CopyDeep(const unsigned short* sourceFolder, const unsigned short* destinationFolder,
                               bool deleteExisting, bool recurse, bool onlyNewer, bool unlock,
                               bool applyExclusions, FStringBuffer* log, CFirstRunFileCache* firstRunCache) {
    if (sourceFolder == nullptr || destinationFolder == nullptr)
        return;
    CopyTimeTable times;
    const CopyDeepOptions options{deleteExisting, onlyNewer, unlock, applyExclusions, log, firstRunCache};
    CopyDeepHelper(CString(sourceFolder), CString(destinationFolder), recurse, options, times);
}

void ZadozuUtilities::DeleteDeep(const unsigned short* path, FStringBuffer* log) {
    if (path == nullptr || *path == 0)
        return;
    // A link given as the tree is the link alone.
    if (IsSymbolicLink(path)) {
        FileDelete(path, false);
        return;
    }
    const CString folder(path);
    const CString prefix = WithSlash(folder);
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(prefix + WCHAR('*'), &data);
    if (find == INVALID_HANDLE_VALUE) {
        RemoveDirectory(folder);
        return;
    }
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0 || IsDotEntry(data.cFileName))
            continue;
        const CString name(data.cFileName);
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder)
            DeleteDeep(prefix + name, log);
        else
            FileDelete(prefix + name, false);
        AppendLog(log, isFolder ? "[delete dir]" : "[delete file]", name);
    } while (FindNextFile(find, &data));
    FindClose(find);
    RemoveDirectory(folder);
}

bool ZadozuUtilities::FileExchange(const unsigned short* pathA, const unsigned short* pathB) {
    std::string posixA;
    std::string posixB;
    if (!PosixPath(pathA, &posixA) || !PosixPath(pathB, &posixB))
        return false;
    if (renameat2(AT_FDCWD, posixA.c_str(), AT_FDCWD, posixB.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // The file system cannot swap in one step: three renames, undone on the first failure.
    CString temp(pathA);
    GetPathFromFileName(temp);
    if (!FileGetTempPath(temp, CString(".oxa"), false))
        return false;
    int done = 0;
    try {
        CFile::Rename(pathA, temp);
        done = 1;
        CFile::Rename(pathB, pathA);
        done = 2;
        CFile::Rename(temp, pathB);
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    try {
        if (done == 2)
            CFile::Rename(pathA, pathB);
        if (done >= 1)
            CFile::Rename(temp, pathA);
    } catch (CException* e) {
        e->Delete();
    }
    return false;
}

int ZadozuUtilities::GetDirectoryContents(const CString& folderPath, CStringArray& list, bool recurse) {
    const CString folder = WithSlash(folderPath);
    int result = 1;
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(folder + WCHAR('*'), &data);
    if (find == INVALID_HANDLE_VALUE)
        return result;
    do {
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder && recurse) {
            if (!IsDotEntry(data.cFileName))
                result = GetDirectoryContents(folder + CString(data.cFileName) + WCHAR('/'), list, true);
        } else if ((data.dwFileAttributes & 0x103) == 0) {
            list.Add(folder + CString(data.cFileName));
        }
    } while (FindNextFile(find, &data));
    FindClose(find);
    return result;
}

int ZadozuUtilities::ReadDocumentListFromDisk(const CString& folderPath, DWORD attributeMask,
                                              CStringArray& list, const unsigned short* extension,
                                              int maxCount) {
    const CString folder = ResolveShortcut(folderPath);
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(folder + CString("/*"), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int added = 0;
    do {
        if (IsDotEntry(data.cFileName) || (data.dwFileAttributes & attributeMask) == 0)
            continue;
        const CString resolved = ResolveShortcut(folder + WCHAR('/') + CString(data.cFileName));
        if (extension != nullptr && *extension != 0 && !DoesFileHaveExt(resolved, extension))
            continue;
        list.Add(resolved);
        ++added;
    } while ((maxCount < 0 || added < maxCount) && FindNextFile(find, &data));
    FindClose(find);
    SortStringArray(list);
    return added;
}

bool ZadozuUtilities::FileGetTempPath(CString& folder, const unsigned short* suffix, bool create) {
    static int counter = 0;
    if (folder.IsEmpty())
        return false;
    const CString original = folder;
    const CString stem = WithSlash(folder) + CString("temp");
    const int start = counter;
    CString candidate;
    for (;;) {
        unsigned short digits[8];
        char16_swprintf(digits, 8, CString("%04d"), counter);
        candidate = stem + CString(digits);
        if (suffix != nullptr)
            candidate += CString(suffix);
        counter = (counter + 1) % 10000;
        if (!FileExists(candidate))
            break;
        if (counter == start)
            return false;
    }
    folder = candidate;
    if (create) {
        FILE* file = _wfopen(candidate, CString("wb"));
        if (file == nullptr) {
            folder = original;
            return false;
        }
        std::fclose(file);
    }
    return true;
}

CString ZadozuUtilities::GetTemporaryFilename(const unsigned short* extension) {
    const CString folder = GetConfigurationPath(true, kUserConfig);
    CString name;
    for (int attempt = 0; attempt < 11; ++attempt) {
        const uint32_t ticks = TickCount() % kBase36Span;
        const uint32_t seconds = uint32_t(std::time(nullptr)) % kBase36Span;
        name = folder + CString("TMP") + Base36(ticks) + Base36(seconds);
        if (extension != nullptr && *extension != 0)
            name += WCHAR('.') + CString(extension);
        if (!FileExists(name))
            break;
    }
    return name;
}

bool ZadozuUtilities::IsTemporaryFilename(const CString& path) {
    CString fileName = path;
    GetBaseFileName(fileName);
    CString folder = path;
    GetPathFromFileName(folder);
    const CString userFolder = GetConfigurationPath(false, kUserConfig);
    return fileName.Left(3) == u"TMP" && !userFolder.IsEmpty() &&
           folder.Left(userFolder.GetLength()) == userFolder;
}

void ZadozuUtilities::DeleteTempNimbarDescriptorFile(const CString& name) {
    std::vector<unsigned short> buffer(1025, 0);
    GetTempPath(1024, buffer.data());
    const CString path = CString(buffer.data()) + name + CString("-app.xml");
    if (FileExists(path))
        FileDelete(path, false);
}

bool ZadozuUtilities::MakeValidFilename(CString& name, bool encode) {
    if (name.IsEmpty() || name.GetLength() >= kMaxFilenameLength)
        return false;
    static const CString kReplaced("\"[]:;=,*?<>|");
    CString out;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned short ch = name[i];
        if (ch == 0x0003)
            continue;
        if (encode && ch == '&' && i + 1 < name.GetLength() && name[i + 1] == '#') {
            out += CString("&#038&#035");
            ++i;
        } else if (kReplaced.Find(ch) >= 0) {
            if (encode) {
                unsigned short code[8];
                char16_swprintf(code, 8, CString("&#%03d"), int(ch));
                out += CString(code);
            }
        } else {
            out += ch;
        }
    }
    name = out;
    return true;
}

bool ZadozuUtilities::IsValidFilename(const CString& name) {
    if (name.IsEmpty() || name.GetLength() >= kMaxFilenameLength)
        return false;
    CStringZ badChars;
    badChars.LoadString("$$$/private/IDS_TEMPLATE_BAD_FILE_CHARS=./\\[]:;=,*?<>|");
    return name.FindOneOf(badChars) < 0;
}

bool ZadozuUtilities::IsValidFilenameDoubleByte(const CString& name, const char* messageKey) {
    bool valid = !name.IsEmpty();
    if (valid) {
        CStringZ badChars;
        badChars.LoadString("$$$/private/IDS_TEMPLATE_BAD_FILE_CHARS=./\\[]:;=,*?<>|");
        const ZadozuAppServices* services = ZadozuAppServices::Get();
        const bool doubleByte = services != nullptr && services->IsDoubleByteScript();
        for (int i = 0; valid && i < name.GetLength(); ++i) {
            if (badChars.Find(name[i]) >= 0)
                valid = false;
            else if (doubleByte && PlayerIsLeadByte(static_cast<unsigned char>(name[i] & 0xFF)))
                ++i;
        }
    }
    if (!valid) {
        CStringZ message;
        message.LoadString(messageKey);
        SysBeep(1);
        DisplayMessageBox(message.GetAsUniCharStr(), 0);
    }
    return valid;
}

bool ZadozuUtilities::GetModuleFileName(CString& path) {
    std::vector<unsigned short> buffer(1025, 0);
    ::GetModuleFileName(nullptr, buffer.data(), 1024);
    path = CString(buffer.data());
    return !path.IsEmpty();
}

bool ZadozuUtilities::DoesFileHaveExt(const CString& path, const unsigned short* extension) {
    const int dot = path.ReverseFind('.');
    const CString tail = dot < 0 ? CString() : path.Mid(dot);
    return extension != nullptr && tail.CompareNoCase(extension) == 0;
}

CString ZadozuUtilities::ResolveShortcut(const CString& path) {
    if (!IsSymbolicLink(path))
        return path;
    std::string posix;
    PosixPath(path, &posix);
    char* target = realpath(posix.c_str(), nullptr);
    if (target == nullptr)
        return path;
    FSRef ref;
    const bool made = FSPathMakeRef(target, &ref, nullptr) == noErr;
    std::free(target);
    return made ? CFile::GetFilePath(ref) : path;
}

bool ZadozuUtilities::ConvertURIToFilepath(const CString& uri, CString& path, bool mustExist) {
    const CURI parsed(uri);
    const CString candidate = parsed.GetScheme() == u"file" ? parsed.ToLocalPath() : CString();
    if (mustExist && !FileExists(candidate))
        return false;
    if (!parsed.IsValidURI() || candidate.IsEmpty())
        return false;
    path = candidate;
    return true;
}
