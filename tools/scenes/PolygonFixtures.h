#pragma once

#include "raster/Geometry.h"

#include <cmath>
#include <random>
#include <vector>

// Simple polygons for the shape engine's tests and benchmarks [twips]; scale 1 fits in 10,000
// twips, larger scales grow every coordinate alike.

// A star of n points alternating between two radii.
inline std::vector<SPOINT> StarPolygon(int n, double scale) {
    std::vector<SPOINT> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = (i % 2 ? 2000 : 5000) * scale;
        out.push_back({int32_t(6000 * scale + r * std::cos(a)), int32_t(6000 * scale + r * std::sin(a))});
    }
    return out;
}

// A polygon of random radii around a centre, simple because its angles increase.
inline std::vector<SPOINT> RandomRadiusPolygon(int n, double scale) {
    std::mt19937 rng(5000);
    std::uniform_real_distribution<double> radius(2500 * scale, 4500 * scale);
    std::vector<SPOINT> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = radius(rng);
        out.push_back({int32_t(5000 * scale + r * std::cos(a)), int32_t(5000 * scale + r * std::sin(a))});
    }
    return out;
}
