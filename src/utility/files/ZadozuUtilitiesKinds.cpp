#include "utility/files/ZadozuUtilities.h"

#include "framework/archive/CStdioFile.h"
#include "framework/exceptions/CException.h"
#include "utility/files/OXLPackageServices.h"
#include "utility/files/PathUtilities.h"
#include "utility/strings/CUTFConversion.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr OSType kOxaFileType = 0x544D4120; // 'TMA '
constexpr OSType kOxaCreator = 0x514F5832;  // 'QOX2'

struct UTF8Path {
    explicit UTF8Path(const CString& path) { CStringToUTF8(bytes, path); }
    ~UTF8Path() { delete[] bytes; }
    UTF8Path(const UTF8Path&) = delete;
    UTF8Path& operator=(const UTF8Path&) = delete;
    char* bytes = nullptr;
};

} // namespace

bool ZadozuUtilities::IsAZipContainer(const unsigned short* path) {
    CStdioFile file(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    unsigned char magic[2] = {0, 0};
    const UINT n = file.Read(magic, 2);
    return n == 2 && magic[0] == 'P' && magic[1] == 'K';
}

bool ZadozuUtilities::IsOxaFile(const unsigned short* path) {
    if (path == nullptr)
        return false;
    if (DoesFileHaveExt(CString(path), CString(".oxa")))
        return true;
    OSType type = 0;
    OSType creator = 0;
    return GetFileTypeAndCreator(path, &type, &creator) && type == kOxaFileType && creator == kOxaCreator;
}

bool ZadozuUtilities::IsOxlFile(const unsigned short* path) {
    return path != nullptr && GetFileExtension(CString(path)).CompareNoCase(CString("oxl")) == 0;
}

bool ZadozuUtilities::IsFxgFile(const unsigned short* path) {
    return path != nullptr && GetFileExtension(CString(path)).CompareNoCase(CString("fxg")) == 0;
}

bool ZadozuUtilities::IsJsoxFile(const unsigned short* path) {
    return path != nullptr && DoesFileHaveExt(CString(path), CString(".jsox"));
}

bool ZadozuUtilities::GetFileOxlVersion(const unsigned short* path, double& version, CString* creator) {
    version = 0.0;
    if (path == nullptr)
        return false;
    const UTF8Path utf8(path);
    if (utf8.bytes == nullptr)
        return false;
    OXLPackageServices* services = OXLPackageServices::Get();
    if (services == nullptr)
        return false;
    std::unique_ptr<UTF8Path> folderUTF8;
    if (!IsOxaFile(path)) {
        CString folder(path);
        GetPathFromFileName(folder);
        if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
            folder = folder.Left(folder.GetLength() - 1);
        folderUTF8 = std::make_unique<UTF8Path>(folder);
    }
    std::string formatVersion;
    std::string creatorUTF8;
    if (!services->PreParseDocument(utf8.bytes, folderUTF8 ? folderUTF8->bytes : nullptr, &formatVersion,
                                    &creatorUTF8))
        return false;
    float value = 0;
    if (std::sscanf(formatVersion.c_str(), "%f", &value) == 1)
        version = std::trunc(100.0f * value + 0.5f) / 100.0;
    else
        version = -1.0;
    if (creator != nullptr)
        UTF8ToCString(*creator, creatorUTF8.c_str());
    if (formatVersion.empty()) {
        try {
            if (IsAZipContainer(path))
                version = 1.0;
        } catch (CException* e) {
            e->Delete();
        }
    }
    return true;
}

bool ZadozuUtilities::IsOxlVersion1File(const unsigned short* path) {
    double version = 0;
    return IsOxlFile(path) && GetFileOxlVersion(path, version, nullptr) && version >= 0 && version < 2;
}
