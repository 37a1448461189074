#include "imported/kpa/OPlatformByteStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace kpacore::filesupport {

namespace {
[[noreturn]] void ThrowErrno() {
    throw std::runtime_error(std::strerror(errno));
}
} // namespace

OPlatformByteStream::OPlatformByteStream(const File& file, int flags)
    : m_fd(open(file.GetPath().c_str(),
                O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | ((flags & 1) ? O_TRUNC : 0), 0666)) {
    if (m_fd < 0) {
        ThrowErrno();
    }
}

OPlatformByteStream::~OPlatformByteStream() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void OPlatformByteStream::WriteBlock(const void* data, size_t count) {
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = write(m_fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno();
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

void OPlatformByteStream::Close() {
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && close(fd) != 0) {
        ThrowErrno();
    }
}

} // namespace kpacore::filesupport
