#include "package/pkg/LocalFileSys.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace localfs {
namespace LocalFileSys {

bool ConvertToFullPath(const std::string& path, std::string& out) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        return false;
    }
    out = resolved;
    std::free(resolved);
    return true;
}

void EnsureTrailingSeparator(std::string& path, const std::string& separator) {
    if (path.size() < separator.size() ||
        path.compare(path.size() - separator.size(), separator.size(), separator) != 0) {
        path += separator;
    }
}

bool GetParentPath(const std::string& path, std::string& out) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash + 1 == path.size()) {
        slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    }
    std::string parent;
    if (slash == 0) {
        parent = "/";
    } else if (slash == std::string::npos) {
        parent = "./";
    } else {
        parent = path.substr(0, slash);
    }
    if (parent.empty()) {
        return false;
    }
    out = parent;
    return true;
}

bool GetBaseName(const std::string& path, std::string& out) {
    size_t end = path.size();
    if (end > 0 && path[end - 1] == '/') {
        --end;
    }
    const size_t slash = end == 0 ? std::string::npos : path.rfind('/', end - 1);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (end <= start) {
        return false;
    }
    out = path.substr(start, end - start);
    return true;
}

bool CreateDirectory(const std::string& parent, const std::string& name) {
    std::string path = parent;
    EnsureTrailingSeparator(path, "/");
    path += name;
    struct stat info;
    if (name.empty() || lstat(path.c_str(), &info) == 0) {
        return false;
    }
    return mkdir(path.c_str(), 0777) == 0;
}

bool EnsurePath(const std::string& path, std::string& out, std::vector<std::string>* created) {
    std::string full;
    if (ConvertToFullPath(path, full)) {
        out = full;
        return true;
    }
    std::vector<std::string> missing;
    std::string current = path;
    while (!ConvertToFullPath(current, full)) {
        std::string base, parent;
        if (!GetBaseName(current, base) || !GetParentPath(current, parent) || parent == current) {
            return false;
        }
        missing.push_back(base);
        current = parent;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // A folder that cannot be made ends the walk: the rest would land a level too high.
        if (!CreateDirectory(full, *it)) {
            return false;
        }
        EnsureTrailingSeparator(full, "/");
        full += *it;
        if (created) {
            created->push_back(full);
        }
    }
    out = full;
    return true;
}

int OpenRegularFile(const std::string& path, int flags, std::string& reason) {
    return OpenRegularFileAt(AT_FDCWD, path, flags, reason);
}

int OpenRegularFileAt(int folder, const std::string& name, int flags, std::string& reason) {
    const int fd = openat(folder, name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Only special files answer ENXIO: a FIFO without a reader, a socket, a missing device.
        reason = errno == ELOOP && (flags & O_NOFOLLOW) ? "is a symbolic link"
                 : errno == ENXIO                       ? "is not a regular file"
                                                        : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, flags & O_ACCMODE) != 0) {
        reason = S_ISDIR(info.st_mode)    ? "is a folder, not a file"
                 : !S_ISREG(info.st_mode) ? "is not a regular file"
                                          : std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace LocalFileSys
} // namespace localfs
