#include "model/geometry/ShapeJoins.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace edgegraph {

namespace {

constexpr uint8_t kStartMark = 0x1;
constexpr uint8_t kEndMark = 0x2;
constexpr uint8_t kStartPaired = 0x4;
constexpr uint8_t kEndPaired = 0x8;

bool Within(const SPOINT& a, const SPOINT& b, int32_t tol) {
    return std::llabs(int64_t(a.x) - b.x) <= tol && std::llabs(int64_t(a.y) - b.y) <= tol;
}

bool Same(const SPOINT& a, const SPOINT& b) {
    return a.x == b.x && a.y == b.y;
}

std::vector<SHAPE_EDGE*> EdgesInTreeOrder(SHAPE* shape) {
    std::vector<SHAPE_EDGE*> edges;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it))
        edges.push_back(e);
    return edges;
}

struct Vec {
    double x;
    double y;
};

// The miter tip at joint p of two strokes leaving it towards a and b, or false when the outer
// offset lines do not meet.
bool MiterTip(const SPOINT& p, const SPOINT& a, const SPOINT& b, double half, double limit, SPOINT* tip) {
    const Vec da{double(a.x) - p.x, double(a.y) - p.y};
    const Vec db{double(b.x) - p.x, double(b.y) - p.y};
    const double la = std::hypot(da.x, da.y);
    const double lb = std::hypot(db.x, db.y);
    if (la == 0 || lb == 0)
        return false;
    // Each offset faces away from the other stroke.
    auto offset = [half](const Vec& d, double len, const Vec& away) {
        Vec n{-d.y / len * half, d.x / len * half};
        if (n.x * away.x + n.y * away.y < 0)
            n = {-n.x, -n.y};
        return n;
    };
    const Vec na = offset(da, la, {-db.x, -db.y});
    const Vec nb = offset(db, lb, {-da.x, -da.y});
    const double cross = da.x * db.y - da.y * db.x;
    if (std::fabs(cross) < 1e-9 * la * lb)
        return false;
    // p + na + s da = p + nb + u db
    const Vec w{nb.x - na.x, nb.y - na.y};
    const double s = (w.x * db.y - w.y * db.x) / cross;
    Vec t{na.x + s * da.x, na.y + s * da.y};
    const double dist = std::hypot(t.x, t.y);
    const double reach = limit * half;
    if (dist > reach) {
        t.x *= reach / dist;
        t.y *= reach / dist;
    }
    tip->x = int32_t(p.x + t.x);
    tip->y = int32_t(p.y + t.y);
    return true;
}

// The direction of an edge leaving joint p: towards its control point, or its other anchor when the
// control point is the joint.
SPOINT Toward(const CURVE& c, bool atStart) {
    const SPOINT& joint = atStart ? c.anchor1 : c.anchor2;
    return Same(c.control, joint) ? (atStart ? c.anchor2 : c.anchor1) : c.control;
}

} // namespace

int IsMultipleJoinPoint(SHAPE* shape, const SPOINT* pt) {
    if (!shape)
        return 0;
    int count = 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        // Fill-only edges are passed over: stopping at them would make the answer depend on tree order.
        if (!(e->lineStyle & 0x7FFF))
            continue;
        SHAPE_LINE line;
        ShapeGetLine(shape, e->lineStyle, &line);
        const CURVE& c = e->curve;
        for (int end = 0; end < 2; ++end) {
            if (!Within(end == 0 ? c.anchor1 : c.anchor2, *pt, line.width))
                continue;
            if (count >= 2 || (c.endFlags & (end == 0 ? kStartMark : kEndMark)))
                return 1;
            ++count;
        }
    }
    return 0;
}

void CheckShapeMultipleJoin(SHAPE* shape) {
    if (!shape)
        return;
    const auto edges = EdgesInTreeOrder(shape);
    for (SHAPE_EDGE* e : edges)
        e->curve.endFlags &= uint8_t(~(kStartMark | kEndMark));
    bool capped = false;
    for (uint16_t i = 0; i < shape->lineCount && !capped; ++i)
        capped = shape->lines[i].caps != 1;
    if (!capped)
        return;
    bool haveEnd = false;
    SPOINT lastEnd{};
    bool lastMark = false;
    for (SHAPE_EDGE* e : edges) {
        if (!(e->lineStyle & 0x7FFF))
            continue;
        SHAPE_LINE line;
        ShapeGetLine(shape, e->lineStyle, &line);
        CURVE& c = e->curve;
        if (line.caps == 1) {
            haveEnd = true;
            lastEnd = c.anchor2;
            lastMark = false;
            continue;
        }
        const bool startMark =
            haveEnd && Same(c.anchor1, lastEnd) ? lastMark : IsMultipleJoinPoint(shape, &c.anchor1);
        const bool endMark = IsMultipleJoinPoint(shape, &c.anchor2) != 0;
        c.endFlags = uint8_t(c.endFlags | (startMark ? kStartMark : 0) | (endMark ? kEndMark : 0));
        haveEnd = true;
        lastEnd = c.anchor2;
        lastMark = endMark;
    }
}

int HasMultipleJoinPoint(SHAPE* shape) {
    if (!shape)
        return 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (e->curve.endFlags & (kStartMark | kEndMark))
            return 1;
    }
    return 0;
}

void ShapeGetMiterBound(SHAPE* shape, const MATRIX* m, SRECT* r) {
    if (!shape || !r)
        return;
    bool mitered = false;
    for (uint16_t i = 0; i < shape->lineCount && !mitered; ++i)
        mitered = shape->lines[i].width > 0 && shape->lines[i].joins == 0;
    if (!mitered)
        return;
    const auto edges = EdgesInTreeOrder(shape);
    for (SHAPE_EDGE* e : edges)
        e->curve.endFlags &= uint8_t(~(kStartPaired | kEndPaired));
    auto twips = [m](const CURVE& c) {
        CURVE out;
        CurveShift(&c, -8, &out);
        if (m)
            CurveTransform(&out, m, &out);
        return out;
    };
    for (size_t i = 0; i < edges.size(); ++i) {
        SHAPE_EDGE* e = edges[i];
        SHAPE_LINE line;
        ShapeGetLine(shape, e->lineStyle, &line);
        if (!(e->lineStyle & 0x7FFF) || line.width <= 0 || line.joins != 0)
            continue;
        e->curve.endFlags |= kStartPaired | kEndPaired;
        const CURVE ce = twips(e->curve);
        const double half = line.width / 2.0;
        const double limit = (line.miterLimit & 0x3FFF) / 256.0;
        for (int end = 0; end < 2; ++end) {
            if (e->curve.endFlags & (end == 0 ? kStartMark : kEndMark))
                continue;
            const SPOINT joint = end == 0 ? ce.anchor1 : ce.anchor2;
            const SPOINT a = Toward(ce, end == 0);
            for (size_t j = i + 1; j < edges.size(); ++j) {
                SHAPE_EDGE* f = edges[j];
                if (f->lineStyle != e->lineStyle)
                    continue;
                const CURVE cf = twips(f->curve);
                for (int fend = 0; fend < 2; ++fend) {
                    const uint8_t paired = fend == 0 ? kStartPaired : kEndPaired;
                    if (!Same(fend == 0 ? cf.anchor1 : cf.anchor2, joint) || (f->curve.endFlags & paired))
                        continue;
                    f->curve.endFlags |= paired;
                    SPOINT tip;
                    if (MiterTip(joint, a, Toward(cf, fend == 0), half, limit, &tip))
                        RectUnionPoint(&tip, r);
                }
            }
        }
    }
}

} // namespace edgegraph
