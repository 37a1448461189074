#include "player/display/SStroker.h"

#include "raster/Fixed.h"

#include <cstdlib>

namespace {

constexpr int32_t kDegree = 0x10000;

bool Same(const SPOINT& a, const SPOINT& b) {
    return a.x == b.x && a.y == b.y;
}

int Sign(int64_t v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

SPOINT Offset(const SPOINT& p, int32_t dx, int32_t dy) {
    return SPOINT{Saturate32(int64_t{p.x} + dx), Saturate32(int64_t{p.y} + dy)};
}

SPOINT Half(const SPOINT& a, const SPOINT& b) {
    return SPOINT{static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                  static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// Snaps a coordinate of a thick straight segment to the pixel grid of the supersampled raster.
int32_t SnapValue(int32_t v, int factor, int width) {
    if (factor == 4) {
        if (width == 4 || width == 12)
            return (v & ~3) + 2;
        if (width == 8)
            return (v + 2) & ~3;
    } else if (factor == 2) {
        if (width == 2 || width == 6)
            return v | 1;
        if (width == 4)
            return (v + 1) & ~1;
    }
    return v;
}

// How the two copies of a thin segment's centre line sit: unit steps towards the left of travel
// (y grows downward) and how many of them each copy moves. A one-unit stroke keeps one copy on
// the centre line and moves the copy on the +x or +y side, whichever side of travel that is.
struct ThinOffsets {
    int32_t lx = 0, ly = 0;
    int left = 0, right = 0;

    ThinOffsets(const SPOINT& a, const SPOINT& b, int width) {
        const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
        if (dx == 0 && dy == 0)
            return;
        if (std::abs(dx) >= std::abs(dy))
            ly = -Sign(dx);
        else
            lx = Sign(dy);
        switch (width) {
        case 2:
            left = right = 1;
            break;
        case 3:
            left = 1;
            right = 2;
            break;
        default:
            (lx + ly > 0 ? left : right) = 1;
            break;
        }
    }
    SPOINT Left(const SPOINT& p) const { return Offset(p, lx * left, ly * left); }
    SPOINT Right(const SPOINT& p) const { return Offset(p, -lx * right, -ly * right); }
};

} // namespace

SStroker::SStroker(DisplayList* display, REdge** edges) {
    adder.display = display;
    adder.edges = edges;
    adder.fillRule = kWindingRule;
}

void SStroker::BeginStroke(int width, RColor* color) {
    adder.color1 = color;
    adder.color2 = nullptr;
    adder.fillRule = kWindingRule;
    started = false;
    strokeWidth = width < minWidth ? minWidth : width;
    thick = strokeWidth > 3;
}

void SStroker::AddEdge(const SPOINT* p1, const SPOINT* p2) {
    CURVE c;
    CurveSetLine(p1, p2, &c);
    adder.AddCurve(&c);
}

void SStroker::SnapToPixels(CURVE* c) const {
    const int factor = minWidth;
    if (factor != 4 && factor != 2)
        return;
    const int32_t tall = factor == 4 ? 13 : 7, wide = factor == 4 ? 12 : 6;
    if (c->anchor1.x == c->anchor2.x && std::abs(int64_t{c->anchor2.y} - c->anchor1.y) >= tall) {
        c->anchor1.x = c->anchor2.x = SnapValue(c->anchor1.x, factor, strokeWidth);
    } else if (c->anchor1.y == c->anchor2.y && std::abs(int64_t{c->anchor2.x} - c->anchor1.x) > wide) {
        c->anchor1.y = c->anchor2.y = SnapValue(c->anchor1.y, factor, strokeWidth);
    }
    c->control = Half(c->anchor1, c->anchor2);
}

void SStroker::AddStrokeCurve(const CURVE* curve) {
    if (Same(curve->anchor1, curve->control) && Same(curve->control, curve->anchor2))
        return;
    if (thick) {
        CURVE c = *curve;
        if (c.isLine)
            SnapToPixels(&c);
        adder.depth = 0;
        StrokeThickCurve(&c);
    } else if (curve->isLine) {
        StrokeThinLine(curve);
    } else {
        StrokeThinCurve(curve, 0);
    }
}

void SStroker::Link(const SPOINT& left0, const SPOINT& centre0, const SPOINT& right0, const SPOINT& left1,
                    const SPOINT& centre1, const SPOINT& right1) {
    if (started) {
        if (thick) {
            StrokeJoin(&left0, &lastLeft, &lastCentre);
            StrokeJoin(&lastRight, &right0, &lastCentre);
        } else {
            AddEdge(&left0, &lastLeft);
            AddEdge(&lastRight, &right0);
        }
    } else {
        firstLeft = left0;
        firstCentre = centre0;
        firstRight = right0;
        started = true;
    }
    lastLeft = left1;
    lastCentre = centre1;
    lastRight = right1;
}

void SStroker::StrokeThinLine(const CURVE* curve) {
    const SPOINT& a = curve->anchor1;
    const SPOINT& b = curve->anchor2;
    const ThinOffsets o(a, b, strokeWidth);
    const SPOINT l0 = o.Left(a), l1 = o.Left(b), r0 = o.Right(a), r1 = o.Right(b);
    AddEdge(&l1, &l0);
    AddEdge(&r0, &r1);
    Link(l0, a, r0, l1, b, r1);
}

void SStroker::StrokeThinCurve(const CURVE* curve, int level) {
    const SPOINT& a = curve->anchor1;
    const SPOINT& c = curve->control;
    const SPOINT& b = curve->anchor2;
    if (CurveFlatness(curve) >= 3 && level < 8) {
        const bool firstMajorY = std::abs(int64_t{c.x} - a.x) < std::abs(int64_t{c.y} - a.y);
        const bool secondMajorY = std::abs(int64_t{b.x} - c.x) < std::abs(int64_t{b.y} - c.y);
        const auto monotonic = [](int32_t p, int32_t q, int32_t r) {
            return (q >= p && r >= q) || (q <= p && r <= q);
        };
        if (firstMajorY != secondMajorY || !monotonic(a.x, c.x, b.x) || !monotonic(a.y, c.y, b.y)) {
            CURVE first, second;
            CurveDivide(curve, &first, &second);
            StrokeThinCurve(&first, level + 1);
            StrokeThinCurve(&second, level + 1);
            return;
        }
    }
    // The whole curve moves like the line between its anchors.
    const ThinOffsets o(a, b, strokeWidth);
    CURVE l{o.Left(a), o.Left(c), o.Left(b), 0, 0}, r{o.Right(a), o.Right(c), o.Right(b), 0, 0};
    CURVE reversed;
    CurveReverse(&l, &reversed);
    adder.AddCurve(&reversed);
    adder.AddCurve(&r);
    Link(l.anchor1, a, r.anchor1, l.anchor2, b, r.anchor2);
}

void SStroker::StrokeThickCurve(const CURVE* curve) {
    if (!curve->isLine && CurveIsExtreme(curve) && adder.depth <= 4) {
        CURVE first, second;
        CurveDivide(curve, &first, &second);
        adder.depth++;
        StrokeThickCurve(&first);
        StrokeThickCurve(&second);
        adder.depth--;
        return;
    }
    const SPOINT& a = curve->anchor1;
    const SPOINT& c = curve->control;
    const SPOINT& b = curve->anchor2;
    const int32_t half = strokeWidth / 2;
    const auto offset = [half](const SPOINT& from, const SPOINT& to) {
        SPOINT v{Saturate32(int64_t{to.y} - from.y), Saturate32(int64_t{from.x} - to.x)};
        PointNormalize(&v, half);
        return v;
    };
    const SPOINT o0 = Same(c, a) || curve->isLine ? offset(a, b) : offset(a, c);
    const SPOINT o1 = curve->isLine ? o0 : Same(c, b) ? offset(a, b) : offset(c, b);
    const SPOINT l0 = Offset(a, o0.x, o0.y), l1 = Offset(b, o1.x, o1.y);
    const SPOINT r0 = Offset(a, -o0.x, -o0.y), r1 = Offset(b, -o1.x, -o1.y);
    if (curve->isLine) {
        AddEdge(&l1, &l0);
        AddEdge(&r0, &r1);
    } else {
        CURVE l, r, reversed;
        CurveAdjust(curve, &l0, &l1, &l);
        CurveReverse(&l, &reversed);
        adder.AddCurve(&reversed);
        CurveAdjust(curve, &r0, &r1, &r);
        adder.AddCurve(&r);
    }
    Link(l0, a, r0, l1, b, r1);
}

void SStroker::StrokeJoin(const SPOINT* p1, const SPOINT* p2, const SPOINT* centre) {
    if (PointFastDistance(p1, p2) <= 4) {
        AddEdge(p1, p2);
        return;
    }
    int64_t a1 = PointAngle(p1, centre);
    const int64_t a2 = PointAngle(p2, centre);
    while (a1 < a2)
        a1 += 360 * int64_t{kDegree};
    const int64_t sweep = a1 - a2;
    if (sweep <= kDegree || sweep > 180 * int64_t{kDegree}) {
        AddEdge(p1, p2);
        return;
    }
    int n = static_cast<int>((sweep + 44 * kDegree) / (45 * kDegree));
    if (n < 1)
        n = 1;
    const int32_t step = static_cast<int32_t>(-sweep / n);
    const int32_t halfStep = step >> 1;
    const int32_t r = FixedDiv(strokeWidth / 2, _FPCos(halfStep, 16, 16));
    const auto control = [&](int k) {
        SPOINT out;
        PointPolar(r, static_cast<int32_t>(a1 + halfStep + int64_t{k} * step), centre, &out);
        return out;
    };
    SPOINT from = *p1;
    SPOINT ctrl = control(0);
    for (int k = 0; k < n; k++) {
        const SPOINT nextCtrl = control(k + 1);
        const SPOINT to = k == n - 1 ? *p2 : Half(ctrl, nextCtrl);
        CURVE piece;
        CurveSet(&from, &ctrl, &to, &piece);
        adder.AddCurve(&piece);
        from = to;
        ctrl = nextCtrl;
    }
}

void SStroker::EndStroke() {
    if (!started)
        return;
    if (Same(lastCentre, firstCentre)) {
        if (thick) {
            StrokeJoin(&firstLeft, &lastLeft, &firstCentre);
            StrokeJoin(&lastRight, &firstRight, &firstCentre);
        } else {
            AddEdge(&firstLeft, &lastLeft);
            AddEdge(&lastRight, &firstRight);
        }
    } else if (thick) {
        StrokeJoin(&firstLeft, &firstRight, &firstCentre);
        StrokeJoin(&lastRight, &lastLeft, &lastCentre);
    } else {
        AddEdge(&firstLeft, &firstRight);
        AddEdge(&lastRight, &lastLeft);
    }
    started = false;
}
