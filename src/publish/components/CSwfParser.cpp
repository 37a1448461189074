#include "publish/components/CSwfParser.h"

CSwfParser::CSwfParser(uint8_t* base, uint32_t limit) : m_base(base), m_limit(limit) {}

bool CSwfParser::Need(uint32_t bytes) {
    if (Remaining() < bytes) {
        m_ranOut = true;
        return false;
    }
    return true;
}

uint8_t CSwfParser::GetByte() {
    if (!Need(1)) {
        return 0;
    }
    return m_base[m_pos++];
}

uint16_t CSwfParser::GetWord() {
    if (!Need(2)) {
        m_pos = m_limit;
        return 0;
    }
    const uint8_t* p = m_base + m_pos;
    m_pos += 2;
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t CSwfParser::GetDWord() {
    if (!Need(4)) {
        m_pos = m_limit;
        return 0;
    }
    const uint8_t* p = m_base + m_pos;
    m_pos += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t CSwfParser::GetColor() {
    const uint32_t red = GetByte();
    const uint32_t green = GetByte();
    const uint32_t blue = GetByte();
    return red << 16 | green << 8 | blue;
}

uint32_t CSwfParser::GetBits(int count) {
    uint32_t value = 0;
    while (count > 0) {
        if (m_bitCount == 0) {
            m_bitBuf = GetByte();
            m_bitCount = 8;
        }
        const int take = count < m_bitCount ? count : m_bitCount;
        const uint32_t bits = (m_bitBuf >> (m_bitCount - take)) & ((1u << take) - 1);
        value = value << take | bits;
        m_bitCount -= take;
        count -= take;
    }
    return value;
}

int32_t CSwfParser::GetSBits(int count) {
    uint32_t value = GetBits(count);
    if (count > 0 && count < 32 && (value & (1u << (count - 1))) != 0) {
        value |= ~0u << count;
    }
    return int32_t(value);
}

void CSwfParser::InitBits() {
    m_bitCount = 0;
    m_bitBuf = 0;
}

uint16_t CSwfParser::GetIDFromStream() {
    if (!Need(2)) {
        m_pos = m_limit;
        return 0;
    }
    uint8_t* p = m_base + m_pos;
    const uint16_t id = uint16_t(p[0] | p[1] << 8);
    p[0] = 0;
    p[1] = 0;
    m_pos += 2;
    return id;
}

void CSwfParser::GetRect(SRECT* rect) {
    InitBits();
    const int bits = int(GetBits(5));
    rect->xmin = GetSBits(bits);
    rect->xmax = GetSBits(bits);
    rect->ymin = GetSBits(bits);
    rect->ymax = GetSBits(bits);
}

void CSwfParser::GetMatrix(MATRIX* matrix) {
    InitBits();
    if (GetBits(1) != 0) {
        const int bits = int(GetBits(5));
        matrix->a = GetSBits(bits);
        matrix->d = GetSBits(bits);
    } else {
        matrix->a = 0x10000;
        matrix->d = 0x10000;
    }
    if (GetBits(1) != 0) {
        const int bits = int(GetBits(5));
        matrix->b = GetSBits(bits);
        matrix->c = GetSBits(bits);
    } else {
        matrix->b = 0;
        matrix->c = 0;
    }
    const int bits = int(GetBits(5));
    matrix->tx = GetSBits(bits);
    matrix->ty = GetSBits(bits);
}

void CSwfParser::GetColorTransform(CXFORM* cx, bool alpha) {
    InitBits();
    const bool hasAdd = GetBits(1) != 0;
    const bool hasMul = GetBits(1) != 0;
    const int bits = int(GetBits(4));
    *cx = CXFORM{256, 256, 256, 256, 0, 0, 0, 0};
    if (hasMul) {
        cx->redMul = GetSBits(bits);
        cx->greenMul = GetSBits(bits);
        cx->blueMul = GetSBits(bits);
        if (alpha) {
            cx->alphaMul = GetSBits(bits);
        }
    }
    if (hasAdd) {
        cx->redAdd = GetSBits(bits);
        cx->greenAdd = GetSBits(bits);
        cx->blueAdd = GetSBits(bits);
        if (alpha) {
            cx->alphaAdd = GetSBits(bits);
        }
    }
}

void CSwfParser::GetGradient(GRADIENT* gradient, bool alpha, bool focal) {
    const uint8_t head = GetByte();
    gradient->modes = uint8_t(head >> 4);
    gradient->count = uint8_t(head & 0x0F);
    gradient->hasAlpha = alpha;
    for (int i = 0; i < gradient->count; ++i) {
        GRADIENT::Record& r = gradient->records[i];
        r.ratio = GetByte();
        r.red = GetByte();
        r.green = GetByte();
        r.blue = GetByte();
        r.alpha = alpha ? GetByte() : 255;
    }
    gradient->focalPoint = focal ? int16_t(GetWord()) : 0;
}

int CSwfParser::GetTag() {
    InitBits();
    if (m_pos > m_limit || m_limit - m_pos < 2) {
        return -1;
    }
    const uint32_t start = m_pos;
    const uint16_t word = uint16_t(m_base[m_pos] | m_base[m_pos + 1] << 8);
    uint32_t header = 2;
    uint32_t length = word & 0x3F;
    if (length == 0x3F) {
        if (m_limit - m_pos < 6) {
            return -1;
        }
        const uint8_t* p = m_base + m_pos + 2;
        length = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        header = 6;
    }
    if (uint64_t(start) + header + length > m_limit) {
        return -1;
    }
    m_tagStart = start;
    m_tagHeaderLength = header;
    m_tagLength = length;
    m_tagEnd = start + header + length;
    m_pos = start + header;
    return word >> 6;
}
