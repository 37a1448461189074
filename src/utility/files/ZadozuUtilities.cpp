#include "utility/files/ZadozuUtilities.h"

#include "framework/archive/Win32File.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/CStringZ.h"
#include "imported/coretypes/char16.h"
#include "imported/kpa/CFirstRunFileCache.h"
#include "platform/host/Alerts.h"
#include "platform/host/Alerts.h"
#include "platform/toolbox/core/DateTime.h"
#include "platform/toolbox/files/Files.h"
#include "utility/appservices/Spin.h"
#include "utility/appservices/ZadozuAppServices.h"
#include "utility/files/CURI.h"
#include "utility/files/PathUtilities.h"
#include "utility/strings/CUTFConversion.h"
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
#include <unordered_map>
#include <vector>

namespace {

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

// The modification time as the catalog gives it: seconds since 1904, as a FILETIME's two halves.
uint64_t CatalogSeconds(const struct stat& st) {
    const int64_t seconds = int64_t(st.st_mtim.tv_sec) + int64_t(kMacEpochToUnix);
    return seconds > 0 ? uint64_t(seconds) & 0xFFFFFFFFFFFFull : 0;
}

CString NameText(const std::string& bytes) {
    CString text;
    UTF8ToCString(text, bytes.c_str());
    return text;
}

// The entries of a folder in directory order; none when it cannot be read.
std::vector<FSFolderEntry> ReadFolder(const std::string& folder) {
    std::vector<FSFolderEntry> items;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        FSReadFolderAt(fd, items);
        close(fd);
    }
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

bool UnlockPath(const std::string& path) {
    FSRef ref;
    FSCatalogInfo info{};
    if (FSPathMakeRef(path.c_str(), &ref, nullptr) != noErr ||
        FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr) != noErr)
        return false;
    if ((info.nodeFlags & kFSNodeLockedMask) == 0)
        return true;
    info.nodeFlags &= uint16_t(~kFSNodeLockedMask);
    return FSSetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info) == noErr;
}

// Deletes one item of the destination, a link as the link, a locked item not at all.
bool DeleteItem(const std::string& path) {
    FSRef ref;
    return FSPathMakeRef(path.c_str(), &ref, nullptr) == noErr && FSDeleteObject(&ref) == noErr;
}

// Names are copied by their bytes, whatever they encode, and nothing in the destination is
// followed: a link there is an item that is replaced or left, never a way into another folder.
// Returns false when an item could not be copied; each such item is logged.
bool CopyDeepHelper(const std::string& source, const std::string& destination, bool recurse,
                    const CopyDeepOptions& options) {
    struct DestinationItem {
        mode_t mode;
        uint64_t modified;
    };
    std::unordered_map<std::string, DestinationItem> existing;
    for (const auto& [name, st] : ReadFolder(destination))
        if (!IsExcluded(NameText(name), options.applyExclusions))
            existing.emplace(name, DestinationItem{st.st_mode, CatalogSeconds(st)});
    bool complete = true;
    auto failed = [&](const std::string& path) {
        AppendLog(options.log, "[cannot copy]", NameText(path));
        complete = false;
    };
    for (const auto& [name, st] : ReadFolder(source)) {
        if (IsExcluded(NameText(name), options.applyExclusions))
            continue;
        const std::string sourcePath = source + "/" + name;
        const std::string destinationPath = destination + "/" + name;
        const auto found = existing.find(name);
        bool exists = found != existing.end();
        const uint64_t modified = CatalogSeconds(st);
        if (!S_ISDIR(st.st_mode)) {
            if (options.deleteExisting && exists) {
                DeleteItem(destinationPath);
                exists = false;
            }
            if (!exists || (options.onlyNewer && modified > found->second.modified)) {
                AppendLog(options.log, "[copy]", NameText(destinationPath));
                if (FSCopyObjectAtPath(sourcePath, destinationPath, true) != noErr)
                    failed(destinationPath);
                else if (options.unlock)
                    UnlockPath(destinationPath);
            }
            if (options.firstRunCache != nullptr)
                options.firstRunCache->AddEntry(NameText(destinationPath), modified);
        } else if (recurse) {
            if (exists && !S_ISDIR(found->second.mode)) {
                if (!options.deleteExisting || !DeleteItem(destinationPath)) {
                    failed(destinationPath);
                    continue;
                }
                exists = false;
            }
            if (!exists) {
                if (mkdir(destinationPath.c_str(), 0777) != 0) {
                    failed(destinationPath);
                    continue;
                }
                AppendLog(options.log, "[create dir]", NameText(destinationPath));
            }
            complete = CopyDeepHelper(sourcePath, destinationPath, true, options) && complete;
        }
        Spin();
    }
    return complete;
}

// The folder without the slashes that end it ("/" stays).
std::string FolderPath(const unsigned short* folder) {
    std::string path;
    if (!PosixPath(folder, &path))
        return std::string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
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

bool ZadozuUtilities::CopyDeep(const unsigned short* sourceFolder, const unsigned short* destinationFolder,
                               bool deleteExisting, bool recurse, bool onlyNewer, bool unlock,
                               bool applyExclusions, FStringBuffer* log, CFirstRunFileCache* firstRunCache) {
    const std::string source = FolderPath(sourceFolder);
    const std::string destination = FolderPath(destinationFolder);
    struct stat st {};
    if (source.empty() || destination.empty() || stat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        stat(destination.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const CopyDeepOptions options{deleteExisting, onlyNewer, unlock, applyExclusions, log, firstRunCache};
    return CopyDeepHelper(source, destination, recurse, options);
}

bool ZadozuUtilities::DeleteDeep(const unsigned short* path, FStringBuffer* log) {
    std::string posix;
    if (path == nullptr || *path == 0 || !PosixPath(path, &posix))
        return false;
    const OSErr err = FSDeleteTreeAtPath(posix, [log](const std::string& name, bool isFolder, OSErr result) {
        const char* header = result != noErr ? "[cannot delete]"
                             : isFolder      ? "[delete dir]"
                                             : "[delete file]";
        AppendLog(log, header, NameText(name));
    });
    return err == noErr;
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
