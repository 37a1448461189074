#include "model/geometry/ShapeAreas.h"

#include "model/geometry/ShapeCleanUp.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapePathFill.h"
#include "model/geometry/ShapeStyles.h"
#include "raster/CurveSearch.h"

#include <algorithm>
#include <vector>

namespace edgegraph {

namespace {

constexpr int32_t kPropagationMargin = 1280;

std::vector<SHAPE_EDGE*> EdgesIn(SHAPE* shape, const SRECT* r) {
    std::vector<SHAPE_EDGE*> out;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, r);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it))
        out.push_back(e);
    return out;
}

void FreeAreas(SHAPE* shape) {
    while (SHAPE_AREA* a = static_cast<SHAPE_AREA*>(shape->areas)) {
        shape->areas = a->next;
        ShapeAreaDelete(a);
    }
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it))
        e->half[0].area = e->half[1].area = nullptr;
}

SHAPE_AREA* PushArea(SHAPE* shape, uint16_t fill, uint16_t depth) {
    SHAPE_AREA* a = ShapeAreaCreate();
    if (!a)
        return nullptr;
    a->fill = fill;
    a->depth = depth;
    a->next = static_cast<SHAPE_AREA*>(shape->areas);
    shape->areas = a;
    return a;
}

int BuildAreas(SHAPE* shape) {
    SHAPE_AREA* outside = PushArea(shape, 0, 0);
    if (!outside)
        return -1;
    SHAPE_CONTOUR_ITER ci;
    ShapeContourIterInit(&ci, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&ci)) {
        SHAPE_AREA* area = outside;
        if (c->contourFlags & CONTOUR_POSITIVE) {
            area = PushArea(shape, c->fill, 1);
            if (!area)
                return -1;
        } else if (ci.parent && ci.parent->firstHalf->area) {
            area = static_cast<SHAPE_AREA*>(ci.parent->firstHalf->area);
        }
        SHAPE_EDGE_HALF* h = c->firstHalf;
        for (int32_t i = 0; h && i < c->halfCount; ++i) {
            h->area = area;
            h = ShapeContourNextHalf(h);
        }
    }
    return 0;
}

// The area of the old shape at p: of the areas a ray to the right crosses an odd number of times,
// the deepest.
SHAPE_AREA* AreaAt(SHAPE* shape, const SPOINT* p) {
    const uint32_t stamp = ++shapeTime;
    const SRECT ray{p->x, 0x1FFFFFFF, p->y, p->y};
    SHAPE_AREA* met = nullptr;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, &ray);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (!e->half[0].area)
            continue;
        const int crossings = CurveXRaySect(&e->curve, p, 0) & 0xFFFF;
        if (!crossings)
            continue;
        for (SHAPE_EDGE_HALF& h : e->half) {
            auto* a = static_cast<SHAPE_AREA*>(h.area);
            if (!a)
                continue;
            if (a->stamp != stamp) {
                a->stamp = stamp;
                a->crossings = 0;
                a->visitNext = met;
                met = a;
            }
            a->crossings = uint16_t(a->crossings + crossings);
        }
    }
    SHAPE_AREA* best = nullptr;
    for (SHAPE_AREA* a = met; a; a = a->visitNext) {
        if ((a->crossings & 1) && (!best || a->depth > best->depth))
            best = a;
    }
    return best;
}

void ApplyFill(SHAPE* shape, SHAPE_EDGE* e, uint16_t fill, bool fillWins, bool eraseLine) {
    if (!(fill & 0x7FFF))
        return;
    if (eraseLine && (e->lineStyle & 0x7FFF)) {
        ShapeEdgeChange(shape, e);
        e->lineStyle = 0;
    }
    for (SHAPE_EDGE_HALF& h : e->half) {
        if ((fillWins || !(h.fill & 0x7FFF)) && h.fill != fill) {
            ShapeEdgeChange(shape, e);
            if (h.contour)
                ShapeContourFree(shape, h.contour);
            h.fill = fill;
        }
    }
}

int CopyEdge(SHAPE* from, const SHAPE_EDGE* e, SHAPE* to, SHAPE_EDGE** out) {
    if (ShapeEdgeCreate(&e->curve, out) < 0)
        return -1;
    ShapeEdgeCopyStyleDiffShape(from, e, to, *out);
    return 0;
}

// An edge of a temporary clip shape along a contour half, the given fill on each side.
int AddCut(SHAPE* t, SHAPE_EDGE_HALF* h, uint16_t fill0, uint16_t fill1) {
    CURVE c;
    HalfDirectedCurve(h, &c);
    SHAPE_EDGE* e = nullptr;
    if (ShapeEdgeCreate(&c, &e) < 0)
        return -1;
    e->half[0].fill = fill0;
    e->half[1].fill = fill1;
    return ShapeMergeSplitEdge(t, e);
}

int AddContourCut(SHAPE* t, SHAPE_CONTOUR* c) {
    SHAPE_EDGE_HALF* h = c->firstHalf;
    for (int32_t i = 0; h && i < c->halfCount; ++i) {
        if (AddCut(t, h, 0, kClipFill) < 0)
            return -1;
        h = ShapeContourNextHalf(h);
    }
    return 0;
}

// The frame around both shapes whose inside, outside the kept face, is cut away.
int AddMargin(SHAPE* t, SHAPE* shape) {
    SRECT a;
    SRECT b;
    ShapeBounds(t, 0, &a, nullptr);
    ShapeBounds(shape, 0, &b, nullptr);
    RectUnion(&a, &b, &a);
    const int64_t grow = std::max(int64_t(a.xmax) - a.xmin, int64_t(a.ymax) - a.ymin) / 4;
    const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); };
    const SPOINT corners[4] = {{clamp(a.xmin - grow), clamp(a.ymin - grow)},
                               {clamp(a.xmin - grow), clamp(a.ymax + grow)},
                               {clamp(a.xmax + grow), clamp(a.ymax + grow)},
                               {clamp(a.xmax + grow), clamp(a.ymin - grow)}};
    for (int i = 0; i < 4; ++i) {
        CURVE c;
        CurveSetLine(&corners[i], &corners[(i + 1) % 4], &c);
        SHAPE_EDGE* e = nullptr;
        if (ShapeEdgeCreate(&c, &e) < 0)
            return -1;
        e->half[0].fill = kClipFill;
        const int status = ShapeMergeSplitEdge(t, e);
        if (status < 0)
            return status;
    }
    return 0;
}

int CutAway(SHAPE* t, SHAPE* shape, bool simplify) {
    int status = ShapeMerge(t, shape, 3);
    ShapeChangeFill(shape, kClipFill, 0);
    if (simplify)
        ShapeSimplify(shape);
    return status;
}

} // namespace

int ShapeMerge(SHAPE* src, SHAPE* dst, uint16_t mode) {
    const auto edges = EdgesIn(src, nullptr);
    int status = 0;
    if (dst->edgeCount == 0 || mode == kMergeUnion) {
        for (SHAPE_EDGE* e : edges) {
            SHAPE_EDGE* copy = nullptr;
            if (CopyEdge(src, e, dst, &copy) < 0)
                return -1;
            const int s =
                dst->edgeCount == 0 ? ShapeMergeSplitEdge(dst, copy) : ShapeMergeEdge(dst, copy, 0, 3);
            if (s < 0 && status == 0)
                status = s;
        }
        return status;
    }
    SRECT reach;
    ShapeBounds(src, 0, &reach, nullptr);
    RectInset(-kPropagationMargin, &reach);
    const uint32_t tag = ++shapeTime;
    if (BuildAreas(dst) < 0) {
        FreeAreas(dst);
        return -1;
    }
    for (SHAPE_EDGE* e : edges) {
        SHAPE_EDGE* copy = nullptr;
        if (CopyEdge(src, e, dst, &copy) < 0) {
            status = -1;
            break;
        }
        const int s = ShapeMergeEdge(dst, copy, tag, mode);
        if (s < 0 && status == 0)
            status = s;
    }
    for (SHAPE_EDGE* e : EdgesIn(dst, &reach)) {
        SPOINT mid;
        CurveCalcPoint(&e->curve, 0x8000, &mid);
        if (e->half[0].stamp != tag) {
            if (SHAPE_CONTOUR* c = ShapeFindContour(src, &mid))
                ApplyFill(dst, e, uint16_t(ShapeMapFill(src, c->fill, dst)), mode & 2, mode & 1);
        }
        if (!e->half[0].area) {
            if (SHAPE_AREA* a = AreaAt(dst, &mid))
                ApplyFill(dst, e, a->fill, !(mode & 2), !(mode & 1));
        }
    }
    FreeAreas(dst);
    return status;
}

int ShapeClip(SHAPE* shape, SHAPE_CONTOUR* contour) {
    SRECT bounds;
    ShapeBounds(shape, 0, &bounds, nullptr);
    if (RectIsEmpty(&bounds))
        return 0;
    SHAPE t;
    if (ShapeInit(&t, nullptr) < 0)
        return -1;
    int status = 0;
    if (contour->contourFlags & CONTOUR_POSITIVE) {
        if (RectTestIntersect(&contour->bounds, &bounds)) {
            status = AddContourCut(&t, contour);
            for (SHAPE_CONTOUR* c = contour->child; c && status == 0; c = c->next) {
                if (RectTestIntersect(&c->bounds, &bounds))
                    status = AddContourCut(&t, c);
            }
        }
        if (status == 0)
            status = AddMargin(&t, shape);
    } else {
        for (SHAPE_CONTOUR* c = contour; c && status == 0; c = c->next) {
            if (c == contour || RectTestIntersect(&c->bounds, &bounds))
                status = AddContourCut(&t, c);
        }
    }
    if (status == 0)
        status = CutAway(&t, shape, false);
    return status;
}

int ShapeClipSelected(SHAPE* shape, SHAPE* selection) {
    SHAPE t;
    if (ShapeInit(&t, nullptr) < 0)
        return -1;
    ShapeSimplify(selection);
    ShapeBuildContours(selection);
    int status = 0;
    for (SHAPE_EDGE* e : EdgesIn(selection, nullptr)) {
        uint16_t side[2];
        for (int i = 0; i < 2; ++i) {
            const SHAPE_CONTOUR* c = e->half[i].contour;
            side[i] = c && (c->fill & 0x8000) ? 0 : kClipFill;
        }
        if (side[0] != side[1] && (status = AddCut(&t, &e->half[0], side[0], side[1])) < 0)
            break;
    }
    if (status == 0)
        status = AddMargin(&t, shape);
    if (status == 0)
        status = CutAway(&t, shape, true);
    return status;
}

int ShapeSelectArea(SHAPE* shape, const PATH* path) {
    SRECT twips;
    PathBounds(path, &twips);
    if (RectIsEmpty(&twips))
        return 0;
    SRECT bounds;
    RectShift(&twips, 8, &bounds);
    SHAPE t;
    if (ShapeInit(&t, &bounds) < 0)
        return -1;
    int status = ShapeAddPath(&t, path, 0, 0, 0);
    if (status < 0)
        return status;
    ShapePathFill(&t, 0x8000, 0);
    if (BuildAreas(shape) < 0) {
        FreeAreas(shape);
        return -1;
    }
    for (SHAPE_EDGE* e : EdgesIn(&t, nullptr)) {
        SHAPE_EDGE* copy = nullptr;
        if (CopyEdge(&t, e, shape, &copy) < 0) {
            status = -1;
            break;
        }
        const int s = ShapeMergeEdge(shape, copy, 0, 0);
        if (s < 0 && status == 0)
            status = s;
    }
    ShapeBuildContours(shape);
    for (SHAPE_EDGE* e : EdgesIn(shape, &bounds)) {
        SPOINT mid;
        CurveCalcPoint(&e->curve, 0x8000, &mid);
        if (e->half[0].area) {
            SPOINT inTwips;
            PointShift(&mid, -8, &inTwips);
            if (!PathPointIn(path, &inTwips))
                continue;
            ShapeEdgeSelectLine(shape, e, 1);
            ShapeEdgeChange(shape, e);
            for (SHAPE_EDGE_HALF& h : e->half) {
                if (h.fill && !(h.fill & 0x8000)) {
                    if (h.contour)
                        ShapeContourFree(shape, h.contour);
                    h.fill |= 0x8000;
                }
            }
            continue;
        }
        SHAPE_AREA* a = AreaAt(shape, &mid);
        if (!a || !(a->fill & 0x7FFF)) {
            ShapeEdgeFree(shape, e);
            continue;
        }
        ShapeEdgeChange(shape, e);
        for (SHAPE_EDGE_HALF& h : e->half) {
            const uint16_t fill = uint16_t((a->fill & 0x7FFF) | (h.fill & 0x8000));
            if (h.fill != fill) {
                if (h.contour)
                    ShapeContourFree(shape, h.contour);
                h.fill = fill;
            }
        }
    }
    FreeAreas(shape);
    shape->flags &= ~SHAPE_SELECTION_KNOWN;
    return status;
}

int ShapeCopyContour(SHAPE_CONTOUR* contour, SHAPE* dst) {
    SHAPE* src = contour->shape;
    const uint32_t stamp = ++shapeTime;
    std::vector<SHAPE_CONTOUR*> work{contour};
    while (!work.empty()) {
        SHAPE_CONTOUR* c = work.back();
        work.pop_back();
        for (SHAPE_CONTOUR* child = c->child; child; child = child->next)
            work.push_back(child);
        SHAPE_EDGE_HALF* h = c->firstHalf;
        for (int32_t i = 0; h && i < c->halfCount; ++i) {
            SHAPE_EDGE* e = HalfEdge(h);
            if (e->half[1].stamp != stamp) {
                e->half[1].stamp = stamp;
                SHAPE_EDGE* copy = nullptr;
                if (CopyEdge(src, e, dst, &copy) < 0)
                    return -1;
                const int status = ShapeMergeSplitEdge(dst, copy);
                if (status < 0)
                    return status;
            }
            h = ShapeContourNextHalf(h);
        }
    }
    return 0;
}

} // namespace edgegraph
