#include "framework/archive/CFileImpl.h"

#include "framework/application/AfxGlobals.h"
#include "framework/archive/CFile.h"
#include "platform/toolbox/files/FSNodeID.h"
#include "platform/toolbox/files/PathText.h"

#include <cstring>

OSType CFileImpl::sDefaultCreator = 0;
OSType CFileImpl::sDefaultFileType = 0;

namespace {

OSType gApplicationCreator = 0;
OSType gApplicationFileType = 0;

struct FileData {
    FSRef ref;
    short forkRefNum;
    uint8_t flag;
    uint8_t zero;
};

bool IsNoFile(void* hFile) {
    return hFile == nullptr || hFile == CFile::hFileNull;
}

} // namespace

CFileImpl::CFileImpl() : m_creator(GetDefaultCreator()), m_fileType(GetDefaultFileType()) {}

OSType CFileImpl::GetDefaultCreator() {
    return sDefaultCreator != 0 ? sDefaultCreator : gApplicationCreator;
}

OSType CFileImpl::GetDefaultFileType() {
    return sDefaultFileType != 0 ? sDefaultFileType : gApplicationFileType;
}

void CFileImpl::SetApplicationCodes(OSType creator, OSType fileType) {
    gApplicationCreator = creator;
    gApplicationFileType = fileType;
}

void* CFileImpl::AllocFileDataHandle(const FSRef* ref, short forkRefNum, bool flag) {
    HGLOBAL h = GlobalAlloc(GHND, sizeof(FileData));
    if (h == nullptr)
        return nullptr;
    auto* data = static_cast<FileData*>(GlobalLock(h));
    std::memcpy(&data->ref, ref, sizeof(FSRef));
    data->forkRefNum = forkRefNum;
    data->flag = flag ? 1 : 0;
    GlobalUnlock(h);
    return h;
}

void CFileImpl::FreeFileDataHandle(void* hFile) {
    if (!IsNoFile(hFile))
        GlobalFree(hFile);
}

short CFileImpl::GetForkRefNum(void* hFile) {
    if (IsNoFile(hFile))
        return 0;
    return reinterpret_cast<FileData*>(*static_cast<Handle>(hFile))->forkRefNum;
}

FSRef* CFileImpl::LockFileDataHandle(void* hFile) {
    if (IsNoFile(hFile))
        return nullptr;
    return &static_cast<FileData*>(GlobalLock(hFile))->ref;
}

void CFileImpl::UnlockFileDataHandle(void* hFile) {
    if (!IsNoFile(hFile))
        GlobalUnlock(hFile);
}

CString CFileImpl::GetFileName(void* hFile) {
    if (IsNoFile(hFile))
        return CString();
    const CString name = CFile::GetFileName(*LockFileDataHandle(hFile));
    UnlockFileDataHandle(hFile);
    return name;
}

CString CFileImpl::GetFilePath(void* hFile, long pathStyle) {
    if (IsNoFile(hFile))
        return CString();
    const CString path = CFile::GetFilePath(*LockFileDataHandle(hFile), pathStyle);
    UnlockFileDataHandle(hFile);
    return path;
}

CString CFileImpl::FSSpecToFilename(const FSSpec& fsSpec) {
    if (fsSpec.name.length != 0)
        return CString(reinterpret_cast<const unsigned short*>(fsSpec.name.unicode), int(fsSpec.name.length));
    return CFile::GetFileName(fsSpec.parent);
}

BOOL CFileImpl::FileExists(const CString& path) {
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

CFile_MacType::CFile_MacType(CString path, OSType fileType, OSType creator)
    : m_path(std::move(path)), m_savedCreator(CFileImpl::GetDefaultCreator()),
      m_savedFileType(CFileImpl::GetDefaultFileType()) {
    CFileImpl::sDefaultCreator = creator;
    CFileImpl::sDefaultFileType = fileType;
}

CFile_MacType::~CFile_MacType() {
    if (!m_path.IsEmpty()) {
        FSRef ref;
        FSCatalogInfo info;
        if (CFile::MakeFSRef(m_path, &ref) &&
            FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr) == noErr) {
            info.finderInfo.fileType = CFileImpl::GetDefaultFileType();
            info.finderInfo.fileCreator = CFileImpl::GetDefaultCreator();
            FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info);
        }
    }
    CFileImpl::sDefaultCreator = m_savedCreator;
    CFileImpl::sDefaultFileType = m_savedFileType;
}

OSErr CFileImpl::PathNameFromDirID(short vRefNum, long dirID, CString& path, long pathStyle) {
    path.Empty();
    FSRef ref;
    if (dirID < INT32_MIN || dirID > INT32_MAX)
        return dirNFErr;
    if (const OSErr err = FSMakeFSRef(vRefNum, int32_t(dirID), nullptr, &ref); err != noErr)
        return err;
    const CString found = CFile::GetFilePath(ref, pathStyle);
    if (found.IsEmpty())
        return memFullErr;
    path = found;
    return noErr;
}
