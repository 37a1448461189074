#include "model/geometry/Path.h"

#include "model/geometry/QTree.h"
#include "raster/CurveSearch.h"
#include "utility/collections/SAlloc.h"

#include <cstdlib>
#include <new>

// The piece index of a path: every piece in the cell of a quadtree over the path's bounds.
struct PATH_CACHE_NODE {
    QTREE_ITEM links;
    CURVE curve;
};

struct PATH_CACHE {
    SRECT bounds;
    QTREE tree;
    PATH_CACHE_NODE* nodes = nullptr;
    int32_t count = 0;

    ~PATH_CACHE() { SFree(nodes); }
};

namespace {

constexpr int kMaxFlattenDepth = 7;

// The capacity after a full array of n entries: small arrays grow by 32, larger ones by a quarter.
int64_t GrownCapacity(int32_t n) {
    return n < 128 ? int64_t(n) + 32 : int64_t(n) + n / 4;
}

template <typename T> int Reserve(T** array, int32_t* capacity, int64_t n) {
    if (n > INT32_MAX || n < 0)
        return -1;
    if (SResize(static_cast<unsigned long>(n * int64_t(sizeof(T))), array) < 0)
        return -1;
    *capacity = int32_t(n);
    return 0;
}

int32_t Mid(int32_t a, int32_t b) {
    const int64_t big = int64_t(1) << 30;
    if (std::llabs(a) >= big && std::llabs(b) >= big)
        return (a >> 1) + (b >> 1);
    return int32_t((int64_t(a) + b) >> 1);
}

SPOINT PointOf(const PATH_POINT& p) {
    return {p.x, p.y};
}

// The implied straight segment from the last point back to the first.
void ClosingSegment(const PATH* path, CURVE* out) {
    const SPOINT last = PointOf(path->points[path->count - 1]);
    const SPOINT first = PointOf(path->points[0]);
    CurveSetLine(&last, &first, out);
}

template <typename Visit> void ForEachPiece(const PATH* path, Visit visit) {
    PATH_STEPPER s;
    PathInitStepper(path, &s);
    CURVE c;
    while (PathStep(&s, &c)) {
        if (!visit(c))
            return;
    }
}

// Visits the cached curves in the cells meeting r, or every piece without a cache; stops when
// visit answers false.
template <typename Visit> void ForEachCurveNear(const PATH* path, const SRECT* r, Visit visit) {
    if (!path->cache) {
        ForEachPiece(path, visit);
        return;
    }
    QTREE_ITER it;
    QTreeIterInit(&it, &path->cache->tree, 0, r);
    while (QTREE_ITEM* item = QTreeIterNext(&it)) {
        for (; item; item = item->next) {
            if (!visit(reinterpret_cast<const PATH_CACHE_NODE*>(item)->curve))
                return;
        }
    }
}

} // namespace

PATH::~PATH() {
    PathFree(this);
}

POLYGON::~POLYGON() {
    PolyFree(this);
}

void PathInit(PATH* path) {
    path->points = nullptr;
    path->cache = nullptr;
    path->count = 0;
    path->capacity = 0;
}

void PathFree(PATH* path) {
    PathAlloc(path, 0);
    PathFlushTree(path);
    PathInit(path);
}

int PathAlloc(PATH* path, int32_t n) {
    if (n == path->capacity)
        return 0;
    if (Reserve(&path->points, &path->capacity, n) < 0)
        return -1;
    if (path->count > n)
        path->count = n;
    return 0;
}

int PathAddPoint(PATH* path, const SPOINT* p, int control, int mark, int32_t sizeHint) {
    const SPOINT q = *p;
    if (path->count == path->capacity) {
        const int64_t n = path->count == 0 && sizeHint > 0 ? sizeHint : GrownCapacity(path->capacity);
        if (Reserve(&path->points, &path->capacity, n) < 0)
            return -1;
    }
    if (!control && path->count > 0) {
        const PATH_POINT& last = path->points[path->count - 1];
        if (!last.control && last.x == q.x && last.y == q.y)
            return 0;
    }
    path->points[path->count++] = {q.x, q.y, control, mark};
    return 0;
}

int PathAddCurve(PATH* path, const CURVE* curve, int32_t sizeHint) {
    const CURVE c = *curve;
    if (PathAddPoint(path, &c.anchor1, 0, (c.endFlags & 1) ? 1 : 0, sizeHint) < 0)
        return -1;
    if (!c.isLine && PathAddPoint(path, &c.control, 1, 0, sizeHint) < 0)
        return -1;
    return PathAddPoint(path, &c.anchor2, 0, (c.endFlags & 2) ? 2 : 0, sizeHint);
}

int PathAddCubic(PATH* path, const SPOINT P[4]) {
    SPOINT fine[4];
    for (int i = 0; i < 4; ++i)
        PointShift(&P[i], 4, &fine[i]);
    CURVE quads[12];
    const int n = CubicToQuadratic(fine, quads, 12, 32);
    for (int i = 0; i < n; ++i) {
        CurveShift(&quads[i], -4, &quads[i]);
        if (PathAddCurve(path, &quads[i], 0) < 0)
            return -1;
    }
    return 0;
}

int PathCopy(const PATH* from, PATH* to) {
    if (from == to)
        return 0;
    if (PathAlloc(to, from->count) < 0)
        return -1;
    for (int32_t i = 0; i < from->count; ++i)
        to->points[i] = from->points[i];
    to->count = from->count;
    return 0;
}

int PathAppend(PATH* to, const PATH* from) {
    const int32_t added = from->count;
    const int64_t total = int64_t(to->count) + added;
    if (total > to->capacity && Reserve(&to->points, &to->capacity, total) < 0)
        return -1;
    for (int32_t i = 0; i < added; ++i)
        to->points[to->count + i] = from->points[i];
    to->count = int32_t(total);
    return 0;
}

void PathTransform(PATH* path, const MATRIX* m) {
    for (int32_t i = 0; i < path->count; ++i) {
        PATH_POINT& p = path->points[i];
        SPOINT q = PointOf(p);
        MatrixTransformPoint(m, &q, &q);
        p.x = q.x;
        p.y = q.y;
    }
}

void PathShift(PATH* path, int bits) {
    for (int32_t i = 0; i < path->count; ++i) {
        PATH_POINT& p = path->points[i];
        SPOINT q = PointOf(p);
        PointShift(&q, bits, &q);
        p.x = q.x;
        p.y = q.y;
    }
}

void PathInitStepper(const PATH* path, PATH_STEPPER* stepper) {
    stepper->path = path;
    stepper->index = 0;
    stepper->pieces = 0;
    stepper->pt = path->count > 0 ? PointOf(path->points[0]) : SPOINT{0, 0};
}

int PathStep(PATH_STEPPER* s, CURVE* out) {
    const PATH* path = s->path;
    for (;;) {
        const int32_t k = s->index;
        if (path->count - k < 2)
            return 0;
        s->index = k + 1;
        const PATH_POINT& p0 = path->points[k];
        const PATH_POINT& p1 = path->points[k + 1];
        const PATH_POINT* p2 = path->count - k >= 3 ? &path->points[k + 2] : nullptr;
        const int kind = (p0.control ? 0 : 4) | (p1.control ? 0 : 2) | (p2 && !p2->control ? 1 : 0);
        const SPOINT control = PointOf(p1);
        int endMark;
        switch (kind) {
        case 6:
        case 7:
            CurveSetLine(&s->pt, &control, out);
            endMark = p1.mark;
            break;
        case 5:
        case 1: {
            const SPOINT end = PointOf(*p2);
            CurveSet(&s->pt, &control, &end, out);
            endMark = p2->mark;
            break;
        }
        case 4:
        case 0: {
            if (!p2)
                return 0;
            const SPOINT end{Mid(p1.x, p2->x), Mid(p1.y, p2->y)};
            CurveSet(&s->pt, &control, &end, out);
            endMark = p2->mark;
            break;
        }
        default: // a control point that the previous piece consumed
            continue;
        }
        out->endFlags = uint8_t((p0.mark ? 1 : 0) | (endMark ? 2 : 0));
        s->pt = out->anchor2;
        ++s->pieces;
        return 1;
    }
}

int32_t PathLength(const PATH* path) {
    int64_t total = 0;
    ForEachPiece(path, [&](const CURVE& c) {
        total += CurveLength(&c);
        return true;
    });
    return total > INT32_MAX ? INT32_MAX : int32_t(total);
}

void PathBounds(const PATH* path, SRECT* out) {
    if (path->cache) {
        *out = path->cache->bounds;
        return;
    }
    RectSetEmpty(out);
    for (int32_t i = 0; i < path->count; ++i) {
        const SPOINT p = PointOf(path->points[i]);
        RectUnionPoint(&p, out);
    }
}

void PathXBounds(const PATH* path, const MATRIX* m, SRECT* out) {
    RectSetEmpty(out);
    ForEachPiece(path, [&](const CURVE& c) {
        CURVE t;
        CurveTransform(&c, m, &t);
        SRECT r;
        CurveTightBounds(&t, &r);
        RectUnion(out, &r, out);
        return true;
    });
}

int FlattenCurve(const CURVE* curve, FLATTEN_INFO* info) {
    if (!curve->isLine && info->depth < kMaxFlattenDepth &&
        (CurveFlatness(curve) > info->flatness ||
         (info->maxChord > 0 && PointDistance(&curve->anchor1, &curve->anchor2) >= info->maxChord))) {
        CURVE first;
        CURVE second;
        CurveDivide(curve, 0x8000, &first, &second);
        ++info->depth;
        int status = FlattenCurve(&first, info);
        if (status == 0)
            status = FlattenCurve(&second, info);
        --info->depth;
        return status;
    }
    return PolyAddPoint(info->poly, &curve->anchor2);
}

int PathFlatten(const PATH* path, int32_t flatness, int32_t maxChord, const SRECT* clip, POLYGON* out) {
    PolyFree(out);
    if (path->count == 0)
        return 0;
    const SPOINT first = PointOf(path->points[0]);
    int status = PolyAddPoint(out, &first);
    FLATTEN_INFO info{out, flatness, maxChord, 0};
    ForEachPiece(path, [&](const CURVE& c) {
        SRECT r;
        CurveBounds(&c, &r);
        if (clip && !RectTestIntersect(&r, clip))
            status = PolyAddPoint(out, &c.anchor2);
        else
            status = FlattenCurve(&c, &info);
        return status == 0;
    });
    return status;
}

int PathCacheTree(PATH* path) {
    if (path->cache)
        return 0;
    auto* cache = new (std::nothrow) PATH_CACHE;
    if (!cache)
        return -1;
    PathBounds(path, &cache->bounds);
    path->cache = cache;
    const SRECT area = RectIsEmpty(&cache->bounds) ? SRECT{0, 0, 0, 0} : cache->bounds;
    const int64_t nodes = int64_t(path->count) + 1;
    if (QTreeInit(&cache->tree, &area, path->count < 100 ? 3 : 4) < 0 ||
        SAlloc(static_cast<unsigned long>(nodes * int64_t(sizeof(PATH_CACHE_NODE))),
               reinterpret_cast<void**>(&cache->nodes)) < 0) {
        PathFlushTree(path);
        return -1;
    }
    ForEachPiece(path, [&](const CURVE& c) {
        PATH_CACHE_NODE& node = cache->nodes[cache->count++];
        node.curve = c;
        SRECT r;
        CurveBounds(&c, &r);
        QTreePush(QTreeFind(&cache->tree, &r, 1), &node.links, 0);
        return true;
    });
    return 0;
}

int PathFlushTree(PATH* path) {
    delete path->cache;
    path->cache = nullptr;
    return 0;
}

int PathPointIn(const PATH* path, const SPOINT* p) {
    SRECT bounds;
    PathBounds(path, &bounds);
    if (RectIsEmpty(&bounds) || !RectPointIn(&bounds, p))
        return 0;
    const SRECT ray{p->x, bounds.xmax, p->y, p->y};
    unsigned crossings = 0;
    ForEachCurveNear(path, &ray, [&](const CURVE& c) {
        crossings += unsigned(CurveXRaySect(&c, p, 0));
        return true;
    });
    CURVE closing;
    ClosingSegment(path, &closing);
    crossings += unsigned(CurveXRaySect(&closing, p, 0));
    return int(crossings & 1);
}

int PathCurveIn(const PATH* path, const CURVE* curve) {
    SRECT bounds;
    PathBounds(path, &bounds);
    SRECT r;
    CurveBounds(curve, &r);
    if (!RectTestIntersect(&bounds, &r))
        return 1;
    bool crosses = false;
    ForEachCurveNear(path, &r, [&](const CURVE& c) {
        SRECT cr;
        CurveBounds(&c, &cr);
        CURVE_SECT_LIST sects;
        crosses = RectTestIntersect(&cr, &r) && CurveIntersectionPoints(&c, curve, &sects, 0) > 0;
        return !crosses;
    });
    if (crosses)
        return 3;
    return PathPointIn(path, &curve->anchor1) ? 2 : 1;
}

int PathPathIn(const PATH* a, const PATH* b) {
    SRECT ra;
    SRECT rb;
    PathBounds(a, &ra);
    PathBounds(b, &rb);
    if (!RectTestIntersect(&ra, &rb))
        return 1;
    bool outside = false;
    bool inside = false;
    bool crossing = false;
    ForEachPiece(b, [&](const CURVE& c) {
        const int r = PathCurveIn(a, &c);
        crossing = r == 3 || (r == 2 && outside) || (r == 1 && inside);
        outside |= r == 1;
        inside |= r == 2;
        return !crossing;
    });
    if (crossing)
        return 3;
    if (!outside)
        return 2;
    const SPOINT start = PointOf(a->points[0]);
    return PathPointIn(b, &start) ? 3 : 1;
}

int PathFitPoint(const PATH* path, const SPOINT* p, int32_t tol, SPOINT* nearest, int32_t* position) {
    SRECT bounds;
    PathBounds(path, &bounds);
    RectInset(-tol, &bounds);
    if (RectIsEmpty(&bounds) || !RectPointIn(&bounds, p))
        return 0;
    const bool wantsOutputs = nearest || position;
    int found = 0;
    uint32_t ordinal = 0;
    ForEachPiece(path, [&](const CURVE& c) {
        ++ordinal;
        SPOINT hit;
        const int32_t t = CurveNearestPoint(&c, p, tol, &hit);
        if (t == kNotFound)
            return true;
        found = 1;
        if (!wantsOutputs)
            return false;
        if (position)
            *position = int32_t((ordinal << 17) | (uint32_t(t) & 0x1FFFF));
        if (nearest)
            *nearest = hit;
        tol = PointDistance(&hit, p);
        return true;
    });
    return found;
}

void PolyInit(POLYGON* poly) {
    poly->points = nullptr;
    poly->count = 0;
    poly->capacity = 0;
}

void PolyFree(POLYGON* poly) {
    SFree(poly->points);
    PolyInit(poly);
}

int PolyAddPoint(POLYGON* poly, const SPOINT* p) {
    const SPOINT q = *p;
    if (poly->count > 0 && poly->points[poly->count - 1].x == q.x && poly->points[poly->count - 1].y == q.y)
        return 0;
    if (poly->count == poly->capacity &&
        Reserve(&poly->points, &poly->capacity, GrownCapacity(poly->capacity)) < 0)
        return -1;
    poly->points[poly->count++] = q;
    return 0;
}

void PolyBounds(const POLYGON* poly, SRECT* out) {
    RectSetEmpty(out);
    for (int32_t i = 0; i < poly->count; ++i)
        RectUnionPoint(&poly->points[i], out);
}

void PolyTransform(POLYGON* poly, const MATRIX* m) {
    for (int32_t i = 0; i < poly->count; ++i)
        MatrixTransformPoint(m, &poly->points[i], &poly->points[i]);
}

void PolyShift(POLYGON* poly, int bits) {
    for (int32_t i = 0; i < poly->count; ++i)
        PointShift(&poly->points[i], bits, &poly->points[i]);
}

int PathFromPolygon(PATH* path, const POLYGON* poly) {
    for (int32_t i = 0; i < poly->count; ++i) {
        if (PathAddPoint(path, &poly->points[i], 0, 0, poly->count) < 0)
            return -1;
    }
    return 0;
}

int PathToPolygon(const PATH* path, POLYGON* poly) {
    PolyFree(poly);
    if (Reserve(&poly->points, &poly->capacity, path->count) < 0)
        return -1;
    for (int32_t i = 0; i < path->count; ++i)
        poly->points[i] = PointOf(path->points[i]);
    poly->count = path->count;
    return 0;
}
