#include "publish/components/ODSwfStream.h"

#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace {

// The widest value a 5-bit width field can describe (31 bits, sign included).
constexpr int32_t kMaxField = (1 << 30) - 1;

int32_t Clamp(int32_t value) {
    return std::clamp(value, -kMaxField, kMaxField);
}

// Bits of the magnitude, without the sign.
uint32_t MagnitudeBits(int32_t a, int32_t b) {
    const uint32_t larger = uint32_t(std::max(a < 0 ? -a : a, b < 0 ? -b : b));
    return uint32_t(std::bit_width(larger));
}

} // namespace

void ODSwfStream::WriteRect(const SRECT& rect) {
    FlushBits();
    const int32_t xmin = Clamp(rect.xmin);
    const int32_t xmax = Clamp(rect.xmax);
    const int32_t ymin = Clamp(rect.ymin);
    const int32_t ymax = Clamp(rect.ymax);
    const uint32_t bits = std::max(MagnitudeBits(xmin, xmax), MagnitudeBits(ymin, ymax)) + 1;
    WriteBits(bits, 5);
    WriteBits(uint32_t(xmin), bits);
    WriteBits(uint32_t(xmax), bits);
    WriteBits(uint32_t(ymin), bits);
    WriteBits(uint32_t(ymax), bits);
    FlushBits();
}

// A presence bit; when present, a width that holds both values and the values.
void ODSwfStream::WriteFactorPair(bool present, int32_t first, int32_t second) {
    WriteBits(present ? 1 : 0, 1);
    if (!present) {
        return;
    }
    first = Clamp(first);
    second = Clamp(second);
    const uint32_t bits = MagnitudeBits(first, second) + 1;
    WriteBits(bits, 5);
    WriteBits(uint32_t(first), bits);
    WriteBits(uint32_t(second), bits);
}

void ODSwfStream::WriteMatrix(const MATRIX* matrix) {
    FlushBits();
    const MATRIX m = matrix != nullptr ? *matrix : MATRIX{0x10000, 0, 0, 0x10000, 0, 0};
    WriteFactorPair(m.a != 0x10000 || m.d != 0x10000, m.a, m.d);
    WriteFactorPair(m.b != 0 || m.c != 0, m.b, m.c);
    const int32_t tx = Clamp(m.tx);
    const int32_t ty = Clamp(m.ty);
    const uint32_t magnitude = MagnitudeBits(tx, ty);
    const uint32_t bits = magnitude == 0 ? 0 : magnitude + 1;
    WriteBits(bits, 5);
    WriteBits(uint32_t(tx), bits);
    WriteBits(uint32_t(ty), bits);
    FlushBits();
}

void ODSwfStream::WriteGradient(const GRADIENT& gradient, bool focal) {
    const int count = std::min<int>(gradient.count, 15);
    WriteByte(uint32_t(gradient.modes & 0x0F) << 4 | uint32_t(count));
    for (int i = 0; i < count; ++i) {
        const GRADIENT::Record& r = gradient.records[i];
        WriteByte(r.ratio);
        WriteByte(r.red);
        WriteByte(r.green);
        WriteByte(r.blue);
        if (gradient.hasAlpha) {
            WriteByte(r.alpha);
        }
    }
    if (focal) {
        WriteWord(uint16_t(gradient.focalPoint));
    }
}

void ODSwfStream::WriteString(const unsigned short* text) {
    static const unsigned short kEmpty[] = {0};
    const unsigned short* source = text != nullptr ? text : kEmpty;
    const int size = CUTFConversion::WideCharToUTF8(source, nullptr, 0);
    std::unique_ptr<char[]> bytes(new char[size_t(std::max(size, 1))]());
    CUTFConversion::WideCharToUTF8(source, bytes.get(), size);
    for (int i = 0; i < size && bytes[i] != 0; ++i) {
        WriteByte(uint8_t(bytes[i]));
    }
    WriteByte(0);
}
