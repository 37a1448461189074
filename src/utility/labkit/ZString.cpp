#include "utility/labkit/ZString.h"

#include "utility/ASErrException.h"
#include "utility/CUTFConversion.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace labkit_private {

ZString::ZString(const char* bytes, uint32_t n, const labkit::EncodingInfo* encoding)
    : m_run(StringToPooledUnicode(bytes, n, encoding)) {}

UnicodeRun ZString::StringToPooledUnicode(const char* bytes, uint32_t n, const labkit::EncodingInfo* encoding) {
    if (bytes == nullptr || n == 0) {
        return UnicodeRun();
    }
    // Conversions take int counts; longer texts are not dictionary texts.
    if (n > uint32_t(INT_MAX / 2)) {
        throw ASErrException(ASErrException::kConversionFailed);
    }
    std::vector<unsigned short> units(size_t(n) + 1);
    int written = 0;
    if (encoding != nullptr && encoding->encoding != 0) {
        written = CUTFConversion::UTF8ToWideChar(bytes, int(n), units.data(), int(units.size())) - 1;
    } else {
        written = CUTFConversion::MBCharToWideChar(bytes, int(n), units.data(), int(units.size()), -1);
    }
    if (written < 0) {
        throw ASErrException(ASErrException::kConversionFailed);
    }
    return UnicodeRun(units.data(), uint32_t(written));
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
