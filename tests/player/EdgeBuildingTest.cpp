#include "PlayerTestSupport.h"
#include "player/display/DisplayList.h"
#include "player/display/SShapeParser.h"
#include "player/display/SStroker.h"

#include <gtest/gtest.h>

namespace {

struct Edges {
    DisplayList display;
    REdge* list = nullptr;

    ~Edges() {
        while (list) {
            REdge* next = list->next;
            display.FreeEdge(list);
            list = next;
        }
    }
    int Count() const {
        int n = 0;
        for (REdge* e = list; e; e = e->next)
            n++;
        return n;
    }
};

CURVE Curve(SPOINT a, SPOINT c, SPOINT b) {
    CURVE curve;
    CurveSet(&a, &c, &b, &curve);
    curve.isLine = 0;
    return curve;
}

TEST(EdgeBuildingTest, CurvesAreCutWhereTheRasterNeedsIt) {
    struct Case {
        const char* name;
        CURVE curve;
        bool needsClip;
        int edges;
    };
    CURVE flat;
    const SPOINT p{0, 50}, q{100, 50};
    CurveSetLine(&p, &q, &flat);
    const Case cases[] = {
        {"control 2 above the top", Curve({0, 10}, {50, 8}, {100, 16}), false, 1},
        {"control 3 above the top", Curve({0, 10}, {50, 7}, {100, 16}), false, 2},
        {"257 tall", Curve({0, 0}, {10, 128}, {0, 257}), false, 2},
        {"256 tall", Curve({0, 0}, {10, 128}, {0, 256}), false, 1},
        {"horizontal", flat, false, 0},
        {"far above the view", Curve({0, -30000}, {5, -25000}, {0, -20000}), true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Edges e;
        REdgeAdder adder;
        adder.display = &e.display;
        adder.edges = &e.list;
        adder.needsClip = k.needsClip;
        adder.AddCurve(&k.curve);
        EXPECT_EQ(e.Count(), k.edges);
        for (REdge* edge = e.list; edge; edge = edge->next) {
            EXPECT_LT(edge->anchor1y, edge->anchor2y) << "edges run downward";
            EXPECT_GE(edge->controly, edge->anchor1y) << "monotonic in y";
            EXPECT_LE(edge->controly, edge->anchor2y);
        }
    }
}

TEST(EdgeBuildingTest, OffScreenEdgesCollapseIntoVerticalLines) {
    Edges e;
    REdgeAdder adder;
    adder.display = &e.display;
    adder.edges = &e.list;
    adder.needsClip = true;
    CURVE c;
    const SPOINT a{20000, 100}, b{40000, 300};
    CurveSetLine(&a, &b, &c);
    adder.AddCurve(&c);
    ASSERT_EQ(e.Count(), 1);
    EXPECT_EQ(e.list->anchor1x, 32000);
    EXPECT_EQ(e.list->anchor2x, 32000);
    EXPECT_EQ(e.list->anchor1y, 100);
    EXPECT_EQ(e.list->anchor2y, 300);
}

TEST(EdgeBuildingTest, UpwardCurvesAreFlippedWithTheirDirection) {
    Edges e;
    REdgeAdder adder;
    adder.display = &e.display;
    adder.edges = &e.list;
    adder.fillRule = kWindingRule;
    // Down on the right, up on the left, with a bulge above that needs a split.
    const CURVE down = Curve({100, 0}, {110, 50}, {100, 100});
    const CURVE up = Curve({0, 100}, {0, -40}, {0, 0});
    adder.AddCurve(&down);
    adder.AddCurve(&up);
    int sum = 0;
    for (REdge* edge = e.list; edge; edge = edge->next)
        sum += edge->dir * (edge->anchor2y - edge->anchor1y);
    EXPECT_EQ(sum, 0) << "a closed outline winds to nothing outside";
}

int StrokeEdges(const std::vector<SPOINT>& points, int width, bool closed, int* curves) {
    Edges e;
    SStroker stroker(&e.display, &e.list);
    stroker.minWidth = 4;
    stroker.BeginStroke(width, nullptr);
    std::vector<SPOINT> path = points;
    if (closed)
        path.push_back(points.front());
    for (size_t i = 0; i + 1 < path.size(); i++) {
        CURVE c;
        CurveSetLine(&path[i], &path[i + 1], &c);
        stroker.AddStrokeCurve(&c);
    }
    stroker.EndStroke();
    *curves = 0;
    for (REdge* edge = e.list; edge; edge = edge->next)
        *curves += edge->isLine ? 0 : 1;
    return e.Count();
}

TEST(EdgeBuildingTest, ThickStrokesJoinRoundOutsideAndCapOpenEnds) {
    // A 1000-unit square stroked 80 units wide.
    const std::vector<SPOINT> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    int closedCurves = 0, openCurves = 0;
    StrokeEdges(square, 80, true, &closedCurves);
    // Each of the four corners: a quarter arc of two 45-degree pieces outside, a straight edge inside.
    EXPECT_EQ(closedCurves, 4 * 2);
    StrokeEdges(square, 80, false, &openCurves);
    // Two corners, and two half-circle caps of four pieces each.
    EXPECT_EQ(openCurves, 2 * 2 + 2 * 4);
}

TEST(EdgeBuildingTest, LineStyleWidthsFollowTheirScaleFlags) {
    // DefineShape4 line style records: width 40 twips with both no-scale bits, and without them.
    struct Case {
        uint16_t flags;
        int32_t scale; // 16.16 matrix scale
        int factor;
        int width;
    };
    const Case cases[] = {{0x06, 0x10000 / 20, 4, 8},
                          {0x06, 0x10000 * 3, 4, 8},
                          {0x06, 0x10000, 1, 2},
                          {0x00, 0x10000 / 20 * 4, 4, 8},
                          {0x00, 0x10000 / 10 * 4, 4, 16}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flags);
        SCOPED_TRACE(k.scale);
        movie::BitWriter w;
        w.U8(0);
        w.U8(1);
        w.U16(40);
        w.U16(k.flags);
        w.U8(0);
        w.U8(0);
        w.U8(0);
        w.U8(255);
        w.U8(0x11);
        SPlayer player;
        CBitBuffer bits;
        bits.CreateBits(32, nullptr, 10, 10);
        player.display.SetBits(&bits);
        player.display.raster.m_superSampleFactor = k.factor;
        const MATRIX m{k.scale, 0, 0, k.scale, 0, 0};
        SShapeParser parser(&player.display, &player, w.out.data(), static_cast<int>(w.out.size()), &m);
        parser.lineStyleFormat = 2;
        parser.hasAlpha = true;
        ASSERT_EQ(parser.GetStyles(), 1);
        EXPECT_EQ(parser.lines[1].width, k.width);
        EXPECT_EQ(parser.lines[1].capStyle, 1);
        player.display.SetBits(&player.bits);
    }
}

TEST(EdgeBuildingTest, FillTablesLongerThan255Entries) {
    movie::BitWriter w;
    w.U8(255);
    w.U16(300);
    for (int i = 0; i < 300; i++) {
        w.U8(0);
        w.U8(i & 0xFF);
        w.U8(0);
        w.U8(0);
    }
    w.U8(0);
    w.U8(0x99);
    SPlayer player;
    const MATRIX identity{0x10000, 0, 0, 0x10000, 0, 0};
    SShapeParser parser(&player.display, &player, w.out.data(), static_cast<int>(w.out.size()), &identity);
    ASSERT_EQ(parser.GetStyles(), 1);
    EXPECT_EQ(parser.fillCount, 300);
    EXPECT_EQ(parser.fillBits, 9);
    EXPECT_EQ(parser.lineBits, 9);
}

} // namespace

namespace {

TEST(EdgeBuildingTest, OnePixelLinesAtFactorFourSnapToPixelCentres) {
    // Width 4 units (one pixel at factor 4) from x 0 to 100 at y 5: the line moves to y 6, the centre of
    // row 1.
    Edges e;
    SStroker stroker(&e.display, &e.list);
    stroker.minWidth = 4;
    stroker.BeginStroke(4, nullptr);
    CURVE c;
    const SPOINT a{0, 5}, b{100, 5};
    CurveSetLine(&a, &b, &c);
    stroker.AddStrokeCurve(&c);
    stroker.EndStroke();
    int top = INT32_MAX, bottom = INT32_MIN;
    for (REdge* edge = e.list; edge; edge = edge->next) {
        top = std::min<int>(top, edge->anchor1y);
        bottom = std::max<int>(bottom, edge->anchor2y);
    }
    EXPECT_EQ(top, 4);
    EXPECT_EQ(bottom, 8);
}

} // namespace
