#pragma once

#include "imported/coretypes/CString.h"

// Redirects paths inside the application's configuration folder to the user's own copy.
class ConfigFile {
public:
    // The path begins with the application configuration path (case ignored); the rest goes out.
    static bool IsResolvable(const CString& path, CString& relative);
    static bool GetSharedUserConfigPath(CString& path);
    static bool GetUserConfigurationPath(CString& path);
    static bool ResolveFilePath(const CString& path, CString& fullPath, CString& relative, bool mustExist);
    // False when the folder existed already.
    static bool CreateDirectory(const CString& path, void* securityAttributes);

    // The product folder the redirected paths end in.
    static const char* const kProductFolderName;
};
