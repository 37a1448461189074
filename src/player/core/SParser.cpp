#include "player/core/SParser.h"

#include "player/sound/CSoundChannel.h"

#include <cstring>

void SParser::Attach(const uint8_t* data, int start, int end) {
    script = data;
    pos = start;
    dataEnd = end;
    exhausted = false;
    tagPos = tagEnd = start;
    tagCode = 0;
    InitBits();
}

uint32_t SParser::GetBits(int n) {
    uint32_t v = 0;
    while (n > 0) {
        if (bitPos == 0) {
            bitBuf = GetByte();
            bitPos = 8;
        }
        const int take = n < bitPos ? n : bitPos;
        const int shift = bitPos - take;
        v = (v << take) | ((bitBuf >> shift) & ((1u << take) - 1));
        bitPos -= take;
        n -= take;
    }
    return v;
}

int32_t SParser::GetSBits(int n) {
    const uint32_t v = GetBits(n);
    if (n <= 0 || n >= 32)
        return static_cast<int32_t>(v);
    const uint32_t sign = 1u << (n - 1);
    return static_cast<int32_t>((v ^ sign) - sign);
}

uint16_t SParser::GetWord() {
    const uint16_t lo = GetByte();
    return static_cast<uint16_t>(lo | GetByte() << 8);
}

uint32_t SParser::GetDWord() {
    const uint32_t lo = GetWord();
    return lo | uint32_t{GetWord()} << 16;
}

int SParser::GetTag(int limit) {
    tagPos = pos;
    if (limit > dataEnd)
        limit = dataEnd;
    if (limit - pos < 2)
        return -1;
    const uint16_t code = static_cast<uint16_t>(script[pos] | script[pos + 1] << 8);
    int64_t length = code & 0x3F;
    int at = pos + 2;
    if (length == 0x3F) {
        if (limit - at < 4)
            return -1;
        length = script[at] | script[at + 1] << 8 | script[at + 2] << 16 | int64_t{script[at + 3]} << 24;
        at += 4;
    }
    if (at + length > limit)
        return -1;
    pos = at;
    tagEnd = static_cast<int>(at + length);
    tagCode = code >> 6;
    InitBits();
    return tagCode;
}

int SParser::GetData(void* dst, int n) {
    int count = tagEnd - pos;
    if (count > n)
        count = n;
    if (count <= 0)
        return 0;
    std::memcpy(dst, script + pos, static_cast<size_t>(count));
    pos += count;
    return count;
}

const char* SParser::GetStringP() {
    if (pos < 0 || pos >= dataEnd) {
        exhausted = true;
        return nullptr;
    }
    const void* nul = std::memchr(script + pos, 0, static_cast<size_t>(dataEnd - pos));
    if (!nul) {
        exhausted = true;
        pos = dataEnd;
        return nullptr;
    }
    const char* s = reinterpret_cast<const char*>(script + pos);
    pos = static_cast<int>(static_cast<const uint8_t*>(nul) - script) + 1;
    return s;
}

char* SParser::GetString() {
    const char* s = GetStringP();
    if (!s)
        return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

SRGB SParser::GetColor(int alpha) {
    SRGB c;
    c.red = GetByte();
    c.green = GetByte();
    c.blue = GetByte();
    c.alpha = alpha ? GetByte() : 255;
    return c;
}

void SParser::GetColor(RGBI* out, int alpha) {
    const SRGB c = GetColor(alpha);
    *out = RGBI::FromChannels(c.red, c.green, c.blue, c.alpha);
}

void SParser::GetRect(SRECT* r) {
    InitBits();
    const int n = static_cast<int>(GetBits(5));
    r->xmin = GetSBits(n);
    r->xmax = GetSBits(n);
    r->ymin = GetSBits(n);
    r->ymax = GetSBits(n);
}

void SParser::GetMatrix(MATRIX* m) {
    InitBits();
    if (GetBits(1)) {
        const int n = static_cast<int>(GetBits(5));
        m->a = GetSBits(n);
        m->d = GetSBits(n);
    } else {
        m->a = m->d = 0x10000;
    }
    if (GetBits(1)) {
        const int n = static_cast<int>(GetBits(5));
        m->b = GetSBits(n);
        m->c = GetSBits(n);
    } else {
        m->b = m->c = 0;
    }
    const int n = static_cast<int>(GetBits(5));
    m->tx = GetSBits(n);
    m->ty = GetSBits(n);
}

void SParser::GetColorTransform(ColorTransform* cx, int alpha) {
    InitBits();
    cx->Clear();
    cx->flags = static_cast<int32_t>(GetBits(2));
    const int n = static_cast<int>(GetBits(4));
    const auto term = [&] { return static_cast<int16_t>(GetSBits(n)); };
    if (cx->flags & ColorTransform::needMul) {
        cx->redMul = term();
        cx->greenMul = term();
        cx->blueMul = term();
        if (alpha)
            cx->alphaMul = term();
    }
    if (cx->flags & ColorTransform::needAdd) {
        cx->redAdd = term();
        cx->greenAdd = term();
        cx->blueAdd = term();
        if (alpha)
            cx->alphaAdd = term();
    }
}

int ToIntA(const char* s) {
    if (!s)
        return 0;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        s++;
    }
    int64_t v = 0;
    for (; *s >= '0' && *s <= '9'; s++) {
        v = v * 10 + (*s - '0');
        if (v > INT32_MAX)
            v = INT32_MAX; // keeps a long digit run from overflowing
    }
    return static_cast<int>(negative ? -v : v);
}

namespace {

char LowerA(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

const char* StripPrefixA(const char* s, const char* prefix) {
    if (!s || !prefix)
        return nullptr;
    for (; *prefix; s++, prefix++) {
        if (LowerA(*s) != LowerA(*prefix))
            return nullptr;
    }
    return s;
}

bool StrEqualNoCaseA(const char* a, const char* b) {
    if (!a || !b)
        return false;
    const char* rest = StripPrefixA(a, b);
    return rest && *rest == 0;
}

void SParser::GetSoundInfo(CSoundChannel* channel) {
    const int flags = GetByte();
    CSoundChannel ignored;
    CSoundChannel& ch = channel ? *channel : ignored;
    ch.syncFlags = flags >> 4;
    if (flags & 0x01)
        ch.inPoint = static_cast<int32_t>(GetDWord());
    if (flags & 0x02)
        ch.outPoint = static_cast<int32_t>(GetDWord());
    if (flags & 0x04)
        ch.loops = GetWord();
    if (flags & 0x08) {
        const int count = GetByte();
        int kept = 0;
        for (int i = 0; i < count && !exhausted; i++) {
            SoundEnvelope::Point point;
            point.mark = static_cast<int32_t>(GetDWord());
            point.level0 = GetWord();
            point.level1 = GetWord();
            if (kept < 8 && !exhausted)
                ch.envelope.points[kept++] = point;
        }
        ch.envelope.count = kept;
    }
}
