#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A growable byte buffer with a bit writer in front: bits go most significant first, and only
// finished bytes count, are copied out or appended.
class FSWFStream {
public:
    FSWFStream();

    void WriteBits(uint32_t value, uint32_t count);
    void WriteByte(uint32_t value) { WriteBits(value & 0xFF, 8); }
    void WriteWord(uint32_t value);
    void WriteDWord(uint32_t value);
    // Completes a pending byte with zero bits.
    void FlushBits();

    uint32_t Size() const { return uint32_t(m_bytes.size()); }
    // The destination holds Size() bytes.
    void WriteToMemory(void* destination) const;
    void Append(const FSWFStream& source);
    // A tag header for the code and length, then the body's bytes when there is a body.
    void AppendTag(uint16_t code, uint32_t length, const FSWFStream* body);

private:
    void WriteAlignedBytes(const uint8_t* bytes, size_t count);

    std::vector<uint8_t> m_bytes;
    uint32_t m_freeBits = 8; // 8 when no bits are pending
    uint8_t m_current = 0;   // unwritten bits are 0
};
