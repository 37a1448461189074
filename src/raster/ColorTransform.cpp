#include "raster/ColorTransform.h"

#include "raster/RColor.h"

#include <algorithm>

namespace {

inline int32_t ApplyTerm(int32_t c, int32_t mul, int32_t add) {
    return std::clamp(add + ((c * mul) >> 8), 0, 255);
}

inline uint8_t ApplyByte(uint8_t c, int16_t mul, int16_t add) {
    return static_cast<uint8_t>(ApplyTerm(c, mul, add));
}

} // namespace

void ColorTransform::Clear() {
    flags = 0;
    alphaMul = redMul = greenMul = blueMul = 256;
    alphaAdd = redAdd = greenAdd = blueAdd = 0;
}

void ColorTransform::CalcFlags() {
    flags = 0;
    if (alphaMul != 256 || redMul != 256 || greenMul != 256 || blueMul != 256)
        flags |= needMul;
    if (alphaAdd != 0 || redAdd != 0 || greenAdd != 0 || blueAdd != 0)
        flags |= needAdd;
}

void ColorTransform::Concat(const ColorTransform& other) {
    if (other.flags == 0)
        return;
    if (flags == 0) {
        *this = other;
        return;
    }
    // Offsets first: they use this transform's multipliers before those are combined.
    const auto combine = [](int16_t& mul, int16_t& add, int16_t otherMul, int16_t otherAdd) {
        add = static_cast<int16_t>(add + ((mul * otherAdd) >> 8));
        mul = static_cast<int16_t>((mul * otherMul) >> 8);
    };
    combine(alphaMul, alphaAdd, other.alphaMul, other.alphaAdd);
    combine(redMul, redAdd, other.redMul, other.redAdd);
    combine(greenMul, greenAdd, other.greenMul, other.greenAdd);
    combine(blueMul, blueAdd, other.blueMul, other.blueAdd);
    CalcFlags();
}

SRGB ColorTransform::Apply(SRGB c) const {
    if (flags == 0)
        return c;
    return SRGB{ApplyByte(c.red, redMul, redAdd), ApplyByte(c.green, greenMul, greenAdd),
                ApplyByte(c.blue, blueMul, blueAdd), ApplyByte(c.alpha, alphaMul, alphaAdd)};
}

RGB8 ColorTransform::Apply(RGB8 c) const {
    if (flags == 0)
        return c;
    return RGB8{ApplyByte(c.blue, blueMul, blueAdd), ApplyByte(c.green, greenMul, greenAdd),
                ApplyByte(c.red, redMul, redAdd), ApplyByte(c.alpha, alphaMul, alphaAdd)};
}

void ColorTransform::Apply(GradColorRamp& ramp) const {
    if (flags == 0)
        return;
    const int n = std::min<int>(ramp.nColors, 16);
    for (int i = 0; i < n; i++)
        ramp.colors[i] = Apply(ramp.colors[i]);
}

void ColorTransform::Apply(RGBI* pixels, int32_t count) const {
    if (flags == 0)
        return;
    const bool addOnly = flags == needAdd;
    for (int32_t i = 0; i < count; i++) {
        RGBI& p = pixels[i];
        const auto term = [addOnly](uint16_t c, int32_t mul, int32_t add) {
            return static_cast<uint16_t>(addOnly ? std::clamp(c + add, 0, 255) : ApplyTerm(c, mul, add));
        };
        p = RGBI{term(p.blue, blueMul, blueAdd), term(p.green, greenMul, greenAdd),
                 term(p.red, redMul, redAdd), term(p.alpha, alphaMul, alphaAdd)};
    }
}

bool Equal(const ColorTransform& a, const ColorTransform& b) {
    return a.flags == b.flags && a.alphaMul == b.alphaMul && a.alphaAdd == b.alphaAdd &&
           a.redMul == b.redMul && a.redAdd == b.redAdd && a.greenMul == b.greenMul &&
           a.greenAdd == b.greenAdd && a.blueMul == b.blueMul && a.blueAdd == b.blueAdd;
}
