#include "raster/Geometry.h"

#include "framework/archive/CArchive.h"
#include "raster/GeometryHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using geom::Abs64;
using geom::Sub;

// Rounded integer square root.
constexpr int64_t RoundSqrt(int64_t v) {
    int64_t r = 0;
    for (int64_t bit = int64_t{1} << 62; bit != 0; bit >>= 2) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
    }
    return v > r ? r + 1 : r; // the remainder v - r^2 exceeds r exactly when sqrt >= r + 1/2
}

// L[i] = sqrt(1 + (i/64)^2) in 12.20 for i = 0..64, then L[64] again.
constexpr std::array<int32_t, 66> MakeLengthTable() {
    std::array<int32_t, 66> t{};
    for (int i = 0; i <= 64; ++i)
        t[i] = static_cast<int32_t>(RoundSqrt((4096 + int64_t{i} * i) << 28));
    t[65] = t[64];
    return t;
}
constexpr std::array<int32_t, 66> kLengthTable = MakeLengthTable();

int32_t ShiftCoord(int32_t v, int k) {
    if (k >= 0)
        return k >= 32 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(v) << k);
    // Rounds half up; formed in 64 bits so values near the limits do not wrap.
    const int s = k <= -62 ? 62 : -k;
    return static_cast<int32_t>((int64_t{v} + (int64_t{1} << (s - 1))) >> s);
}

// Clamps a rounded float into the int32 range; NaN gives 0.
int32_t TruncFloat(float v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

// --- Points ---

void PointShift(const SPOINT* p, int k, SPOINT* out) {
    *out = {ShiftCoord(p->x, k), ShiftCoord(p->y, k)};
}

int32_t PointFastLength(const SPOINT* p) {
    const int64_t ax = Abs64(p->x);
    const int64_t ay = Abs64(p->y);
    return Wrap32(ax + ay - (std::min(ax, ay) >> 1));
}

int32_t PointFastDistance(const SPOINT* p, const SPOINT* q) {
    const SPOINT d = Sub(*p, *q);
    return PointFastLength(&d);
}

int32_t PointLength(const SPOINT* p) {
    // The most negative coordinate counts as 0x7FFFFFFF, as in the division.
    const auto mag = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); };
    const int32_t ax = mag(p->x);
    const int32_t ay = mag(p->y);
    const int32_t hi = std::max(ax, ay);
    const int32_t lo = std::min(ax, ay);
    if (hi == 0)
        return 0;
    const int32_t r = FixedDiv(lo, hi);
    const int32_t i = r >> 10;
    const int32_t f = r & 0x3FF;
    const auto k = static_cast<int32_t>(
        ((int64_t{1024 - f} * kLengthTable[i] + int64_t{f} * kLengthTable[i + 1]) >> 14));
    return FixedMul(hi, k);
}

int32_t PointDistance(const SPOINT* p, const SPOINT* q) {
    const SPOINT d = Sub(*p, *q);
    return PointLength(&d);
}

int32_t PointAngle(const SPOINT* p, const SPOINT* q) {
    const SPOINT d = q ? Sub(*p, *q) : *p;
    return _VOVTan2(d.y, d.x, 16, 16);
}

void PointScale(const SPOINT* p, int32_t s, SPOINT* out) {
    *out = {FixedMul(p->x, s), FixedMul(p->y, s)};
}

void PointAverage(const SPOINT* p, const SPOINT* q, int32_t t, SPOINT* out) {
    const SPOINT d = Sub(*p, *q);
    *out = {Wrap32(int64_t{q->x} + FixedMul(d.x, t)), Wrap32(int64_t{q->y} + FixedMul(d.y, t))};
}

void PointPolar(int32_t r, int32_t angle, const SPOINT* origin, SPOINT* out) {
    SPOINT p = {FixedMul(r, _FPCos(angle, 16, 16)), FixedMul(r, _FPSin(angle, 16, 16))};
    if (origin)
        p = {Wrap32(int64_t{p.x} + origin->x), Wrap32(int64_t{p.y} + origin->y)};
    *out = p;
}

void PointNormalize(SPOINT* p, int32_t length) {
    const double x = p->x;
    const double y = p->y;
    const double s = std::sqrt(x * x + y * y);
    if (s > 0) {
        const double k = length / s;
        // |k*x| <= |length|, so the rounded values stay in range.
        p->x = static_cast<int32_t>(std::lrint(x * k));
        p->y = static_cast<int32_t>(std::lrint(k * y));
    }
}

void PointPerpNearestLine(const SPOINT* p1, const SPOINT* p2, const SPOINT* q, SPOINT* out) {
    const SPOINT d = Sub(*p2, *p1);
    if (Abs64(d.x) < Abs64(d.y)) {
        const SPOINT& lo = p1->y <= p2->y ? *p1 : *p2;
        const SPOINT& hi = p1->y <= p2->y ? *p2 : *p1;
        if (q->y < lo.y)
            *out = lo;
        else if (q->y > hi.y)
            *out = hi;
        else
            *out = {Wrap32(int64_t{lo.x} + FixedMul(FixedDiv(d.x, d.y), Wrap32(int64_t{q->y} - lo.y))), q->y};
        return;
    }
    const SPOINT& lo = p1->x <= p2->x ? *p1 : *p2;
    const SPOINT& hi = p1->x <= p2->x ? *p2 : *p1;
    if (q->x < lo.x || (d.x == 0 && d.y == 0))
        *out = lo;
    else if (q->x > hi.x)
        *out = hi;
    else
        *out = {q->x, Wrap32(int64_t{lo.y} + FixedMul(FixedDiv(d.y, d.x), Wrap32(int64_t{q->x} - lo.x)))};
}

int32_t PointNearestLine(const SPOINT* p1, const SPOINT* p2, const SPOINT* q, SPOINT* out) {
    SPOINT local;
    if (!out)
        out = &local;
    const SPOINT d = Sub(*p2, *p1);
    const int64_t adx = Abs64(d.x);
    const int64_t ady = Abs64(d.y);
    if (d.x == 0 || d.y == 0 || ady < (adx >> 5) || adx < (ady >> 5)) {
        PointPerpNearestLine(p1, p2, q, out);
        return PointDistance(out, q);
    }
    const int32_t s = FixedDiv(d.y, d.x);
    const int32_t sInv = FixedDiv(d.x, d.y);
    const int32_t qTerm = Wrap32(int64_t{q->y} + FixedMul(q->x, sInv));
    const int32_t x =
        FixedDiv(Wrap32(int64_t{qTerm} + FixedMul(p1->x, s) - p1->y), Wrap32(int64_t{sInv} + s));
    const int32_t y = Wrap32(int64_t{qTerm} + FixedMul(Wrap32(-int64_t{sInv}), x));
    const SPOINT& left = p1->x <= p2->x ? *p1 : *p2;
    const SPOINT& right = p1->x <= p2->x ? *p2 : *p1;
    if (x < left.x)
        *out = left;
    else if (x > right.x)
        *out = right;
    else
        *out = {x, y};
    return PointDistance(out, q);
}

int LineIntersection(const SPOINT* p1, const SPOINT* p2, const SPOINT* p3, const SPOINT* p4, int32_t* t1,
                     int32_t* t2) {
    const SPOINT d1 = Sub(*p2, *p1);
    const SPOINT d2 = Sub(*p4, *p3);
    const SPOINT e = Sub(*p1, *p3);
    // Each product fits in 64 bits; their difference wraps as 64-bit arithmetic does.
    const auto cross = [](int32_t a, int32_t b, int32_t c, int32_t d) {
        return static_cast<int64_t>(static_cast<uint64_t>(int64_t{a} * b) -
                                    static_cast<uint64_t>(int64_t{c} * d));
    };
    const int64_t den = cross(d2.x, d1.y, d2.y, d1.x);
    const int64_t num1 = cross(e.x, d2.y, e.y, d2.x);
    const int64_t num2 = cross(e.x, d1.y, e.y, d1.x);
    if (den == 0)
        return 0;
    const auto inUnit = [den](int64_t n) { return den > 0 ? (n >= 0 && n <= den) : (n <= 0 && n >= den); };
    if (!inUnit(num1) || !inUnit(num2))
        return 0;
    if (!t1)
        return 1;
    constexpr int64_t kLimit = int64_t{1} << 47;
    if (num1 >= kLimit || num1 <= -kLimit || num2 >= kLimit || num2 <= -kLimit)
        return 0;
    *t1 = static_cast<int32_t>(num1 * 65536 / den);
    if (t2)
        *t2 = static_cast<int32_t>(num2 * 65536 / den);
    return 1;
}

// --- Rectangles ---

void RectSet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SRECT* r) {
    *r = {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

void RectSetEmpty(SRECT* r) {
    r->xmin = r->xmax = r->ymin = r->ymax = kEmptyRect;
}

void RectSetPoint(const SPOINT* p, SRECT* r) {
    *r = {p->x, p->x, p->y, p->y};
}

void RectSetPoint2(const SPOINT* p, const SPOINT* q, SRECT* r) {
    RectSet(p->x, p->y, q->x, q->y, r);
}

void RectSetHuge(SRECT* r) {
    *r = {-4194304, 4194303, -4194304, 4194303};
}

void RectCenter(const SRECT* r, SPOINT* out) {
    if (RectIsEmpty(r)) {
        *out = {0, 0};
        return;
    }
    *out = {Wrap32(r->xmin + int64_t{Wrap32(int64_t{r->xmax} - r->xmin)} / 2),
            Wrap32(r->ymin + int64_t{Wrap32(int64_t{r->ymax} - r->ymin)} / 2)};
}

void RectOffset(int32_t dx, int32_t dy, SRECT* r) {
    if (RectIsEmpty(r))
        return;
    *r = {Wrap32(int64_t{r->xmin} + dx), Wrap32(int64_t{r->xmax} + dx), Wrap32(int64_t{r->ymin} + dy),
          Wrap32(int64_t{r->ymax} + dy)};
}

void RectShift(const SRECT* r, int k, SRECT* out) {
    if (RectIsEmpty(r)) {
        *out = *r;
        return;
    }
    *out = {ShiftCoord(r->xmin, k), ShiftCoord(r->xmax, k), ShiftCoord(r->ymin, k), ShiftCoord(r->ymax, k)};
}

void RectInset(int32_t k, SRECT* r) {
    if (RectIsEmpty(r))
        return;
    const SRECT inset = {Wrap32(int64_t{r->xmin} + k), Wrap32(int64_t{r->xmax} - k),
                         Wrap32(int64_t{r->ymin} + k), Wrap32(int64_t{r->ymax} - k)};
    if (inset.xmax < inset.xmin || inset.ymax < inset.ymin)
        RectSetEmpty(r);
    else
        *r = inset;
}

void RectUnion(const SRECT* r1, const SRECT* r2, SRECT* out) {
    if (RectIsEmpty(r1)) {
        *out = *r2;
        return;
    }
    if (RectIsEmpty(r2)) {
        *out = *r1;
        return;
    }
    *out = {std::min(r1->xmin, r2->xmin), std::max(r1->xmax, r2->xmax), std::min(r1->ymin, r2->ymin),
            std::max(r1->ymax, r2->ymax)};
}

void RectUnionPoint(const SPOINT* p, SRECT* r) {
    if (RectIsEmpty(r)) {
        RectSetPoint(p, r);
        return;
    }
    *r = {std::min(r->xmin, p->x), std::max(r->xmax, p->x), std::min(r->ymin, p->y), std::max(r->ymax, p->y)};
}

void RectIntersect(const SRECT* r1, const SRECT* r2, SRECT* out) {
    if (RectIsEmpty(r1) || RectIsEmpty(r2)) {
        RectSetEmpty(out);
        return;
    }
    const SRECT common = {std::max(r1->xmin, r2->xmin), std::min(r1->xmax, r2->xmax),
                          std::max(r1->ymin, r2->ymin), std::min(r1->ymax, r2->ymax)};
    if (common.xmax < common.xmin || common.ymax < common.ymin)
        RectSetEmpty(out);
    else
        *out = common;
}

int RectTestIntersect(const SRECT* r1, const SRECT* r2) {
    if (RectIsEmpty(r1))
        return 0;
    return !(r2->xmax < r1->xmin || r1->xmax < r2->xmin || r2->ymax < r1->ymin || r1->ymax < r2->ymin);
}

int RectPointIn(const SRECT* r, const SPOINT* p) {
    return r->xmin <= p->x && p->x <= r->xmax && r->ymin <= p->y && p->y <= r->ymax;
}

int RectContainsRect(const SRECT* outer, const SRECT* inner) {
    return outer->xmin <= inner->xmin && inner->xmax <= outer->xmax && outer->ymin <= inner->ymin &&
           inner->ymax <= outer->ymax;
}

int RectEqual(const SRECT* r1, const SRECT* r2, int32_t tol) {
    if (RectIsEmpty(r1))
        return RectIsEmpty(r2);
    if (RectIsEmpty(r2))
        return 0;
    const auto near = [tol](int32_t a, int32_t b) { return Abs64(int64_t{a} - b) <= tol; };
    return near(r1->xmin, r2->xmin) && near(r1->xmax, r2->xmax) && near(r1->ymin, r2->ymin) &&
           near(r1->ymax, r2->ymax);
}

void RectSizePoint(const SRECT* r, SPOINT* out) {
    *out = {Wrap32(int64_t{r->xmax} - r->xmin), Wrap32(int64_t{r->ymax} - r->ymin)};
}

int32_t RectSize(const SRECT* r) {
    SPOINT size;
    RectSizePoint(r, &size);
    return PointLength(&size);
}

int32_t RectDistance(const SRECT* r1, const SRECT* r2) {
    const auto gap = [](int32_t min1, int32_t max1, int32_t min2, int32_t max2) {
        if (max2 < min1)
            return Wrap32(int64_t{min1} - max2);
        if (max1 < min2)
            return Wrap32(int64_t{min2} - max1);
        return 0;
    };
    const SPOINT g = {gap(r1->xmin, r1->xmax, r2->xmin, r2->xmax),
                      gap(r1->ymin, r1->ymax, r2->ymin, r2->ymax)};
    return PointLength(&g);
}

int32_t RectNearDistance(const SRECT* r, const SPOINT* q) {
    if (RectPointIn(r, q))
        return 0;
    const SPOINT nearest = {std::max(r->xmin, std::min(q->x, r->xmax)),
                            std::max(r->ymin, std::min(q->y, r->ymax))};
    return PointDistance(q, &nearest);
}

void RectGetPoint(const SRECT* r, int index, SPOINT* out) {
    const int32_t cx = Wrap32(int64_t{r->xmin} + r->xmax) >> 1;
    const int32_t cy = Wrap32(int64_t{r->ymin} + r->ymax) >> 1;
    switch (index) {
    case 0:
        *out = {r->xmin, r->ymax};
        break;
    case 1:
        *out = {r->xmax, r->ymax};
        break;
    case 2:
        *out = {r->xmax, r->ymin};
        break;
    case 3:
        *out = {r->xmin, r->ymin};
        break;
    case 4:
        *out = {cx, r->ymax};
        break;
    case 5:
        *out = {r->xmax, cy};
        break;
    case 6:
        *out = {cx, r->ymin};
        break;
    case 7:
        *out = {r->xmin, cy};
        break;
    default:
        *out = {cx, cy};
        break;
    }
}

int RectOppositePoint(int index) {
    if (index < 0 || index > 7)
        return 8;
    return index < 4 ? (index + 2) % 4 : 4 + (index - 2) % 4;
}

void RectMap(const SRECT* from, const SRECT* to, SRECT* r) {
    // 32-bit products as the stored shapes expect; the quotient is formed in 64 bits
    // so that a wrapped product over -1 stays defined.
    const auto move = [](int32_t delta, int32_t size, int32_t span) {
        return Wrap32(int64_t{Wrap32(int64_t{delta} * size)} / span);
    };
    const auto span = [](int32_t lo, int32_t hi) { return lo == hi ? 1 : Wrap32(int64_t{hi} - lo); };
    const int32_t w = span(from->xmin, from->xmax);
    const int32_t h = span(from->ymin, from->ymax);
    const int32_t width = Wrap32(int64_t{r->xmax} - r->xmin);
    const int32_t height = Wrap32(int64_t{r->ymax} - r->ymin);
    r->xmin = Wrap32(int64_t{r->xmin} + move(Wrap32(int64_t{to->xmin} - from->xmin), width, w));
    r->xmax = Wrap32(int64_t{r->xmax} + move(Wrap32(int64_t{to->xmax} - from->xmax), width, w));
    r->ymin = Wrap32(int64_t{r->ymin} + move(Wrap32(int64_t{to->ymin} - from->ymin), height, h));
    r->ymax = Wrap32(int64_t{r->ymax} + move(Wrap32(int64_t{to->ymax} - from->ymax), height, h));
}

void RectToSRect(const tagRECT* rect, SRECT* out) {
    RectSet(rect->left, rect->top, rect->right, rect->bottom, out);
}

void SRectToRect(const SRECT* r, tagRECT* rect, int flag) {
    if (RectIsEmpty(r)) {
        *rect = {0, 0, 0, 0};
        return;
    }
    *rect = {r->xmin, flag ? r->ymin : r->ymax, r->xmax, flag ? r->ymax : r->ymin};
}

// --- Matrices ---

void MatrixIdentity(MATRIX* m) {
    *m = {0x10000, 0, 0, 0x10000, 0, 0};
}

void MatrixTranslate(int32_t dx, int32_t dy, MATRIX* m) {
    *m = {0x10000, 0, 0, 0x10000, dx, dy};
}

void MatrixScale(int32_t sx, int32_t sy, MATRIX* m) {
    *m = {sx, 0, 0, sy, 0, 0};
}

void MatrixRotate(int32_t angle, MATRIX* m) {
    const int32_t cosine = _FPCos(angle, 16, 16);
    const int32_t sine = _FPSin(angle, 16, 16);
    *m = {cosine, sine, -sine, cosine, 0, 0};
}

int MatrixIsIdentity(const MATRIX* m) {
    return MatrixIsTranslateOnly(m) && m->tx == 0 && m->ty == 0;
}

int MatrixIsTranslateOnly(const MATRIX* m) {
    return m->a == 0x10000 && m->d == 0x10000 && m->b == 0 && m->c == 0;
}

int MatrixIsScaled(const MATRIX* m) {
    return m->a != 0x10000 || m->d != 0x10000;
}

int MatrixIsScaleOnly(const MATRIX* m) {
    // A skew of up to 16/65536 still counts as none.
    return m->b >= -16 && m->b <= 16 && m->c >= -16 && m->c <= 16 && m->a > 0 && m->d > 0;
}

int MatrixIsFlipped(const MATRIX* m) {
    if (!m)
        return 0;
    if ((m->a > 0 && m->d < 0) || (m->a < 0 && m->d > 0))
        return 1;
    return (m->b > 0 && m->c > 0) || (m->b < 0 && m->c < 0);
}

int MatrixIsRotated(const MATRIX* m) {
    if (!m)
        return 0;
    int32_t angle;
    MatrixDecompose(m, nullptr, &angle);
    return angle != 0;
}

int MatrixIsSkewed(const MATRIX* m, float tolerance) {
    if (!m)
        return 0;
    const SPOINT unitX = {0x10000, 0};
    const SPOINT unitY = {0, 0x10000};
    SPOINT u;
    SPOINT v;
    MatrixDeltaTransformPoint(m, &unitX, &u);
    MatrixDeltaTransformPoint(m, &unitY, &v);
    const double ux = u.x;
    const double uy = u.y;
    const double vx = v.x;
    const double vy = v.y;
    const double lu = std::sqrt(ux * ux + uy * uy);
    const double lv = std::sqrt(vx * vx + vy * vy);
    if (lu < 1e-7 || lv < 1e-7)
        return 1;
    const auto cosine = static_cast<float>(std::fabs((ux / lu) * (vx / lv) + (uy / lu) * (vy / lv)));
    return cosine > tolerance;
}

int MatrixEqual(const MATRIX* m1, const MATRIX* m2, int32_t tol) {
    const auto near = [tol](int32_t a, int32_t b) { return Abs64(int64_t{a} - b) <= tol; };
    return near(m1->a, m2->a) && near(m1->b, m2->b) && near(m1->c, m2->c) && near(m1->d, m2->d) &&
           near(m1->tx, m2->tx) && near(m1->ty, m2->ty);
}

void MatrixDecompose(const MATRIX* m, SPOINT* scale, int32_t* angle) {
    if (scale) {
        const SPOINT ab = {m->a, m->b};
        const SPOINT cd = {m->c, m->d};
        *scale = {PointLength(&ab), PointLength(&cd)};
    }
    if (angle)
        *angle = _VOVTan2(m->b, m->a, 16, 16);
}

void MatrixTransformPoint(const MATRIX* m, const SPOINT* p, SPOINT* out) {
    int64_t x = int64_t{FixedMul(p->x, m->a)} + m->tx;
    int64_t y = int64_t{FixedMul(p->y, m->d)} + m->ty;
    if (m->c != 0)
        x += FixedMul(p->y, m->c);
    if (m->b != 0)
        y += FixedMul(p->x, m->b);
    *out = {Wrap32(x), Wrap32(y)};
}

void MatrixTransformPoint(const MATRIX* m, const tagPOINT* p, SPOINT* out) {
    const SPOINT in = {p->x, p->y};
    MatrixTransformPoint(m, &in, out);
}

void MatrixTransformPoint(const MATRIX* m, const SPOINT* p, tagPOINT* out) {
    SPOINT result;
    MatrixTransformPoint(m, p, &result);
    *out = {result.x, result.y};
}

void MatrixDeltaTransformPoint(const MATRIX* m, const SPOINT* p, SPOINT* out) {
    const int32_t x = p->x;
    const int32_t y = p->y;
    *out = {Wrap32(int64_t{FixedMul(x, m->a)} + FixedMul(y, m->c)),
            Wrap32(int64_t{FixedMul(y, m->d)} + FixedMul(x, m->b))};
}

int32_t MatrixTransformThickness(const MATRIX* m, int32_t w) {
    const SPOINT in = {w, w};
    SPOINT v;
    MatrixDeltaTransformPoint(m, &in, &v);
    const int32_t thickness = FixedMul(PointLength(&v), 46341); // 1/sqrt(2) in 16.16
    return w > 0 && thickness <= 0 ? 1 : thickness;
}

void MatrixTransformRect(const MATRIX* m, const SRECT* r, SRECT* out) {
    if (RectIsEmpty(r)) {
        RectSetEmpty(out);
        return;
    }
    const SRECT in = *r;
    SRECT box;
    RectSetEmpty(&box);
    for (int corner = 0; corner < 4; ++corner) {
        SPOINT p;
        RectGetPoint(&in, corner, &p);
        MatrixTransformPoint(m, &p, &p);
        RectUnionPoint(&p, &box);
    }
    *out = box;
}

void MatrixTransformRect(const MATRIX* m, const tagRECT* r, SRECT* out) {
    SRECT in;
    RectToSRect(r, &in);
    MatrixTransformRect(m, &in, out);
}

void MatrixTransformRect(const MATRIX* m, const SRECT* r, tagRECT* out, int flag) {
    SRECT result;
    MatrixTransformRect(m, r, &result);
    SRectToRect(&result, out, flag);
}

void MatrixConcat(const MATRIX* m, const MATRIX* n, MATRIX* out) {
    const MATRIX p = *m;
    const MATRIX q = *n;
    MATRIX r;
    if (q.a == 13108 && q.d == 13108 && q.b == 0 && q.c == 0) {
        // 13108 stands for 1/5 here; dividing keeps a fifth exact.
        r = {p.a / 5,
             FixedMul(p.b, 13108),
             FixedMul(p.c, 13108),
             p.d / 5,
             Wrap32(int64_t{p.tx / 5} + q.tx),
             Wrap32(int64_t{p.ty / 5} + q.ty)};
    } else if (p.b == 0 && p.c == 0 && q.b == 0 && q.c == 0) {
        r = {FixedMul(q.a, p.a),
             0,
             0,
             FixedMul(q.d, p.d),
             Wrap32(int64_t{FixedMul(q.a, p.tx)} + q.tx),
             Wrap32(int64_t{FixedMul(q.d, p.ty)} + q.ty)};
    } else {
        r = {Wrap32(int64_t{FixedMul(q.a, p.a)} + FixedMul(p.b, q.c)),
             Wrap32(int64_t{FixedMul(q.b, p.a)} + FixedMul(p.b, q.d)),
             Wrap32(int64_t{FixedMul(q.a, p.c)} + FixedMul(q.c, p.d)),
             Wrap32(int64_t{FixedMul(q.d, p.d)} + FixedMul(p.c, q.b)),
             Wrap32(int64_t{FixedMul(q.a, p.tx)} + FixedMul(p.ty, q.c) + q.tx),
             Wrap32(int64_t{FixedMul(q.d, p.ty)} + FixedMul(q.b, p.tx) + q.ty)};
    }
    *out = r;
}

void MatrixInvert(const MATRIX* m, MATRIX* out) {
    const MATRIX p = *m;
    if (p.b == 0 && p.c == 0) {
        const int32_t a = FixedDiv(0x10000, p.a);
        const int32_t d = FixedDiv(0x10000, p.d);
        *out = {a, 0, 0, d, Wrap32(-int64_t{FixedMul(p.tx, a)}), Wrap32(-int64_t{FixedMul(p.ty, d)})};
        return;
    }
    const auto unit = [](int32_t v) {
        return static_cast<double>(static_cast<float>(v) * (1.0f / 65536.0f));
    };
    const double A = unit(p.a);
    const double B = unit(p.b);
    const double C = unit(p.c);
    const double D = unit(p.d);
    const double det = A * D - B * C;
    if (det == 0) {
        MatrixIdentity(out);
        return;
    }
    const double i = 1 / det;
    const auto fixed = [](double v) { return TruncFloat(static_cast<float>(v) * 65536.0f); };
    MATRIX r = {
        fixed(D * i), Wrap32(-int64_t{fixed(B * i)}), Wrap32(-int64_t{fixed(C * i)}), fixed(A * i), 0, 0};
    const SPOINT t = {p.tx, p.ty};
    SPOINT moved;
    MatrixDeltaTransformPoint(&r, &t, &moved);
    r.tx = Wrap32(-int64_t{moved.x});
    r.ty = Wrap32(-int64_t{moved.y});
    *out = r;
}

namespace {

// The 16.16 ratio of to's extent over from's, a non-positive from extent counting as 1.
int32_t SpanRatio(int32_t fromMin, int32_t fromMax, int32_t toMin, int32_t toMax) {
    int32_t from = Wrap32(int64_t{fromMax} - fromMin);
    if (from <= 0)
        from = 1;
    return FixedDiv(Wrap32(int64_t{toMax} - toMin), from);
}

int32_t Middle(int32_t lo, int32_t hi) {
    return Wrap32(int64_t{lo} + hi) >> 1;
}

} // namespace

void MatrixMap(const SRECT* from, const SRECT* to, MATRIX* m) {
    const int32_t a = SpanRatio(from->xmin, from->xmax, to->xmin, to->xmax);
    const int32_t d = SpanRatio(from->ymin, from->ymax, to->ymin, to->ymax);
    *m = {a,
          0,
          0,
          d,
          Wrap32(int64_t{to->xmin} - FixedMul(a, from->xmin)),
          Wrap32(int64_t{to->ymax} - FixedMul(d, from->ymax))};
}

void MatrixMapAspect(const SRECT* from, const SRECT* to, MATRIX* m) {
    const int32_t s = std::min(SpanRatio(from->xmin, from->xmax, to->xmin, to->xmax),
                               SpanRatio(from->ymin, from->ymax, to->ymin, to->ymax));
    *m = {s,
          0,
          0,
          s,
          Wrap32(int64_t{Middle(to->xmin, to->xmax)} - FixedMul(s, Middle(from->xmin, from->xmax))),
          Wrap32(int64_t{Middle(to->ymin, to->ymax)} - FixedMul(s, Middle(from->ymin, from->ymax)))};
}

// --- Archive forms ---

namespace {

void Put(CArchive& ar, int32_t v) {
    ar << static_cast<unsigned long>(static_cast<uint32_t>(v));
}

int32_t Get(CArchive& ar) {
    unsigned long v = 0;
    ar >> v;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

} // namespace

CArchive& operator<<(CArchive& ar, const MATRIX& m) {
    for (int32_t v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        Put(ar, v);
    return ar;
}

CArchive& operator>>(CArchive& ar, MATRIX& m) {
    for (int32_t* v : {&m.a, &m.b, &m.c, &m.d, &m.tx, &m.ty})
        *v = Get(ar);
    return ar;
}

CArchive& operator<<(CArchive& ar, const SPOINT& p) {
    Put(ar, p.x);
    Put(ar, p.y);
    return ar;
}

CArchive& operator>>(CArchive& ar, SPOINT& p) {
    p.x = Get(ar);
    p.y = Get(ar);
    return ar;
}

CArchive& operator<<(CArchive& ar, const SRECT& r) {
    for (int32_t v : {r.xmin, r.xmax, r.ymin, r.ymax})
        Put(ar, v);
    return ar;
}

CArchive& operator>>(CArchive& ar, SRECT& r) {
    for (int32_t* v : {&r.xmin, &r.xmax, &r.ymin, &r.ymax})
        *v = Get(ar);
    return ar;
}
