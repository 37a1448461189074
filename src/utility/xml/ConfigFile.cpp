#include "utility/xml/ConfigFile.h"

#include "framework/archive/CFile.h"
#include "imported/coretypes/char16.h"
#include "utility/files/QZPath.h"

namespace {

const char kSupportTail[] = "/Library/Application Support";
const char kVendorTail[] = "/Pelmora/Vospar/";

bool FindFolderPath(int16_t domain, OSType type, bool create, CString& path) {
    FSRef ref;
    if (FSFindFolder(domain, type, create, &ref) != noErr)
        return false;
    path = CFile::GetFilePath(ref);
    return true;
}

} // namespace

const char* const ConfigFile::kProductFolderName = "Orvex KT5.5";

bool ConfigFile::IsResolvable(const CString& path, CString& relative) {
    const CString& appConfig = QZ::Path::GetAppConfigurationPath();
    if (appConfig.IsEmpty() || path.GetLength() < appConfig.GetLength() ||
        char16_wcsnicmp(path, appConfig, size_t(appConfig.GetLength())) != 0)
        return false;
    relative = path.Mid(appConfig.GetLength());
    return true;
}

bool ConfigFile::GetSharedUserConfigPath(CString& path) {
    CString shared;
    if (FindFolderPath(kOnSystemDisk, kSharedUserDataFolderType, false, shared))
        shared += CString(kSupportTail);
    path = shared + CString(kVendorTail) + CString(kProductFolderName) + WCHAR('/');
    return true;
}

bool ConfigFile::GetUserConfigurationPath(CString& path) {
    CString user;
    if (!FindFolderPath(kOnSystemDisk, kCurrentUserFolderType, true, user))
        return false;
    path = user + CString(kSupportTail) + CString(kVendorTail) + CString(kProductFolderName) + WCHAR('/');
    return true;
}

bool ConfigFile::ResolveFilePath(const CString& path, CString& fullPath, CString& relative, bool mustExist) {
    fullPath.Empty();
    relative.Empty();
    if (!IsResolvable(path, relative))
        return false;
    CString user;
    GetUserConfigurationPath(user);
    fullPath = user + relative;
    if (!mustExist || QZ::File::Exists(fullPath))
        return true;
    CString shared;
    GetSharedUserConfigPath(shared);
    fullPath = shared + relative;
    return QZ::File::Exists(fullPath);
}

bool ConfigFile::CreateDirectory(const CString& path, void*) {
    CString target = path;
    CString relative;
    CString full;
    if (ResolveFilePath(path, full, relative, false))
        target = full;
    const CString parent = target.GetLength() > 0 && target[target.GetLength() - 1] == '/'
                               ? target.Left(target.GetLength() - 1)
                               : target;
    // Making the folders makes the folder itself, so success is its being new.
    const bool existed = QZ::File::Exists(parent);
    return QZ::Path::ForceDirectoryExistence(parent) && !existed;
}
