#include "utility/strings/labkit/ZString.h"

#include "utility/collections/Buffer.h"
#include "utility/strings/ASErrException.h"
#include "utility/strings/UnicodeUtil.h"

#include <algorithm>

namespace labkit_private {

ZString::ZString(const char* bytes, uint32_t n, const labkit::EncodingInfo* encoding)
    : m_run(StringToPooledUnicode(bytes, n, encoding)) {}

UnicodeRun ZString::StringToPooledUnicode(const char* bytes, uint32_t n,
                                          const labkit::EncodingInfo* encoding) {
    if (bytes == nullptr || n == 0) {
        return UnicodeRun();
    }
    Buffer<unsigned short> units(n);
    UnicodeUtil::StringToUnicode(reinterpret_cast<const uint8_t*>(bytes), n, units, encoding);
    return UnicodeRun(units.GetData(), units.GetCount());
}

void ZString::BackDoorGetUnicode(unsigned short* dst, uint32_t capacity, bool throwIfTruncated) const {
    if (dst == nullptr || capacity == 0) {
        throw ASErrException(ASErrException::kBufferTooSmall);
    }
    uint32_t n = std::min(m_run.GetLength(), capacity - 1);
    std::copy(m_run.GetData(), m_run.GetData() + n, dst);
    dst[n] = 0;
    if (n < m_run.GetLength() && throwIfTruncated) {
        throw ASErrException(ASErrException::kBufferTooSmall);
    }
}

} // namespace labkit_private
