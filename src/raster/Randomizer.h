#pragma once

#include "raster/Geometry.h"

#include <cstdint>

// A small repeatable noise source for roughening strokes; the sequence depends
// only on the seed and the calls made.
struct Randomizer {
    uint16_t state;

    explicit Randomizer(int32_t seed);
    explicit Randomizer(const SPOINT* p); // the same point always gives the same sequence

    // Uniform in [-range/2, range/2).
    int32_t Noise(int32_t range);
    // Magnitude in [0, range), clustered towards 0, with a random sign.
    int32_t Normal(int32_t range);
    void JigglePoint(SPOINT* p, int32_t range);

private:
    void Advance();
};
