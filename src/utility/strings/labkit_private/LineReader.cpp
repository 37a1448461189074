#include "utility/strings/labkit_private/LineReader.h"

namespace labkit_private {

namespace {
bool IsUnicodeLineEnd(char16_t u) {
    return u == 0x000A || u == 0x000D || u == 0x2028 || u == 0x2029;
}
} // namespace

bool UnicodeReader::Next(std::u16string& line) {
    line.clear();
    // An odd last byte is no unit: the data ends before it.
    while (m_size - m_position >= 2) {
        const uint8_t* p = m_data + m_position;
        m_position += 2;
        char16_t u = m_swap ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
        if (IsUnicodeLineEnd(u)) {
            return true;
        }
        if (u == 0) {
            return !line.empty();
        }
        line += u;
    }
    return !line.empty();
}

bool MultibyteReader::Next(std::u16string& line) {
    line.clear();
    size_t start = m_position;
    size_t end = start;
    bool more = false;
    while (end < m_size) {
        uint8_t b = m_data[end];
        if (b == 0x0A || b == 0x0D) {
            more = true;
            break;
        }
        if (b == 0) {
            break;
        }
        ++end;
    }
    m_position = end < m_size ? end + 1 : end;
    if (end == start) {
        return more;
    }
    UnicodeRun run = ZString::StringToPooledUnicode(reinterpret_cast<const char*>(m_data + start),
                                                    uint32_t(end - start), m_encoding);
    line.assign(reinterpret_cast<const char16_t*>(run.GetData()), run.GetLength());
    return true;
}

} // namespace labkit_private
