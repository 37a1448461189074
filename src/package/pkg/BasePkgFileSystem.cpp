#include "package/pkg/BasePkgFileSystem.h"

#include "package/pkg/LocalFileSys.h"
#include "package/pkg/PackageException.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace pkg {

namespace {
std::atomic<BasePkgFileSystem*> sInstance{nullptr};
std::mutex sInstanceLock;

uint16_t Rotr16(uint16_t value, unsigned bits) {
    return static_cast<uint16_t>((value >> bits) | (value << (16 - bits)));
}

std::string TemporaryItemsDir() {
    const char* env = std::getenv("TMPDIR");
    std::string folder = (env && *env) ? env : "/tmp";
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::string();
    }
    return folder;
}

// Saving over a symbolic link replaces the file it points at, not the link.
std::string ResolvedTarget(const std::string& path) {
    struct stat info;
    std::string full;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        localfs::LocalFileSys::ConvertToFullPath(path, full)) {
        return full;
    }
    return path;
}

// Extended attributes (the type and creator among them) go with the file into its new version.
void CopyExtendedAttributes(const std::string& from, int to) {
    const ssize_t listed = listxattr(from.c_str(), nullptr, 0);
    if (listed <= 0) {
        return;
    }
    std::vector<char> names(static_cast<size_t>(listed));
    const ssize_t got = listxattr(from.c_str(), names.data(), names.size());
    if (got < 0) {
        ThrowSystemError();
    }
    std::vector<char> value;
    for (size_t at = 0; at < static_cast<size_t>(got); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        const ssize_t size = getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) {
            ThrowSystemError();
        }
        value.resize(static_cast<size_t>(size));
        const ssize_t read = getxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0) {
            ThrowSystemError();
        }
        // Namespaces this process may not write (security, trusted) stay behind.
        if (fsetxattr(to, name, value.data(), static_cast<size_t>(read), 0) != 0 && errno != EPERM &&
            errno != ENOTSUP) {
            ThrowSystemError();
        }
    }
}
} // namespace

BasePkgFSFile::BasePkgFSFile(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> name, OpenMode mode,
                             FILE* stream)
    : m_fileSystem(fileSystem), m_name(std::move(name)), m_mode(mode), m_open(true), m_stream(stream) {}

BasePkgFSFile::~BasePkgFSFile() {
    if (m_open) {
        std::fclose(m_stream);
    }
}

FILE* BasePkgFSFile::stream() const {
    if (!m_open) {
        ThrowPkgIO(PkgErrIllegalState);
    }
    return m_stream;
}

void BasePkgFSFile::switchTo(LastOp op) {
    if (m_lastOp != OpNone && m_lastOp != op && fseeko(m_stream, 0, SEEK_CUR) != 0) {
        ThrowSystemError();
    }
    m_lastOp = op;
}

void BasePkgFSFile::close() {
    FILE* file = stream();
    m_open = false;
    if (std::fclose(file) != 0) {
        ThrowSystemError();
    }
}

size_t BasePkgFSFile::read(void* buffer, size_t count) {
    FILE* file = stream();
    switchTo(OpRead);
    const size_t got = std::fread(buffer, 1, count, file);
    if (got == 0 && std::ferror(file)) {
        ThrowSystemError();
    }
    return got;
}

void BasePkgFSFile::write(const void* data, size_t count) {
    FILE* file = stream();
    switchTo(OpWrite);
    const size_t put = std::fwrite(data, 1, count, file);
    if (std::ferror(file)) {
        ThrowSystemError();
    }
    if (put != count) {
        ThrowPkgIO(PkgErrWriting);
    }
}

void BasePkgFSFile::seek(int64_t offset, int origin) {
    if (origin != 2) {
        const off_t position = ftello(stream());
        if (position >= 0) {
            offset = origin == 0 ? offset : position + offset;
            origin = 0;
            // Staying put needs no positioning call; right after a read the buffer likely holds
            // a place a short way forward.
            if (offset == position || (m_lastOp == OpRead && skipForward(position, offset))) {
                return;
            }
        }
    }
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    if (fseeko(stream(), static_cast<off_t>(offset), whence) != 0) {
        ThrowSystemError();
    }
    m_lastOp = OpNone;
}

bool BasePkgFSFile::skipForward(int64_t position, int64_t target) {
    // A positioning call always costs a system call, also when the place is already buffered;
    // a short hop forward (one local header to the next) reads through the buffer instead.
    constexpr int64_t kShortHop = 512;
    const int64_t distance = target - position;
    if (distance < 0 || distance > kShortHop) {
        return false;
    }
    char skipped[kShortHop];
    const auto wanted = static_cast<size_t>(distance);
    if (std::fread(skipped, 1, wanted, stream()) == wanted) {
        m_lastOp = wanted ? OpRead : m_lastOp;
        return true;
    }
    std::clearerr(stream());
    return false;
}

uint64_t BasePkgFSFile::tell() {
    const off_t position = ftello(stream());
    if (position < 0) {
        ThrowSystemError();
    }
    return static_cast<uint64_t>(position);
}

void BasePkgFSFile::flush() {
    if (std::fflush(stream()) != 0) {
        ThrowSystemError();
    }
}

void BasePkgFSFile::truncate(uint64_t length) {
    if (ftruncate(fileno(stream()), static_cast<off_t>(length)) != 0) {
        ThrowSystemError();
    }
}

void BasePkgFSFile::sync() {
    flush();
    if (fsync(fileno(m_stream)) != 0) {
        ThrowSystemError();
    }
}

int BasePkgFSFile::descriptor() const {
    return fileno(stream());
}

const char* BasePkgFSFile::getModeString(OpenMode mode) {
    const OpenMode relevant = mode & ~(std::ios_base::binary | std::ios_base::ate);
    const OpenMode in = std::ios_base::in, out = std::ios_base::out, trunc = std::ios_base::trunc;
    if (relevant == in) {
        return "rb";
    }
    if (relevant == out || relevant == (out | trunc)) {
        return "wb";
    }
    if (relevant == (in | out)) {
        return "r+b";
    }
    if (relevant == (in | out | trunc)) {
        return "w+b";
    }
    ThrowPkgIO(PkgErrUnsupported);
}

BasePkgFileSystem::BasePkgFileSystem() : m_pid(static_cast<uint32_t>(getpid())) {
    const auto negPid = static_cast<uint16_t>(0u - m_pid);
    m_counter = negPid;
    m_tempDir = TemporaryItemsDir();
    ensureTrailingSeparator(m_tempDir);
    const auto ticks = static_cast<uint16_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    m_seed = static_cast<uint16_t>(Rotr16(ticks, 8) ^ negPid);
    if (m_seed == 0) {
        m_seed = 0xFFFF;
    }
}

BasePkgFileSystem::~BasePkgFileSystem() {
    BasePkgFileSystem* self = this;
    sInstance.compare_exchange_strong(self, nullptr);
}

BasePkgFileSystem* BasePkgFileSystem::getInstance() {
    BasePkgFileSystem* current = sInstance.load(std::memory_order_acquire);
    if (!current) {
        std::lock_guard<std::mutex> guard(sInstanceLock);
        current = sInstance.load(std::memory_order_relaxed);
        if (!current) {
            static BasePkgFileSystem fileSystem;
            current = &fileSystem;
            sInstance.store(current, std::memory_order_release);
        }
    }
    return current;
}

void BasePkgFileSystem::ensureTrailingSeparator(std::string& path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
}

void BasePkgFileSystem::setTempDir(const std::string& folder) {
    m_tempDir = folder;
    ensureTrailingSeparator(m_tempDir);
}

std::string BasePkgFileSystem::getTempFilePath() {
    if (m_tempDir.empty()) {
        return std::string();
    }
    const uint16_t taken = m_counter++;
    const auto value = static_cast<uint16_t>(Rotr16(taken, 4) ^ m_seed);
    char name[32];
    std::snprintf(name, sizeof(name), "ucf%05X%04X", m_pid, value);
    return m_tempDir + name;
}

std::shared_ptr<IPkgFSFile> BasePkgFileSystem::openFile(const std::shared_ptr<IPkgFSFileName>& name,
                                                        OpenMode mode) {
    const char* modeString = BasePkgFSFile::getModeString(mode);
    int flags = modeString[1] == '+' ? O_RDWR : modeString[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (modeString[0] == 'w') {
        flags |= O_CREAT | O_TRUNC;
    }
    std::string reason;
    const int fd = localfs::LocalFileSys::OpenRegularFile(name->getName(), flags, reason);
    FILE* stream = fd < 0 ? nullptr : fdopen(fd, modeString);
    if (!stream) {
        if (fd >= 0) {
            reason = std::strerror(errno);
            ::close(fd);
        }
        throw PkgIOException(reason);
    }
    return std::make_shared<BasePkgFSFile>(this, name, mode, stream);
}

std::shared_ptr<IPkgFSFile> BasePkgFileSystem::createTempFile() {
    int fd = -1;
    std::string path;
    for (int attempt = 0; attempt < 65536 && fd < 0; ++attempt) {
        path = getTempFilePath();
        if (path.empty()) {
            break;
        }
        fd = open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            ThrowSystemError();
        }
    }
    if (fd < 0) {
        ThrowPkgIO(PkgErrCreatingTemp);
    }
    FILE* stream = fdopen(fd, "r+");
    if (!stream) {
        const int error = errno;
        ::close(fd);
        unlink(path.c_str());
        errno = error;
        ThrowSystemError();
    }
    return std::make_shared<BasePkgFSFile>(
        this, getFSFileName(path), std::ios_base::in | std::ios_base::out | std::ios_base::trunc, stream);
}

std::shared_ptr<IPkgFSFile>
BasePkgFileSystem::reopenTempFileByName(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) {
    return openFile(name, mode);
}

void BasePkgFileSystem::deleteTempFileByName(const std::shared_ptr<IPkgFSFileName>& name) {
    unlink(name->getName().c_str());
}

std::shared_ptr<IPkgFSFileName> BasePkgFileSystem::getFSFileName(const std::string& path) {
    return std::make_shared<BasePkgFSFileName>(this, path);
}

std::shared_ptr<IPkgFSFile>
BasePkgFileSystem::createSiblingFile(const std::shared_ptr<IPkgFSFileName>& target) {
    const std::string path = ResolvedTarget(target->getName());
    std::string folder = "./";
    localfs::LocalFileSys::GetParentPath(path, folder);
    localfs::LocalFileSys::EnsureTrailingSeparator(folder, "/");
    std::string base;
    if (!localfs::LocalFileSys::GetBaseName(path, base)) {
        ThrowPkgIO(PkgErrBadArgument);
    }
    std::string pattern = folder + "." + base + ".ucfXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) {
        ThrowSystemError();
    }
    FILE* stream = fdopen(fd, "w+b");
    if (!stream) {
        const int error = errno;
        ::close(fd);
        unlink(buffer.data());
        errno = error;
        ThrowSystemError();
    }
    return std::make_shared<BasePkgFSFile>(
        this, getFSFileName(buffer.data()),
        std::ios_base::in | std::ios_base::out | std::ios_base::trunc | std::ios_base::binary, stream);
}

void BasePkgFileSystem::publishFile(IPkgFSFile& file, const std::shared_ptr<IPkgFSFileName>& target) {
    auto* local = dynamic_cast<BasePkgFSFile*>(&file);
    if (!local) {
        ThrowPkgIO(PkgErrUnsupported);
    }
    const std::string path = ResolvedTarget(target->getName());
    local->sync();
    // The published file keeps the permissions and attributes the target had; a new one gets
    // those of any new file.
    struct stat info;
    mode_t permissions;
    if (stat(path.c_str(), &info) == 0) {
        permissions = info.st_mode & 07777;
        CopyExtendedAttributes(path, local->descriptor());
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        permissions = 0666 & ~mask;
    }
    if (fchmod(local->descriptor(), permissions) != 0) {
        ThrowSystemError();
    }
    // The file stays open: the package goes on reading the archive it has just written.
    local->sync();
    if (rename(file.getName()->getName().c_str(), path.c_str()) != 0) {
        ThrowSystemError();
    }
    // The rename itself is durable only once the folder is.
    std::string folder = "./";
    localfs::LocalFileSys::GetParentPath(path, folder);
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        ThrowSystemError();
    }
    const int synced = fsync(dirFd);
    const int error = errno;
    ::close(dirFd);
    if (synced != 0) {
        errno = error;
        ThrowSystemError();
    }
}

} // namespace pkg
