#include "package/pkg/UCFPackagingUtils.h"

#include "framework/exceptions/AfxLogContainedException.h"
#include "framework/exceptions/CException.h"
#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/LocalFileSys.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackageFactory.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/xml/XMLUtilities.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <system_error>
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

// Keeps why an operation failed for its caller, or reports the contained exception when the
// caller does not take it, naming the file the operation was working on.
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
        } catch (CException* error) {
            unsigned short message[512] = {};
            error->GetErrorMessage(message, 512);
            ToUTF8(CString(message), reason);
            // Left for the log to delete when it reports it.
            if (m_failure) {
                error->Delete();
            }
        } catch (...) {
        }
        // A caller that takes the failure tells the user itself; a second line would repeat it.
        if (!m_failure) {
            AfxLogContainedException((m_action + " " + m_file).c_str());
        }
        return fail(reason, code);
    }

private:
    std::string m_action;
    PackageFailure* m_failure;
    std::string m_package;
    std::string m_file;
};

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

// An open descriptor, closed when it goes out of scope unless closed before.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }
    int get() const { return m_fd; }
    // A late write error (a full disk over a network) shows only here.
    void close() {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            throw std::system_error(errno, std::generic_category());
        }
    }

private:
    int m_fd;
};

// Copies the entry's bytes while they stay within budget, which shrinks by what was copied;
// false when the entry holds more.
bool CopyEntryToFile(pkg::IPkgStream& stream, Descriptor& out, uint64_t& budget) {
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
        for (const char* p = buffer.data(); p != buffer.data() + got;) {
            const ssize_t wrote = ::write(out.get(), p, static_cast<size_t>(buffer.data() + got - p));
            if (wrote < 0 && errno != EINTR) {
                throw std::system_error(errno, std::generic_category());
            }
            p += wrote > 0 ? wrote : 0;
        }
    }
    stream.close();
    out.close();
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
    void made(const std::string& path) { m_files.push_back(path); }
    void keep() { m_kept = true; }

private:
    std::vector<std::string> m_files;
    std::vector<std::string> m_folders;
    bool m_kept = false;
};

// Opens a regular file for writing from its start, created when missing; a file that was there
// before is not the extraction's to remove.
int OpenForWriting(int folder, const std::string& name, const std::string& path, int flags,
                   ExtractionUndo& undo, std::string& reason) {
    int fd =
        localfs::LocalFileSys::OpenRegularFileAt(folder, name, flags | O_WRONLY | O_CREAT | O_EXCL, reason);
    if (fd >= 0) {
        undo.made(path);
    } else if (errno == EEXIST) {
        fd = localfs::LocalFileSys::OpenRegularFileAt(folder, name, flags | O_WRONLY, reason);
    }
    if (fd >= 0 && ftruncate(fd, 0) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// The destination folder, made when missing; it is the caller's to name, so a link to it is
// followed.
int OpenDestination(const std::string& destination, ExtractionUndo& undo, std::string& reason) {
    int fd = open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string made;
    if (fd < 0 && errno == ENOENT) {
        if (!localfs::LocalFileSys::EnsurePath(destination, made, &undo.folders())) {
            reason = std::string("cannot make the folder: ") + std::strerror(errno);
            return -1;
        }
        fd = open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        reason = std::strerror(errno);
    }
    return fd;
}

// Opens the file an entry extracts to below the destination, making its missing folders. A
// symbolic link already in the destination is never a way through, wherever it stands in the
// entry's path, so nothing is written outside the destination. -1 with the reason and the path
// concerned in place otherwise.
int OpenTarget(int destinationFd, const std::string& destination, const std::string& entryName,
               std::string& target, ExtractionUndo& undo, std::string& reason) {
    const std::string relative = pkg::BasePackageFactory::canonicalize(entryName, false, false);
    target = entryName;
    if (relative.empty() || relative.front() == '/' || relative.back() == '/') {
        reason = "is not a file name";
        return -1;
    }
    // The canonical name holds no empty, "." or ".." parts.
    std::vector<std::string> parts;
    for (size_t start = 0, slash; start < relative.size(); start = slash + 1) {
        slash = std::min(relative.find('/', start), relative.size());
        parts.push_back(relative.substr(start, slash - start));
    }
    Descriptor folder(fcntl(destinationFd, F_DUPFD_CLOEXEC, 0));
    target = destination;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target += parts[i];
        if (target.size() >= PATH_MAX) {
            reason = std::string("cannot make the folder: ") + std::strerror(ENAMETOOLONG);
            return -1;
        }
        const char* name = parts[i].c_str();
        int next = openat(folder.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            if (mkdirat(folder.get(), name, 0777) != 0) {
                reason = std::string("cannot make the folder: ") + std::strerror(errno);
                return -1;
            }
            undo.folders().push_back(target);
            next = openat(folder.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            const int cause = errno;
            struct stat info;
            reason = fstatat(folder.get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)
                         ? "is a symbolic link"
                         : std::strerror(cause);
            return -1;
        }
        folder.reset(next);
        target += '/';
    }
    target += parts.back();
    return OpenForWriting(folder.get(), parts.back(), target, O_NOFOLLOW, undo, reason);
}

// Where a packed path leads, its symbolic links resolved; the reason in words when it leads out
// of the packed folder, which would pack whatever it points at.
std::string Reach(const std::string& realFolder, const std::string& path, std::string& real) {
    if (!localfs::LocalFileSys::ConvertToFullPath(path, real)) {
        return std::strerror(errno);
    }
    const std::string folder = real + "/";
    return folder.compare(0, realFolder.size(), realFolder) == 0
               ? std::string()
               : "is a symbolic link that leads out of the folder";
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
        CStringArray sources, names;
        for (int i = 0; i < files.GetSize(); ++i) {
            std::string file, real;
            ToUTF8(files.GetAt(i), file);
            outcome.at(file);
            const std::string refused = Reach(realFolder, file, real);
            if (!refused.empty()) {
                return outcome.fail(refused);
            }
            // The walk goes into real folders only, so a link to a folder inside reaches one that
            // is packed under its own path; following it would pack it again, or go round for ever
            // when it leads back up the tree.
            struct stat info;
            if (stat(real.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                continue;
            }
            sources.SetAtGrow(sources.GetSize(), files.GetAt(i));
            names.SetAtGrow(names.GetSize(),
                            CString(&kSeparator, 1) + files.GetAt(i).Mid(folder.GetLength()));
        }
        outcome.at(folderText);
        if (sources.GetSize() == 0) {
            return outcome.fail("the folder holds no files");
        }
        return createUCFPackage(packagePath, sources, names, failure);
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
        std::string reason;
        Descriptor destinationFd(OpenDestination(folder, undo, reason));
        if (destinationFd.get() < 0) {
            outcome.at(folder);
            return outcome.fail(reason);
        }
        uint64_t budget = sizeLimit;
        bool wrote = false;
        for (pkg::BasePkgEntryIterator it(*package, std::string()); it.isValid(); ++it) {
            auto entry = *it;
            if (entry->getEntryType() != pkg::PkgEntryFile) {
                continue;
            }
            outcome.at(path);
            auto file = entry->toFile();
            if (file->getSize64() > budget) {
                return outcome.fail("the entry \"" + entry->getName() + "\" makes the extraction " +
                                    LimitText(sizeLimit));
            }
            std::string target;
            Descriptor out(OpenTarget(destinationFd.get(), folder, entry->getName(), target, undo, reason));
            if (out.get() < 0) {
                outcome.at(target);
                return outcome.fail(reason);
            }
            auto stream = file->open(ios_base::in | ios_base::binary, false);
            outcome.at(target);
            if (!CopyEntryToFile(*stream, out, budget)) {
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
        std::string reason;
        Descriptor out(OpenForWriting(AT_FDCWD, target, target, 0, undo, reason));
        if (out.get() < 0) {
            return outcome.fail(reason);
        }
        uint64_t budget = sizeLimit;
        if (!CopyEntryToFile(*stream, out, budget)) {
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
    std::string file, reason;
    try {
        // A FIFO or a device is refused rather than read: it could block or never end.
        Descriptor in(ToUTF8(path, file) ? localfs::LocalFileSys::OpenRegularFile(file, O_RDONLY, reason)
                                         : -1);
        struct stat info;
        if (in.get() < 0 || fstat(in.get(), &info) != 0) {
            return false;
        }
        const size_t length = static_cast<size_t>(info.st_size);
        std::vector<char> bytes(length + 1, 0);
        size_t got = 0;
        while (got < length) {
            const ssize_t now = ::read(in.get(), bytes.data() + got, length - got);
            if (now < 0 && errno == EINTR) {
                continue;
            }
            if (now <= 0) {
                break;
            }
            got += static_cast<size_t>(now);
        }
        if (got == length) {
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
        return got == length;
    } catch (...) {
        Outcome outcome("reading", nullptr);
        outcome.at(file);
        return outcome.caught();
    }
}

} // namespace UCFPackagingUtils
