#include "model/geometry/ShapeCleanUp.h"

#include "model/geometry/ShapeContours.h"
#include "model/geometry/ShapeJoins.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeStyles.h"
#include "raster/CurveSearch.h"

#include <algorithm>
#include <vector>

namespace edgegraph {

namespace {

constexpr int32_t kSimplifyTolerance = 1280; // 5 twips

std::vector<SHAPE_EDGE*> CollectEdges(SHAPE* shape, const SRECT* r, bool (*keep)(const SHAPE_EDGE* e)) {
    std::vector<SHAPE_EDGE*> out;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, r);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (keep(e))
            out.push_back(e);
    }
    return out;
}

// Two straight edges of one line style through a vertex of degree 2 become one.
int JoinAt(SHAPE* shape, SHAPE_VERTEX* v, int32_t joinTolerance) {
    SHAPE_EDGE_HALF* h1 = v->halves;
    SHAPE_EDGE_HALF* h2 = h1->next;
    SHAPE_EDGE* e1 = HalfEdge(h1);
    SHAPE_EDGE* e2 = HalfEdge(h2);
    if (e1 == e2 || !e1->curve.isLine || !e2->curve.isLine || e1->lineStyle != e2->lineStyle ||
        ((e1->edgeFlags & e2->edgeFlags) & EDGE_KEEP_POINTS))
        return 0;
    CURVE first;
    CURVE second;
    // h1 leaves the vertex, so its edge runs into the vertex in the reverse direction.
    HalfDirectedCurve(HalfTwin(h1), &first);
    HalfDirectedCurve(h2, &second);
    const int32_t l1 = CurveLength(&first) / 16;
    const int32_t l2 = CurveLength(&second) / 16;
    CURVE joined;
    if (!CurveMap2To1(&first, &second, std::min(l2, std::min(joinTolerance, l1)), &joined))
        return 0;
    if (!(h1->halfFlags & 1))
        CurveReverse(&joined, &joined);
    SHAPE_EDGE* edge = nullptr;
    if (ShapeEdgeCreate(&joined, &edge) < 0)
        return -1;
    ShapeEdgeCopyStyle(e1, edge);
    ShapeEdgeFree(shape, e1);
    ShapeEdgeFree(shape, e2);
    return ShapeMergeEdge(shape, edge, 0, 3);
}

// A dangling end: a short edge goes, a longer one reaches out to a near edge.
int MendDangling(SHAPE* shape, SHAPE_VERTEX* v, int32_t minLength, int32_t snapDistance) {
    SHAPE_EDGE_HALF* h = v->halves;
    SHAPE_EDGE* e = HalfEdge(h);
    if (PointDistance(&e->curve.anchor1, &e->curve.anchor2) < minLength) {
        ShapeEdgeFree(shape, e);
        return 0;
    }
    SHAPE_EDGE* n = ShapeNearestEdge(shape, &v->pos, snapDistance, e, nullptr);
    if (!n)
        return 0;
    const int32_t t = CurveNearestPoint(&n->curve, &v->pos, snapDistance, nullptr);
    if (t == kNotFound)
        return 0;
    CURVE a;
    CURVE b;
    CurveDivide(&n->curve, t, &a, &b);
    SPOINT p = a.anchor2;
    GridPoint(&p);
    if ((p.x != n->curve.anchor1.x || p.y != n->curve.anchor1.y) &&
        (p.x != n->curve.anchor2.x || p.y != n->curve.anchor2.y)) {
        a.anchor2 = p;
        b.anchor1 = p;
        SHAPE_EDGE* tail = nullptr;
        if (ShapeEdgeCreate(&b, &tail) < 0)
            return -1;
        ShapeEdgeRemove(shape, n);
        ShapeEdgeCopyStyle(n, tail);
        n->curve = a;
        const int s1 = ShapeMergeSplitEdge(shape, n);
        const int s2 = ShapeMergeSplitEdge(shape, tail);
        if (s1 < 0 || s2 < 0)
            return s1 < 0 ? s1 : s2;
    }
    ShapeEdgeRemove(shape, e);
    CURVE& c = e->curve;
    SPOINT& anchor = (h->halfFlags & 1) ? c.anchor2 : c.anchor1;
    anchor = p;
    if (c.isLine)
        CurveSetLine(&c.anchor1, &c.anchor2, &c);
    return ShapeMergeEdge(shape, e, 0, 3);
}

} // namespace

void ShapeSelectAll(SHAPE* shape, int on) {
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it))
        ShapeEdgeSelectLine(shape, e, on);
    SHAPE_CONTOUR_ITER ci;
    ShapeContourIterInit(&ci, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&ci))
        ShapeContourSelect(c, on);
}

int ShapeExtractSelected(SHAPE* src, SHAPE* dst) {
    if (!ShapeHasSelection(src))
        return 0;
    ShapeBuildContours(src);
    const uint32_t tag = ++shapeTime;
    const bool merge = dst->edgeCount > 0;
    const auto selected =
        CollectEdges(src, nullptr, [](const SHAPE_EDGE* e) { return ShapeEdgeSelected(e) != 0; });
    for (SHAPE_EDGE* e : selected) {
        SHAPE_EDGE* copy = nullptr;
        if (ShapeEdgeCreate(&e->curve, &copy) < 0)
            return -1;
        copy->lineStyle = (e->lineStyle & 0x8000) ? uint16_t(ShapeMapLine(src, e->lineStyle, dst)) : 0;
        for (int i = 0; i < 2; ++i) {
            const uint16_t fill = e->half[i].fill;
            copy->half[i].fill = (fill & 0x8000) ? uint16_t(ShapeMapFill(src, fill, dst)) : 0;
        }
        copy->edgeFlags = e->edgeFlags & EDGE_KEEP_POINTS;
        if (merge)
            ShapeMergeEdge(dst, copy, tag, 3);
        else
            ShapeMergeSplitEdge(dst, copy);
    }
    return 0;
}

int ShapeClearSelected(SHAPE* shape) {
    if (!ShapeHasSelection(shape))
        return 0;
    ShapeBuildContours(shape);
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (e->lineStyle & 0x8000) {
            ShapeEdgeChange(shape, e);
            e->lineStyle = 0;
        }
    }
    SHAPE_CONTOUR_ITER ci;
    ShapeContourIterInit(&ci, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&ci)) {
        if ((c->contourFlags & CONTOUR_POSITIVE) && (c->fill & 0x8000))
            ShapeContourSetFill(c, 0);
    }
    ShapeSelectAll(shape, 0);
    shape->flags &= ~SHAPE_SELECTION_KNOWN;
    return 0;
}

int ShapeMergeSelf(SHAPE* shape) {
    if (!(shape->flags & SHAPE_TRANSFORMED))
        return 0;
    const auto moved = CollectEdges(
        shape, nullptr, [](const SHAPE_EDGE* e) { return (e->edgeFlags & EDGE_TRANSFORMED) != 0; });
    for (SHAPE_EDGE* e : moved)
        ShapeEdgeRemove(shape, e);
    ShapeFreeLostVerticies(shape);
    for (SHAPE_EDGE* e : moved) {
        e->edgeFlags &= ~EDGE_TRANSFORMED;
        if (e->edgeFlags & EDGE_MIRRORED) {
            e->edgeFlags &= ~EDGE_MIRRORED;
            std::swap(e->half[0].fill, e->half[1].fill);
        }
        ShapeMergeEdge(shape, e, 0, 3);
    }
    shape->flags &= ~SHAPE_TRANSFORMED;
    return 0;
}

int ShapeSimplify(SHAPE* shape) {
    ShapeMergeSelf(shape);
    if (!RectIsEmpty(&shape->dirtyRect)) {
        SHAPE_CONTOUR_ITER ci;
        ShapeContourIterInit(&ci, shape);
        while (SHAPE_CONTOUR* c = ShapeContourIterNext(&ci)) {
            const uint16_t wanted = (c->contourFlags & CONTOUR_POSITIVE) ? c->fill
                                    : ci.parent                          ? ci.parent->fill
                                                                         : 0;
            if (!(c->contourFlags & CONTOUR_FILL_SET) || c->fill != wanted) {
                c->fill = wanted;
                c->contourFlags |= CONTOUR_FILL_SET;
                SHAPE_EDGE_HALF* h = c->firstHalf;
                for (int32_t i = 0; h && i < c->halfCount; ++i) {
                    if (h->fill != wanted) {
                        ShapeEdgeChange(shape, HalfEdge(h));
                        h->fill = wanted;
                    }
                    h = ShapeContourNextHalf(h);
                }
            }
        }
        const SRECT dirty = shape->dirtyRect;
        ShapeRemoveMeaningless(shape, &dirty);
        ShapeCleanUp(shape, kSimplifyTolerance, kSimplifyTolerance, kSimplifyTolerance, &dirty);
        ShapeSortVerticies(shape);
        RectSetEmpty(&shape->dirtyRect);
    }
    ShapeFreeLostVerticies(shape);
    QTreeSimplify(&shape->edgeTree);
    CheckShapeMultipleJoin(shape);
    return 0;
}

int ShapeRemoveMeaningless(SHAPE* shape, const SRECT* r) {
    const auto meaningless = CollectEdges(shape, r, [](const SHAPE_EDGE* e) {
        return !(e->lineStyle & 0x7FFF) && e->half[0].fill == e->half[1].fill;
    });
    for (SHAPE_EDGE* e : meaningless)
        ShapeEdgeFree(shape, e);
    return 0;
}

int ShapeCleanUp(SHAPE* shape, int32_t minLength, int32_t snapDistance, int32_t joinTolerance,
                 const SRECT* r) {
    std::vector<SHAPE_VERTEX*> vertices;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 1, r);
    while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it))
        vertices.push_back(v);
    for (SHAPE_VERTEX* v : vertices) {
        if (!v->halves)
            continue;
        int status = 0;
        if (v->halves->next && !v->halves->next->next)
            status = JoinAt(shape, v, joinTolerance);
        else if (!v->halves->next)
            status = MendDangling(shape, v, minLength, snapDistance);
        if (status < 0)
            return status;
    }
    return 0;
}

SHAPE_EDGE* ShapeNearestEdge(SHAPE* shape, const SPOINT* pt, int32_t maxDistance, const SHAPE_EDGE* exclude,
                             SPOINT* nearest) {
    SRECT box;
    RectSetPoint(pt, &box);
    RectInset(-maxDistance, &box);
    SHAPE_EDGE* best = nullptr;
    int32_t bestDistance = maxDistance;
    SPOINT bestPoint{};
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, &box);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (e == exclude)
            continue;
        SPOINT p;
        if (CurveNearestPoint(&e->curve, pt, maxDistance, &p) < 0)
            continue;
        const int32_t d = PointDistance(&p, pt);
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
            bestPoint = p;
        }
    }
    if (best && nearest)
        PointShift(&bestPoint, -8, nearest);
    return best;
}

void ResetupOriginalShape(SHAPE* shape, SHAPE* source) {
    const auto old = CollectEdges(shape, nullptr, [](const SHAPE_EDGE*) { return true; });
    for (SHAPE_EDGE* e : old)
        ShapeEdgeFree(shape, e);
    ShapeFreeLostVerticies(shape);
    const auto moved = CollectEdges(source, nullptr, [](const SHAPE_EDGE*) { return true; });
    for (SHAPE_EDGE* e : moved) {
        ShapeEdgeRemove(source, e);
        ShapeEdgeCopyStyleDiffShape(source, e, shape, e);
        ShapeMergeSplitEdge(shape, e);
    }
    ShapeFreeLostVerticies(source);
}

} // namespace edgegraph
