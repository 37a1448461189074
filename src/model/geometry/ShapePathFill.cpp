#include "model/geometry/ShapePathFill.h"

#include "model/geometry/ShapeCleanUp.h"
#include "model/geometry/ShapeContours.h"
#include "raster/CurveSearch.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace edgegraph {

namespace {

constexpr int kSampleAttempts = 16;
constexpr int32_t kSampleOffset = 512;    // 2 twips
constexpr int32_t kSampleClearance = 256; // 1 twip

// A point just beside the middle of a half, on the side its contour turns to.
SPOINT SampleBeside(SHAPE_EDGE_HALF* h) {
    CURVE c;
    HalfDirectedCurve(h, &c);
    CURVE first;
    CURVE second;
    CurveDivide(&c, 0x8000, &first, &second);
    int64_t tx = int64_t(first.anchor2.x) - first.control.x;
    int64_t ty = int64_t(first.anchor2.y) - first.control.y;
    if (tx == 0 && ty == 0) {
        tx = int64_t(c.anchor2.x) - c.anchor1.x;
        ty = int64_t(c.anchor2.y) - c.anchor1.y;
    }
    // Only the direction matters; halving keeps it within 32 bits.
    while (tx > INT32_MAX || tx < -INT32_MAX || ty > INT32_MAX || ty < -INT32_MAX) {
        tx /= 2;
        ty /= 2;
    }
    SPOINT n{int32_t(ty), int32_t(-tx)};
    PointNormalize(&n, kSampleOffset);
    return {int32_t(std::clamp<int64_t>(int64_t(first.anchor2.x) + n.x, INT32_MIN + 1, INT32_MAX)),
            int32_t(std::clamp<int64_t>(int64_t(first.anchor2.y) + n.y, INT32_MIN + 1, INT32_MAX))};
}

bool Encloses(SHAPE_EDGE_HALF* h, int32_t y) {
    CURVE c;
    HalfDirectedCurve(h, &c);
    const int32_t lo = std::min(c.anchor1.y, c.anchor2.y);
    const int32_t hi = std::max(c.anchor1.y, c.anchor2.y);
    return lo <= y && y <= hi;
}

} // namespace

PathFiller::PathFiller() : m_pool(sizeof(Node), 64, 0, 0x70666c6c) {}

PathFiller::~PathFiller() = default;

int PathFiller::AddPath(const PATH* path) {
    PATH_STEPPER s;
    PathInitStepper(path, &s);
    CURVE c;
    while (PathStep(&s, &c)) {
        auto* node = static_cast<Node*>(m_pool.Alloc());
        if (!node)
            continue;
        CurveShift(&c, 8, &node->curve);
        node->next = m_head;
        m_head = node;
    }
    return 0;
}

int PathFiller::PointIn(const SPOINT* pt) const {
    int sum = 0;
    for (const Node* n = m_head; n; n = n->next) {
        const int crossings = CurveXRaySect(&n->curve, pt, 0);
        sum += !evenOdd && n->curve.anchor1.y < n->curve.anchor2.y ? -crossings : crossings;
    }
    return evenOdd ? sum & 1 : sum != 0;
}

void PathFiller::FillShape(SHAPE* shape, uint16_t fill) {
    std::vector<SHAPE_CONTOUR*> positive;
    SHAPE_CONTOUR_ITER it;
    ShapeContourIterInit(&it, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&it)) {
        if (c->contourFlags & CONTOUR_POSITIVE)
            positive.push_back(c);
    }
    for (SHAPE_CONTOUR* c : positive) {
        const int32_t cy = int32_t((int64_t(c->bounds.ymin) + c->bounds.ymax) >> 1);
        SHAPE_EDGE_HALF* start = c->firstHalf;
        SHAPE_EDGE_HALF* h = start;
        for (int32_t i = 0; i < c->halfCount && !Encloses(h, cy); ++i)
            h = ShapeContourNextHalf(h);
        if (!Encloses(h, cy))
            h = start;
        const SHAPE_EDGE_HALF* first = h;
        SPOINT sample{};
        for (int attempt = 0; attempt < kSampleAttempts; ++attempt) {
            sample = SampleBeside(h);
            if (ShapeContourPointIn(c, &sample) &&
                !ShapeNearestEdge(shape, &sample, kSampleClearance, nullptr, nullptr))
                break;
            h = ShapeContourNextHalf(h);
            if (!h || h == first)
                break;
        }
        if (PointIn(&sample))
            ShapeContourSetFill(c, fill);
    }
}

int ShapePathFill(SHAPE* shape, uint16_t fill, int touching) {
    ShapeBuildContours(shape);
    std::unordered_map<const SHAPE_CONTOUR*, int> depth;
    std::vector<SHAPE_CONTOUR*> chosen;
    SHAPE_CONTOUR_ITER it;
    ShapeContourIterInit(&it, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&it)) {
        const int d = it.parent ? depth[it.parent] + 1 : 1;
        depth[c] = d;
        if (!(c->contourFlags & CONTOUR_POSITIVE))
            continue;
        bool wanted = (d & 2) != 0;
        if (touching) {
            wanted = false;
            for (SHAPE_CONTOUR* top = shape->root.child; top && !wanted; top = top->next)
                wanted = ShapeContoursTouch(top, c) != 0;
        }
        if (wanted)
            chosen.push_back(c);
    }
    for (SHAPE_CONTOUR* c : chosen)
        ShapeContourSetFill(c, fill);
    return 0;
}

int ShapeTrimLoose(SHAPE* shape, int32_t maxTwips) {
    if (maxTwips <= 0)
        return 0;
    std::vector<SHAPE_VERTEX*> ends;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 1, nullptr);
    while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it)) {
        if (v->halves && !v->halves->next && ShapeEdgeSelected(HalfEdge(v->halves)))
            ends.push_back(v);
    }
    for (SHAPE_VERTEX* v : ends) {
        if (!v->halves || v->halves->next)
            continue;
        std::vector<SHAPE_EDGE*> chain;
        int64_t length = 0;
        SHAPE_EDGE_HALF* h = v->halves;
        bool remove = false;
        while (int32_t(chain.size()) <= shape->edgeCount) {
            SHAPE_EDGE* e = HalfEdge(h);
            length += CurveLength(&e->curve) >> 8;
            if (!ShapeEdgeSelected(e) || length > maxTwips)
                break;
            chain.push_back(e);
            SHAPE_VERTEX* at = HalfTwin(h)->vertex;
            SHAPE_EDGE_HALF* a = at ? at->halves : nullptr;
            if (a && a->next && !a->next->next) {
                h = a == HalfTwin(h) ? a->next : a;
                continue;
            }
            remove = true;
            break;
        }
        if (remove) {
            for (SHAPE_EDGE* e : chain)
                ShapeEdgeFree(shape, e);
        }
    }
    return 0;
}

} // namespace edgegraph
