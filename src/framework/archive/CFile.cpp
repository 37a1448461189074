#include "framework/archive/CFile.h"

#include "framework/archive/Win32File.h"
#include "framework/exceptions/CFileException.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/files/PathText.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

void* const CFile::hFileNull = reinterpret_cast<void*>(intptr_t(-1));

namespace {

constexpr size_t kDirectRouteLimit = 255; // [UTF-16 units]

CString FromUTF8(const std::string& text) {
    const std::u16string wide = UTF8ToUTF16(text);
    return CString(char16_units(wide.c_str()));
}

// The last component and the folder before it of POSIX text, ignoring a trailing '/'.
void SplitLast(const std::string& path, std::string* parent, std::string* last) {
    size_t length = path.size();
    while (length > 1 && path[length - 1] == '/')
        --length;
    const size_t slash = path.rfind('/', length == 0 ? 0 : length - 1);
    if (slash == std::string::npos || slash >= length) {
        parent->assign(1, '.');
        last->assign(path, 0, length);
    } else {
        parent->assign(path, 0, slash == 0 ? 1 : slash);
        last->assign(path, slash + 1, length - slash - 1);
    }
}

bool ResolvePosix(const std::string& path, FSRef* ref) {
    return FSPathMakeRef(path.c_str(), ref, nullptr) == noErr;
}

bool ResolveThroughParent(const std::string& path, FSRef* ref) {
    std::string parent, last;
    SplitLast(std::filesystem::path(path).lexically_normal().string(), &parent, &last);
    FSRef parentRef;
    if (last.empty() || !ResolvePosix(parent, &parentRef))
        return false;
    const std::u16string name = UTF8ToUTF16(last);
    // A component longer than a file-system name cannot be made.
    if (name.size() > 255)
        return false;
    return FSMakeFSRefUnicode(&parentRef, name.size(), name.data(), 0xFFFF, ref) == noErr;
}

UTCDateTime UTCFromLocal(CTime t) {
    UTCDateTime utc{};
    t.GetUTCDateTime(&utc);
    return utc;
}

void ThrowIfError(OSErr err, const unsigned short* fileName = nullptr) {
    if (err != noErr)
        CFileException::ThrowOsError(err, fileName);
}

} // namespace

// ---- path layer ----

BOOL CFile::ConvertToCanonicalForHFSPlus(const unsigned short* path, size_t length, CString* out) {
    std::string checked;
    if (path == nullptr || !UTF16ToUTF8(char16_units(path), length, &checked))
        return FALSE;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return FALSE;
    const icu::UnicodeString source(char16_units(path), int32_t(length));
    const icu::UnicodeString result = nfd->normalize(source, status);
    // The toolbox's converter allows two output units per input unit.
    if (U_FAILURE(status) || size_t(result.length()) > length * 2)
        return FALSE;
    *out = CString(char16_units(result.getBuffer()), result.length());
    return TRUE;
}

CString CFile::ConvertFilePathToUseComposedChars(const unsigned short* path) {
    if (path == nullptr)
        return CString();
    const size_t length = char16_wcslen(path);
    std::string checked;
    if (!UTF16ToUTF8(char16_units(path), length, &checked))
        return CString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return CString();
    const icu::UnicodeString result =
        nfc->normalize(icu::UnicodeString(char16_units(path), int32_t(length)), status);
    if (U_FAILURE(status))
        return CString();
    return CString(char16_units(result.getBuffer()), result.length());
}

BOOL CFile::PathTextToPosix(const unsigned short* path, size_t length, long pathStyle, std::string* out) {
    if (path == nullptr || length == 0)
        return FALSE;
    // Text that has no canonical form names no file.
    CString canonical;
    if (!ConvertToCanonicalForHFSPlus(path, length, &canonical))
        return FALSE;
    std::string utf8;
    if (!UTF16ToUTF8(char16_units(path), length, &utf8))
        return FALSE;
    switch (pathStyle) {
    case -1:
    case kCFURLPOSIXPathStyle:
        *out = utf8;
        return TRUE;
    case kCFURLHFSPathStyle: {
        // "Volume:folder:name"; a leading ':' is relative. A '/' inside an HFS name shows as ':' here.
        std::string posix = utf8.front() == ':' ? std::string() : std::string("/");
        for (size_t i = utf8.front() == ':' ? 1 : 0; i < utf8.size(); ++i)
            posix.push_back(utf8[i] == ':' ? '/' : utf8[i] == '/' ? ':' : utf8[i]);
        *out = posix;
        return TRUE;
    }
    case kCFURLWindowsPathStyle: {
        size_t start = 0;
        if (utf8.size() >= 2 && utf8[1] == ':' && std::isalpha(static_cast<unsigned char>(utf8[0])))
            start = 2;
        std::string posix;
        for (size_t i = start; i < utf8.size(); ++i)
            posix.push_back(utf8[i] == '\\' ? '/' : utf8[i]);
        *out = posix;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CFile::MakeFSRef(const unsigned short* path, FSRef* ref, long pathStyle) {
    return path != nullptr && MakeFSRef(path, char16_wcslen(path), ref, pathStyle);
}

BOOL CFile::MakeFSRef(const unsigned short* path, size_t length, FSRef* ref, long pathStyle) {
    if (path == nullptr || length == 0)
        return FALSE;
    std::string posix;
    if (!PathTextToPosix(path, length, pathStyle, &posix))
        return FALSE;
    if (length > kDirectRouteLimit)
        return ResolveThroughParent(posix, ref);
    if (ResolvePosix(posix, ref))
        return TRUE;
    // Text written in another style: read it as an HFS path.
    std::string hfs;
    if (!PathTextToPosix(path, length, kCFURLHFSPathStyle, &hfs) || hfs.size() > 256)
        return FALSE;
    return ResolvePosix(hfs, ref);
}

CString CFile::GetFilePath(const FSRef& ref, long pathStyle) {
    const std::string posix(ref.path);
    switch (pathStyle) {
    case kCFURLPOSIXPathStyle:
        return FromUTF8(posix);
    case kCFURLHFSPathStyle: {
        std::string hfs;
        for (size_t i = posix.front() == '/' ? 1 : 0; i < posix.size(); ++i)
            hfs.push_back(posix[i] == '/' ? ':' : posix[i] == ':' ? '/' : posix[i]);
        return FromUTF8(hfs);
    }
    case kCFURLWindowsPathStyle: {
        std::string windows = posix;
        for (char& c : windows)
            if (c == '/')
                c = '\\';
        return FromUTF8(windows);
    }
    default:
        return CString();
    }
}

CString CFile::GetFileName(const FSRef& ref) {
    std::string parent, last;
    SplitLast(ref.path, &parent, &last);
    return FromUTF8(last);
}

BOOL CFile::CreateDirectory(const unsigned short* path, FSRef* ref) {
    std::string posix;
    if (path == nullptr || *path == 0 || !PathTextToPosix(path, char16_wcslen(path), -1, &posix)) {
        SetLastError(DWORD(int32_t(bdNamErr)));
        return FALSE;
    }
    FSRef made;
    if (ResolvePosix(posix, &made)) {
        if (ref != nullptr)
            *ref = made;
        return TRUE;
    }
    std::string parent, last;
    SplitLast(posix, &parent, &last);
    FSRef parentRef;
    if (!ResolvePosix(parent, &parentRef)) {
        const std::u16string parentText = UTF8ToUTF16(parent);
        if (parentText.size() <= 1 || !CreateDirectory(char16_units(parentText.c_str()), &parentRef))
            return FALSE;
    }
    const std::u16string name = UTF8ToUTF16(last);
    const OSErr err = FSCreateDirectoryUnicode(&parentRef, name.size(), name.data(), &made);
    if (err != noErr) {
        SetLastError(DWORD(int32_t(err)));
        return FALSE;
    }
    if (ref != nullptr)
        *ref = made;
    return TRUE;
}

BOOL CFile::CreateParentDirectory(const unsigned short* path, FSRef* parentRef) {
    std::string posix;
    if (path == nullptr || *path == 0 || !PathTextToPosix(path, char16_wcslen(path), -1, &posix))
        return FALSE;
    std::string parent, last;
    SplitLast(posix, &parent, &last);
    const std::u16string parentText = UTF8ToUTF16(parent);
    return CreateDirectory(char16_units(parentText.c_str()), parentRef);
}

BOOL CFile::HaveWritePermission(const FSPermissionInfo* permissions) {
    if (permissions == nullptr)
        return FALSE;
    if (permissions->mode & 0002)
        return TRUE;
    uint32_t uid = 0, gid = 0;
    GetIDs(&uid, &gid);
    return (permissions->userID == uid && (permissions->mode & 0200) != 0) ||
           (permissions->groupID == gid && (permissions->mode & 0020) != 0);
}

void CFile::GetIDs(uint32_t* uid, uint32_t* gid) {
    *uid = uint32_t(getuid());
    *gid = uint32_t(getgid());
}

BOOL CFile::GetStatus(const unsigned short* lpszFileName, CFileStatus& rStatus) {
    rStatus = CFileStatus{};
    FSRef ref;
    if (!MakeFSRef(lpszFileName, &ref))
        return FALSE;
    return GetStatus(ref, rStatus);
}

BOOL CFile::GetStatus(const FSRef& ref, CFileStatus& rStatus) {
    rStatus = CFileStatus{};
    FSCatalogInfo info;
    constexpr uint32_t which = kFSCatInfoNodeFlags | kFSCatInfoCreateDate | kFSCatInfoContentMod |
                               kFSCatInfoAccessDate | kFSCatInfoPermissions | kFSCatInfoFinderInfo |
                               kFSCatInfoDataSizes;
    if (FSGetCatalogInfo(&ref, which, &info, nullptr, nullptr) != noErr)
        return FALSE;
    if (info.createDate.lowSeconds != 0 || info.createDate.highSeconds != 0) {
        rStatus.m_ctime.SetFromUTCDateTime(&info.createDate);
        rStatus.m_atime.SetFromUTCDateTime(&info.accessDate);
    }
    rStatus.m_mtime.SetFromUTCDateTime(&info.contentModDate);
    rStatus.m_size = uint32_t(info.dataLogicalSize);
    if (info.nodeFlags & kFSNodeLockedMask)
        rStatus.m_attribute |= readOnly;
    if (info.finderInfo.finderFlags & kIsInvisible)
        rStatus.m_attribute |= hidden;
    if (info.nodeFlags & kFSNodeIsDirectoryMask)
        rStatus.m_attribute |= directory;
    if (!HaveWritePermission(&info.permissions))
        rStatus.m_attribute |= noWrite;
    rStatus.m_finderFlags = info.finderInfo.finderFlags;
    return TRUE;
}

void CFile::GetParentDirectory(const unsigned short* path, unsigned short* folder, unsigned short* name) {
    if (folder != nullptr)
        *folder = 0;
    if (name != nullptr)
        *name = 0;
    if (path == nullptr)
        return;
    const unsigned short* slash = char16_wcsrchr(path, '/');
    const size_t folderLength = slash == nullptr ? 0 : size_t(slash - path) + 1;
    if (folder != nullptr) {
        std::memcpy(folder, path, folderLength * sizeof(unsigned short));
        folder[folderLength] = 0;
    }
    if (name != nullptr)
        char16_wcscpy(name, path + folderLength);
}

OSErr CFile::MakeFSSpec(const unsigned short* path, FSSpec* fsSpec) {
    *fsSpec = FSSpec{};
    FSRef ref;
    if (MakeFSRef(path, &ref)) {
        FSRefGetParent(&ref, &fsSpec->parent);
        return FSGetCatalogInfo(&ref, 0, nullptr, &fsSpec->name, nullptr);
    }
    const size_t length = path == nullptr ? 0 : char16_wcslen(path);
    if (length > kDirectRouteLimit)
        return bdNamErr;
    if (length == 0)
        return fnfErr;
    std::string posix;
    if (!PathTextToPosix(path, length, -1, &posix))
        return bdNamErr;
    std::string parent, last;
    SplitLast(posix, &parent, &last);
    if (!ResolvePosix(parent, &fsSpec->parent))
        return dirNFErr;
    const std::u16string name = UTF8ToUTF16(last);
    if (name.empty() || name.size() > 255)
        return bdNamErr;
    fsSpec->name.length = uint16_t(name.size());
    std::memcpy(fsSpec->name.unicode, name.data(), name.size() * sizeof(char16_t));
    return fnfErr;
}

AliasHandle CFile::CreateAlias(const unsigned short* path, long pathStyle) {
    FSRef ref;
    AliasHandle alias = nullptr;
    if (!MakeFSRef(path, &ref, pathStyle) || FSNewAlias(nullptr, &ref, &alias) != noErr)
        return nullptr;
    return alias;
}

CString CFile::GetFilePath(const FSSpec* fsSpec) {
    FSRef parent;
    if (fsSpec == nullptr || FSPathMakeRef(fsSpec->parent.path, &parent, nullptr) != noErr)
        return CString();
    CString path = GetFilePath(parent, kCFURLPOSIXPathStyle);
    if (fsSpec->name.length != 0) {
        if (path != CString(u"/"))
            path += u"/";
        path += CString(char16_units(fsSpec->name.unicode), int(fsSpec->name.length));
    }
    return path;
}

// ---- item operations ----

BOOL CFile::SetStatus(const unsigned short* lpszFileName, const CFileStatus& status) {
    FSRef ref;
    if (!MakeFSRef(lpszFileName, &ref))
        return FALSE;
    SetStatus(ref, status);
    return TRUE;
}

void CFile::SetStatus(const FSRef& ref, const CFileStatus& status) {
    FSCatalogInfo info;
    constexpr uint32_t readWhich = kFSCatInfoNodeFlags | kFSCatInfoCreateDate | kFSCatInfoContentMod |
                                   kFSCatInfoAccessDate | kFSCatInfoPermissions | kFSCatInfoFinderInfo;
    ThrowIfError(FSGetCatalogInfo(&ref, readWhich, &info, nullptr, nullptr));
    uint32_t which = 0;
    bool locked = (info.nodeFlags & kFSNodeLockedMask) != 0;
    if (locked && (status.m_attribute & readOnly) == 0) {
        ThrowIfError(UnlockFile(ref));
        locked = false;
        info.nodeFlags &= uint16_t(~kFSNodeLockedMask);
    }
    const struct {
        CTime time;
        UTCDateTime* stored;
        uint32_t bit;
    } dates[] = {{status.m_ctime, &info.createDate, kFSCatInfoCreateDate},
                 {status.m_mtime, &info.contentModDate, kFSCatInfoContentMod},
                 {status.m_atime, &info.accessDate, kFSCatInfoAccessDate}};
    for (const auto& d : dates) {
        if (d.time.GetMacSeconds() == 0)
            continue;
        const UTCDateTime utc = UTCFromLocal(d.time);
        if (utc.lowSeconds != d.stored->lowSeconds) {
            d.stored->lowSeconds = utc.lowSeconds;
            d.stored->highSeconds = 0;
            which |= d.bit;
        }
    }
    const uint16_t flags = (status.m_attribute & hidden)
                               ? uint16_t(info.finderInfo.finderFlags | kIsInvisible)
                               : uint16_t(info.finderInfo.finderFlags & ~kIsInvisible);
    if (flags != info.finderInfo.finderFlags) {
        info.finderInfo.finderFlags = flags;
        which |= kFSCatInfoFinderInfo;
    }
    // "May not write" is the owner's write permission.
    const bool canWrite = HaveWritePermission(&info.permissions);
    if ((status.m_attribute & noWrite) != 0 && canWrite) {
        info.permissions.mode = uint16_t(info.permissions.mode & ~0222);
        which |= kFSCatInfoPermissions;
    } else if ((status.m_attribute & noWrite) == 0 && !canWrite) {
        info.permissions.mode = uint16_t(info.permissions.mode | 0200);
        which |= kFSCatInfoPermissions;
    }
    if (which != 0) {
        ThrowIfError(FSSetCatalogInfo(&ref, which, &info));
        FSRef parent;
        FSRefGetParent(&ref, &parent);
        FSBumpDate(&parent);
    }
    if (!locked && (status.m_attribute & readOnly) != 0)
        ThrowIfError(LockFile(ref));
}

void CFile::Remove(const unsigned short* lpszFileName) {
    FSRef ref;
    if (!MakeFSRef(lpszFileName, &ref))
        CFileException::ThrowOsError(fnfErr, lpszFileName);
    ThrowIfError(FSDeleteObject(&ref), lpszFileName);
}

void CFile::Rename(const unsigned short* lpszOldName, const unsigned short* lpszNewName) {
    if (!MoveFile(lpszOldName, lpszNewName)) {
        const long err = long(int32_t(GetLastError()));
        CFileException::ThrowOsError(err != 0 ? err : ioErr);
    }
}

OSErr CFile::FileLocked(const FSRef& ref) {
    FSCatalogInfo info;
    if (OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr))
        return err;
    return (info.nodeFlags & kFSNodeLockedMask) ? fLckdErr : noErr;
}

OSErr CFile::LockFile(const FSRef& ref) {
    FSCatalogInfo info;
    if (OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr))
        return err;
    if (info.nodeFlags & kFSNodeLockedMask)
        return noErr;
    info.nodeFlags |= kFSNodeLockedMask;
    return FSSetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info);
}

OSErr CFile::UnlockFile(const FSRef& ref) {
    FSCatalogInfo info;
    if (OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr))
        return err;
    if ((info.nodeFlags & kFSNodeLockedMask) == 0)
        return noErr;
    info.nodeFlags &= uint16_t(~kFSNodeLockedMask);
    return FSSetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info);
}

// ---- the open file ----

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(TRUE) {}

CFile::CFile(const unsigned short* lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException* e = new CFileException;
    if (!Open(lpszFileName, nOpenFlags, e))
        throw e;
    delete e;
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

BOOL CFile::Open(const unsigned short* lpszFileName, UINT nOpenFlags, CFileException* pError) {
    OSErr err = noErr;
    FSRef ref;
    std::string posix;
    const size_t length = lpszFileName == nullptr ? 0 : char16_wcslen(lpszFileName);
    if (lpszFileName == nullptr || (length != 0 && !PathTextToPosix(lpszFileName, length, -1, &posix))) {
        err = bdNamErr;
    } else if (!MakeFSRef(lpszFileName, length, &ref, -1)) {
        if ((nOpenFlags & modeCreate) == 0) {
            err = fnfErr;
        } else {
            std::string parent, last;
            SplitLast(posix, &parent, &last);
            FSRef parentRef;
            const std::u16string name = UTF8ToUTF16(last);
            if (last.empty() || parent.empty()) {
                err = fnfErr;
            } else if (!ResolvePosix(parent, &parentRef)) {
                err = bdNamErr;
            } else {
                err = FSCreateFileUnicode(&parentRef, name.size(), name.data(), &ref);
                if (err == noErr)
                    FSChangeCreatorType(&ref, m_creator, m_fileType);
            }
        }
    }
    short forkRefNum = 0;
    if (err == noErr) {
        static const int8_t permissions[4] = {fsRdPerm, fsWrPerm, fsRdWrPerm, fsCurPerm};
        err = FSOpenFork(&ref, permissions[nOpenFlags & 3], &forkRefNum);
    }
    if (err == noErr) {
        m_hFile = AllocFileDataHandle(&ref, forkRefNum, false);
        if (m_hFile == nullptr) {
            m_hFile = hFileNull;
            FSCloseFork(forkRefNum);
            err = memFullErr;
        } else if ((nOpenFlags & modeCreate) != 0 && (nOpenFlags & modeNoTruncate) == 0) {
            err = FSSetForkSize(forkRefNum, fsFromStart, 0);
            if (err != noErr)
                Abort();
        }
    }
    if (err == noErr)
        return TRUE;
    if (pError != nullptr) {
        pError->m_lOsError = err;
        pError->m_cause = CFileException::OsErrorToException(err);
        pError->m_strFileName = lpszFileName != nullptr ? CString(lpszFileName) : CString();
    }
    return FALSE;
}

void CFile::Close() {
    if (m_hFile == hFileNull)
        return;
    const short forkRefNum = GetForkRefNum(m_hFile);
    const OSErr err = forkRefNum != 0 ? FSCloseFork(forkRefNum) : noErr;
    FreeFileDataHandle(m_hFile);
    m_hFile = hFileNull;
    ThrowIfError(err);
}

void CFile::Abort() {
    if (m_hFile == hFileNull)
        return;
    const short forkRefNum = GetForkRefNum(m_hFile);
    if (forkRefNum != 0)
        FSCloseFork(forkRefNum);
    FreeFileDataHandle(m_hFile);
    m_hFile = hFileNull;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    size_t actual = 0;
    const OSErr err = FSReadFork(GetForkRefNum(m_hFile), nCount, lpBuf, &actual);
    if (err != eofErr)
        ThrowIfError(err);
    return UINT(actual);
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    ThrowIfError(FSWriteFork(GetForkRefNum(m_hFile), nCount, lpBuf, nullptr));
}

unsigned long CFile::GetPosition() const {
    int64_t position = 0;
    ThrowIfError(FSGetForkPosition(GetForkRefNum(m_hFile), &position));
    return (unsigned long)position;
}

long CFile::Seek(long lOff, UINT nFrom) {
    const short forkRefNum = GetForkRefNum(m_hFile);
    if (nFrom != begin && nFrom != end && nFrom != current)
        CFileException::ThrowOsError(paramErr);
    ThrowIfError(FSSetForkPosition(forkRefNum, uint16_t(nFrom), lOff));
    int64_t position = 0;
    ThrowIfError(FSGetForkPosition(forkRefNum, &position));
    return long(position);
}

unsigned long CFile::GetLength() const {
    auto* self = const_cast<CFile*>(this);
    const long saved = self->Seek(0, current);
    const long length = self->Seek(0, end);
    self->Seek(saved, begin);
    return (unsigned long)length;
}

void CFile::SetLength(unsigned long dwNewLen) {
    if (dwNewLen > (unsigned long)INT64_MAX)
        CFileException::ThrowOsError(posErr);
    ThrowIfError(FSSetForkSize(GetForkRefNum(m_hFile), fsFromStart, int64_t(dwNewLen)));
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    ThrowIfError(FSFlushFork(GetForkRefNum(m_hFile)));
}

UINT CFile::GetBufferPtr(UINT, UINT, void**, void**) {
    return 0;
}

CString CFile::GetFileName() const {
    return CFileImpl::GetFileName(m_hFile);
}

CString CFile::GetFilePath() const {
    return CFileImpl::GetFilePath(m_hFile, kCFURLPOSIXPathStyle);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    rStatus = CFileStatus{};
    if (m_hFile == hFileNull)
        return TRUE;
    const BOOL ok = GetStatus(*LockFileDataHandle(m_hFile), rStatus);
    UnlockFileDataHandle(m_hFile);
    return ok;
}
