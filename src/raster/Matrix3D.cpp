#include "raster/Matrix3D.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

Matrix3D Product(const Matrix3D& a, const Matrix3D& b) {
    Matrix3D out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.m[i][k]) * double(b.m[k][j]);
            out.m[i][j] = float(sum);
        }
    return out;
}

Matrix3D Translation(double x, double y, double z) {
    Matrix3D t;
    t.m[3][0] = float(x);
    t.m[3][1] = float(y);
    t.m[3][2] = float(z);
    return t;
}

// The right-handed rotation of row vectors about one axis (0 x, 1 y, 2 z) [radians].
Matrix3D Rotation(int axis, double angle) {
    const float s = float(std::sin(angle));
    const float c = float(std::cos(angle));
    Matrix3D r;
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
}

} // namespace

Matrix3D::Matrix3D(const MATRIX& matrix) {
    init(1);
    m[0][0] = float(matrix.a) * (1.0f / 65536.0f);
    m[0][1] = float(matrix.b) * (1.0f / 65536.0f);
    m[1][0] = float(matrix.c) * (1.0f / 65536.0f);
    m[1][1] = float(matrix.d) * (1.0f / 65536.0f);
    m[3][0] = float(matrix.tx);
    m[3][1] = float(matrix.ty);
}

void Matrix3D::init(float value) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? value : 0.0f;
}

void Matrix3D::mulLeft(const Matrix3D& other) {
    *this = Product(*this, other);
}

void Matrix3D::mulRight(const Matrix3D& other) {
    *this = Product(other, *this);
}

bool Matrix3D::invert() {
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        if (a[pivot][col] == 0.0)
            return false;
        if (pivot != col)
            for (int j = 0; j < 8; ++j)
                std::swap(a[pivot][j], a[col][j]);
        const double scale = 1.0 / a[col][col];
        for (int j = 0; j < 8; ++j)
            a[col][j] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == col || a[row][col] == 0.0)
                continue;
            const double factor = a[row][col];
            for (int j = 0; j < 8; ++j)
                a[row][j] -= factor * a[col][j];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = float(a[i][j + 4]);
    return true;
}

void Matrix3D::apply(Point3D* out, const Point3D& in) const {
    const float x = in.x, y = in.y, z = in.z;
    Point3D p;
    p.x = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    p.y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    p.z = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
    p.w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    *out = p;
}

void Matrix3D::apply(SPOINT3D* out, const SPOINT3D& in) const {
    Point3D p;
    apply(&p, Point3D{float(in.x), float(in.y), float(in.z), 1});
    out->x = int32_t(p.x);
    out->y = int32_t(p.y);
    out->z = int32_t(p.z);
}

bool Matrix3D::isIdentity() const {
    Matrix3D identity;
    return std::memcmp(m, identity.m, sizeof m) == 0;
}

void InitialMatrix3D(Matrix3D* out, double tx, double ty, double tz, double rx, double ry, double rz,
                     const SPOINT3D* center) {
    const double cx = center ? center->x : 0, cy = center ? center->y : 0, cz = center ? center->z : 0;
    const double kRadians = 3.14159265358979323846 / 180.0;
    Matrix3D result = Translation(-cx, -cy, -cz);
    const double angles[3] = {rx, ry, rz};
    for (int axis = 0; axis < 3; ++axis)
        if (angles[axis] != 0)
            result.mulLeft(Rotation(axis, angles[axis] * kRadians));
    result.mulLeft(Translation(cx + tx, cy + ty, cz + tz));
    *out = result;
}
