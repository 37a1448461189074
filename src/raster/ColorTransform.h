#pragma once

#include <cstdint>

struct RGBI;
struct RGB8;
struct SRGB;
struct GradColorRamp;

// The per-channel multiply-and-add colour adjustment of the movie model. A channel value c
// becomes offset + (c * multiplier >> 8), clamped to 0..255. Kept trivial so that it can sit in
// the overlaid storage of a raster colour.
struct ColorTransform {
    enum { needMul = 1, needAdd = 2 };

    int32_t flags;    // needMul | needAdd; 0 means identity
    int16_t alphaMul; // 8.8
    int16_t alphaAdd; // 0..255 units
    int16_t redMul;
    int16_t redAdd;
    int16_t greenMul;
    int16_t greenAdd;
    int16_t blueMul;
    int16_t blueAdd;

    void Clear();
    void CalcFlags();
    // This transform becomes "other first, then this one".
    void Concat(const ColorTransform& other);

    SRGB Apply(SRGB c) const;
    RGB8 Apply(RGB8 c) const;
    void Apply(GradColorRamp& ramp) const;
    // Premultiplied values are transformed as stored.
    void Apply(RGBI* pixels, int32_t count) const;

    bool operator!=(const ColorTransform& other) const { return !Equal(*this, other); }
    friend bool Equal(const ColorTransform& a, const ColorTransform& b);
};

bool Equal(const ColorTransform& a, const ColorTransform& b);
