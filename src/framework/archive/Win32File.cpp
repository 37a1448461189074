#include "framework/archive/Win32File.h"

#include "framework/archive/CFile.h"
#include "framework/archive/CFileImpl.h"
#include "framework/archive/MSharedLibrary.h"
#include "framework/exceptions/CException.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/files/Files.h"
#include "platform/toolbox/files/PathText.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

DWORD gLastError = 0;

void SetLastOSErr(OSErr err) {
    gLastError = DWORD(int32_t(err));
}

using Text = char16string;

void CopyOut(unsigned short* out, const Text& text) {
    if (out != nullptr) {
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
    }
}

unsigned short UpperASCII(unsigned short c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned short>(c - 32) : c;
}

bool IsWildcard(const Text& fname, const Text& ext) {
    return fname.find_first_of(char16_units(u"*?")) != Text::npos || ext.find('*') != Text::npos;
}

// The last component of path text, ignoring one trailing '/'.
Text LastComponent(Text path) {
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == Text::npos ? path : path.substr(slash + 1);
}

Text WithoutTrailingSlash(Text path) {
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool Resolve(const Text& path, FSRef* ref) {
    return CFile::MakeFSRef(path.c_str(), path.size(), ref, -1);
}

OSErr SetLocked(const FSRef& ref, bool locked) {
    return locked ? CFile::LockFile(ref) : CFile::UnlockFile(ref);
}

bool IsLocked(const FSRef& ref) {
    return CFile::FileLocked(ref) == fLckdErr;
}

bool IsDirectory(const FSRef& ref) {
    FSCatalogInfo info;
    return FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr) == noErr &&
           (info.nodeFlags & kFSNodeIsDirectoryMask) != 0;
}

// A name for a scratch item beside the destination, unused at the time of asking.
std::u16string ScratchName(const FSRef& folder, const Text& base, const char16_t* purpose) {
    static unsigned serial = 0;
    for (;;) {
        std::u16string name = u".";
        name.append(base.begin(), base.begin() + std::min<size_t>(base.size(), 200));
        name += purpose;
        for (unsigned n = ++serial; n != 0; n /= 10)
            name.push_back(char16_t(u'0' + n % 10));
        FSRef existing;
        if (FSMakeFSRefUnicode(&folder, name.size(), name.data(), 0xFFFF, &existing) != noErr)
            return name;
    }
}

// ---- directory enumeration ----

constexpr uint32_t kFindInfoBits = kFSCatInfoNodeFlags | kFSCatInfoCreateDate | kFSCatInfoContentMod |
                                   kFSCatInfoAccessDate | kFSCatInfoFinderInfo | kFSCatInfoDataSizes |
                                   kFSCatInfoRsrcSizes;
constexpr uint32_t kFindBatch = 32;

struct FindState {
    FSIterator iterator = nullptr; // none when a single item was looked up
    OSErr status = noErr;          // of the last bulk read: 0 more may follow, -1417 no more
    uint32_t capacity = 1;
    std::vector<FSCatalogInfo> infos;
    std::vector<HFSUniStr255> names;
    uint32_t count = 0;
    uint16_t index = 0;
    Text pattern;

    ~FindState() { Finish(); }
    void Finish() {
        infos = {};
        names = {};
        count = index = 0;
        if (iterator != nullptr)
            FSCloseIterator(iterator);
        iterator = nullptr;
        status = errFSNoMoreItems;
    }
    void ReadBatch() {
        index = 0;
        status = FSGetCatalogInfoBulk(iterator, capacity, &count, kFindInfoBits, infos.data(), names.data());
    }
};

FindState* AsFindState(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? nullptr : static_cast<FindState*>(h);
}

FILETIME ToFileTime(const UTCDateTime& t) {
    return FILETIME{t.lowSeconds, t.highSeconds};
}

void FillFindData(const FSCatalogInfo& info, WIN32_FIND_DATA* data) {
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (info.nodeFlags & kFSNodeLockedMask)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (info.nodeFlags & kFSNodeIsDirectoryMask)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (info.finderInfo.finderFlags & kIsInvisible)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    data->dwFileAttributes = attributes;
    data->ftCreationTime = ToFileTime(info.createDate);
    data->ftLastAccessTime = ToFileTime(info.accessDate);
    data->ftLastWriteTime = ToFileTime(info.contentModDate);
    data->nFileSizeHigh = 0;
    data->nFileSizeLow = DWORD(info.dataLogicalSize + info.rsrcLogicalSize);
    data->cAlternateFileName[0] = 0;
    data->fileType = info.finderInfo.fileType;
    data->creator = info.finderInfo.fileCreator;
    data->finderFlags = info.finderInfo.finderFlags;
}

// ---- module path kept while an application cache scope is open ----

int gAppCacheDepth = 0;
Text& KeptModulePath() {
    static Text kept;
    return kept;
}

// ---- dates ----

struct DateFormatCloser {
    void operator()(UDateFormat* f) const { udat_close(f); }
};
using DateFormatPtr = std::unique_ptr<UDateFormat, DateFormatCloser>;

UDateFormat* Formatter(UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, const char16_t* zone) {
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* f = udat_open(timeStyle, dateStyle, nullptr, reinterpret_cast<const UChar*>(zone),
                               zone ? -1 : 0, nullptr, 0, &status);
    if (U_FAILURE(status)) {
        if (f != nullptr)
            udat_close(f);
        return nullptr;
    }
    return f;
}

void CopyFormatted(const UChar* text, int32_t length, unsigned short* out, int count) {
    if (out == nullptr || count < 1)
        return;
    const int n = std::min<int>(std::max<int32_t>(length, 0), count - 1);
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<unsigned short>(text[i]);
    out[n] = 0;
}

} // namespace

void SetLastError(DWORD dwErrCode) {
    gLastError = dwErrCode;
}

DWORD GetLastError() {
    return gLastError;
}

BOOL WildcardMatch(const unsigned short* pattern, const unsigned short* name) {
    const size_t m = pattern != nullptr ? char16_wcslen(pattern) : 0;
    const size_t len = name != nullptr ? char16_wcslen(name) : 0;
    // match[i * stride + j]: the pattern from i matches the name from j. A '*' that is not the
    // last unit cannot stand at the end of the name.
    const size_t stride = len + 1;
    std::vector<char> match((m + 1) * stride, 0);
    match[m * stride + len] = 1;
    for (size_t i = m; i-- > 0;) {
        char* row = &match[i * stride];
        const char* next = &match[(i + 1) * stride];
        if (pattern[i] == '*') {
            if (i + 1 == m) {
                std::fill(row, row + stride, 1);
                continue;
            }
            char any = 0;
            for (size_t j = len; j-- > 0;) {
                any = any || next[j];
                row[j] = any;
            }
            continue;
        }
        for (size_t j = 0; j < len; ++j)
            row[j] = (pattern[i] == '?' || UpperASCII(pattern[i]) == UpperASCII(name[j])) && next[j + 1];
    }
    return match[0];
}

void _tsplitpath(const unsigned short* path, unsigned short* drive, unsigned short* dir,
                 unsigned short* fname, unsigned short* ext) {
    for (unsigned short* out : {drive, dir, fname, ext})
        if (out != nullptr)
            *out = 0;
    if (path == nullptr)
        return;
    const Text text(path);
    const size_t lastSlash = text.rfind('/');
    const Text leaf = lastSlash == Text::npos ? text : text.substr(lastSlash + 1);
    const size_t dot = leaf.rfind('.');
    CopyOut(fname, dot == Text::npos ? leaf : leaf.substr(0, dot));
    CopyOut(ext, dot == Text::npos ? Text() : leaf.substr(dot));
    if (lastSlash == Text::npos)
        return;
    const Text head = text.substr(0, lastSlash);
    const size_t firstSlash = head.find('/');
    Text rest;
    if (!head.empty() && head[0] == '/') {
        rest = head.substr(1);
    } else {
        CopyOut(drive, firstSlash == Text::npos ? head : head.substr(0, firstSlash));
        rest = firstSlash == Text::npos ? Text() : head.substr(firstSlash + 1);
    }
    if (rest.empty() || rest.back() != '/')
        rest.push_back('/');
    if (rest.front() != '/')
        rest.insert(rest.begin(), '/');
    CopyOut(dir, rest);
}

HANDLE FindFirstFile(const unsigned short* lpFileName, WIN32_FIND_DATA* lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr)
        return INVALID_HANDLE_VALUE;
    const size_t length = char16_wcslen(lpFileName);
    std::vector<unsigned short> drive(length + 2), dir(length + 3), fname(length + 1), ext(length + 1);
    _tsplitpath(lpFileName, drive.data(), dir.data(), fname.data(), ext.data());
    const Text fnameText(fname.data()), extText(ext.data());
    const bool wildcards = IsWildcard(fnameText, extText);

    FSRef ref;
    if (!Resolve(wildcards ? Text(drive.data()) + Text(dir.data()) : Text(lpFileName), &ref))
        return INVALID_HANDLE_VALUE;
    auto state = std::make_unique<FindState>();
    state->pattern = fnameText + extText;
    if (wildcards) {
        if (FSOpenIterator(&ref, &state->iterator) != noErr)
            return INVALID_HANDLE_VALUE;
        state->capacity = kFindBatch;
        state->infos.resize(kFindBatch);
        state->names.resize(kFindBatch);
        state->ReadBatch();
    } else {
        state->infos.resize(1);
        state->names.resize(1);
        if (FSGetCatalogInfo(&ref, kFindInfoBits, &state->infos[0], &state->names[0], nullptr) != noErr)
            return INVALID_HANDLE_VALUE;
        state->count = 1;
        state->status = errFSNoMoreItems;
    }
    HANDLE h = state.release();
    if (!FindNextFile(h, lpFindFileData)) {
        FindClose(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

BOOL FindNextFile(HANDLE hFindFile, WIN32_FIND_DATA* lpFindFileData) {
    FindState* state = AsFindState(hFindFile);
    if (state == nullptr || lpFindFileData == nullptr)
        return FALSE;
    *lpFindFileData = WIN32_FIND_DATA{};
    for (;;) {
        if (state->index >= state->count) {
            if (state->status == noErr && state->iterator != nullptr) {
                state->ReadBatch();
                continue;
            }
            state->Finish();
            return FALSE;
        }
        if (state->status != noErr && state->status != errFSNoMoreItems) {
            state->Finish();
            return FALSE;
        }
        const HFSUniStr255& name = state->names[state->index];
        const FSCatalogInfo& info = state->infos[state->index];
        ++state->index;
        std::copy(name.unicode, name.unicode + name.length, lpFindFileData->cFileName);
        lpFindFileData->cFileName[name.length] = 0;
        if (!WildcardMatch(state->pattern.c_str(), lpFindFileData->cFileName))
            continue;
        FillFindData(info, lpFindFileData);
        return TRUE;
    }
}

BOOL FindClose(HANDLE hFindFile) {
    FindState* state = AsFindState(hFindFile);
    if (state == nullptr)
        return FALSE;
    delete state;
    return TRUE;
}

DWORD GetFileAttributes(const unsigned short* lpFileName) {
    CFileStatus status;
    if (lpFileName == nullptr || !CFile::GetStatus(lpFileName, status))
        return INVALID_FILE_ATTRIBUTES;
    DWORD bits = FILE_ATTRIBUTE_NORMAL;
    if (status.m_attribute & CFile::readOnly)
        bits |= FILE_ATTRIBUTE_READONLY;
    if (status.m_attribute & CFile::hidden)
        bits |= FILE_ATTRIBUTE_HIDDEN;
    if (status.m_attribute & CFile::directory)
        bits |= FILE_ATTRIBUTE_DIRECTORY;
    if (status.m_attribute & 0x04)
        bits |= FILE_ATTRIBUTE_SYSTEM;
    if (status.m_attribute & CFile::noWrite)
        bits |= FILE_ATTRIBUTE_NOWRITE;
    return bits;
}

BOOL SetFileAttributes(const unsigned short* lpFileName, DWORD dwFileAttributes) {
    CFileStatus status;
    if (lpFileName == nullptr || !CFile::GetStatus(lpFileName, status))
        return FALSE;
    const struct {
        DWORD bit;
        BYTE attribute;
    } rules[] = {{FILE_ATTRIBUTE_READONLY, CFile::readOnly},
                 {FILE_ATTRIBUTE_HIDDEN, CFile::hidden},
                 {FILE_ATTRIBUTE_DIRECTORY, CFile::directory}};
    for (const auto& r : rules)
        status.m_attribute = (dwFileAttributes & r.bit) ? BYTE(status.m_attribute | r.attribute)
                                                        : BYTE(status.m_attribute & ~r.attribute);
    try {
        CFile::SetStatus(lpFileName, status);
    } catch (CException* e) {
        e->Delete();
    }
    return TRUE;
}

static BOOL DeleteItem(const unsigned short* path) {
    FSRef ref;
    if (path == nullptr || !CFile::MakeFSRef(path, &ref)) {
        SetLastOSErr(dirNFErr);
        return FALSE;
    }
    SetLastOSErr(FSDeleteObject(&ref));
    return gLastError == 0;
}

BOOL DeleteFileW(const unsigned short* lpFileName) {
    return DeleteItem(lpFileName);
}

BOOL RemoveDirectory(const unsigned short* lpPathName) {
    return DeleteItem(lpPathName);
}

BOOL CreateDirectory(const unsigned short* lpPathName, void*) {
    if (lpPathName == nullptr || *lpPathName == 0)
        return FALSE;
    const Text path = WithoutTrailingSlash(Text(lpPathName));
    FSRef existing;
    if (Resolve(path, &existing))
        return FALSE;
    return CFile::CreateDirectory(path.c_str(), nullptr);
}

namespace {

// The existing file and the folder of the new name, made when missing; false with the last error
// set when either cannot be had.
bool ResolveSourceAndTargetFolder(const unsigned short* existingName, const unsigned short* newName,
                                  FSRef* source, FSRef* folder) {
    if (existingName == nullptr || newName == nullptr || !CFile::MakeFSRef(existingName, source)) {
        SetLastOSErr(fnfErr);
        return false;
    }
    if (!CFile::CreateParentDirectory(newName, folder)) {
        SetLastOSErr(dirNFErr);
        return false;
    }
    return true;
}

} // namespace

BOOL CopyFile(const unsigned short* lpExistingFileName, const unsigned short* lpNewFileName,
              BOOL bFailIfExists) {
    FSRef source;
    FSRef folder;
    if (!ResolveSourceAndTargetFolder(lpExistingFileName, lpNewFileName, &source, &folder))
        return FALSE;
    FSRef destination;
    const bool exists = CFile::MakeFSRef(lpNewFileName, &destination);
    if (exists && bFailIfExists) {
        SetLastOSErr(dupFNErr);
        return FALSE;
    }
    const Text name = LastComponent(Text(lpNewFileName));

    // The copy is made beside the destination and renamed into place, so that a failed copy
    // leaves an existing destination as it was.
    const std::u16string scratch = ScratchName(folder, name, u".copy");
    FSRef copy;
    OSErr err = FSCopyObject(&source, &folder, scratch.size(), scratch.data(), &copy);
    if (err != noErr) {
        SetLastOSErr(err);
        return FALSE;
    }
    const bool copyLocked = IsLocked(copy);
    if (copyLocked)
        err = SetLocked(copy, false);
    FSRef previous;
    if (err == noErr && exists) {
        const std::u16string aside = ScratchName(folder, name, u".old");
        err = FSRenameUnicode(&destination, aside.size(), aside.data(), 0xFFFF, &previous);
    }
    FSRef placed;
    if (err == noErr) {
        err = FSRenameUnicode(&copy, name.size(), char16_units(name.data()), 0xFFFF, &placed);
        if (err != noErr && exists) {
            const Text own = LastComponent(Text(CFile::GetFilePath(destination)));
            FSRenameUnicode(&previous, own.size(), char16_units(own.data()), 0xFFFF, nullptr);
        }
    }
    if (err != noErr) {
        SetLocked(copy, false);
        FSDeleteObjects(&copy);
        SetLastOSErr(err);
        return FALSE;
    }
    if (exists)
        FSDeleteObjects(&previous);
    SetLastOSErr(copyLocked ? SetLocked(placed, true) : noErr);
    return gLastError == 0;
}

BOOL MoveFile(const unsigned short* lpExistingFileName, const unsigned short* lpNewFileName) {
    FSRef source;
    FSRef folder;
    if (!ResolveSourceAndTargetFolder(lpExistingFileName, lpNewFileName, &source, &folder))
        return FALSE;
    FSRef existing;
    if (CFile::MakeFSRef(lpNewFileName, &existing) &&
        char16_wcsicmp(lpExistingFileName, lpNewFileName) != 0) {
        SetLastOSErr(dupFNErr);
        return FALSE;
    }
    const bool locked = IsLocked(source);
    if (locked && SetLocked(source, false) != noErr) {
        SetLastOSErr(fLckdErr);
        return FALSE;
    }
    Text destination(lpNewFileName);
    if (IsDirectory(source))
        destination = WithoutTrailingSlash(destination);
    const Text name = LastComponent(destination);
    FSRef moved;
    OSErr err =
        FSMoveRenameObjectUnicode(&source, &folder, name.size(), char16_units(name.data()), 0xFFFF, &moved);
    if (err != noErr) {
        if (CopyFile(lpExistingFileName, destination.c_str(), FALSE) &&
            CFile::MakeFSRef(destination.c_str(), &moved))
            err = FSDeleteObjects(&source);
        else
            err = OSErr(int32_t(gLastError) != 0 ? int32_t(gLastError) : ioErr);
    }
    if (locked)
        SetLocked(err == noErr ? moved : source, true);
    SetLastOSErr(err);
    return err == noErr;
}

DWORD GetTempPath(DWORD nBufferLength, unsigned short* lpBuffer) {
    FSRef ref;
    const OSErr err = FSFindFolder(kUserDomain, kTemporaryFolderType, true, &ref);
    if (err != noErr) {
        SetLastOSErr(err);
        return 0;
    }
    Text path(CFile::GetFilePath(ref));
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    if (lpBuffer != nullptr && path.size() < nBufferLength)
        CopyOut(lpBuffer, path);
    return DWORD(path.size());
}

DWORD GetFullPathName(const unsigned short*, DWORD, unsigned short*, unsigned short**) {
    return 0;
}

DWORD GetModuleFileName(HMODULE, unsigned short* lpFilename, DWORD nSize) {
    Text path;
    if (gAppCacheDepth > 0 && !KeptModulePath().empty()) {
        path = KeptModulePath();
    } else {
        FSRef bundle;
        if (GetMainBundleRef(&bundle) == noErr)
            path = Text(CFile::GetFilePath(bundle));
        if (gAppCacheDepth > 0)
            KeptModulePath() = path;
    }
    if (lpFilename == nullptr || nSize == 0)
        return 0;
    const DWORD n = std::min<DWORD>(DWORD(path.size()), nSize);
    std::copy(path.begin(), path.begin() + n, lpFilename);
    if (n < nSize)
        lpFilename[n] = 0;
    return n;
}

BOOL AfxComparePath(const unsigned short* lpszPath1, const unsigned short* lpszPath2) {
    return lpszPath1 != nullptr && lpszPath2 != nullptr && char16_wcsicmp(lpszPath1, lpszPath2) == 0;
}

FILE* _wfopen(const unsigned short* path, const unsigned short* mode) {
    std::string posix;
    if (path == nullptr || mode == nullptr || !CFile::PathTextToPosix(path, char16_wcslen(path), -1, &posix))
        return nullptr;
    std::string narrowMode;
    for (const unsigned short* m = mode; *m != 0; ++m)
        narrowMode.push_back(char(*m & 0x7F));
    FSRef ref;
    if (!CFile::MakeFSRef(path, &ref) && (mode[0] == 'a' || mode[0] == 'w')) {
        FSRef folder;
        if (!CFile::CreateParentDirectory(path, &folder))
            return nullptr;
        const Text name = LastComponent(Text(path));
        if (FSCreateFileUnicode(&folder, name.size(), char16_units(name.data()), &ref) != noErr)
            return nullptr;
        FSChangeCreatorType(&ref, CFileImpl::GetDefaultCreator(), CFileImpl::GetDefaultFileType());
    }
    return std::fopen(posix.c_str(), narrowMode.c_str());
}

long CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
    // Both words: the low word alone wraps in 2040.
    const uint64_t a = (uint64_t(lpFileTime1->dwHighDateTime) << 32) | lpFileTime1->dwLowDateTime;
    const uint64_t b = (uint64_t(lpFileTime2->dwHighDateTime) << 32) | lpFileTime2->dwLowDateTime;
    return a < b ? -1 : a > b ? 1 : 0;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime) {
    const int64_t utc = int64_t((uint64_t(lpFileTime->dwHighDateTime) << 32) | lpFileTime->dwLowDateTime);
    int64_t local = 0;
    if (ConvertUTCToLocalSeconds(utc, &local) != 0 || local < 0)
        return FALSE;
    lpLocalFileTime->dwLowDateTime = DWORD(uint64_t(local));
    lpLocalFileTime->dwHighDateTime = DWORD(uint64_t(local) >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime) {
    DateTimeRec date{};
    SecondsToDate64(int64_t((uint64_t(lpFileTime->dwHighDateTime) << 32) | lpFileTime->dwLowDateTime), &date);
    lpSystemTime->wYear = WORD(date.year);
    lpSystemTime->wMonth = WORD(date.month);
    lpSystemTime->wDayOfWeek = WORD(date.dayOfWeek);
    lpSystemTime->wDay = WORD(date.day);
    lpSystemTime->wHour = WORD(date.hour);
    lpSystemTime->wMinute = WORD(date.minute);
    lpSystemTime->wSecond = WORD(date.second);
    return TRUE;
}

int GetDateFormat(DWORD, DWORD dwFlags, const SYSTEMTIME* lpDate, const unsigned short*,
                  unsigned short* lpDateStr, int cchDate) {
    static DateFormatPtr shortFormat(Formatter(UDAT_NONE, UDAT_SHORT, nullptr));
    static DateFormatPtr fullFormat(Formatter(UDAT_NONE, UDAT_FULL, nullptr));
    UDateFormat* format = dwFlags == 1 ? shortFormat.get() : fullFormat.get();
    if (format == nullptr || lpDate == nullptr || lpDateStr == nullptr || cchDate < 1)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* cal = ucal_open(nullptr, 0, nullptr, UCAL_DEFAULT, &status);
    if (U_FAILURE(status))
        return 0;
    ucal_setDateTime(cal, lpDate->wYear, lpDate->wMonth - 1, lpDate->wDay, lpDate->wHour, lpDate->wMinute,
                     lpDate->wSecond, &status);
    const UDate when = ucal_getMillis(cal, &status);
    ucal_close(cal);
    UChar text[256];
    const int32_t length = udat_format(format, when, text, 256, nullptr, &status);
    if (U_SUCCESS(status))
        CopyFormatted(text, length, lpDateStr, cchDate);
    return 0;
}

int GetTimeFormat(DWORD, DWORD, const SYSTEMTIME* lpTime, const unsigned short*, unsigned short* lpTimeStr,
                  int cchTime) {
    // The time of day is shown as it stands, with no zone applied.
    static DateFormatPtr timeFormat(Formatter(UDAT_SHORT, UDAT_NONE, u"GMT"));
    if (timeFormat == nullptr || lpTime == nullptr || lpTimeStr == nullptr || cchTime < 1)
        return 0;
    const UDate when = (double(lpTime->wHour) * 3600 + lpTime->wMinute * 60 + lpTime->wSecond) * 1000.0;
    UErrorCode status = U_ZERO_ERROR;
    UChar text[256];
    const int32_t length = udat_format(timeFormat.get(), when, text, 256, nullptr, &status);
    if (U_SUCCESS(status))
        CopyFormatted(text, length, lpTimeStr, cchTime);
    return 0;
}

AfxAppCache::AfxAppCache() {
    ++gAppCacheDepth;
}

AfxAppCache::~AfxAppCache() {
    if (--gAppCacheDepth <= 0) {
        gAppCacheDepth = 0;
        KeptModulePath().clear();
    }
}

bool AfxAppCache::IsActive() {
    return gAppCacheDepth > 0;
}

HMODULE LoadLibraryW(const unsigned short* lpLibFileName) {
    FSRef ref;
    if (lpLibFileName == nullptr || !CFile::MakeFSRef(lpLibFileName, &ref)) {
        SetLastOSErr(fnfErr);
        return nullptr;
    }
    auto library = std::make_unique<MSharedLibrary>(ref);
    SetLastOSErr(library->GetLoadError());
    if (library->GetLoadError() != noErr)
        return nullptr;
    return library.release();
}

void* GetProcAddress(HMODULE hModule, const char* lpProcName) {
    if (hModule == nullptr)
        return nullptr;
    return static_cast<MSharedLibrary*>(hModule)->GetFunctionAddress(lpProcName);
}

BOOL FreeLibrary(HMODULE hLibModule) {
    delete static_cast<MSharedLibrary*>(hLibModule);
    SetLastOSErr(noErr);
    return TRUE;
}

OSErr PathNameFromDirID(short vRefNum, long dirID, unsigned char* fullPathName) {
    CString path;
    const OSErr err = CFileImpl::PathNameFromDirID(vRefNum, dirID, path, kCFURLPOSIXPathStyle);
    if (fullPathName != nullptr) {
        fullPathName[0] = 0;
        if (err == noErr)
            path.ToMac(fullPathName, 256);
    }
    return err;
}

BOOL SzPathNameFromDirID(short vRefNum, long dirID, char* fullPathName, int size) {
    unsigned char pascal[256];
    if (fullPathName == nullptr || size < 1 || PathNameFromDirID(vRefNum, dirID, pascal) != noErr)
        return FALSE;
    const size_t length = std::min(size_t(pascal[0]), size_t(size) - 1);
    std::memcpy(fullPathName, pascal + 1, length);
    fullPathName[length] = '\0';
    return TRUE;
}
