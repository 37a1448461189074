#include "model/geometry/ShapeMerge.h"

#include "raster/CurveSearch.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace edgegraph {

namespace {

constexpr int32_t kGrid = 128;
constexpr int32_t kSectTolerance = 32;
constexpr int32_t kCoincident = 1024;
constexpr int32_t kDegree = 0x10000;
constexpr int32_t kFullTurn = 360 * kDegree;
constexpr int kMaxSortedHalves = 249;
constexpr int kSortPasses = 6;
// Pending merges one call may work through; far beyond what a drawing needs, it only stops runaway
// splitting.
constexpr int kMergeBudget = 1 << 20;

struct PendingMerge {
    SHAPE_EDGE* edge;
    uint32_t tag;
    uint16_t mode;
};

int32_t Mid(int32_t a, int32_t b) {
    if (std::abs(int64_t(a)) > 0x3FFFFFFF && std::abs(int64_t(b)) > 0x3FFFFFFF)
        return (a >> 1) + (b >> 1);
    return int32_t((int64_t(a) + b) >> 1);
}

SPOINT MidPoint(const SPOINT& a, const SPOINT& b) {
    return {Mid(a.x, b.x), Mid(a.y, b.y)};
}

bool SamePoint(const SPOINT& a, const SPOINT& b) {
    return a.x == b.x && a.y == b.y;
}

bool Near(const SPOINT& a, const SPOINT& b, int32_t tol) {
    return std::abs(int64_t(a.x) - b.x) <= tol && std::abs(int64_t(a.y) - b.y) <= tol;
}

void Snap(CURVE* c) {
    if (c->isLine) {
        GridPoint(&c->anchor1);
        GridPoint(&c->anchor2);
        c->control = MidPoint(c->anchor1, c->anchor2);
        return;
    }
    SPOINT a = c->anchor1;
    SPOINT b = c->anchor2;
    GridPoint(&a);
    GridPoint(&b);
    const int64_t dx = ((int64_t(a.x) - c->anchor1.x) + (int64_t(b.x) - c->anchor2.x)) >> 1;
    const int64_t dy = ((int64_t(a.y) - c->anchor1.y) + (int64_t(b.y) - c->anchor2.y)) >> 1;
    c->control.x = int32_t(std::clamp<int64_t>(c->control.x + dx, INT32_MIN + 1, INT32_MAX));
    c->control.y = int32_t(std::clamp<int64_t>(c->control.y + dy, INT32_MIN + 1, INT32_MAX));
    c->anchor1 = a;
    c->anchor2 = b;
}

void MakeLine(CURVE* c) {
    const uint8_t flags = c->endFlags;
    const SPOINT a = c->anchor1;
    const SPOINT b = c->anchor2;
    CurveSetLine(&a, &b, c);
    c->endFlags = flags;
}

// The directions [16.16 degrees] a and b are within one degree of each other, around the circle.
int32_t AngleGap(int32_t a, int32_t b) {
    int32_t d = std::abs(a - b) % kFullTurn;
    return d > kFullTurn / 2 ? kFullTurn - d : d;
}

int32_t StartAngle(SHAPE_EDGE_HALF* half) {
    CURVE c;
    HalfDirectedCurve(half, &c);
    int32_t a = CurveTangentAngle(&c, 0) % kFullTurn;
    return a < 0 ? a + kFullTurn : a;
}

void InvalidateAt(SHAPE* shape, SHAPE_EDGE_HALF* half) {
    if (half->vertex)
        ShapeVertexInvalidate(shape, half->vertex);
}

// The new edge runs along the old one: the old edge stays and takes styles by mode.
void Fold(SHAPE* shape, SHAPE_EDGE* old, SHAPE_EDGE* edge, uint32_t tag, uint16_t mode) {
    ShapeEdgeChange(shape, old);
    InvalidateAt(shape, &old->half[1]);
    if ((mode & MERGE_NEW_LINE) && (edge->lineStyle & 0x7FFF))
        old->lineStyle = uint16_t((edge->lineStyle & 0x7FFF) | (old->lineStyle & 0x8000));
    else
        old->lineStyle |= edge->lineStyle & 0x8000;
    const bool reversed = !SamePoint(old->curve.anchor1, edge->curve.anchor1);
    for (int i = 0; i < 2; ++i) {
        const SHAPE_EDGE_HALF& n = edge->half[i];
        SHAPE_EDGE_HALF& o = old->half[reversed ? 1 - i : i];
        if ((!(mode & MERGE_NEW_FILLS) && (o.fill & 0x7FFF)) || !(n.fill & 0x7FFF)) {
            o.fill |= n.fill & 0x8000;
        } else {
            InvalidateAt(shape, &o);
            o.fill = uint16_t((n.fill & 0x7FFF) | (o.fill & 0x8000));
        }
    }
    old->half[0].stamp = tag;
}

bool Coincident(const SHAPE_EDGE* old, const CURVE& c) {
    const CURVE& o = old->curve;
    const bool same = SamePoint(o.anchor1, c.anchor1) && SamePoint(o.anchor2, c.anchor2);
    const bool opposite = SamePoint(o.anchor1, c.anchor2) && SamePoint(o.anchor2, c.anchor1);
    if (!same && !opposite)
        return false;
    SPOINT m1;
    SPOINT m2;
    CurveCalcPoint(&o, 0x8000, &m1);
    CurveCalcPoint(&c, 0x8000, &m2);
    return Near(m1, m2, kCoincident) || (CurveTestLine(&o, kCoincident) && CurveTestLine(&c, kCoincident));
}

// The edge's curve without a stretch of zero length: step 3 and 4 of the snap.
bool Tidy(CURVE* c) {
    if (Near(c->anchor1, c->anchor2, kGrid)) {
        if (SamePoint(c->anchor1, c->anchor2))
            return false;
        MakeLine(c);
        return true;
    }
    if (!c->isLine && (PointNearestLine(&c->anchor1, &c->control, &c->anchor2, nullptr) < kGrid + 1 ||
                       PointNearestLine(&c->anchor2, &c->control, &c->anchor1, nullptr) <= kGrid))
        MakeLine(c);
    return true;
}

// Takes an edge out of the shape to be merged again as two pieces: it keeps the first, a new edge
// with its styles gets the second.
int SplitOut(SHAPE* shape, SHAPE_EDGE* edge, const CURVE& first, const CURVE& second, SHAPE_EDGE** tail) {
    if (ShapeEdgeCreate(&second, tail) < 0)
        return -1;
    ShapeEdgeRemove(shape, edge);
    ShapeEdgeCopyStyle(edge, *tail);
    edge->curve = first;
    return 0;
}

class Merger {
public:
    explicit Merger(SHAPE* shape) : m_shape(shape) {}

    int Run(SHAPE_EDGE* edge, uint32_t tag, uint16_t mode) {
        m_pending.push_back({edge, tag, mode});
        int status = 0;
        int budget = kMergeBudget;
        while (!m_pending.empty()) {
            const PendingMerge work = m_pending.back();
            m_pending.pop_back();
            if (--budget < 0) {
                status = kShapeMergeTooComplex;
                FreeEdge(work.edge);
                continue;
            }
            const int s = MergeOne(work);
            if (s < 0 && status == 0)
                status = s;
        }
        return status;
    }

private:
    void FreeEdge(SHAPE_EDGE* edge) { ShapeEdgeFree(m_shape, edge); }

    // Later pushes are merged first, as nested calls would be.
    void Push(SHAPE_EDGE* edge, uint32_t tag, uint16_t mode) { m_pending.push_back({edge, tag, mode}); }

    int MergeOne(const PendingMerge& work) {
        SHAPE_EDGE* edge = work.edge;
        Snap(&edge->curve);
        if (!Tidy(&edge->curve)) {
            FreeEdge(edge);
            return 0;
        }
        if (m_shape->flags & SHAPE_NO_INTERSECT)
            return ShapeMergeSplitEdge(m_shape, edge);
        SRECT bounds;
        CurveTightBounds(&edge->curve, &bounds);
        edge->half[0].stamp = work.tag;
        QTREE_ITER it;
        QTreeIterInit(&it, &m_shape->edgeTree, 0, &bounds);
        while (SHAPE_EDGE* old = ShapeEdgeIterNext(&it)) {
            const int outcome = Test(edge, old, bounds, work);
            if (outcome != 0)
                return outcome < 0 ? outcome : 0;
        }
        return ShapeMergeSplitEdge(m_shape, edge);
    }

    // 0 to go on with the walk, 1 when the edge was folded or handed on, or a failure.
    int Test(SHAPE_EDGE* edge, SHAPE_EDGE* old, const SRECT& b, const PendingMerge& work) {
        if (work.tag != 0 && old->half[0].stamp == work.tag)
            return 0;
        SRECT ob;
        CurveBounds(&old->curve, &ob);
        if (!RectTestIntersect(&ob, &b))
            return 0;
        const CURVE& c = edge->curve;
        const CURVE& o = old->curve;
        // Boxes that meet in a single point can hold edges meeting only at a shared anchor. Boxes that
        // merely share a side do not prove it: flat boxes of collinear edges always do.
        SRECT common;
        RectIntersect(&b, &ob, &common);
        const bool touching = RectIsEmpty(&b) || (common.xmin == common.xmax && common.ymin == common.ymax);
        const int shared = int(SamePoint(c.anchor1, o.anchor1) || SamePoint(c.anchor1, o.anchor2)) +
                           int(SamePoint(c.anchor2, o.anchor1) || SamePoint(c.anchor2, o.anchor2));
        if (touching && shared == 1)
            return 0;
        CURVE_SECT_LIST sects;
        const int hits = CurveIntersectionPoints(&c, &o, &sects, kSectTolerance);
        if (hits == 0)
            return 0;
        if (hits > 1 && Coincident(old, c)) {
            Fold(m_shape, old, edge, work.tag, work.mode);
            FreeEdge(edge);
            return 1;
        }
        for (int i = 0; i < sects.count; ++i) {
            const int outcome = Cross(edge, old, sects.sect[i], work);
            if (outcome != 0)
                return outcome;
        }
        return 0;
    }

    // Splits at one hit. 1 when the edge was handed back to the pending list.
    int Cross(SHAPE_EDGE* edge, SHAPE_EDGE* old, const CURVE_SECT& hit, const PendingMerge& work) {
        CURVE o1;
        CURVE o2;
        CurveDivide(&old->curve, hit.t2, &o1, &o2);
        SPOINT p = o1.anchor2;
        GridPoint(&p);
        const bool splitOld = !SamePoint(p, old->curve.anchor1) && !SamePoint(p, old->curve.anchor2);
        const bool splitNew = !SamePoint(p, edge->curve.anchor1) && !SamePoint(p, edge->curve.anchor2);
        if (!splitOld && !splitNew)
            return 0;
        if (splitNew) {
            CURVE n1;
            CURVE n2;
            CurveDivide(&edge->curve, hit.t1, &n1, &n2);
            n1.anchor2 = p;
            n2.anchor1 = p;
            SHAPE_EDGE* second = nullptr;
            if (ShapeEdgeCreate(&n2, &second) < 0) {
                FreeEdge(edge);
                return -1;
            }
            ShapeEdgeCopyStyle(edge, second);
            second->edgeFlags = edge->edgeFlags;
            edge->curve = n1;
            Push(second, work.tag, work.mode);
            Push(edge, work.tag, work.mode);
        } else {
            // The walk starts again once the old edge's pieces are in.
            Push(edge, work.tag, work.mode);
        }
        if (splitOld) {
            o1.anchor2 = p;
            o2.anchor1 = p;
            SHAPE_EDGE* second = nullptr;
            if (SplitOut(m_shape, old, o1, o2, &second) < 0)
                return -1;
            const uint16_t mode = uint16_t(work.mode ^ 3);
            Push(second, 0, mode);
            Push(old, 0, mode);
        }
        return 1;
    }

    SHAPE* m_shape;
    std::vector<PendingMerge> m_pending;
};

bool InRange(const PATH* path) {
    for (int32_t i = 0; i < path->count; ++i) {
        const PATH_POINT& p = path->points[i];
        if (std::abs(int64_t(p.x)) >= kShapeMaxTwips || std::abs(int64_t(p.y)) >= kShapeMaxTwips)
            return false;
    }
    return true;
}

int AddPath(SHAPE* shape, const PATH* path, uint16_t line, uint16_t fill0, uint16_t fill1, uint16_t mode,
            bool keepPoints) {
    if (!InRange(path))
        return kShapePathOutOfRange;
    PATH_STEPPER s;
    PathInitStepper(path, &s);
    CURVE c;
    while (PathStep(&s, &c)) {
        CurveShift(&c, 8, &c);
        SHAPE_EDGE* edge = nullptr;
        if (ShapeEdgeCreate(&c, &edge) < 0)
            return -1;
        edge->lineStyle = line;
        edge->half[0].fill = fill0;
        edge->half[1].fill = fill1;
        if (keepPoints)
            edge->edgeFlags |= EDGE_KEEP_POINTS;
        const int status = ShapeMergeEdge(shape, edge, 0, mode);
        if (status < 0)
            return status;
    }
    return 0;
}

int32_t LineWidth(const SHAPE* shape, const SHAPE_EDGE* edge) {
    SHAPE_LINE line;
    ShapeGetLine(shape, edge->lineStyle, &line);
    return (edge->lineStyle & 0x7FFF) ? line.width : -1;
}

// Two halves leave their vertex in one direction: the stretch they share becomes an edge of its
// own, found by bisection for the point where they part.
int ResolveOverlap(SHAPE* shape, SHAPE_EDGE_HALF* h1, SHAPE_EDGE_HALF* h2) {
    SHAPE_EDGE* e1 = HalfEdge(h1);
    SHAPE_EDGE* e2 = HalfEdge(h2);
    const bool firstShorter = CurveLength(&e1->curve) < CurveLength(&e2->curve);
    SHAPE_EDGE_HALF* a = firstShorter ? h1 : h2;
    SHAPE_EDGE_HALF* b = firstShorter ? h2 : h1;
    CURVE ca;
    CURVE cb;
    HalfDirectedCurve(a, &ca);
    HalfDirectedCurve(b, &cb);
    CURVE shared{};
    CURVE a2{};
    CURVE b2{};
    int32_t t = 0x10000;
    int32_t step = 0x10000;
    for (int round = 0; round < 14; ++round) {
        CURVE a1;
        CurveDivide(&ca, t, &a1, &a2);
        int32_t tb = CurveNearestPoint(&cb, &a1.anchor2, INT32_MAX, nullptr);
        if (tb == kNotFound)
            tb = 0x10000;
        CURVE b1;
        CurveDivide(&cb, tb, &b1, &b2);
        SPOINT end = MidPoint(a1.anchor2, b1.anchor2);
        GridPoint(&end);
        const SPOINT control = MidPoint(a1.control, b1.control);
        CurveSet(&ca.anchor1, &control, &end, &shared);
        CurveSimplify(&shared);
        a2.anchor1 = end;
        b2.anchor1 = end;
        int32_t gap = AngleGap(CurveTangentAngle(&a2, 0), CurveTangentAngle(&b2, 0));
        step >>= 1;
        if (gap > 2 * kDegree) {
            t -= step;
        } else if (gap <= kDegree) {
            if (t == 0x10000)
                break;
            t += step;
        } else {
            break;
        }
    }
    SHAPE_EDGE* common = nullptr;
    if (ShapeEdgeCreate(&shared, &common) < 0)
        return -1;
    SHAPE_EDGE* ea = HalfEdge(a);
    SHAPE_EDGE* eb = HalfEdge(b);
    common->lineStyle = LineWidth(shape, ea) > LineWidth(shape, eb) ? ea->lineStyle : eb->lineStyle;
    ShapeEdgeRemove(shape, ea);
    ShapeEdgeRemove(shape, eb);
    if (a->halfFlags & 1)
        CurveReverse(&a2, &a2);
    if (b->halfFlags & 1)
        CurveReverse(&b2, &b2);
    ea->curve = a2;
    eb->curve = b2;
    int status = ShapeMergeEdge(shape, ea, 0, 0);
    const int second = ShapeMergeEdge(shape, eb, 0, 0);
    const int third = ShapeMergeEdge(shape, common, 0, 0);
    status = status < 0 ? status : second < 0 ? second : third;
    return status;
}

void MarkSorted(SHAPE_VERTEX* v, SHAPE_EDGE_HALF** halves, int n) {
    v->vertexFlags =
        (v->vertexFlags & ~(0x1Cu | VERTEX_SMOOTH)) | VERTEX_SORTED | (uint32_t(std::min(n, 4)) << 2);
    if (n == 2) {
        const SHAPE_EDGE* e0 = HalfEdge(halves[0]);
        const SHAPE_EDGE* e1 = HalfEdge(halves[1]);
        if (!e0->curve.isLine && !e1->curve.isLine &&
            PointNearestLine(&e0->curve.control, &e1->curve.control, &v->pos, nullptr) <= 511)
            v->vertexFlags |= VERTEX_SMOOTH;
    }
}

// 1 when the vertex needs another pass.
int SortVertex(SHAPE* shape, SHAPE_VERTEX* v, bool lastPass, int* status) {
    SHAPE_EDGE_HALF* halves[kMaxSortedHalves];
    int n = 0;
    for (SHAPE_EDGE_HALF* h = v->halves; h && n < kMaxSortedHalves; h = h->next)
        halves[n++] = h;
    if (n <= 1) {
        MarkSorted(v, halves, n);
        return 0;
    }
    struct Dir {
        int32_t angle;
        SHAPE_EDGE_HALF* half;
    } dirs[kMaxSortedHalves];
    for (int i = 0; i < n; ++i)
        dirs[i] = {StartAngle(halves[i]), halves[i]};
    std::sort(dirs, dirs + n, [](const Dir& x, const Dir& y) { return x.angle < y.angle; });
    int clash = -1;
    for (int i = 0; i < n && clash < 0; ++i) {
        const int j = (i + 1) % n;
        const int32_t next = j == 0 ? dirs[0].angle + kFullTurn : dirs[j].angle;
        if (next - dirs[i].angle <= kDegree)
            clash = i;
    }
    if (clash < 0 || lastPass) {
        if (n > 2) {
            // Relink in angle order, keeping any halves beyond the sorted ones at the end.
            SHAPE_EDGE_HALF* rest = halves[n - 1]->next;
            for (int i = 0; i < n; ++i)
                dirs[i].half->next = i + 1 < n ? dirs[i + 1].half : rest;
            v->halves = dirs[0].half;
            for (int i = 0; i < n; ++i)
                halves[i] = dirs[i].half;
        }
        MarkSorted(v, halves, n);
        return 0;
    }
    if (shape->flags & SHAPE_NO_INTERSECT) {
        MarkSorted(v, halves, n);
        return 0;
    }
    SHAPE_EDGE_HALF* h1 = dirs[clash].half;
    SHAPE_EDGE_HALF* h2 = dirs[(clash + 1) % n].half;
    if (HalfEdge(h1) == HalfEdge(h2)) {
        MarkSorted(v, halves, n);
        return 0;
    }
    const int s = ResolveOverlap(shape, h1, h2);
    if (s < 0 && *status == 0)
        *status = s;
    return 1;
}

} // namespace

int ShapeMergeEdge(SHAPE* shape, SHAPE_EDGE* edge, uint32_t tag, uint16_t mode) {
    return Merger(shape).Run(edge, tag, mode);
}

int ShapeEdgeSplit(SHAPE* shape, SHAPE_EDGE* edge, int32_t t) {
    if (t <= 0 || t >= 0x10000)
        return t - 1;
    CURVE first;
    CURVE second;
    CurveDivide(&edge->curve, t, &first, &second);
    SHAPE_EDGE* tail = nullptr;
    if (SplitOut(shape, edge, first, second, &tail) < 0)
        return -1;
    ShapeMergeEdge(shape, edge, 0, 3);
    return ShapeMergeEdge(shape, tail, 0, 3);
}

int ShapeAddPath(SHAPE* shape, const PATH* path, uint16_t line, uint16_t fill0, uint16_t fill1) {
    return AddPath(shape, path, line, fill0, fill1, 3, false);
}

int ShapeAddPathWithMode(SHAPE* shape, const PATH* path, uint16_t line, uint16_t fill0, uint16_t fill1,
                         uint16_t mode) {
    return AddPath(shape, path, line, fill0, fill1, mode, (mode & MERGE_KEEP_POINTS) != 0);
}

int ShapeSortVerticies(SHAPE* shape) {
    int status = 0;
    for (int pass = 0; pass < kSortPasses; ++pass) {
        const bool lastPass = pass == kSortPasses - 1;
        bool again = false;
        QTREE_ITER it;
        QTreeIterInit(&it, &shape->edgeTree, 1, nullptr);
        while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it)) {
            if (!(v->vertexFlags & VERTEX_SORTED) && v->halves)
                again |= SortVertex(shape, v, lastPass, &status) != 0;
        }
        if (!again)
            break;
    }
    return status;
}

} // namespace edgegraph
