#include "raster/Curve.h"

#include "raster/CurveSearch.h"
#include "raster/GeometryHelpers.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

using geom::Abs64;
using geom::Add;
using geom::Sub;
using geom::WithinBox;

// The midpoint that cannot overflow: coordinates are halved first when both
// values of an axis lie beyond +-2^30.
SPOINT MidPoint(const SPOINT& p, const SPOINT& q) {
    const auto large = [](int32_t v) { return v > 0x3FFFFFFF || v < -0x3FFFFFFF; };
    if ((large(p.x) && large(q.x)) || (large(p.y) && large(q.y)))
        return {(p.x >> 1) + (q.x >> 1), (p.y >> 1) + (q.y >> 1)};
    return {static_cast<int32_t>((int64_t{p.x} + q.x) >> 1), static_cast<int32_t>((int64_t{p.y} + q.y) >> 1)};
}

// A straight edge with cleared end flags.
void SetLine(const SPOINT& a, const SPOINT& b, CURVE* out) {
    out->endFlags = 0;
    CurveSetLine(&a, &b, out);
}

int32_t ShiftLeft(int32_t v, int k) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) << k);
}

} // namespace

// --- Construction and simple operations ---

void CurveSet(const SPOINT* a, const SPOINT* c, const SPOINT* b, CURVE* out) {
    *out = {*a, *c, *b, 0, 0};
}

void CurveSetLine(const SPOINT* a, const SPOINT* b, CURVE* out) {
    const SPOINT first = *a;
    const SPOINT second = *b;
    out->anchor1 = first;
    out->control = MidPoint(first, second);
    out->anchor2 = second;
    out->isLine = 1;
}

void CurveSimplify(CURVE* curve) {
    if (PointNearestLine(&curve->anchor1, &curve->anchor2, &curve->control, nullptr) <= 4) {
        curve->control = MidPoint(curve->anchor1, curve->anchor2);
        curve->isLine = 1;
    }
}

void CurveShift(const CURVE* curve, int k, CURVE* out) {
    const int shift = static_cast<int16_t>(k);
    CURVE r = *curve;
    PointShift(&r.anchor1, shift, &r.anchor1);
    PointShift(&r.control, shift, &r.control);
    PointShift(&r.anchor2, shift, &r.anchor2);
    *out = r;
}

void CurveTransform(const CURVE* curve, const MATRIX* m, CURVE* out) {
    CURVE r = *curve;
    MatrixTransformPoint(m, &r.anchor1, &r.anchor1);
    MatrixTransformPoint(m, &r.control, &r.control);
    MatrixTransformPoint(m, &r.anchor2, &r.anchor2);
    *out = r;
}

void CurveReverse(const CURVE* curve, CURVE* out) {
    const uint8_t flags = curve->endFlags;
    CURVE r = {curve->anchor2, curve->control, curve->anchor1, curve->isLine,
               static_cast<uint8_t>((flags & ~3) | ((flags & 1) << 1) | ((flags & 2) >> 1))};
    *out = r;
}

int CurveEqual(const CURVE* c1, const CURVE* c2, int32_t tol) {
    return WithinBox(c1->anchor1, c2->anchor1, tol) && WithinBox(c1->control, c2->control, tol) &&
           WithinBox(c1->anchor2, c2->anchor2, tol);
}

void CurveAdjust(const CURVE* curve, const SPOINT* a, const SPOINT* b, CURVE* out) {
    const int32_t oldChord = PointDistance(&curve->anchor1, &curve->anchor2);
    const int32_t s = oldChord < 1 ? 0x10000 : FixedDiv(PointDistance(a, b), oldChord);
    const SPOINT arm1 = Sub(curve->control, curve->anchor1);
    const SPOINT arm2 = Sub(curve->control, curve->anchor2);
    // The longer arm keeps the shape; it is scaled and hung on its new anchor.
    const bool useFirst = PointFastLength(&arm2) < PointFastLength(&arm1);
    SPOINT arm;
    PointScale(useFirst ? &arm1 : &arm2, s, &arm);
    const SPOINT control = Add(useFirst ? *a : *b, arm);
    CurveSet(a, &control, b, out);
}

int CurveMap2To1(const CURVE* c1, const CURVE* c2, int32_t tol, CURVE* out) {
    if (!c1->isLine || !c2->isLine)
        return 0;
    if (PointNearestLine(&c1->anchor1, &c2->anchor2, &c1->anchor2, nullptr) >= tol)
        return 0;
    const SPOINT a = c1->anchor1;
    const SPOINT b = c2->anchor2;
    CurveSetLine(&a, &b, out);
    return 1;
}

void QuadraticToCubic(const CURVE* curve, SPOINT P[4]) {
    constexpr int32_t kTwoThirds = 43690;
    const auto toward = [](const SPOINT& anchor, const SPOINT& control) {
        const SPOINT arm = Sub(control, anchor);
        return SPOINT{Wrap32(int64_t{anchor.x} + FixedMul(arm.x, kTwoThirds)),
                      Wrap32(int64_t{anchor.y} + FixedMul(arm.y, kTwoThirds))};
    };
    const CURVE c = *curve;
    P[0] = c.anchor1;
    P[1] = toward(c.anchor1, c.control);
    P[2] = toward(c.anchor2, c.control);
    P[3] = c.anchor2;
}

// --- Evaluation and measures ---

void CurveCalcPoint(const CURVE* curve, int32_t t, SPOINT* out) {
    const SPOINT& A = curve->anchor1;
    const SPOINT& C = curve->control;
    const SPOINT& B = curve->anchor2;
    if (t == 0x8000) {
        *out = {Wrap32(int64_t{A.x} + 2 * int64_t{C.x} + B.x) / 4,
                Wrap32(int64_t{A.y} + 2 * int64_t{C.y} + B.y) / 4};
        return;
    }
    const int32_t t2 = FixedMul(t, t);
    const auto axis = [t, t2](int32_t a, int32_t c, int32_t b) {
        const int32_t k = Wrap32(int64_t{a} - 2 * int64_t{c} + b);
        return Wrap32(int64_t{a} + FixedMul(t2, k) - 2 * int64_t{FixedMul(Wrap32(int64_t{a} - c), t)});
    };
    *out = {axis(A.x, C.x, B.x), axis(A.y, C.y, B.y)};
}

int32_t CurveLineCalcParam(const CURVE* curve, const SPOINT* p) {
    const int32_t chord = PointDistance(&curve->anchor1, &curve->anchor2);
    return chord == 0 ? 0 : FixedDiv(PointDistance(&curve->anchor1, p), chord);
}

int32_t CurveFlatness(const CURVE* curve) {
    if (curve->isLine)
        return 0;
    const SPOINT& A = curve->anchor1;
    const SPOINT& B = curve->anchor2;
    const SPOINT off = {Wrap32(int64_t{Wrap32(int64_t{A.x} + B.x) >> 1} - curve->control.x),
                        Wrap32(int64_t{Wrap32(int64_t{A.y} + B.y) >> 1} - curve->control.y)};
    return PointFastLength(&off);
}

int CurveTestLine(const CURVE* curve, int32_t tol) {
    SPOINT middle;
    CurveCalcPoint(curve, 0x8000, &middle);
    return PointNearestLine(&curve->anchor1, &curve->anchor2, &middle, nullptr) < tol;
}

int CurveIsExtreme(const CURVE* curve) {
    if (curve->isLine)
        return 0;
    const SPOINT mid = MidPoint(curve->anchor1, curve->anchor2);
    const int64_t d = PointFastDistance(&curve->control, &mid);
    return d > 6 && PointFastDistance(&curve->anchor1, &curve->anchor2) < 2 * d;
}

void CurveBounds(const CURVE* curve, SRECT* r) {
    const SPOINT& a = curve->anchor1;
    const SPOINT& b = curve->anchor2;
    SRECT box = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    if (!curve->isLine) {
        const SPOINT& c = curve->control;
        box = {std::min(box.xmin, c.x), std::max(box.xmax, c.x), std::min(box.ymin, c.y),
               std::max(box.ymax, c.y)};
    }
    *r = box;
}

int32_t CurveCalcExtreme(int32_t a, int32_t c, int32_t b) {
    const int32_t e = Wrap32(int64_t{a} - c);
    const int32_t k = Wrap32(int64_t{a} - 2 * int64_t{c} + b);
    // The extremum lies at t = e/k; outside [0, 1] the anchor a is the answer.
    if (k == 0 || (e < 0) != (k < 0) || Abs64(k) < Abs64(e))
        return a;
    const int32_t t = FixedDiv(e, k);
    return Wrap32(int64_t{FixedMul(FixedMul(t, t), k)} + a - 2 * int64_t{FixedMul(e, t)});
}

void CurveExtrema(const CURVE* curve, int32_t* x, int32_t* y) {
    if (x)
        *x = CurveCalcExtreme(curve->anchor1.x, curve->control.x, curve->anchor2.x);
    if (y)
        *y = CurveCalcExtreme(curve->anchor1.y, curve->control.y, curve->anchor2.y);
}

void CurveTightBounds(const CURVE* curve, SRECT* r) {
    SRECT box;
    RectSetPoint2(&curve->anchor1, &curve->anchor2, &box);
    if (!curve->isLine) {
        SPOINT extreme;
        CurveExtrema(curve, &extreme.x, &extreme.y);
        RectUnionPoint(&extreme, &box);
    }
    *r = box;
}

int32_t CurveTangentAngle(const CURVE* curve, int32_t t) {
    const SPOINT& A = curve->anchor1;
    const SPOINT& C = curve->control;
    const SPOINT& B = curve->anchor2;
    if (t == 0 || t == 0x10000) {
        // A control point too close to its anchor gives no direction; the chord does.
        const int32_t w = std::clamp(PointFastDistance(&A, &B) >> 3, 10, 5000);
        if (t == 0)
            return PointFastDistance(&C, &A) >= w ? PointAngle(&C, &A) : PointAngle(&B, &A);
        return PointFastDistance(&B, &C) >= w ? PointAngle(&B, &C) : PointAngle(&B, &A);
    }
    CURVE first;
    CURVE second;
    CurveDivide(curve, t, &first, &second);
    return t < 0x8000 ? CurveTangentAngle(&first, 0x10000) : CurveTangentAngle(&second, 0);
}

int32_t CurveLength(const CURVE* curve) {
    if (curve->isLine)
        return PointDistance(&curve->anchor1, &curve->anchor2);
    CURVE_STEPPER s;
    CurveInitStepper(curve, 16, &s);
    int32_t sum = 0;
    while (CurveStep(&s))
        sum = Wrap32(int64_t{sum} + PointDistance(&s.prevPt, &s.pt));
    return sum;
}

int32_t CurveFindLength(const CURVE* curve, int32_t length) {
    int32_t t = 0;
    if (curve->isLine) {
        const int32_t d = PointDistance(&curve->anchor1, &curve->anchor2);
        if (d == 0)
            return 0;
        t = FixedDiv(length, d);
    } else {
        CURVE_STEPPER s;
        CurveInitStepper(curve, 16, &s);
        int32_t sum = 0;
        int32_t last = 0;
        while (sum < length && CurveStep(&s)) {
            last = PointDistance(&s.prevPt, &s.pt);
            sum = Wrap32(int64_t{sum} + last);
        }
        t = s.t;
        // Take the overshoot back in proportion inside the last step.
        if (last > 0)
            t = Wrap32(int64_t{t} - FixedMul(FixedDiv(Wrap32(int64_t{sum} - length), last), s.h));
    }
    return std::clamp(t, 0, 0x10000);
}

void CurveInitStepper(const CURVE* curve, int n, CURVE_STEPPER* s) {
    const SPOINT& A = curve->anchor1;
    const SPOINT& C = curve->control;
    const SPOINT& B = curve->anchor2;
    const int32_t h = FixedDiv(1, n);
    const int32_t h2 = FixedMul(h, h);
    const auto first = [h](int32_t a, int32_t c) {
        return FixedMul(Wrap32(2 * (int64_t{c} - a)), ShiftLeft(h, 4));
    };
    const auto second = [h2](int32_t a, int32_t c, int32_t b) {
        return FixedMul(Wrap32(int64_t{a} - 2 * int64_t{c} + b), ShiftLeft(h2, 5));
    };
    // The first differences carry no second-order term, so the walk ends
    // (A - 2C + B)/n short of anchor2 on a true curve.
    s->stepsLeft = n;
    s->t = 0;
    s->pt = A;
    s->prevPt = A;
    s->h = h;
    s->dx = first(A.x, C.x);
    s->dy = first(A.y, C.y);
    s->ddx = second(A.x, C.x, B.x);
    s->ddy = second(A.y, C.y, B.y);
    s->x = ShiftLeft(A.x, 4);
    s->y = ShiftLeft(A.y, 4);
}

int CurveStep(CURVE_STEPPER* s) {
    if (s->stepsLeft <= 0)
        return 0;
    --s->stepsLeft;
    s->x = Wrap32(int64_t{s->x} + s->dx);
    s->y = Wrap32(int64_t{s->y} + s->dy);
    s->dx = Wrap32(int64_t{s->dx} + s->ddx);
    s->dy = Wrap32(int64_t{s->dy} + s->ddy);
    s->t = Wrap32(int64_t{s->t} + s->h);
    s->prevPt = s->pt;
    s->pt = {s->x >> 4, s->y >> 4};
    return 1;
}

// --- Subdivision ---

namespace {

void SetHalves(const CURVE& curve, const SPOINT& p, const SPOINT& m, const SPOINT& q, CURVE* first,
               CURVE* second) {
    const CURVE c = curve;
    *first = {c.anchor1, p, m, c.isLine, static_cast<uint8_t>(c.endFlags & ~2)};
    *second = {m, q, c.anchor2, c.isLine, static_cast<uint8_t>(c.endFlags & ~1)};
}

} // namespace

void CurveDivide(const CURVE* curve, int32_t t, CURVE* first, CURVE* second) {
    SPOINT p;
    SPOINT q;
    SPOINT m;
    PointAverage(&curve->control, &curve->anchor1, t, &p);
    PointAverage(&curve->anchor2, &curve->control, t, &q);
    PointAverage(&q, &p, t, &m);
    SetHalves(*curve, p, m, q, first, second);
}

void CurveDivide(const CURVE* curve, CURVE* first, CURVE* second) {
    const SPOINT p = MidPoint(curve->anchor1, curve->control);
    const SPOINT q = MidPoint(curve->control, curve->anchor2);
    SetHalves(*curve, p, MidPoint(p, q), q, first, second);
}

void CurveDivideTwo(const CURVE* curve, int32_t t1, int32_t t2, CURVE* out1, CURVE* out2, CURVE* out3) {
    const CURVE whole = *curve;
    const int32_t lo = std::min(t1, t2);
    const int32_t hi = std::max(t1, t2);
    SPOINT cut;
    CurveCalcPoint(&whole, hi, &cut);
    CURVE rest;
    CurveDivide(&whole, lo, out1, &rest);
    // The second cut lies on the rest by construction; a miss can only come from
    // rounding at the start of the rest.
    int32_t t = CurveNearestPoint(&rest, &cut, 1000, nullptr);
    if (t < 0)
        t = 0;
    CurveDivide(&rest, t, out2, out3);
}

void CubicDivide(const SPOINT P[4], SPOINT first[4], SPOINT second[4]) {
    const SPOINT m01 = MidPoint(P[0], P[1]);
    const SPOINT m12 = MidPoint(P[1], P[2]);
    const SPOINT m23 = MidPoint(P[2], P[3]);
    const SPOINT m012 = MidPoint(m01, m12);
    const SPOINT m123 = MidPoint(m12, m23);
    const SPOINT m = MidPoint(m012, m123);
    const SPOINT p0 = P[0];
    const SPOINT p3 = P[3];
    first[0] = p0;
    first[1] = m01;
    first[2] = m012;
    first[3] = m;
    second[0] = m;
    second[1] = m123;
    second[2] = m23;
    second[3] = p3;
}

void CubicDivide(const SPOINT P[4], int32_t u, SPOINT first[4], SPOINT second[4]) {
    // Each level interpolates from the later point, so u = 0x10000 splits at P0.
    SPOINT a[3];
    SPOINT b[2];
    SPOINT m;
    for (int i = 0; i < 3; ++i)
        PointAverage(&P[i], &P[i + 1], u, &a[i]);
    for (int i = 0; i < 2; ++i)
        PointAverage(&a[i], &a[i + 1], u, &b[i]);
    PointAverage(&b[0], &b[1], u, &m);
    const SPOINT p0 = P[0];
    const SPOINT p3 = P[3];
    first[0] = p0;
    first[1] = a[0];
    first[2] = b[0];
    first[3] = m;
    second[0] = m;
    second[1] = b[1];
    second[2] = a[2];
    second[3] = p3;
}

void CubicBounds(const SPOINT P[4], SRECT* r) {
    SRECT box;
    RectSetPoint2(&P[0], &P[1], &box);
    RectUnionPoint(&P[2], &box);
    RectUnionPoint(&P[3], &box);
    *r = box;
}

// --- Fitting and conversion ---

int32_t CurveFitPoints(const SPOINT* P, int count, CURVE* out, const SPOINT* join) {
    if (count < 1)
        return 0;
    const SPOINT first = P[0];
    const SPOINT last = P[count - 1];
    const auto fallBack = [&] {
        SetLine(first, last, out);
        return 0;
    };
    if (count <= 3)
        return fallBack();

    constexpr int kStackParams = 200;
    int32_t stackParams[kStackParams];
    std::unique_ptr<int32_t[]> heapParams;
    int32_t* u = stackParams;
    if (count > kStackParams) {
        heapParams.reset(new (std::nothrow) int32_t[count]);
        if (!heapParams)
            return fallBack();
        u = heapParams.get();
    }

    // Chord-length parameters.
    u[0] = 0;
    for (int i = 1; i < count; ++i)
        u[i] = Wrap32(int64_t{u[i - 1]} + PointDistance(&P[i - 1], &P[i]));
    const int32_t total = u[count - 1];
    if (total < 8)
        return fallBack();
    const int32_t scale = FixedDiv(0x10000, total);
    for (int i = 0; i < count; ++i)
        u[i] = FixedMul(u[i], scale);

    // Least squares for the control with both anchors fixed.
    SPOINT A = first;
    const SPOINT B = last;
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t sw = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t t = u[i];
        const int32_t s = Wrap32(0x10000 - int64_t{t});
        const int32_t w = Wrap32(2 * int64_t{FixedMul(s, t)});
        const int32_t ss = FixedMul(s, s);
        const int32_t tt = FixedMul(t, t);
        const int32_t rx = Wrap32(int64_t{P[i].x} - FixedMul(A.x, ss) - FixedMul(B.x, tt));
        const int32_t ry = Wrap32(int64_t{P[i].y} - FixedMul(A.y, ss) - FixedMul(B.y, tt));
        sx = Wrap32(int64_t{sx} + FixedMul(w, rx));
        sy = Wrap32(int64_t{sy} + FixedMul(w, ry));
        sw = Wrap32(int64_t{sw} + FixedMul(w, w));
    }
    if (sw == 0)
        return fallBack();
    const SPOINT C = {FixedDiv(sx, sw), FixedDiv(sy, sw)};

    int32_t worst = 0;
    if (join) {
        SPOINT joined;
        worst = PointNearestLine(join, &C, &A, &joined);
        A = joined;
    }
    CurveSet(&A, &C, &B, out);

    for (int i = 0; i + 1 < count; ++i) {
        SPOINT onCurve;
        CurveCalcPoint(out, Wrap32((int64_t{u[i]} + u[i + 1]) / 2), &onCurve);
        const SPOINT between = MidPoint(P[i], P[i + 1]);
        worst = std::max(worst, PointDistance(&onCurve, &between));
    }
    return worst;
}

int CubicToQuadratic(const SPOINT P[4], CURVE* out, int max, int32_t tol) {
    if (max < 1)
        return 0;
    const SPOINT p0 = P[0];
    const SPOINT p1 = P[1];
    const SPOINT p2 = P[2];
    const SPOINT p3 = P[3];
    const auto single = [out](const CURVE& c) {
        *out = c;
        CurveSimplify(out);
        return 1;
    };
    CURVE candidate;
    if (WithinBox(p1, p0, tol)) {
        CurveSet(&p0, &p2, &p3, &candidate);
        return single(candidate);
    }
    if (WithinBox(p2, p3, tol)) {
        CurveSet(&p0, &p1, &p3, &candidate);
        return single(candidate);
    }
    if (PointNearestLine(&p0, &p3, &p1, nullptr) < tol && PointNearestLine(&p0, &p3, &p2, nullptr) < tol) {
        SetLine(p0, p3, &candidate);
        return single(candidate);
    }
    const auto nearlyQuadratic = [](int32_t a, int32_t b, int32_t c, int32_t d) {
        return Abs64(int64_t{d} - 3 * int64_t{c} + 3 * int64_t{b} - a) <= 4095;
    };
    if (nearlyQuadratic(p0.x, p1.x, p2.x, p3.x) && nearlyQuadratic(p0.y, p1.y, p2.y, p3.y)) {
        // The cubic is close to an elevated quadratic whose control this recovers.
        const SPOINT q = {Wrap32(p0.x + (int64_t{p1.x} - p0.x) * 3 / 2),
                          Wrap32(p0.y + (int64_t{p1.y} - p0.y) * 3 / 2)};
        CurveSet(&p0, &q, &p3, &candidate);
        return single(candidate);
    }

    // The control is where the end tangents meet; the handles are extended
    // tenfold so that the tangent segments reach each other.
    SPOINT arm0 = Sub(p1, p0);
    SPOINT arm3 = Sub(p2, p3);
    PointScale(&arm0, 0xA0000, &arm0);
    PointScale(&arm3, 0xA0000, &arm3);
    const SPOINT t0 = Add(p0, arm0);
    const SPOINT t3 = Add(p3, arm3);
    const bool nearerFirst = PointFastLength(&t3) < PointFastLength(&t0);
    int32_t s0 = 0;
    int32_t s3 = 0;
    SPOINT q;
    if (LineIntersection(&p0, &t0, &p3, &t3, &s0, &s3)) {
        if (nearerFirst)
            PointAverage(&t0, &p0, s0, &q);
        else
            PointAverage(&t3, &p3, s3, &q);
    } else {
        q = nearerFirst ? p1 : p2;
    }
    CurveSet(&p0, &q, &p3, &candidate);

    if (max > 1) {
        SPOINT firstHalf[4];
        SPOINT secondHalf[4];
        CubicDivide(P, firstHalf, secondHalf);
        if (CurveNearestPoint(&candidate, &firstHalf[3], tol, nullptr) == kNotFound) {
            const int used = CubicToQuadratic(firstHalf, out, max - 1, tol);
            return used + CubicToQuadratic(secondHalf, out + used, max - used, tol);
        }
    }
    return single(candidate);
}
