#include "model/geometry/ShapeContours.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeValidator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace edgegraph;

namespace {

constexpr int32_t kTwip = 256;

void AddPolygon(SHAPE* shape, const std::vector<SPOINT>& corners, uint16_t line, uint16_t fill0,
                uint16_t fill1) {
    PATH path;
    for (const SPOINT& p : corners)
        ASSERT_EQ(PathAddPoint(&path, &p, 0, 0, 0), 0);
    ASSERT_EQ(PathAddPoint(&path, &corners[0], 0, 0, 0), 0);
    ASSERT_EQ(ShapeAddPath(shape, &path, line, fill0, fill1), 0);
}

std::vector<SPOINT> Square(int32_t x, int32_t y, int32_t size, bool clockwise) {
    std::vector<SPOINT> pts{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (!clockwise)
        std::swap(pts[1], pts[3]);
    return pts;
}

struct Node {
    SHAPE_CONTOUR* contour;
    SHAPE_CONTOUR* parent;
};

std::vector<Node> Contours(SHAPE* shape) {
    std::vector<Node> out;
    SHAPE_CONTOUR_ITER it;
    ShapeContourIterInit(&it, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&it))
        out.push_back({c, it.parent});
    return out;
}

bool Positive(const SHAPE_CONTOUR* c) {
    return (c->contourFlags & CONTOUR_POSITIVE) != 0;
}

SPOINT Units(int32_t x, int32_t y) {
    return {x * kTwip, y * kTwip};
}

class ShapeContoursTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ShapeInit(&m_shape, nullptr), 0); }
    void TearDown() override { EXPECT_TRUE(ShapeIsValid(&m_shape)); }
    SHAPE m_shape;
};

} // namespace

TEST_F(ShapeContoursTest, ALoneSquareHasItsFaceInsideItsBoundaryEitherWay) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        AddPolygon(&shape, Square(0, 0, 1000, clockwise), 1, 2, 0);
        const auto nodes = Contours(&shape);
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_FALSE(Positive(nodes[0].contour));
        EXPECT_EQ(nodes[0].parent, nullptr);
        EXPECT_TRUE(Positive(nodes[1].contour));
        EXPECT_EQ(nodes[1].parent, nodes[0].contour);
        EXPECT_EQ(nodes[1].contour->halfCount, 4);
        const SPOINT centre = Units(500, 500);
        EXPECT_EQ(ShapeFindContour(&shape, &centre), nodes[1].contour);
        // The face carries the fill on its side of the edges: half 1 runs around it clockwise.
        EXPECT_EQ(nodes[1].contour->fill, clockwise ? 0 : 2);
        EXPECT_EQ(nodes[0].contour->fill, clockwise ? 2 : 0);
        const SPOINT outside = Units(1500, 500);
        EXPECT_EQ(ShapeFindContour(&shape, &outside), nullptr);
    }
}

TEST_F(ShapeContoursTest, AnOpenStrokeIsOneDegenerateContour) {
    PATH stroke;
    for (SPOINT p : {SPOINT{0, 0}, SPOINT{500, 0}, SPOINT{500, 500}})
        ASSERT_EQ(PathAddPoint(&stroke, &p, 0, 0, 0), 0);
    ASSERT_EQ(ShapeAddPath(&m_shape, &stroke, 1, 0, 0), 0);
    const auto nodes = Contours(&m_shape);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_TRUE(nodes[0].contour->contourFlags & CONTOUR_DEGENERATE);
    EXPECT_FALSE(Positive(nodes[0].contour));
    EXPECT_EQ(nodes[0].contour->halfCount, 4);
    const SPOINT corner = Units(400, 100);
    EXPECT_EQ(ShapeContourPointIn(nodes[0].contour, &corner), 0);
}

TEST_F(ShapeContoursTest, NestedSquaresNestFourContours) {
    AddPolygon(&m_shape, Square(0, 0, 1000, true), 1, 2, 0);
    AddPolygon(&m_shape, Square(300, 300, 400, false), 1, 3, 0);
    const auto nodes = Contours(&m_shape);
    ASSERT_EQ(nodes.size(), 4u);
    for (size_t i = 1; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i].parent, nodes[i - 1].contour) << i;
    EXPECT_FALSE(Positive(nodes[0].contour));
    EXPECT_TRUE(Positive(nodes[1].contour));
    EXPECT_FALSE(Positive(nodes[2].contour));
    EXPECT_TRUE(Positive(nodes[3].contour));
    const SPOINT centre = Units(500, 500);
    EXPECT_EQ(ShapeFindContour(&m_shape, &centre), nodes[3].contour);
    const SPOINT ring = Units(100, 500);
    EXPECT_EQ(ShapeFindContour(&m_shape, &ring), nodes[1].contour);

    // An edit at a vertex frees the contours through it; the next query rebuilds them.
    AddPolygon(&m_shape, Square(2000, 0, 100, true), 1, 0, 0);
    EXPECT_EQ(Contours(&m_shape).size(), 6u);
}

TEST_F(ShapeContoursTest, TheFillMostHalvesNameWins) {
    // A triangle whose sides carry fills 2, 2 and 5 on the same side.
    const SPOINT a = Units(0, 0), b = Units(1000, 0), c = Units(0, 1000);
    const SPOINT pts[3][2] = {{a, b}, {b, c}, {c, a}};
    const uint16_t fills[3] = {2, 2, 5};
    for (int i = 0; i < 3; ++i) {
        CURVE curve;
        CurveSetLine(&pts[i][0], &pts[i][1], &curve);
        SHAPE_EDGE* e = nullptr;
        ASSERT_EQ(ShapeEdgeCreate(&curve, &e), 0);
        e->half[0].fill = fills[i];
        ASSERT_EQ(ShapeMergeEdge(&m_shape, e, 0, 3), 0);
    }
    int withTwo = 0;
    for (const Node& n : Contours(&m_shape))
        withTwo += n.contour->fill == 2;
    EXPECT_EQ(withTwo, 1);
}

TEST_F(ShapeContoursTest, ChangingAFillLeavesTheIslandsInItsHoles) {
    AddPolygon(&m_shape, Square(0, 0, 1000, true), 1, 0, 3);
    AddPolygon(&m_shape, Square(300, 300, 400, true), 1, 3, 5);
    const SPOINT centre = Units(500, 500), ring = Units(100, 500);
    SHAPE_CONTOUR* face = ShapeFindContour(&m_shape, &ring);
    SHAPE_CONTOUR* island = ShapeFindContour(&m_shape, &centre);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(island, nullptr);
    const uint16_t faceFill = face->fill, islandFill = island->fill;
    ASSERT_NE(faceFill, 0);
    ASSERT_NE(faceFill, islandFill);
    ShapeChangeFill(&m_shape, faceFill, 0);
    face = ShapeFindContour(&m_shape, &ring);
    island = ShapeFindContour(&m_shape, &centre);
    EXPECT_EQ(face->fill, 0);
    EXPECT_EQ(island->fill, islandFill);

    // Selecting a face marks its fill and its holes'.
    ShapeContourSelect(island, 1);
    EXPECT_EQ(ShapeContourSelected(island), 1);
    EXPECT_EQ(ShapeHasSelection(&m_shape), 1);
}

TEST_F(ShapeContoursTest, AContourBecomesAClosedPath) {
    AddPolygon(&m_shape, Square(0, 0, 1000, true), 1, 2, 0);
    const SPOINT centre = Units(500, 500);
    SHAPE_CONTOUR* face = ShapeFindContour(&m_shape, &centre);
    ASSERT_NE(face, nullptr);
    PATH path;
    ASSERT_EQ(ShapeContourMakePath(face, &path), 0);
    ASSERT_EQ(path.count, 5);
    EXPECT_EQ(path.points[0].x, path.points[4].x);
    EXPECT_EQ(path.points[0].y, path.points[4].y);
    const SPOINT inside{500, 500};
    EXPECT_EQ(PathPointIn(&path, &inside), 1);
}

TEST_F(ShapeContoursTest, DeepNestingNeitherCrashesNorRecurses) {
    for (int i = 0; i < 300; ++i)
        AddPolygon(&m_shape, Square(i * 10, i * 10, 10000 - i * 20, true), 0, uint16_t(1 + i % 2), 0);
    const auto nodes = Contours(&m_shape);
    EXPECT_GT(nodes.size(), 200u);
    const SPOINT centre = Units(5000, 5000);
    EXPECT_NE(ShapeFindContour(&m_shape, &centre), nullptr);
}

TEST_F(ShapeContoursTest, AFaceWithHolesFillsAsOneBridgedOutline) {
    AddPolygon(&m_shape, Square(0, 0, 1000, true), 1, 0, 2);
    AddPolygon(&m_shape, Square(100, 100, 200, true), 1, 2, 0);
    AddPolygon(&m_shape, Square(600, 600, 200, true), 1, 2, 0);
    const SPOINT ring = Units(500, 500);
    SHAPE_CONTOUR* face = ShapeFindContour(&m_shape, &ring);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->fill, 2);
    PATH path;
    ASSERT_EQ(ShapeContourMakeFill(face, &path), 0);
    EXPECT_TRUE(face->contourFlags & CONTOUR_BRIDGED);
    struct Case {
        SPOINT pt;
        int inside;
    } cases[] = {{{500, 500}, 1}, {{200, 200}, 0}, {{700, 700}, 0}, {{950, 50}, 1}, {{1500, 500}, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.pt.x << "," << k.pt.y);
        EXPECT_EQ(PathPointIn(&path, &k.pt), k.inside);
    }
    // Every corner of the three squares is on the outline.
    for (SPOINT corner : {SPOINT{1000, 1000}, SPOINT{300, 100}, SPOINT{600, 800}}) {
        bool found = false;
        for (int32_t i = 0; i < path.count; ++i)
            found |= path.points[i].x == corner.x && path.points[i].y == corner.y;
        EXPECT_TRUE(found) << corner.x << "," << corner.y;
    }
    // A new hole drops the bridges; the next fill outline takes it in.
    AddPolygon(&m_shape, Square(600, 100, 200, true), 1, 2, 0);
    face = ShapeFindContour(&m_shape, &ring);
    ASSERT_NE(face, nullptr);
    PATH again;
    ASSERT_EQ(ShapeContourMakeFill(face, &again), 0);
    const SPOINT third{700, 200};
    EXPECT_EQ(PathPointIn(&again, &third), 0);
}
