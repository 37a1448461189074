#pragma once

#include "imported/kpa/File.h"

#include <cstddef>

namespace kpacore::filesupport {

// Writes a file from its start; flag 1 cuts what was there. Failures throw.
class OPlatformByteStream {
public:
    OPlatformByteStream(const File& file, int flags);
    ~OPlatformByteStream();
    OPlatformByteStream(const OPlatformByteStream&) = delete;
    OPlatformByteStream& operator=(const OPlatformByteStream&) = delete;

    void WriteBlock(const void* data, size_t count);
    void Close();

private:
    int m_fd;
};

} // namespace kpacore::filesupport
