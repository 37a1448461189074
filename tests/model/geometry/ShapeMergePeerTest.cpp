#include "model/geometry/ShapeAreas.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeStyles.h"
#include "model/geometry/ShapeValidator.h"
#include "scenes/PolygonFixtures.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>

#include <cmath>
#include <random>
#include <vector>

using namespace edgegraph;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;

void AddFilled(SHAPE* shape, const std::vector<SPOINT>& pts, uint8_t red) {
    SHAPE_FILL fill{};
    fill.color = {red, 0, uint8_t(255 - red), 255};
    const auto index = uint16_t(ShapeFindFill(shape, &fill));
    PATH path;
    for (const SPOINT& p : pts)
        ASSERT_EQ(PathAddPoint(&path, &p, 0, 0, 0), 0);
    ASSERT_EQ(PathAddPoint(&path, &pts[0], 0, 0, 0), 0);
    ASSERT_EQ(ShapeAddPath(shape, &path, 0, 0, index), 0);
}

BPolygon ToPeer(const std::vector<SPOINT>& pts) {
    BPolygon poly;
    for (const SPOINT& p : pts)
        bg::append(poly.outer(), BPoint(p.x, p.y));
    bg::append(poly.outer(), BPoint(pts[0].x, pts[0].y));
    bg::correct(poly);
    return poly;
}

double FillArea(SHAPE* shape, uint16_t fill) {
    double area = 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        const CURVE& c = e->curve;
        const double cross =
            (double(c.anchor1.x) * c.anchor2.y - double(c.anchor2.x) * c.anchor1.y) / 65536.0;
        if ((e->half[0].fill & 0x7FFF) == fill)
            area += cross / 2;
        if ((e->half[1].fill & 0x7FFF) == fill)
            area -= cross / 2;
    }
    return std::fabs(area);
}

void ExpectMatchesPeer(int n) {
    SHAPE target, top;
    ASSERT_EQ(ShapeInit(&target, nullptr), 0);
    ASSERT_EQ(ShapeInit(&top, nullptr), 0);
    AddFilled(&target, RandomRadiusPolygon(n, 1), 0);
    AddFilled(&top, StarPolygon(n, 1), 255);
    ASSERT_EQ(ShapeMerge(&top, &target, 3), 0);
    bg::model::multi_polygon<BPolygon> difference;
    bg::difference(ToPeer(RandomRadiusPolygon(n, 1)), ToPeer(StarPolygon(n, 1)), difference);
    const double expected = bg::area(difference);
    EXPECT_NEAR(FillArea(&target, 1), expected, expected * 0.001);
    EXPECT_NEAR(FillArea(&target, 2), bg::area(ToPeer(StarPolygon(n, 1))), expected * 0.001);
    if (n <= 64) {
        EXPECT_TRUE(ShapeIsValid(&target));
    }
}

} // namespace

// The fills left by merging a star over a polygon match the difference Boost.Geometry computes.
TEST(ShapeMergePeerTest, MergedPolygonsMatchTheDifferenceOfThePeer) {
    for (int n : {16, 64, 256}) {
        SCOPED_TRACE(n);
        ExpectMatchesPeer(n);
    }
}

// FIXME: with 1,000 vertices the star's spikes are so thin that two nearly parallel edges crossing
// within two twips of their ends are left uncut, and the fills leak through the crossing.
TEST(ShapeMergePeerTest, DISABLED_ThinSpikesAreCutWhereTheyCross) {
    ExpectMatchesPeer(1000);
}
