#pragma once

#include <cstdint>

// The movie format's gradient as the clip reader keeps it and the merge writes it back.
struct GRADIENT {
    struct Record {
        uint8_t ratio;
        uint8_t red;
        uint8_t green;
        uint8_t blue;
        uint8_t alpha;
    };
    uint8_t count; // records in use, at most 15
    bool hasAlpha;
    int16_t focalPoint; // 8.8, 0 unless read
    uint8_t modes;      // spread and interpolation, in the low nibble
    Record records[15];
};

// Colour transform: multiply terms in 8.8 (256 is 1.0), add terms in colour units.
struct CXFORM {
    int32_t redMul;
    int32_t greenMul;
    int32_t blueMul;
    int32_t alphaMul;
    int32_t redAdd;
    int32_t greenAdd;
    int32_t blueAdd;
    int32_t alphaAdd;
};
