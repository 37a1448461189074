#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeStyles.h"
#include "model/geometry/ShapeValidator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace edgegraph;

namespace {

constexpr int32_t kTwip = 256;

std::vector<SHAPE_EDGE*> Edges(SHAPE* shape) {
    std::vector<SHAPE_EDGE*> out;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it))
        out.push_back(e);
    return out;
}

// Merges one edge given in twips.
int Merge(SHAPE* shape, SPOINT a, SPOINT c, SPOINT b, bool line, uint16_t style, uint16_t fill0,
          uint16_t fill1, uint32_t tag = 0, uint16_t mode = 3) {
    CURVE curve;
    const SPOINT A{a.x * kTwip, a.y * kTwip}, C{c.x * kTwip, c.y * kTwip}, B{b.x * kTwip, b.y * kTwip};
    if (line)
        CurveSetLine(&A, &B, &curve);
    else
        CurveSet(&A, &C, &B, &curve);
    SHAPE_EDGE* e = nullptr;
    EXPECT_EQ(ShapeEdgeCreate(&curve, &e), 0);
    e->lineStyle = style;
    e->half[0].fill = fill0;
    e->half[1].fill = fill1;
    return ShapeMergeEdge(shape, e, tag, mode);
}

int Segment(SHAPE* shape, SPOINT a, SPOINT b, uint16_t style = 1, uint16_t fill0 = 0, uint16_t fill1 = 0,
            uint32_t tag = 0, uint16_t mode = 3) {
    return Merge(shape, a, a, b, true, style, fill0, fill1, tag, mode);
}

void Polyline(PATH* path, const std::vector<SPOINT>& pts) {
    for (const SPOINT& p : pts)
        ASSERT_EQ(PathAddPoint(path, &p, 0, 0, 0), 0);
}

int VertexCount(SHAPE* shape) {
    int n = 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 1, nullptr);
    while (ShapeVertexIterNext(&it))
        ++n;
    return n;
}

class ShapeMergeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ShapeInit(&m_shape, nullptr), 0); }
    void TearDown() override { EXPECT_TRUE(ShapeIsValid(&m_shape)); }
    SHAPE m_shape;
};

} // namespace

TEST_F(ShapeMergeTest, DegenerateAndFoldedEdgesAreTidiedOnTheWayIn) {
    const int before = ShapeRecordsInUse();
    CURVE tiny;
    const SPOINT a{1000, 1000}, b{1030, 1020}; // both round to (1024, 1024)
    CurveSetLine(&a, &b, &tiny);
    SHAPE_EDGE* e = nullptr;
    ASSERT_EQ(ShapeEdgeCreate(&tiny, &e), 0);
    EXPECT_EQ(ShapeMergeEdge(&m_shape, e, 0, 3), 0);
    EXPECT_EQ(m_shape.edgeCount, 0);
    EXPECT_EQ(ShapeRecordsInUse(), before);

    // A control point on the anchors' line beyond the end folds the curve into a line; one between the
    // anchors leaves a curve.
    ASSERT_EQ(Merge(&m_shape, {0, 0}, {200, 0}, {100, 0}, false, 1, 0, 0), 0);
    ASSERT_EQ(Merge(&m_shape, {0, 100}, {50, 100}, {100, 100}, false, 1, 0, 0), 0);
    for (SHAPE_EDGE* edge : Edges(&m_shape)) {
        SCOPED_TRACE(edge->curve.anchor1.y);
        EXPECT_EQ(edge->curve.isLine != 0, edge->curve.anchor1.y == 0);
    }
}

TEST_F(ShapeMergeTest, CrossingEdgesAreSplitAtOneGridVertex) {
    ASSERT_EQ(Segment(&m_shape, {0, 0}, {1000, 1000}), 0);
    ASSERT_EQ(Segment(&m_shape, {0, 1000}, {1000, 0}), 0);
    EXPECT_EQ(m_shape.edgeCount, 4);
    EXPECT_EQ(VertexCount(&m_shape), 5);
    int atCentre = 0;
    for (SHAPE_EDGE* e : Edges(&m_shape)) {
        for (const SPOINT& p : {e->curve.anchor1, e->curve.anchor2}) {
            EXPECT_EQ(p.x % 128, 0);
            EXPECT_EQ(p.y % 128, 0);
            atCentre += p.x == 500 * kTwip && p.y == 500 * kTwip;
        }
    }
    EXPECT_EQ(atCentre, 4);
}

TEST_F(ShapeMergeTest, TouchingAndSameTagEdgesAreNotCut) {
    ASSERT_EQ(Segment(&m_shape, {0, 0}, {100, 0}), 0);
    ASSERT_EQ(Segment(&m_shape, {100, 0}, {200, 50}), 0);
    EXPECT_EQ(m_shape.edgeCount, 2);
    EXPECT_EQ(VertexCount(&m_shape), 3);

    SHAPE tagged;
    ASSERT_EQ(ShapeInit(&tagged, nullptr), 0);
    ASSERT_EQ(Segment(&tagged, {0, 0}, {1000, 1000}, 1, 0, 0, 77), 0);
    ASSERT_EQ(Segment(&tagged, {0, 1000}, {1000, 0}, 1, 0, 0, 77), 0);
    EXPECT_EQ(tagged.edgeCount, 2);
    ASSERT_EQ(Segment(&tagged, {0, 500}, {1000, 500}, 1, 0, 0, 78), 0);
    EXPECT_EQ(tagged.edgeCount, 2 + 2 + 2);
}

TEST_F(ShapeMergeTest, CollinearEdgesFromOneAnchorAreSplitWhereTheyPart) {
    // Flat boxes that share a side are no proof that the edges only touch.
    ASSERT_EQ(Segment(&m_shape, {0, 0}, {100, 0}, 1, 2, 0), 0);
    ASSERT_EQ(Segment(&m_shape, {0, 0}, {50, 0}, 1, 0, 3), 0);
    const auto edges = Edges(&m_shape);
    ASSERT_EQ(edges.size(), 2u);
    for (SHAPE_EDGE* e : edges) {
        const bool shared = e->curve.anchor1.x == 0;
        EXPECT_EQ(e->half[1].fill, shared ? 3 : 0);
        EXPECT_EQ(e->half[0].fill, 2);
    }
}

TEST_F(ShapeMergeTest, TheSameSegmentTwiceKeepsOneEdgeStyledByMode) {
    struct Case {
        uint16_t mode;
        uint16_t line, fill0, fill1;
    } cases[] = {
        // first: line 1, fills 2 | 0 with its line selected; second drawn the other way: line 3, fills 4 | 5
        {3, 0x8003, 5, 4},
        {0, 0x8001, 2, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        ASSERT_EQ(Segment(&shape, {0, 0}, {500, 300}, 0x8001, 2, 0), 0);
        ASSERT_EQ(Segment(&shape, {500, 300}, {0, 0}, 3, 4, 5, 0, k.mode), 0);
        const auto edges = Edges(&shape);
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_EQ(edges[0]->lineStyle, k.line);
        EXPECT_EQ(edges[0]->half[0].fill, k.fill0);
        EXPECT_EQ(edges[0]->half[1].fill, k.fill1);
        EXPECT_TRUE(ShapeIsValid(&shape));
    }
}

TEST_F(ShapeMergeTest, OverlappingStartsBecomeASharedEdgeAndTwoTails) {
    SHAPE_LINE thin{}, wide{};
    thin.width = 20;
    wide.width = 60;
    thin.fill.color = wide.fill.color = {0, 0, 0, 255};
    const uint16_t thinIndex = uint16_t(ShapeFindLine(&m_shape, &thin));
    const uint16_t wideIndex = uint16_t(ShapeFindLine(&m_shape, &wide));
    // Two curves from one vertex that leave it in the same direction and part further on.
    ASSERT_EQ(Merge(&m_shape, {0, 0}, {1000, 0}, {1000, 1000}, false, thinIndex, 2, 0), 0);
    ASSERT_EQ(Merge(&m_shape, {0, 0}, {1000, 0}, {1000, -1000}, false, wideIndex, 3, 0), 0);
    ASSERT_EQ(ShapeSortVerticies(&m_shape), 0);
    const auto edges = Edges(&m_shape);
    EXPECT_GE(edges.size(), 3u);
    int sharedStarts = 0;
    for (SHAPE_EDGE* e : edges) {
        if (e->curve.anchor1.x == 0 && e->curve.anchor1.y == 0) {
            ++sharedStarts;
            EXPECT_EQ(e->lineStyle, wideIndex);
            EXPECT_EQ(e->half[0].fill | e->half[1].fill, 0);
        }
    }
    EXPECT_EQ(sharedStarts, 1);
    QTREE_ITER it;
    QTreeIterInit(&it, &m_shape.edgeTree, 1, nullptr);
    while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it)) {
        EXPECT_TRUE(v->vertexFlags & VERTEX_SORTED);
    }
}

TEST_F(ShapeMergeTest, VerticesAreSortedByAngleAndSmoothJoinsMarked) {
    // A star of four segments meeting at the centre, added in shuffled order.
    for (SPOINT end : {SPOINT{1000, 500}, SPOINT{0, 500}, SPOINT{500, 0}, SPOINT{500, 1000}})
        ASSERT_EQ(Segment(&m_shape, {500, 500}, end), 0);
    // Two curves meeting at (3000, 0) with their control points in line through it.
    ASSERT_EQ(Merge(&m_shape, {2000, 0}, {2500, -300}, {3000, 0}, false, 1, 0, 0), 0);
    ASSERT_EQ(Merge(&m_shape, {3000, 0}, {3500, 300}, {4000, 0}, false, 1, 0, 0), 0);
    ASSERT_EQ(ShapeSortVerticies(&m_shape), 0);
    QTREE_ITER it;
    QTreeIterInit(&it, &m_shape.edgeTree, 1, nullptr);
    while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it)) {
        ASSERT_TRUE(v->vertexFlags & VERTEX_SORTED);
        EXPECT_EQ((v->vertexFlags & VERTEX_SMOOTH) != 0, v->pos.x == 3000 * kTwip);
        if (v->pos.x != 500 * kTwip || v->pos.y != 500 * kTwip)
            continue;
        EXPECT_EQ((v->vertexFlags >> 2) & 7, 4u);
        int32_t previous = -1;
        for (SHAPE_EDGE_HALF* h = v->halves; h; h = h->next) {
            CURVE c;
            HalfDirectedCurve(h, &c);
            int32_t angle = CurveTangentAngle(&c, 0) % (360 << 16);
            angle = angle < 0 ? angle + (360 << 16) : angle;
            EXPECT_GT(angle, previous);
            previous = angle;
        }
    }
}

TEST_F(ShapeMergeTest, PathsAddTheirPiecesAndRefuseHugeCoordinates) {
    PATH star;
    Polyline(&star, {{0, 0}, {1000, 600}, {0, 1000}, {800, -200}, {600, 1200}, {0, 0}});
    ASSERT_EQ(ShapeAddPath(&m_shape, &star, 1, 2, 0), 0);
    EXPECT_TRUE(ShapeIsValid(&m_shape));
    EXPECT_GT(m_shape.edgeCount, 5);

    const int edges = m_shape.edgeCount;
    PATH huge;
    Polyline(&huge, {{0, 0}, {kShapeMaxTwips - 1, 0}, {kShapeMaxTwips, 10}});
    EXPECT_EQ(ShapeAddPath(&m_shape, &huge, 1, 0, 0), kShapePathOutOfRange);
    EXPECT_EQ(m_shape.edgeCount, edges);
    PATH edge;
    Polyline(&edge,
             {{-(kShapeMaxTwips - 1), -(kShapeMaxTwips - 1)}, {kShapeMaxTwips - 1, kShapeMaxTwips - 1}});
    EXPECT_EQ(ShapeAddPathWithMode(&m_shape, &edge, 1, 0, 0, 3 | MERGE_KEEP_POINTS), 0);
    for (SHAPE_EDGE* e : Edges(&m_shape)) {
        if (e->curve.anchor1.x < 0) {
            EXPECT_TRUE(e->edgeFlags & EDGE_KEEP_POINTS);
        }
    }
}

TEST_F(ShapeMergeTest, RepeatedAndOverlappingSegmentsStayFewAndValid) {
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(Segment(&m_shape, {100, 100}, {900, 700}), 0);
    EXPECT_EQ(m_shape.edgeCount, 1);

    SHAPE collinear;
    ASSERT_EQ(ShapeInit(&collinear, nullptr), 0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Segment(&collinear, {(i * 37) % 1000, 0}, {(i * 37) % 1000 + 500, 0}), 0);
    EXPECT_TRUE(ShapeIsValid(&collinear));
    EXPECT_LE(collinear.edgeCount, 1500 * 2);
}

TEST_F(ShapeMergeTest, SplittingAnEdgeKeepsItsStyles) {
    ASSERT_EQ(Segment(&m_shape, {0, 0}, {1000, 0}, 4, 5, 6), 0);
    SHAPE_EDGE* e = Edges(&m_shape)[0];
    EXPECT_EQ(ShapeEdgeSplit(&m_shape, e, 0), -1);
    EXPECT_EQ(ShapeEdgeSplit(&m_shape, e, 0x10000), 0xFFFF);
    ASSERT_EQ(ShapeEdgeSplit(&m_shape, e, 0x4000), 0);
    const auto edges = Edges(&m_shape);
    ASSERT_EQ(edges.size(), 2u);
    for (SHAPE_EDGE* piece : edges) {
        EXPECT_EQ(piece->lineStyle, 4);
        EXPECT_EQ(piece->half[0].fill, 5);
        EXPECT_EQ(piece->half[1].fill, 6);
    }
}
