#include "model/geometry/ShapeCleanUp.h"
#include "model/geometry/ShapeContours.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeStyles.h"
#include "model/geometry/ShapeValidator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace edgegraph;

namespace {

constexpr int32_t kTwip = 256;

void Add(SHAPE* shape, std::vector<SPOINT> pts, uint16_t line, uint16_t fill0 = 0, uint16_t fill1 = 0,
         uint16_t mode = 3) {
    PATH path;
    for (const SPOINT& p : pts)
        ASSERT_EQ(PathAddPoint(&path, &p, 0, 0, 0), 0);
    ASSERT_EQ(ShapeAddPathWithMode(shape, &path, line, fill0, fill1, mode), 0);
}

std::vector<SHAPE_EDGE*> Edges(SHAPE* shape) {
    std::vector<SHAPE_EDGE*> out;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it))
        out.push_back(e);
    return out;
}

class ShapeCleanUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ShapeInit(&m_shape, nullptr), 0);
        SHAPE_LINE l{};
        l.width = 20;
        l.caps = l.joins = 1;
        l.fill.color = {0, 0, 0, 255};
        m_line = uint16_t(ShapeFindLine(&m_shape, &l));
        l.width = 40;
        m_other = uint16_t(ShapeFindLine(&m_shape, &l));
        SHAPE_FILL red{};
        red.color = {255, 0, 0, 255};
        m_red = uint16_t(ShapeFindFill(&m_shape, &red));
    }
    void TearDown() override { EXPECT_TRUE(ShapeIsValid(&m_shape)); }
    SHAPE m_shape;
    uint16_t m_line = 0, m_other = 0, m_red = 0;
};

} // namespace

TEST_F(ShapeCleanUpTest, CollinearPiecesOfOneLineJoin) {
    struct Case {
        bool sameLine;
        bool keepPoints;
        int edges;
    } cases[] = {{true, false, 1}, {false, false, 2}, {true, true, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.sameLine << k.keepPoints);
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        const uint16_t mode = k.keepPoints ? 3 | MERGE_KEEP_POINTS : 3;
        Add(&shape, {{0, 0}, {1000, 0}}, 1, 0, 0, mode);
        Add(&shape, {{1000, 0}, {2000, 0}}, k.sameLine ? 1 : 2, 0, 0, mode);
        ShapeSimplify(&shape);
        EXPECT_EQ(shape.edgeCount, k.edges);
        EXPECT_TRUE(ShapeIsValid(&shape));
    }
}

TEST_F(ShapeCleanUpTest, DanglingEndsGoOrReachTheNearestEdge) {
    Add(&m_shape, {{0, 0}, {1000, 0}}, m_line);
    // A 3-twip spur off the line's middle goes.
    Add(&m_shape, {{500, 0}, {500, 3}}, m_line);
    // A stroke ending 4 twips short of the line is extended to it and splits it.
    Add(&m_shape, {{250, 500}, {250, 4}}, m_line);
    ShapeSimplify(&m_shape);
    int touching = 0;
    for (SHAPE_EDGE* e : Edges(&m_shape)) {
        EXPECT_FALSE(e->curve.anchor2.y == 3 * kTwip || e->curve.anchor1.y == 3 * kTwip);
        touching += (e->curve.anchor1.x == 250 * kTwip && e->curve.anchor1.y == 0) ||
                    (e->curve.anchor2.x == 250 * kTwip && e->curve.anchor2.y == 0);
    }
    EXPECT_EQ(touching, 3);
}

TEST_F(ShapeCleanUpTest, UnstrokedEdgesBetweenEqualSidesDisappear) {
    Add(&m_shape, {{0, 0}, {1000, 0}}, 0, m_red, m_red);
    Add(&m_shape, {{0, 500}, {1000, 500}}, 0, m_red, uint16_t(m_red | 0x8000));
    const SRECT all{INT32_MIN + 1, INT32_MAX, INT32_MIN + 1, INT32_MAX};
    ShapeRemoveMeaningless(&m_shape, &all);
    const auto edges = Edges(&m_shape);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0]->curve.anchor1.y, 500 * kTwip);
}

TEST_F(ShapeCleanUpTest, ExtractingASelectedFillCopiesItsBoundaryOnly) {
    Add(&m_shape, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, m_line, 0, m_red);
    SHAPE empty;
    ASSERT_EQ(ShapeInit(&empty, nullptr), 0);
    EXPECT_EQ(ShapeClearSelected(&m_shape), 0);
    EXPECT_EQ(ShapeExtractSelected(&m_shape, &empty), 0);
    EXPECT_EQ(empty.edgeCount, 0);
    EXPECT_EQ(m_shape.edgeCount, 4);

    const SPOINT centre{500 * kTwip, 500 * kTwip};
    SHAPE_CONTOUR* face = ShapeFindContour(&m_shape, &centre);
    ASSERT_NE(face, nullptr);
    ShapeContourSelect(face, 1);
    SHAPE copy;
    ASSERT_EQ(ShapeInit(&copy, nullptr), 0);
    ASSERT_EQ(ShapeExtractSelected(&m_shape, &copy), 0);
    EXPECT_EQ(copy.edgeCount, 4);
    for (SHAPE_EDGE* e : Edges(&copy)) {
        EXPECT_EQ(e->lineStyle, 0);
        EXPECT_EQ((e->half[0].fill | e->half[1].fill) & 0x7FFF, 1);
        EXPECT_EQ(e->half[0].fill & e->half[1].fill, 0);
    }
    EXPECT_TRUE(ShapeIsValid(&copy));

    // Clearing the selection empties the face but keeps the lines.
    ASSERT_EQ(ShapeClearSelected(&m_shape), 0);
    EXPECT_EQ(ShapeHasSelection(&m_shape), 0);
    for (SHAPE_EDGE* e : Edges(&m_shape)) {
        EXPECT_EQ(e->lineStyle, m_line);
        EXPECT_EQ(e->half[0].fill | e->half[1].fill, 0);
    }
}

TEST_F(ShapeCleanUpTest, SimplifyWithNothingDirtyOnlyTidiesTheTree) {
    Add(&m_shape, {{0, 0}, {1000, 0}}, m_line, m_red, m_red);
    SRECT update;
    ShapeCalcUpdate(&m_shape, &update);
    RectSetEmpty(&m_shape.dirtyRect);
    ShapeSimplify(&m_shape);
    EXPECT_EQ(m_shape.edgeCount, 1); // would be removed if the clean-up ran
}

TEST_F(ShapeCleanUpTest, ResettingToAnOriginalKeepsNothingOfTheOld) {
    const int before = ShapeRecordsInUse();
    Add(&m_shape, {{0, 0}, {1000, 0}, {1000, 1000}}, m_line);
    {
        SHAPE original;
        ASSERT_EQ(ShapeInit(&original, nullptr), 0);
        SHAPE_LINE wide{};
        wide.width = 100;
        wide.fill.color = {0, 0, 255, 255};
        const uint16_t line = uint16_t(ShapeFindLine(&original, &wide));
        Add(&original, {{0, 0}, {0, 500}, {500, 500}}, line);
        ResetupOriginalShape(&m_shape, &original);
        EXPECT_EQ(original.edgeCount, 0);
    }
    EXPECT_EQ(m_shape.edgeCount, 2);
    for (SHAPE_EDGE* e : Edges(&m_shape)) {
        SHAPE_LINE l;
        ShapeGetLine(&m_shape, e->lineStyle, &l);
        EXPECT_EQ(l.width, 100);
    }
    EXPECT_TRUE(ShapeIsValid(&m_shape));
    ShapeFree(&m_shape);
    EXPECT_EQ(ShapeRecordsInUse(), before);
    ASSERT_EQ(ShapeInit(&m_shape, nullptr), 0);
}
