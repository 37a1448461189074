#include "package/pkg/UCFPackagingUtils.h"

#include "framework/archive/CStdioFile.h"
#include "framework/exceptions/AfxLogContainedException.h"
#include "imported/kpa/File.h"
#include "imported/kpa/OPlatformByteStream.h"
#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/LocalFileSys.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackageFactory.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/xml/XMLUtilities.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// Keeps why an operation failed for its caller and reports a contained exception, naming the
// file the operation was working on.
class Outcome {
public:
    Outcome(const char* action, PackageFailure* failure) : m_action(action), m_failure(failure) {}

    // Package errors name the package, other failures the file being worked on.
    void package(const std::string& path) { m_package = m_file = path; }
    void at(const std::string& file) { m_file = file; }

    bool fail(const std::string& reason, int code = 0) {
        if (m_failure) {
            *m_failure = PackageFailure{code, m_file, reason};
        }
        return false;
    }

    // Inside a catch block.
    bool caught() {
        int code = 0;
        std::string reason = "unexpected exception";
        try {
            throw;
        } catch (const pkg::PkgException& error) {
            code = error.getErrorCode();
            reason = error.what();
            if (!m_package.empty()) {
                m_file = m_package;
            }
        } catch (const std::exception& error) {
            reason = error.what();
        } catch (...) {
        }
        AfxLogContainedException((m_action + " " + m_file).c_str());
        return fail(reason, code);
    }

private:
    std::string m_action;
    PackageFailure* m_failure;
    std::string m_package;
    std::string m_file;
};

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

std::string LimitText(uint64_t limit) {
    return "larger than the size limit of " + std::to_string(limit) + " bytes";
}

std::shared_ptr<pkg::IPackage> OpenPackage(const std::string& path, OpenMode mode) {
    return pkg::zip::ZipPackageFactory::getInstance()->openPackage(path, mode);
}

// Copies the entry's bytes while they stay within budget, which shrinks by what was copied;
// false when the entry holds more.
bool CopyEntryToFile(pkg::IPkgStream& stream, const std::string& target, uint64_t& budget) {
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
        if (static_cast<uint64_t>(got) > budget) {
            return false;
        }
        budget -= static_cast<uint64_t>(got);
        out.WriteBlock(buffer.data(), static_cast<size_t>(got));
    }
    stream.close();
    out.Close();
    return true;
}

// What an extraction made, removed again when it fails: files first, then the folders, deepest
// first.
class ExtractionUndo {
public:
    ~ExtractionUndo() {
        if (m_kept) {
            return;
        }
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
            unlink(it->c_str());
        }
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
            rmdir(it->c_str());
        }
    }
    std::vector<std::string>& folders() { return m_folders; }
    // A file that was there before is not the extraction's to remove.
    void willWrite(const std::string& path) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) {
            m_files.push_back(path);
        }
    }
    void keep() { m_kept = true; }

private:
    std::vector<std::string> m_files;
    std::vector<std::string> m_folders;
    bool m_kept = false;
};

// The extraction target of an entry, its folders made; an empty answer, or the reason it
// cannot be written, and the file concerned in place.
std::string PlaceTarget(const std::string& destination, const std::string& entryName, std::string& target,
                        std::vector<std::string>& created) {
    const std::string relative = pkg::BasePackageFactory::canonicalize(entryName, false, false);
    std::string parent, realParent, realDestination;
    target = destination + relative;
    if (relative.empty() || relative == "/" || relative.back() == '/' ||
        !localfs::LocalFileSys::GetParentPath(target, parent)) {
        target = entryName;
        return "is not a file name";
    }
    if (!localfs::LocalFileSys::EnsurePath(parent, realParent, &created)) {
        const std::string cause = std::strerror(errno);
        target = parent;
        return "cannot make the folder: " + cause;
    }
    if (!localfs::LocalFileSys::ConvertToFullPath(destination, realDestination)) {
        const std::string cause = std::strerror(errno);
        target = destination;
        return cause;
    }
    localfs::LocalFileSys::EnsureTrailingSeparator(realParent, "/");
    localfs::LocalFileSys::EnsureTrailingSeparator(realDestination, "/");
    if (realParent.compare(0, realDestination.size(), realDestination) != 0) {
        target = entryName;
        return "would land outside " + destination;
    }
    return std::string();
}

// The file a packed path reaches must lie inside the packed folder: a symbolic link that leads
// out of it would pack whatever it points at.
bool InsideFolder(const std::string& realFolder, const std::string& path) {
    std::string real;
    return localfs::LocalFileSys::ConvertToFullPath(path, real) &&
           real.compare(0, realFolder.size(), realFolder) == 0;
}
} // namespace

bool createUCFPackage(const CString& packagePath, const CStringArray& sources, const CStringArray& names,
                      PackageFailure* failure) {
    Outcome outcome("packing", failure);
    try {
        std::string path;
        if (!ToUTF8(packagePath, path)) {
            return outcome.fail("the package path is empty or not valid text");
        }
        outcome.package(path);
        if (sources.GetSize() != names.GetSize() || sources.GetSize() == 0) {
            return outcome.fail(sources.GetSize() == 0 ? "there is nothing to pack"
                                                       : "the names do not match the files");
        }
        // Nothing reaches the path unless every entry was copied and the commit succeeded;
        // releasing the package uncommitted leaves whatever file was there before.
        auto package = OpenPackage(path, ios_base::out | ios_base::trunc);
        try {
            package->setMIMEType(kMimeType);
        } catch (const pkg::PkgException&) {
            AfxLogContainedException(("writing the mimetype of " + path).c_str());
        }
        package->beginUpdate();
        std::vector<char> buffer(kCopyBuffer);
        for (int i = 0; i < sources.GetSize(); ++i) {
            std::string source, name, reason;
            if (!ToUTF8(sources.GetAt(i), source) || !ToUTF8(names.GetAt(i), name)) {
                return outcome.fail("a file path or entry name is empty or not valid text");
            }
            outcome.at(source);
            const int fd = localfs::LocalFileSys::OpenRegularFile(source, O_RDONLY, reason);
            std::unique_ptr<FILE, int (*)(FILE*)> in(fd < 0 ? nullptr : fdopen(fd, "rb"), std::fclose);
            struct stat info;
            if (!in || fstat(fileno(in.get()), &info) != 0) {
                if (fd >= 0 && !in) {
                    close(fd);
                }
                return outcome.fail(reason.empty() ? std::strerror(errno) : reason);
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
                return outcome.fail(std::strerror(errno));
            }
            stream->close();
        }
        package->endUpdate();
        return true;
    } catch (...) {
        return outcome.caught();
    }
}

bool CreatePackageFile(const CString& packagePath, const CString& folderPath, PackageFailure* failure) {
    Outcome outcome("packing", failure);
    try {
        const CString folder = WithSeparator(folderPath);
        std::string folderText, realFolder;
        ToUTF8(folder, folderText);
        outcome.at(folderText);
        if (!ZadozuUtilities::IsFolder(folder.GetAsUniCharStr())) {
            return outcome.fail("is not a folder");
        }
        if (folder.GetLength() > kMaxFolderPath) {
            return outcome.fail("the folder path is longer than " + std::to_string(kMaxFolderPath) +
                                " characters");
        }
        if (!localfs::LocalFileSys::ConvertToFullPath(folderText, realFolder)) {
            return outcome.fail(std::strerror(errno));
        }
        localfs::LocalFileSys::EnsureTrailingSeparator(realFolder, "/");
        CStringArray files;
        ZadozuUtilities::GetDirectoryContents(folder, files, true);
        CStringArray names;
        for (int i = 0; i < files.GetSize(); ++i) {
            std::string file;
            ToUTF8(files.GetAt(i), file);
            if (!InsideFolder(realFolder, file)) {
                outcome.at(file);
                return outcome.fail("is a symbolic link that leads out of the folder");
            }
            names.SetAtGrow(names.GetSize(),
                            CString(&kSeparator, 1) + files.GetAt(i).Mid(folder.GetLength()));
        }
        if (files.GetSize() == 0) {
            return outcome.fail("the folder holds no files");
        }
        return createUCFPackage(packagePath, files, names, failure);
    } catch (...) {
        return outcome.caught();
    }
}

bool extractUCFPackage(const CString& packagePath, const CString& destination, PackageFailure* failure,
                       uint64_t sizeLimit) {
    Outcome outcome("extracting", failure);
    try {
        std::string path, folder;
        if (!ToUTF8(packagePath, path) || !ToUTF8(WithSeparator(destination), folder)) {
            return outcome.fail("the package or folder path is empty or not valid text");
        }
        outcome.package(path);
        auto package = OpenPackage(path, ios_base::in);
        ExtractionUndo undo;
        uint64_t budget = sizeLimit;
        bool wrote = false;
        for (pkg::BasePkgEntryIterator it(*package, std::string()); it.isValid(); ++it) {
            auto entry = *it;
            if (entry->getEntryType() != pkg::PkgEntryFile) {
                continue;
            }
            outcome.at(path);
            std::string target;
            const std::string refused = PlaceTarget(folder, entry->getName(), target, undo.folders());
            if (!refused.empty()) {
                outcome.at(target);
                return outcome.fail(refused);
            }
            auto file = entry->toFile();
            if (file->getSize64() > budget) {
                return outcome.fail("the entry \"" + entry->getName() + "\" makes the extraction " +
                                    LimitText(sizeLimit));
            }
            auto stream = file->open(ios_base::in | ios_base::binary, false);
            outcome.at(target);
            undo.willWrite(target);
            if (!CopyEntryToFile(*stream, target, budget)) {
                outcome.at(path);
                return outcome.fail("the entry \"" + entry->getName() + "\" makes the extraction " +
                                    LimitText(sizeLimit));
            }
            wrote = true;
        }
        outcome.at(path);
        package->close();
        if (!wrote) {
            return outcome.fail("the package holds no files");
        }
        undo.keep();
        return true;
    } catch (...) {
        return outcome.caught();
    }
}

bool ExtractPackageFile(const CString& packagePath, const CString& destination, PackageFailure* failure,
                        uint64_t sizeLimit) {
    return extractUCFPackage(packagePath, WithSeparator(destination), failure, sizeLimit);
}

bool GetPackageListing(const CString& packagePath, CStringArray& list, PackageFailure* failure) {
    Outcome outcome("listing", failure);
    try {
        std::string path;
        if (!ToUTF8(packagePath, path)) {
            return outcome.fail("the package path is empty or not valid text");
        }
        outcome.package(path);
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
        return outcome.caught();
    }
}

bool ExtractSingleFileFromPackage(const CString& packagePath, const CString& entryName,
                                  const CString& destination, PackageFailure* failure, uint64_t sizeLimit) {
    Outcome outcome("extracting", failure);
    try {
        std::string path, name, target;
        if (packagePath.IsEmpty() || !ToUTF8(packagePath, path) || !ToUTF8(entryName, name) ||
            !ToUTF8(destination, target)) {
            return outcome.fail("the package path, entry name or target path is empty or not valid text");
        }
        outcome.package(path);
        auto package = OpenPackage(path, ios_base::in);
        auto file = package->getFile(name, true);
        if (file->getSize64() > sizeLimit) {
            return outcome.fail("the entry \"" + name + "\" is " + LimitText(sizeLimit));
        }
        auto stream = file->open(ios_base::in | ios_base::binary, false);
        ExtractionUndo undo;
        outcome.at(target);
        undo.willWrite(target);
        uint64_t budget = sizeLimit;
        if (!CopyEntryToFile(*stream, target, budget)) {
            outcome.at(path);
            return outcome.fail("the entry \"" + name + "\" is " + LimitText(sizeLimit));
        }
        outcome.at(path);
        package->close();
        undo.keep();
        return true;
    } catch (...) {
        return outcome.caught();
    }
}

bool ExtractFileFromPackageToString(const CString& packagePath, const CString& entryName, CString& out,
                                    PackageFailure* failure, uint64_t sizeLimit) {
    out.Empty();
    Outcome outcome("reading", failure);
    try {
        std::string path, name;
        if (packagePath.IsEmpty() || !ToUTF8(packagePath, path) || !ToUTF8(entryName, name)) {
            return outcome.fail("the package path or entry name is empty or not valid text");
        }
        outcome.package(path);
        auto package = OpenPackage(path, ios_base::in);
        auto file = package->getFile(name, true);
        const uint64_t size = file->getSize64();
        if (size >= 0xFFFFFFFFull || size > sizeLimit) {
            return outcome.fail("the entry \"" + name + "\" is " +
                                (size > sizeLimit ? LimitText(sizeLimit) : "too large to read as text"));
        }
        auto stream = file->open(ios_base::in | ios_base::binary, false);
        // The stream stops at the declared size, which is within the limit.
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
            return outcome.fail("the entry \"" + name + "\" ends before its declared size");
        }
        UTF8ToCString(out, data.c_str());
        return true;
    } catch (...) {
        out.Empty();
        return outcome.caught();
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
        std::string file;
        ToUTF8(path, file);
        Outcome outcome("reading", nullptr);
        outcome.at(file);
        return outcome.caught();
    }
}

} // namespace UCFPackagingUtils
