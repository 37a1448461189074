#include "package/pkg/UCFPackagingUtils.h"

#include "framework/archive/CStdioFile.h"
#include "imported/kpa/File.h"
#include "imported/kpa/OPlatformByteStream.h"
#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/LocalFileSys.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackageFactory.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/xml/XMLUtilities.h"

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace UCFPackagingUtils {

namespace {
using pkg::OpenMode;
using std::ios_base;

constexpr size_t kCopyBuffer = 16384;
constexpr int kMaxFolderPath = 1022;
const char kMimeType[] = "application/vnd.veyra.oxl";
const unsigned short kSeparator = '/';

// The UTF-8 form; false when the text gives nothing.
bool ToUTF8(const CString& text, std::string& out) {
    char* bytes = nullptr;
    CStringToUTF8(bytes, text);
    std::unique_ptr<char[]> owned(bytes);
    if (!bytes || !*bytes) {
        return false;
    }
    out = bytes;
    return true;
}

CString FromUTF8(const std::string& text) {
    CString out;
    UTF8ToCString(out, text.c_str());
    return out;
}

CString WithSeparator(const CString& path) {
    CString out = path;
    if (out.IsEmpty() || CString(out.Right(1)) != CString(&kSeparator, 1)) {
        out += kSeparator;
    }
    return out;
}

std::shared_ptr<pkg::IPackage> OpenPackage(const std::string& path, OpenMode mode) {
    return pkg::zip::ZipPackageFactory::getInstance()->openPackage(path, mode);
}

void CopyEntryToFile(pkg::IPkgStream& stream, const std::string& target) {
    kpacore::filesupport::File file(target);
    if (!file.Exists()) {
        file.Create(false);
    }
    kpacore::filesupport::OPlatformByteStream out(file, 1);
    std::vector<char> buffer(kCopyBuffer);
    while (true) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = stream.gcount();
        if (got <= 0) {
            break;
        }
        out.WriteBlock(buffer.data(), static_cast<size_t>(got));
    }
    stream.close();
    out.Close();
}

// The extraction target of an entry, or false when it would land outside the destination.
bool TargetBelow(const std::string& destination, const std::string& entryName, std::string& target) {
    const std::string relative = pkg::BasePackageFactory::canonicalize(entryName, false, false);
    if (relative.empty() || relative == "/" || relative.back() == '/') {
        return false;
    }
    target = destination + relative;
    std::string parent, realParent, realDestination;
    if (!localfs::LocalFileSys::GetParentPath(target, parent) ||
        !localfs::LocalFileSys::EnsurePath(parent, realParent) ||
        !localfs::LocalFileSys::ConvertToFullPath(destination, realDestination)) {
        return false;
    }
    localfs::LocalFileSys::EnsureTrailingSeparator(realParent, "/");
    localfs::LocalFileSys::EnsureTrailingSeparator(realDestination, "/");
    return realParent.compare(0, realDestination.size(), realDestination) == 0;
}
} // namespace

bool createUCFPackage(const CString& packagePath, const CStringArray& sources, const CStringArray& names) {
    try {
        std::string path;
        if (!ToUTF8(packagePath, path) || sources.GetSize() != names.GetSize() || sources.GetSize() == 0) {
            return false;
        }
        // Nothing reaches the path unless every entry was copied and the commit succeeded;
        // releasing the package uncommitted leaves whatever file was there before.
        auto package = OpenPackage(path, ios_base::out | ios_base::trunc);
        try {
            package->setMIMEType(kMimeType);
        } catch (const pkg::PkgException&) {
        }
        package->beginUpdate();
        std::vector<char> buffer(kCopyBuffer);
        for (int i = 0; i < sources.GetSize(); ++i) {
            std::string source, name;
            if (!ToUTF8(sources.GetAt(i), source) || !ToUTF8(names.GetAt(i), name)) {
                return false;
            }
            std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(source.c_str(), "rb"), std::fclose);
            struct stat info;
            if (!in || fstat(fileno(in.get()), &info) != 0) {
                return false;
            }
            auto file = package->getFile(name, false);
            // Announced, so an entry of 4 GiB or more gets its Zip64 header up front.
            file->setExpectedSize(static_cast<uint64_t>(info.st_size));
            auto stream = file->open(ios_base::out | ios_base::trunc | ios_base::binary, false);
            size_t got;
            while ((got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0) {
                stream->write(buffer.data(), static_cast<std::streamsize>(got));
            }
            if (std::ferror(in.get())) {
                return false;
            }
            stream->close();
        }
        package->endUpdate();
        return true;
    } catch (...) {
        return false;
    }
}

bool CreatePackageFile(const CString& packagePath, const CString& folderPath) {
    try {
        const CString folder = WithSeparator(folderPath);
        if (!ZadozuUtilities::IsFolder(folder.GetAsUniCharStr()) || folder.GetLength() > kMaxFolderPath) {
            return false;
        }
        CStringArray files;
        ZadozuUtilities::GetDirectoryContents(folder, files, true);
        CStringArray names;
        for (int i = 0; i < files.GetSize(); ++i) {
            names.SetAtGrow(names.GetSize(),
                            CString(&kSeparator, 1) + files.GetAt(i).Mid(folder.GetLength()));
        }
        if (files.GetSize() == 0) {
            return false;
        }
        return createUCFPackage(packagePath, files, names);
    } catch (...) {
        return false;
    }
}

bool extractUCFPackage(const CString& packagePath, const CString& destination) {
    try {
        std::string path, folder;
        if (!ToUTF8(packagePath, path) || !ToUTF8(WithSeparator(destination), folder)) {
            return false;
        }
        auto package = OpenPackage(path, ios_base::in);
        bool wrote = false;
        bool failed = false;
        for (pkg::BasePkgEntryIterator it(*package, std::string()); it.isValid(); ++it) {
            auto entry = *it;
            if (entry->getEntryType() != pkg::PkgEntryFile) {
                continue;
            }
            std::string target;
            if (!TargetBelow(folder, entry->getName(), target)) {
                failed = true;
                continue;
            }
            try {
                auto stream = entry->toFile()->open(ios_base::in | ios_base::binary, false);
                CopyEntryToFile(*stream, target);
                wrote = true;
            } catch (...) {
                // A damaged entry leaves no partial file behind.
                unlink(target.c_str());
                throw;
            }
        }
        package->close();
        return wrote && !failed;
    } catch (...) {
        return false;
    }
}

bool ExtractPackageFile(const CString& packagePath, const CString& destination) {
    return extractUCFPackage(packagePath, WithSeparator(destination));
}

bool GetPackageListing(const CString& packagePath, CStringArray& list) {
    try {
        std::string path;
        if (!ToUTF8(packagePath, path)) {
            return false;
        }
        auto package = OpenPackage(path, ios_base::in);
        package->getMIMEType();
        for (pkg::BasePkgEntryIterator it(*package, std::string()); it.isValid(); ++it) {
            auto entry = *it;
            if (entry->getEntryType() == pkg::PkgEntryFile) {
                list.SetAtGrow(list.GetSize(), FromUTF8(entry->getName()));
            }
        }
        package->close();
        return true;
    } catch (...) {
        return false;
    }
}

bool ExtractSingleFileFromPackage(const CString& packagePath, const CString& entryName,
                                  const CString& destination) {
    try {
        std::string path, name, target;
        if (packagePath.IsEmpty() || !ToUTF8(packagePath, path) || !ToUTF8(entryName, name) ||
            !ToUTF8(destination, target)) {
            return false;
        }
        auto package = OpenPackage(path, ios_base::in);
        auto stream = package->getFile(name, true)->open(ios_base::in | ios_base::binary, false);
        try {
            CopyEntryToFile(*stream, target);
        } catch (...) {
            unlink(target.c_str());
            throw;
        }
        package->close();
        return true;
    } catch (...) {
        return false;
    }
}

bool ExtractFileFromPackageToString(const CString& packagePath, const CString& entryName, CString& out) {
    out.Empty();
    try {
        std::string path, name;
        if (packagePath.IsEmpty() || !ToUTF8(packagePath, path) || !ToUTF8(entryName, name)) {
            return false;
        }
        auto package = OpenPackage(path, ios_base::in);
        auto file = package->getFile(name, true);
        const uint64_t size = file->getSize64();
        if (size >= 0xFFFFFFFFull) {
            return false;
        }
        auto stream = file->open(ios_base::in | ios_base::binary, false);
        // The buffer grows with the data; the stream stops at the declared size.
        std::string data;
        std::vector<char> buffer(kCopyBuffer);
        while (true) {
            stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize got = stream->gcount();
            if (got <= 0) {
                break;
            }
            data.append(buffer.data(), static_cast<size_t>(got));
        }
        stream->close();
        package->close();
        if (data.size() != size) {
            return false;
        }
        UTF8ToCString(out, data.c_str());
        return true;
    } catch (...) {
        out.Empty();
        return false;
    }
}

bool ReadXMLFile(const CString& path, CString& out) {
    out.Empty();
    try {
        CStdioFile file;
        if (!file.Open(path.GetAsUniCharStr(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
            return false;
        }
        const unsigned long length = file.GetLength();
        file.Seek(0, CFile::begin);
        std::vector<char> bytes(length + 1, 0);
        const bool whole = file.Read(bytes.data(), static_cast<UINT>(length)) == length;
        if (whole) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
            int encoding = 1;
            size_t skip = 0;
            if (length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
                skip = 3;
            } else if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
                encoding = 3;
                skip = 2;
            } else if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
                encoding = 2;
                skip = 2;
            }
            XMLUtilities::ConvertFileBufferToWide(bytes.data() + skip, length - skip, out, encoding);
        }
        file.Close();
        return whole;
    } catch (...) {
        return false;
    }
}

} // namespace UCFPackagingUtils
