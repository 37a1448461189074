#include "raster/CurveSearch.h"

#include "raster/GeometryHelpers.h"

#include <algorithm>

namespace {

using geom::Abs64;
using geom::WithinBox;

// The parameter on the whole curve of a chord position s on a piece standing
// for [mid - half, mid + half].
int32_t PieceParam(int32_t mid, int32_t half, int32_t s) {
    return Wrap32(int64_t{mid} + FixedMul(Wrap32(int64_t{s} - 0x8000), Wrap32(2 * int64_t{half})));
}

// The box of all three points of a curve, line or not.
SRECT ControlBox(const CURVE& c) {
    const auto lo = [](int32_t a, int32_t b, int32_t d) { return std::min(std::min(a, b), d); };
    const auto hi = [](int32_t a, int32_t b, int32_t d) { return std::max(std::max(a, b), d); };
    return {lo(c.anchor1.x, c.control.x, c.anchor2.x), hi(c.anchor1.x, c.control.x, c.anchor2.x),
            lo(c.anchor1.y, c.control.y, c.anchor2.y), hi(c.anchor1.y, c.control.y, c.anchor2.y)};
}

// Whether the box lies farther than best from q, as RectNearDistance measures it. A length
// is never below its larger coordinate, which decides most cases without the length itself.
bool FartherThan(const SRECT& box, const SPOINT& q, int32_t best) {
    const auto gap = [](int32_t v, int32_t lo, int32_t hi) {
        const int32_t d = Wrap32(int64_t{v} - std::max(lo, std::min(v, hi)));
        return d == INT32_MIN ? INT32_MAX : std::abs(d);
    };
    if (best < std::max(gap(q.x, box.xmin, box.xmax), gap(q.y, box.ymin, box.ymax)))
        return true;
    return best < RectNearDistance(&box, &q);
}

// --- Nearest point ---

void NearestSearch(const CURVE& piece, int32_t mid, int32_t half, FIT_INFO* info) {
    SRECT box;
    CurveBounds(&piece, &box);
    if (FartherThan(box, info->pt, info->bestDist))
        return;
    if (CurveFlatness(&piece) < 5 || half < 3) {
        SPOINT foot;
        const int32_t d = PointNearestLine(&piece.anchor1, &piece.anchor2, &info->pt, &foot);
        if (d < info->bestDist) {
            info->bestDist = d;
            info->bestT = PieceParam(mid, half, CurveLineCalcParam(&piece, &foot));
        }
        return;
    }
    CURVE first;
    CURVE second;
    CurveDivide(&piece, &first, &second);
    half >>= 1;
    const int32_t firstMid = Wrap32(int64_t{mid} - half);
    const int32_t secondMid = Wrap32(int64_t{mid} + half);
    if (PointFastDistance(&first.control, &info->pt) < PointFastDistance(&second.control, &info->pt)) {
        NearestSearch(first, firstMid, half, info);
        NearestSearch(second, secondMid, half, info);
    } else {
        NearestSearch(second, secondMid, half, info);
        NearestSearch(first, firstMid, half, info);
    }
}

void CubicSearch(const SPOINT P[4], int32_t mid, int32_t half, const SPOINT& q, int32_t* bestDist,
                 int32_t* bestT) {
    SRECT box;
    CubicBounds(P, &box);
    if (FartherThan(box, q, *bestDist))
        return;
    if (half > 2) {
        SPOINT first[4];
        SPOINT second[4];
        CubicDivide(P, first, second);
        half >>= 1;
        CubicSearch(first, mid - half, half, q, bestDist, bestT);
        CubicSearch(second, mid + half, half, q, bestDist, bestT);
        return;
    }
    const int32_t d = PointNearestLine(&P[0], &P[3], &q, nullptr);
    if (d < *bestDist) {
        *bestDist = d;
        *bestT = mid;
    }
}

// --- Subdividing a pair of curves ---

struct Piece {
    CURVE curve;
    int32_t mid;
    int32_t half;
};

// Splits the larger of two pieces (or both when neither is twice the other) and
// visits the pairs first-first, first-second, second-first, second-second.
template <typename Visit>
void SplitPair(const Piece& p1, int32_t size1, const Piece& p2, int32_t size2, Visit visit) {
    const auto split = [](const Piece& p, Piece* first, Piece* second) {
        const int32_t half = p.half >> 1;
        CurveDivide(&p.curve, &first->curve, &second->curve);
        first->mid = p.mid - half;
        second->mid = p.mid + half;
        first->half = second->half = half;
    };
    const bool splitFirst = !(2 * int64_t{size1} < size2);
    const bool splitSecond = !(2 * int64_t{size2} < size1);
    Piece a1, a2, b1, b2;
    if (splitFirst)
        split(p1, &a1, &a2);
    if (splitSecond)
        split(p2, &b1, &b2);
    if (splitFirst && splitSecond) {
        visit(a1, b1);
        visit(a1, b2);
        visit(a2, b1);
        visit(a2, b2);
    } else if (splitFirst) {
        visit(a1, p2);
        visit(a2, p2);
    } else {
        visit(p1, b1);
        visit(p1, b2);
    }
}

// --- Nearest approach ---

void ApproachSearch(const Piece& p1, const Piece& p2, NEAR_INFO* info) {
    int32_t size1 = 0;
    int32_t size2 = 0;
    if (!CurveBoundsSect(&p1.curve, &p2.curve, info->bestDist, 0, &size1, &size2))
        return;
    const bool curved =
        CurveFlatness(&p1.curve) > info->flatness || CurveFlatness(&p2.curve) > info->flatness;
    if (curved && p1.half > 64 && p2.half > 64) {
        SplitPair(p1, size1, p2, size2,
                  [info](const Piece& a, const Piece& b) { ApproachSearch(a, b, info); });
        return;
    }
    SPOINT q1;
    SPOINT q2;
    const int32_t d = CurveLineNearestPoints(&p1.curve, &p2.curve, &q1, &q2);
    if (d < info->bestDist) {
        info->bestDist = d;
        info->t1 = PieceParam(p1.mid, p1.half, CurveLineCalcParam(&p1.curve, &q1));
        info->t2 = PieceParam(p2.mid, p2.half, CurveLineCalcParam(&p2.curve, &q2));
    }
}

// --- Intersection ---

bool CheckCoincidence(SECT_INFO* info);

void AddHit(SECT_INFO* info, int32_t t1, int32_t t2) {
    if (info->count >= 4 || t1 < 0 || t2 < 0 || info->state == 1)
        return;
    t1 = std::min(t1, 0x10000);
    t2 = std::min(t2, 0x10000);
    SPOINT p1;
    SPOINT p2;
    CurveCalcPoint(&info->c1, t1, &p1);
    CurveCalcPoint(&info->c2, t2, &p2);
    PinAnchor(&info->c1, &p1, &t1, info->tol);
    PinAnchor(&info->c2, &p2, &t2, info->tol);
    for (int i = 0; i < info->count; ++i) {
        const CURVE_SECT& hit = info->sects[i];
        if (Abs64(int64_t{hit.t1} - t1) <= 4 && Abs64(int64_t{hit.t2} - t2) <= 4)
            return;
        if (WithinBox(hit.pt1, p1, info->tol) && WithinBox(hit.pt2, p2, info->tol))
            return;
    }
    info->sects[info->count++] = {0, t1, t2, p1, p2};
    if (info->count == 2 && info->state != 2) {
        CURVE_SECT found[4];
        SECT_INFO check = {found, 0, 2, info->tol, info->c1, info->c2};
        if (CheckCoincidence(&check)) {
            std::copy(found, found + check.count, info->sects);
            info->count = check.count;
            info->state = 1;
        }
    }
}

// Two hits that bound a stretch where the curves run together make the curves coincident there.
bool CheckCoincidence(SECT_INFO* info) {
    const CURVE& c1 = info->c1;
    const CURVE& c2 = info->c2;
    AddHit(info, CurveNearestPoint(&c1, &c2.anchor1, info->tol, nullptr), 0);
    AddHit(info, CurveNearestPoint(&c1, &c2.anchor2, info->tol, nullptr), 0x10000);
    AddHit(info, 0, CurveNearestPoint(&c2, &c1.anchor1, info->tol, nullptr));
    AddHit(info, 0x10000, CurveNearestPoint(&c2, &c1.anchor2, info->tol, nullptr));
    if (info->count != 2)
        return false;
    CURVE_SECT& h0 = info->sects[0];
    CURVE_SECT& h1 = info->sects[1];
    CURVE before;
    CURVE middle1;
    CURVE middle2;
    CURVE after;
    CurveDivideTwo(&c1, h0.t1, h1.t1, &before, &middle1, &after);
    CurveDivideTwo(&c2, h0.t2, h1.t2, &before, &middle2, &after);
    if (!WithinBox(middle1.control, middle2.control, info->tol))
        return false;
    h0.coincident = 1;
    h1.coincident = 1;
    return true;
}

bool TouchesEnd(const Piece& p) {
    return p.mid == p.half || int64_t{p.mid} + p.half == 0x10000;
}

void SectSearch(const Piece& p1, const Piece& p2, SECT_INFO* info) {
    if (info->count >= 4 || info->state != 0)
        return;
    int32_t size1 = 0;
    int32_t size2 = 0;
    const int32_t margin1 = TouchesEnd(p1) ? info->tol : 0;
    const int32_t margin2 = TouchesEnd(p2) ? info->tol : 0;
    if (!CurveBoundsSect(&p1.curve, &p2.curve, margin1, margin2, &size1, &size2))
        return;
    const bool flat = CurveFlatness(&p1.curve) < 5 && CurveFlatness(&p2.curve) < 5;
    if (!flat && p1.half >= 3 && p2.half >= 3) {
        SplitPair(p1, size1, p2, size2, [info](const Piece& a, const Piece& b) { SectSearch(a, b, info); });
        return;
    }
    const int32_t tol = info->tol;
    if (p2.mid == p2.half)
        AddHit(info, CurveTestEndpoint(&p1.curve, &info->c2.anchor1, p1.mid, p1.half, tol), 0);
    if (int64_t{p2.mid} + p2.half == 0x10000)
        AddHit(info, CurveTestEndpoint(&p1.curve, &info->c2.anchor2, p1.mid, p1.half, tol), 0x10000);
    if (p1.mid == p1.half)
        AddHit(info, 0, CurveTestEndpoint(&p2.curve, &info->c1.anchor1, p2.mid, p2.half, tol));
    if (int64_t{p1.mid} + p1.half == 0x10000)
        AddHit(info, 0x10000, CurveTestEndpoint(&p2.curve, &info->c1.anchor2, p2.mid, p2.half, tol));
    int32_t s1 = 0;
    int32_t s2 = 0;
    if (LineIntersection(&p1.curve.anchor1, &p1.curve.anchor2, &p2.curve.anchor1, &p2.curve.anchor2, &s1,
                         &s2))
        AddHit(info, PieceParam(p1.mid, p1.half, s1), PieceParam(p2.mid, p2.half, s2));
}

} // namespace

int32_t CurveNearestPoint(const CURVE* curve, const SPOINT* q, int32_t limit, SPOINT* out) {
    if (curve->isLine) {
        SPOINT foot;
        if (PointNearestLine(&curve->anchor1, &curve->anchor2, q, &foot) >= limit)
            return kNotFound;
        const int32_t t = CurveLineCalcParam(curve, &foot);
        if (out)
            *out = foot;
        return t;
    }
    FIT_INFO info = {*q, kNotFound, limit};
    NearestSearch(*curve, 0x8000, 0x8000, &info);
    if (info.bestT == kNotFound)
        return kNotFound;
    if (out)
        CurveCalcPoint(curve, info.bestT, out);
    return info.bestT;
}

int32_t CubicNearestPoint(const SPOINT P[4], const SPOINT* q) {
    int32_t bestDist = 0x3FFFFFFF;
    int32_t bestT = kNotFound;
    CubicSearch(P, 0x8000, 0x8000, *q, &bestDist, &bestT);
    return bestT;
}

int32_t CurveNearestApproach(const CURVE* c1, const CURVE* c2, int32_t limit, int32_t flatness, int32_t* t1,
                             int32_t* t2) {
    NEAR_INFO info = {kNotFound, kNotFound, limit, flatness};
    ApproachSearch({*c1, 0x8000, 0x8000}, {*c2, 0x8000, 0x8000}, &info);
    if (info.t1 == kNotFound)
        return kNoApproach;
    *t1 = info.t1;
    *t2 = info.t2;
    return info.bestDist;
}

int32_t CurveLineNearestPoints(const CURVE* c1, const CURVE* c2, SPOINT* p1, SPOINT* p2) {
    const CURVE a = *c1;
    const CURVE b = *c2;
    SPOINT foot;
    int32_t best = PointNearestLine(&a.anchor1, &a.anchor2, &b.anchor1, &foot);
    *p1 = foot;
    *p2 = b.anchor1;
    int32_t d = PointNearestLine(&a.anchor1, &a.anchor2, &b.anchor2, &foot);
    if (d < best) {
        best = d;
        *p1 = foot;
        *p2 = b.anchor2;
    }
    d = PointNearestLine(&b.anchor1, &b.anchor2, &a.anchor1, &foot);
    if (d < best) {
        best = d;
        *p1 = a.anchor1;
        *p2 = foot;
    }
    d = PointNearestLine(&b.anchor1, &b.anchor2, &a.anchor2, &foot);
    if (d < best) {
        best = d;
        *p1 = a.anchor2;
        *p2 = foot;
    }
    return best;
}

int CurveIntersectionPoints(const CURVE* c1, const CURVE* c2, CURVE_SECT_LIST* list, int32_t tol) {
    SECT_INFO info = {list->sect, 0, 0, std::max(tol, 8), *c1, *c2};
    if (c1->isLine && c2->isLine) {
        CheckCoincidence(&info);
        int32_t s1 = 0;
        int32_t s2 = 0;
        if (info.count == 0 &&
            LineIntersection(&c1->anchor1, &c1->anchor2, &c2->anchor1, &c2->anchor2, &s1, &s2))
            AddHit(&info, s1, s2);
    } else {
        SectSearch({*c1, 0x8000, 0x8000}, {*c2, 0x8000, 0x8000}, &info);
    }
    list->count = info.count;
    return info.count;
}

int CurveXRaySect(const CURVE* curve, const SPOINT* q, int depth) {
    SRECT box;
    CurveBounds(curve, &box);
    // The lower edge of the box counts, the upper does not.
    if (box.xmax < q->x || q->y < box.ymin || q->y >= box.ymax)
        return 0;
    if (RectPointIn(&box, q) && depth <= 11 && RectSize(&box) > 4) {
        CURVE first;
        CURVE second;
        CurveDivide(curve, &first, &second);
        return CurveXRaySect(&first, q, depth + 1) + CurveXRaySect(&second, q, depth + 1);
    }
    const int32_t y1 = curve->anchor1.y;
    const int32_t y2 = curve->anchor2.y;
    return y1 != y2 && std::min(y1, y2) <= q->y && q->y < std::max(y1, y2);
}

int CurveBoundsSect(const CURVE* c1, const CURVE* c2, int32_t tol1, int32_t tol2, int32_t* size1,
                    int32_t* size2) {
    const SRECT b1 = ControlBox(*c1);
    const SRECT b2 = ControlBox(*c2);
    const auto apart = [tol1, tol2](int32_t min1, int32_t max1, int32_t min2, int32_t max2) {
        return int64_t{max2} + tol2 < int64_t{min1} - tol1 || int64_t{max1} + tol1 < int64_t{min2} - tol2;
    };
    if (apart(b1.xmin, b1.xmax, b2.xmin, b2.xmax) || apart(b1.ymin, b1.ymax, b2.ymin, b2.ymax))
        return 0;
    const auto side = [](const SRECT& r) {
        return Saturate32(std::max(int64_t{r.xmax} - r.xmin, int64_t{r.ymax} - r.ymin));
    };
    *size1 = side(b1);
    *size2 = side(b2);
    return 1;
}

int32_t CurveTestEndpoint(const CURVE* curve, const SPOINT* q, int32_t mid, int32_t half, int32_t tol) {
    SPOINT foot;
    if (PointNearestLine(&curve->anchor1, &curve->anchor2, q, &foot) >= tol)
        return kNotFound;
    return PieceParam(mid, half, CurveLineCalcParam(curve, &foot));
}

void PinAnchor(const CURVE* curve, SPOINT* p, int32_t* t, int32_t tol) {
    if (*t <= 4095 && WithinBox(*p, curve->anchor1, tol)) {
        *p = curve->anchor1;
        *t = 0;
    } else if (*t > 61440 && WithinBox(*p, curve->anchor2, tol)) {
        *p = curve->anchor2;
        *t = 0x10000;
    }
}
