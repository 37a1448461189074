#include "utility/files/QZPath.h"

#include "framework/archive/CFileImpl.h"
#include "framework/archive/Win32File.h"

#include <vector>

namespace {

const char kRootVolumeName[] = "Macintosh HD";

// '/' and ':' trade places: a colon in a POSIX name is a slash in the colon-separated form.
CString SwapSeparators(const CString& text) {
    CString out = text;
    for (int i = 0; i < out.GetLength(); ++i) {
        if (out[i] == '/')
            out.SetAt(i, ':');
        else if (out[i] == ':')
            out.SetAt(i, '/');
    }
    return out;
}

CString ConfigurationFolderBesideBundle(const char* folder) {
    std::vector<unsigned short> buffer(1025, 0);
    GetModuleFileName(nullptr, buffer.data(), 1024);
    CString path(buffer.data());
    const int slash = path.ReverseFind('/');
    path = slash >= 0 ? path.Left(slash + 1) : CString();
    return path + CString(folder) + WCHAR('/');
}

} // namespace

namespace QZ {

const CString& BasicPath::GetAllPathSeparators() {
    static const CString separators("/");
    return separators;
}

const CString& BasicPath::GetAllDirectorySeparators() {
    static const CString separators("/");
    return separators;
}

bool BasicPath::IsAbsolute(const CString& path) {
    return path.GetLength() > 0 && path[0] == '/';
}

int BasicPath::GetExtensionDotPos(const CString& path) {
    const int dot = path.ReverseFind('.');
    if (dot < 0)
        return -1;
    if (path.Find(GetAllDirectorySeparators(), dot) >= 0)
        return -1;
    const int nameStart = GetFileNamePos(path.Left(dot));
    const CString name = path.Mid(nameStart);
    if (name == u"." || name == u"..")
        return -1;
    return dot;
}

CString BasicPath::GetExtension(const CString& path, bool withDot) {
    const int dot = GetExtensionDotPos(path);
    if (dot < 0)
        return CString();
    return path.Mid(withDot ? dot : dot + 1);
}

int BasicPath::GetFileNamePos(const CString& path) {
    return path.ReverseFind('/') + 1;
}

CString BasicPath::GetDirectoryName(const CString& path) {
    return path.Left(GetFileNamePos(path));
}

CString Path::UnixToMac(const CString& posixPath) {
    if (posixPath.IsEmpty())
        return CString();
    CString result;
    if (posixPath[0] == '/')
        result = CString(kRootVolumeName) + SwapSeparators(posixPath);
    else
        result = WCHAR(':') + SwapSeparators(posixPath);
    if (posixPath[posixPath.GetLength() - 1] == '/' && result[result.GetLength() - 1] != ':')
        result += WCHAR(':');
    return result;
}

CString Path::MacToUnix(const CString& hfsPath) {
    if (hfsPath.IsEmpty())
        return CString();
    CString result;
    if (hfsPath[0] == ':') {
        result = SwapSeparators(hfsPath.Mid(1));
    } else {
        const int colon = hfsPath.Find(':');
        const CString volume = colon < 0 ? hfsPath : hfsPath.Left(colon);
        const CString rest = colon < 0 ? CString() : SwapSeparators(hfsPath.Mid(colon));
        if (volume == CString(kRootVolumeName))
            result = rest.IsEmpty() ? CString("/") : rest;
        else
            result = CString("/Volumes/") + SwapSeparators(volume) + rest;
    }
    if (hfsPath[hfsPath.GetLength() - 1] == ':' &&
        (result.IsEmpty() || result[result.GetLength() - 1] != '/'))
        result += WCHAR('/');
    return result;
}

bool Path::ForceDirectoryExistence(const CString& path) {
    const int last = path.ReverseFind('/');
    for (int i = 1; i <= last; ++i) {
        if (path[i] != '/')
            continue;
        const CString prefix = path.Left(i + 1);
        if (!File::Exists(prefix) && !CreateDirectory(prefix, nullptr))
            return false;
    }
    return File::Exists(path) || CreateDirectory(path, nullptr);
}

const CString& Path::GetAppConfigurationPath() {
    static const CString path = ConfigurationFolderBesideBundle("Configuration");
    return path;
}

const CString& Path::GetUserConfigurationPath() {
    static const CString path = ConfigurationFolderBesideBundle("ConfigUser");
    return path;
}

bool File::Exists(const CString& path) {
    return CFileImpl::FileExists(path);
}

} // namespace QZ
