#pragma once

#include "raster/Geometry.h"

#include <cstdint>

// Small pieces shared by the geometry and curve code. Coordinate sums and
// differences wrap in 32 bits, as the stored shapes expect.
namespace geom {

constexpr int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

inline SPOINT Add(const SPOINT& p, const SPOINT& q) {
    return {Wrap32(int64_t{p.x} + q.x), Wrap32(int64_t{p.y} + q.y)};
}

inline SPOINT Sub(const SPOINT& p, const SPOINT& q) {
    return {Wrap32(int64_t{p.x} - q.x), Wrap32(int64_t{p.y} - q.y)};
}

// Whether p and q differ by at most tol on both axes.
inline bool WithinBox(const SPOINT& p, const SPOINT& q, int32_t tol) {
    return Abs64(int64_t{p.x} - q.x) <= tol && Abs64(int64_t{p.y} - q.y) <= tol;
}

} // namespace geom
