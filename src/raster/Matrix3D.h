#pragma once

#include "raster/Geometry.h"

#include <cstdint>

// A 3D point [twips].
struct SPOINT3D {
    int32_t x;
    int32_t y;
    int32_t z;
};

// A point as the 3D matrix maps it.
struct Point3D {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
};

// A 4×4 matrix of floats, row 0 first. Points are row vectors: p' = p · M, so the fourth row
// holds the translation [twips].
class Matrix3D {
public:
    Matrix3D() { init(1); }
    // From a 2D matrix: scale and skew 16.16, translation in twips.
    explicit Matrix3D(const MATRIX& m);

    // Every diagonal element = value, all others 0.
    void init(float value);
    // this ← this · m: m is applied after the current transform.
    void mulLeft(const Matrix3D& m);
    // this ← m · this: m is applied before the current transform.
    void mulRight(const Matrix3D& m);
    // False, leaving the matrix unchanged, when it is singular.
    bool invert();
    void apply(Point3D* out, const Point3D& in) const;
    // Converts to float, applies, and truncates toward zero.
    void apply(SPOINT3D* out, const SPOINT3D& in) const;
    bool isIdentity() const;

    float m[4][4];
};

// The identity rotated about x, y and z by the given degrees (each only when non-zero), kept fixed
// at the centre, then moved by (tx, ty, tz).
void InitialMatrix3D(Matrix3D* out, double tx, double ty, double tz, double rx, double ry, double rz,
                     const SPOINT3D* center);
