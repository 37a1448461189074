#include "model/geometry/ShapeAreas.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapePathFill.h"
#include "model/geometry/ShapeStyles.h"
#include "model/geometry/ShapeValidator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace edgegraph;

namespace {

constexpr int32_t kTwip = 256;

void MakePath(PATH* path, const std::vector<SPOINT>& pts) {
    for (const SPOINT& p : pts)
        ASSERT_EQ(PathAddPoint(path, &p, 0, 0, 0), 0);
}

std::vector<SPOINT> Square(int32_t x, int32_t y, int32_t size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

uint16_t FillAt(SHAPE* shape, int32_t x, int32_t y) {
    const SPOINT p{x * kTwip, y * kTwip};
    SHAPE_CONTOUR* c = ShapeFindContour(shape, &p);
    return c ? c->fill : 0;
}

} // namespace

TEST(ShapePathFillTest, PathsFillTheirFacesByTheirRule) {
    struct Case {
        int evenOdd;
        std::vector<std::vector<SPOINT>> paths;
        std::vector<std::pair<SPOINT, bool>> probes;
    } cases[] = {
        {1,
         {{{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}, {0, 0}}},
         {{{100, 500}, true}, {{900, 500}, true}, {{500, 100}, false}}},
        {1, {Square(0, 0, 1000), Square(300, 300, 400)}, {{{100, 500}, true}, {{500, 500}, false}}},
        {0, {Square(0, 0, 1000), Square(300, 300, 400)}, {{{100, 500}, true}, {{500, 500}, true}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.evenOdd);
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        PathFiller filler;
        filler.evenOdd = k.evenOdd;
        for (const auto& pts : k.paths) {
            PATH path;
            MakePath(&path, pts);
            ASSERT_EQ(ShapeAddPath(&shape, &path, 1, 0, 0), 0);
            filler.AddPath(&path);
        }
        filler.FillShape(&shape, 4);
        for (const auto& [p, filled] : k.probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(FillAt(&shape, p.x, p.y), filled ? 4 : 0);
        }
        EXPECT_TRUE(ShapeIsValid(&shape));
    }
}

TEST(ShapePathFillTest, DepthFillingSkipsIslandsInHoles) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    for (const auto& pts : {Square(0, 0, 1000), Square(300, 300, 400)}) {
        PATH path;
        MakePath(&path, pts);
        ASSERT_EQ(ShapeAddPath(&shape, &path, 1, 0, 0), 0);
    }
    ASSERT_EQ(ShapePathFill(&shape, 6, 0), 0);
    EXPECT_EQ(FillAt(&shape, 100, 500), 6);
    EXPECT_EQ(FillAt(&shape, 500, 500), 0);
    ASSERT_EQ(ShapePathFill(&shape, 7, 1), 0);
    EXPECT_EQ(FillAt(&shape, 100, 500), 7); // touches the outer boundary
    EXPECT_EQ(FillAt(&shape, 500, 500), 0);
}

TEST(ShapePathFillTest, TrimmingRemovesShortSelectedLooseStrokes) {
    struct Case {
        int32_t max;
        int edges;
    } cases[] = {{0, 1}, {20, 1}, {40, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.max);
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        PATH path;
        MakePath(&path, {{100, 100}, {130, 100}});
        ASSERT_EQ(ShapeAddPath(&shape, &path, 0x8001, 0, 0), 0);
        ASSERT_EQ(ShapeTrimLoose(&shape, k.max), 0);
        EXPECT_EQ(shape.edgeCount, k.edges);
    }
}

TEST(ShapePathFillTest, ALassoSelectsExactlyThePartOfAFillInsideIt) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    SHAPE_FILL red{};
    red.color = {255, 0, 0, 255};
    const uint16_t fill = uint16_t(ShapeFindFill(&shape, &red));
    PATH square;
    MakePath(&square, Square(0, 0, 1000));
    ASSERT_EQ(ShapeAddPath(&shape, &square, 0, 0, fill), 0);
    PATH lasso;
    MakePath(&lasso, Square(500, -200, 1000));
    ASSERT_EQ(ShapeSelectArea(&shape, &lasso), 0);
    EXPECT_TRUE(ShapeIsValid(&shape));
    EXPECT_EQ(FillAt(&shape, 750, 500), fill | 0x8000);
    EXPECT_EQ(FillAt(&shape, 250, 500), fill);
    EXPECT_EQ(FillAt(&shape, 1250, 500), 0); // lasso pieces outside the fill are gone
    QTREE_ITER it;
    QTreeIterInit(&it, &shape.edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        EXPECT_LE(e->curve.anchor1.x, 1000 * kTwip);
        EXPECT_LE(e->curve.anchor2.x, 1000 * kTwip);
    }
}
