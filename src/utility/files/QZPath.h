#pragma once

#include "imported/coretypes/CString.h"

// The shared utility library's portable path routines.
namespace QZ {

namespace BasicPath {
const CString& GetAllPathSeparators();
const CString& GetAllDirectorySeparators();
bool IsAbsolute(const CString& path);
// The dot that starts the file name's extension, or -1 (none for "." and "..").
int GetExtensionDotPos(const CString& path);
CString GetExtension(const CString& path, bool withDot);
// Just after the last separator, or 0.
int GetFileNamePos(const CString& path);
CString GetDirectoryName(const CString& path);
} // namespace BasicPath

namespace Path {
// Colon-separated paths name the volume first; the root of this system is the volume
// "Macintosh HD". Empty in, empty out.
CString UnixToMac(const CString& posixPath);
CString MacToUnix(const CString& hfsPath);
// Creates every missing folder up to the last '/', then the path itself.
bool ForceDirectoryExistence(const CString& path);
// The folder beside the application bundle + "Configuration/" (or "ConfigUser/"), kept once made.
const CString& GetAppConfigurationPath();
const CString& GetUserConfigurationPath();
} // namespace Path

namespace File {
bool Exists(const CString& path);
} // namespace File

} // namespace QZ
