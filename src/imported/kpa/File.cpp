#include "imported/kpa/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kpacore::filesupport {

bool File::Exists() const {
    struct stat info;
    return lstat(m_path.c_str(), &info) == 0;
}

void File::Create(bool replace) const {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (replace ? O_TRUNC : 0);
    const int fd = open(m_path.c_str(), flags, 0666);
    if (fd < 0) {
        throw std::runtime_error(std::strerror(errno));
    }
    close(fd);
}

} // namespace kpacore::filesupport
