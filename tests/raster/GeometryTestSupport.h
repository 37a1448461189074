#pragma once

#include "raster/Curve.h"
#include "raster/Geometry.h"

#include <cstdint>
#include <ostream>
#include <random>

// Comparison and printing of the geometry records for test expectations.
inline bool operator==(const SPOINT& a, const SPOINT& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const SRECT& a, const SRECT& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
}
inline bool operator==(const MATRIX& a, const MATRIX& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
inline bool operator==(const CURVE& a, const CURVE& b) {
    return a.anchor1 == b.anchor1 && a.control == b.control && a.anchor2 == b.anchor2 &&
           a.isLine == b.isLine && a.endFlags == b.endFlags;
}
inline std::ostream& operator<<(std::ostream& os, const SPOINT& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const SRECT& r) {
    return os << "[" << r.xmin << ".." << r.xmax << " x " << r.ymin << ".." << r.ymax << "]";
}
inline std::ostream& operator<<(std::ostream& os, const MATRIX& m) {
    return os << "{" << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.tx << " " << m.ty << "}";
}
inline std::ostream& operator<<(std::ostream& os, const CURVE& c) {
    return os << c.anchor1 << c.control << c.anchor2 << (c.isLine ? " line" : "") << " flags "
              << int{c.endFlags};
}

inline CURVE MakeCurve(SPOINT a, SPOINT c, SPOINT b) {
    CURVE curve;
    CurveSet(&a, &c, &b, &curve);
    return curve;
}

inline CURVE MakeLine(SPOINT a, SPOINT b) {
    CURVE curve = {};
    CurveSetLine(&a, &b, &curve);
    return curve;
}

// A curve with every coordinate in [-extent, extent].
inline CURVE RandomCurve(std::mt19937& rng, int32_t extent) {
    const auto coord = [&] { return static_cast<int32_t>(rng() % (2 * extent + 1)) - extent; };
    const SPOINT a = {coord(), coord()};
    const SPOINT c = {coord(), coord()};
    const SPOINT b = {coord(), coord()};
    return MakeCurve(a, c, b);
}
