#include "publish/components/FSWFStream.h"

#include <cstring>

FSWFStream::FSWFStream() {
    m_bytes.reserve(1024);
}

void FSWFStream::WriteBits(uint32_t value, uint32_t count) {
    while (count > 0) {
        if (count > m_freeBits) {
            count -= m_freeBits;
            m_current |= uint8_t((count >= 32 ? 0 : value >> count) & ((1u << m_freeBits) - 1));
            m_bytes.push_back(m_current);
            m_current = 0;
            m_freeBits = 8;
        } else {
            m_freeBits -= count;
            m_current |= uint8_t((value & ((1u << count) - 1)) << m_freeBits);
            count = 0;
            if (m_freeBits == 0) {
                m_bytes.push_back(m_current);
                m_current = 0;
                m_freeBits = 8;
            }
        }
    }
}

void FSWFStream::WriteWord(uint32_t value) {
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    WriteAlignedBytes(bytes, 2);
}

void FSWFStream::WriteDWord(uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
    WriteAlignedBytes(bytes, 4);
}

void FSWFStream::FlushBits() {
    if (m_freeBits != 8) {
        m_bytes.push_back(m_current);
        m_current = 0;
        m_freeBits = 8;
    }
}

void FSWFStream::WriteToMemory(void* destination) const {
    if (!m_bytes.empty()) {
        std::memcpy(destination, m_bytes.data(), m_bytes.size());
    }
}

void FSWFStream::Append(const FSWFStream& source) {
    if (&source == this) {
        const std::vector<uint8_t> copy(m_bytes);
        WriteAlignedBytes(copy.data(), copy.size());
        return;
    }
    WriteAlignedBytes(source.m_bytes.data(), source.m_bytes.size());
}

void FSWFStream::AppendTag(uint16_t code, uint32_t length, const FSWFStream* body) {
    bool shortForm = false;
    switch (code) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 15:
    case 18:
    case 26:
    case 28:
    case 45:
    case 70:
    case 78:
        shortForm = length <= 62;
        break;
    default:
        break;
    }
    if (shortForm) {
        WriteWord(uint32_t(code) << 6 | length);
    } else {
        WriteWord(uint32_t(code) << 6 | 0x3F);
        WriteDWord(length);
    }
    if (body != nullptr) {
        Append(*body);
    }
}

// Whole bytes through the bit writer: a plain copy when no bits are pending.
void FSWFStream::WriteAlignedBytes(const uint8_t* bytes, size_t count) {
    if (m_freeBits == 8) {
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        WriteBits(bytes[i], 8);
    }
}
