#include "model/geometry/ShapeAreas.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeStyles.h"
#include "model/geometry/ShapeValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace edgegraph;

namespace {

constexpr int32_t kTwip = 256;

// A square whose inside carries fill (clockwise in y-down: the inside is half 1's side).
void Square(SHAPE* shape, int32_t x, int32_t y, int32_t size, uint16_t line, uint16_t fill) {
    PATH path;
    const SPOINT pts[5] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
    for (const SPOINT& p : pts)
        ASSERT_EQ(PathAddPoint(&path, &p, 0, 0, 0), 0);
    ASSERT_EQ(ShapeAddPath(shape, &path, line, 0, fill), 0);
}

uint16_t Fill(SHAPE* shape, uint8_t r, uint8_t g, uint8_t b) {
    SHAPE_FILL f{};
    f.color = {r, g, b, 255};
    return uint16_t(ShapeFindFill(shape, &f));
}

uint16_t Line(SHAPE* shape) {
    SHAPE_LINE l{};
    l.width = 20;
    l.caps = l.joins = 1;
    l.fill.color = {0, 0, 0, 255};
    return uint16_t(ShapeFindLine(shape, &l));
}

// The colour of the face at a point [twips]: the red byte, or -1 for no fill.
int RedAt(SHAPE* shape, int32_t x, int32_t y) {
    const SPOINT p{x * kTwip, y * kTwip};
    SHAPE_CONTOUR* c = ShapeFindContour(shape, &p);
    if (!c || !(c->fill & 0x7FFF))
        return -1;
    SHAPE_FILL f;
    ShapeGetFill(shape, c->fill, &f);
    return f.color.red;
}

int StrokedEdgesInside(SHAPE* shape, SRECT twips) {
    int n = 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        SPOINT mid;
        CurveCalcPoint(&e->curve, 0x8000, &mid);
        PointShift(&mid, -8, &mid);
        if ((e->lineStyle & 0x7FFF) && mid.x > twips.xmin && mid.x < twips.xmax && mid.y > twips.ymin &&
            mid.y < twips.ymax)
            ++n;
    }
    return n;
}

// The area [square twips] of each fill, summed over the halves that carry it.
std::vector<double> FillAreas(SHAPE* shape) {
    std::vector<double> areas(shape->fillCount + 1u, 0.0);
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        const CURVE& c = e->curve;
        const double cross =
            (double(c.anchor1.x) * c.anchor2.y - double(c.anchor2.x) * c.anchor1.y) / 65536.0;
        areas[e->half[0].fill & 0x7FFF] += cross / 2;
        areas[e->half[1].fill & 0x7FFF] -= cross / 2;
    }
    return areas;
}

} // namespace

TEST(ShapeAreasTest, MergedFillsAddUpToTheAreasOfTheFigures) {
    for (uint16_t mode : {uint16_t(3), uint16_t(0)}) {
        SCOPED_TRACE(mode);
        SHAPE blue, red;
        ASSERT_EQ(ShapeInit(&blue, nullptr), 0);
        ASSERT_EQ(ShapeInit(&red, nullptr), 0);
        const uint16_t b = Fill(&blue, 0, 0, 255);
        Square(&blue, 0, 0, 1000, 0, b);
        Square(&red, 500, 500, 1000, 0, Fill(&red, 255, 0, 0));
        ASSERT_EQ(ShapeMerge(&red, &blue, mode), 0);
        const auto areas = FillAreas(&blue);
        ASSERT_EQ(areas.size(), 3u);
        const double overlap = 500.0 * 500.0;
        EXPECT_NEAR(std::fabs(areas[b]), mode == 3 ? 1e6 - overlap : 1e6, 1);
        EXPECT_NEAR(std::fabs(areas[3 - b]), mode == 3 ? 1e6 : 1e6 - overlap, 1);
        EXPECT_NEAR(std::fabs(areas[0]), 2e6 - overlap, 1); // the outside
        EXPECT_LT(areas[0] * areas[b], 0);                  // the outside runs the other way round
    }
}

TEST(ShapeAreasTest, MergingIntoAnEmptyShapeCopiesEveryEdge) {
    SHAPE src, dst;
    ASSERT_EQ(ShapeInit(&src, nullptr), 0);
    ASSERT_EQ(ShapeInit(&dst, nullptr), 0);
    Square(&src, 0, 0, 1000, Line(&src), Fill(&src, 9, 0, 0));
    Square(&src, 500, 500, 1000, Line(&src), Fill(&src, 9, 0, 0));
    ASSERT_EQ(ShapeMerge(&src, &dst, 0), 0);
    EXPECT_EQ(dst.edgeCount, src.edgeCount);
    EXPECT_EQ(RedAt(&dst, 100, 100), 9);
    EXPECT_TRUE(ShapeIsValid(&dst));
}

TEST(ShapeAreasTest, NewFillsAndLinesWinOrLoseByMode) {
    struct Case {
        uint16_t mode;
        int overlap;     // red byte of the overlap
        int linesInBlue; // stroked edges of the red square inside the blue one
    } cases[] = {{3, 255, 2}, {0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        SHAPE blue, red;
        ASSERT_EQ(ShapeInit(&blue, nullptr), 0);
        ASSERT_EQ(ShapeInit(&red, nullptr), 0);
        Square(&blue, 0, 0, 1000, 0, Fill(&blue, 0, 0, 255));
        Square(&red, 500, 500, 1000, Line(&red), Fill(&red, 255, 0, 0));
        ASSERT_EQ(ShapeMerge(&red, &blue, k.mode), 0);
        EXPECT_TRUE(ShapeIsValid(&blue));
        EXPECT_EQ(RedAt(&blue, 750, 750), k.overlap);
        EXPECT_EQ(RedAt(&blue, 250, 250), 0);
        EXPECT_EQ(RedAt(&blue, 1250, 1250), 255);
        EXPECT_EQ(StrokedEdgesInside(&blue, {0, 1000, 0, 1000}), k.linesInBlue);
    }
}

TEST(ShapeAreasTest, AStrokeAcrossAFillSplitsItIntoTwoFacesOfThatFill) {
    SHAPE shape, stroke;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    ASSERT_EQ(ShapeInit(&stroke, nullptr), 0);
    Square(&shape, 0, 0, 1000, 0, Fill(&shape, 7, 0, 0));
    PATH path;
    for (SPOINT p : {SPOINT{-200, 500}, SPOINT{1200, 500}})
        ASSERT_EQ(PathAddPoint(&path, &p, 0, 0, 0), 0);
    ASSERT_EQ(ShapeAddPath(&stroke, &path, Line(&stroke), 0, 0), 0);
    ASSERT_EQ(ShapeMerge(&stroke, &shape, 3), 0);
    EXPECT_TRUE(ShapeIsValid(&shape));
    const SPOINT top{500 * kTwip, 250 * kTwip}, bottom{500 * kTwip, 750 * kTwip};
    SHAPE_CONTOUR* a = ShapeFindContour(&shape, &top);
    SHAPE_CONTOUR* b = ShapeFindContour(&shape, &bottom);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(RedAt(&shape, 500, 250), 7);
    EXPECT_EQ(RedAt(&shape, 500, 750), 7);
}

TEST(ShapeAreasTest, ClippingKeepsOnlyTheFaceOfTheContour) {
    SHAPE shape, window;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    ASSERT_EQ(ShapeInit(&window, nullptr), 0);
    Square(&shape, 0, 0, 2000, Line(&shape), Fill(&shape, 5, 0, 0));
    Square(&window, 500, 500, 1000, 0, Fill(&window, 1, 1, 1));
    const SPOINT centre{1000 * kTwip, 1000 * kTwip};
    SHAPE_CONTOUR* face = ShapeFindContour(&window, &centre);
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->contourFlags & CONTOUR_POSITIVE);
    ASSERT_EQ(ShapeClip(&shape, face), 0);
    EXPECT_TRUE(ShapeIsValid(&shape));
    EXPECT_EQ(RedAt(&shape, 1000, 1000), 5);
    EXPECT_EQ(RedAt(&shape, 250, 250), -1);
    EXPECT_EQ(StrokedEdgesInside(&shape, {-10, 2010, -10, 2010}), 0);

    // Clipping by the window's outside boundary empties what lies inside it.
    SHAPE other;
    ASSERT_EQ(ShapeInit(&other, nullptr), 0);
    Square(&other, 0, 0, 2000, 0, Fill(&other, 5, 0, 0));
    SHAPE_CONTOUR* boundary = ShapeContourParent(face);
    ASSERT_FALSE(boundary->contourFlags & CONTOUR_POSITIVE);
    ASSERT_EQ(ShapeClip(&other, boundary), 0);
    EXPECT_EQ(RedAt(&other, 1000, 1000), -1);
    EXPECT_EQ(RedAt(&other, 250, 250), 5);
}
