#pragma once

#include "model/geometry/ShapeEdgeGraph.h"
#include "raster/CurveSearch.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

// Checks the invariants every shape operation must keep; use as EXPECT_TRUE(ShapeIsValid(&shape)).
inline testing::AssertionResult ShapeIsValid(edgegraph::SHAPE* shape) {
    using namespace edgegraph;
    std::vector<SHAPE_EDGE*> edges;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        SRECT tight;
        CurveTightBounds(&e->curve, &tight);
        const SRECT& node = it.node->bounds;
        if (it.node != shape->edgeTree.root && !(tight.xmin >= node.xmin && tight.xmax < node.xmax &&
                                                 tight.ymin >= node.ymin && tight.ymax < node.ymax))
            return testing::AssertionFailure() << "edge outside its tree node";
        edges.push_back(e);
    }
    if (int32_t(edges.size()) != shape->edgeCount)
        return testing::AssertionFailure()
               << "edgeCount " << shape->edgeCount << " but " << edges.size() << " edges";

    std::set<std::pair<int32_t, int32_t>> positions;
    std::set<const SHAPE_VERTEX*> vertices;
    QTreeIterInit(&it, &shape->edgeTree, 1, nullptr);
    while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it)) {
        if (!positions.insert({v->pos.x, v->pos.y}).second)
            return testing::AssertionFailure() << "two vertices at " << v->pos.x << "," << v->pos.y;
        vertices.insert(v);
        for (SHAPE_EDGE_HALF* h = v->halves; h; h = h->next) {
            if (h->vertex != v)
                return testing::AssertionFailure() << "half listed at a vertex it does not name";
        }
    }
    for (SHAPE_EDGE* e : edges) {
        for (int i = 0; i < 2; ++i) {
            const SHAPE_EDGE_HALF& h = e->half[i];
            const SPOINT& anchor = i == 0 ? e->curve.anchor1 : e->curve.anchor2;
            if (!h.vertex || !vertices.count(h.vertex))
                return testing::AssertionFailure() << "detached half";
            if (h.vertex->pos.x != anchor.x || h.vertex->pos.y != anchor.y)
                return testing::AssertionFailure() << "half attached away from its anchor";
            if ((h.halfFlags & 1) != i || HalfEdge(const_cast<SHAPE_EDGE_HALF*>(&h)) != e)
                return testing::AssertionFailure() << "half does not lead back to its edge";
            if (h.contour && h.contour->shape != shape)
                return testing::AssertionFailure() << "half on a contour of another shape";
        }
    }
    // Edges meet only at their anchors.
    for (size_t a = 0; a < edges.size(); ++a) {
        for (size_t b = a + 1; b < edges.size(); ++b) {
            CURVE_SECT_LIST sects;
            if (CurveIntersectionPoints(&edges[a]->curve, &edges[b]->curve, &sects, 0) == 0)
                continue;
            for (int32_t k = 0; k < sects.count; ++k) {
                const CURVE_SECT& s = sects.sect[k];
                const bool endA = s.t1 < 0x80 || s.t1 > 0x10000 - 0x80;
                const bool endB = s.t2 < 0x80 || s.t2 > 0x10000 - 0x80;
                if (!endA || !endB) {
                    const CURVE& c1 = edges[a]->curve;
                    const CURVE& c2 = edges[b]->curve;
                    return testing::AssertionFailure()
                           << "edges cross away from a vertex: (" << c1.anchor1.x << "," << c1.anchor1.y
                           << ")-(" << c1.anchor2.x << "," << c1.anchor2.y << ") and (" << c2.anchor1.x << ","
                           << c2.anchor1.y << ")-(" << c2.anchor2.x << "," << c2.anchor2.y << ") at " << s.t1
                           << "/" << s.t2;
                }
            }
        }
    }
    return testing::AssertionSuccess();
}
