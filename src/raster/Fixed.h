#pragma once

#include <cstdint>

// 16.16 fixed point: 1.0 is 0x10000. Angles are degrees in the same format
// (90 degrees is 0x5A0000); the trigonometry accepts 0 to 20 fraction bits.

// Sums of products wrap in 32 bits rather than saturate; forming them in 64 bits
// and truncating here keeps that wrap well defined.
constexpr int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(v);
}

// Saturates a 64-bit value into the int32 range.
constexpr int32_t Saturate32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// Product rounded half up (towards plus infinity); overflow saturates per product.
constexpr int32_t FixedMul(int32_t x, int32_t y) {
    return Saturate32((int64_t{x} * y + 0x8000) >> 16);
}

// a/b with n fraction bits (0..31), rounding the magnitude half away from zero.
// Division by zero saturates by the sign of a alone.
int32_t _FPDiv(int32_t a, int32_t b, int n);

// a/b as 16.16.
inline int32_t FixedDiv(int32_t a, int32_t b) {
    return _FPDiv(a, b, 16);
}

// v rounded to a multiple of step (ties away from zero).
int32_t FixedNearestMultiple(int32_t v, int32_t step);

// Sine and cosine of an angle in degrees with n fraction bits, answered with m
// fraction bits (0..30).
int32_t __FPSin(int32_t angle, int n, int m); // 0 <= angle <= 90 degrees
int32_t _FPSin(int32_t angle, int n, int m);
int32_t _FPCos(int32_t angle, int n, int m);

// Arctangent of x (n fraction bits) in degrees with m fraction bits (0..24).
int32_t __VOVTan(int32_t x, int n, int m); // 0 <= x <= 1.0
int32_t _VOVTan(int32_t x, int n, int m);  // in [-90, 90]

// Angle of the vector (x, y) in (-180, 180]; the zero vector gives +90.
int32_t _VOVTan2(int32_t y, int32_t x, int n, int m);

// Tangent of a 16.16 angle as 16.16; saturates near +-90 degrees.
int32_t FixedTan(int32_t angle);
