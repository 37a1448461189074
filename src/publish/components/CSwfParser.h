#pragma once

#include "publish/components/SwfRecords.h"
#include "raster/Geometry.h"

#include <cstdint>

// Reads movie bytes in place. Every read is bounded by the parser's limit: past it bytes and
// bits read as zero, nothing is touched, and the parser remembers that it ran out.
class CSwfParser {
public:
    CSwfParser(uint8_t* base, uint32_t limit);

    uint8_t GetByte();
    uint16_t GetWord();
    uint32_t GetDWord();
    uint32_t GetColor();
    uint32_t GetBits(int count);
    int32_t GetSBits(int count);
    void InitBits();
    // Reads an id and overwrites it with zero, so that checksums and comparisons ignore ids.
    uint16_t GetIDFromStream();
    void GetRect(SRECT* rect);
    void GetMatrix(MATRIX* matrix);
    void GetColorTransform(CXFORM* cx, bool alpha);
    void GetGradient(GRADIENT* gradient, bool alpha, bool focal);
    // The next tag header: its code, or -1 when the header or the body runs past the limit.
    int GetTag();

    uint32_t GetPos() const { return m_pos; }
    void SetPos(uint32_t pos) {
        m_pos = pos;
        InitBits();
    }
    uint32_t GetLimit() const { return m_limit; }
    uint32_t Remaining() const { return m_pos < m_limit ? m_limit - m_pos : 0; }
    bool RanOut() const { return m_ranOut; }
    // For a count that the rest of the body cannot hold.
    void Fail() {
        m_pos = m_limit;
        m_ranOut = true;
    }
    // A pointer at a byte position of the buffer.
    uint8_t* At(uint32_t pos) const { return m_base + pos; }

protected:
    bool Need(uint32_t bytes);

    uint8_t* m_base;
    uint32_t m_limit;
    uint32_t m_pos = 0;
    int m_bitCount = 0; // unread bits in m_bitBuf
    uint32_t m_bitBuf = 0;
    bool m_ranOut = false;

    // The tag whose header GetTag read last.
    uint32_t m_tagStart = 0;
    uint32_t m_tagHeaderLength = 0;
    uint32_t m_tagEnd = 0;
    uint32_t m_tagLength = 0;
};
