#pragma once

#include <cstddef>
#include <cstdint>

namespace labkit_private {

// Reads numbers and byte runs from a file held in memory, never past its end: a read that does
// not fit fails, and the cursor stays failed.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size, size_t position = 0)
        : m_data(data), m_size(size), m_position(position <= size ? position : size) {}

    void SetBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }
    bool IsBigEndian() const { return m_bigEndian; }
    bool Failed() const { return m_failed; }
    size_t Left() const { return m_size - m_position; }

    bool Read8(uint8_t& value) {
        const uint8_t* p = Take(1);
        value = p != nullptr ? p[0] : 0;
        return p != nullptr;
    }
    bool Read16(uint16_t& value) {
        const uint8_t* p = Take(2);
        value = p == nullptr ? 0 : m_bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
        return p != nullptr;
    }
    bool Read32(uint32_t& value) {
        const uint8_t* p = Take(4);
        if (p == nullptr) {
            value = 0;
            return false;
        }
        value = m_bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                            : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        return true;
    }
    // The next n bytes in place, or null when fewer are left.
    const uint8_t* Take(uint64_t n) {
        if (m_failed || n > Left()) {
            m_failed = true;
            return nullptr;
        }
        const uint8_t* p = m_data + m_position;
        m_position += size_t(n);
        return p;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position;
    bool m_bigEndian = false;
    bool m_failed = false;
};

} // namespace labkit_private
