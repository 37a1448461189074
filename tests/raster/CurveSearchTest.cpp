#include "GeometryTestSupport.h"
#include "raster/Curve.h"
#include "raster/CurveSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// The distance from q to the curve, by dense sampling.
double SampledDistance(const CURVE& c, SPOINT q) {
    double best = 1e300;
    for (int i = 0; i <= 4096; ++i) {
        const double t = i / 4096.0, s = 1 - t;
        const double x = s * s * c.anchor1.x + 2 * s * t * c.control.x + t * t * c.anchor2.x;
        const double y = s * s * c.anchor1.y + 2 * s * t * c.control.y + t * t * c.anchor2.y;
        best = std::min(best, std::hypot(x - q.x, y - q.y));
    }
    return best;
}

TEST(CurveSearchTest, NearestPointFindsTheClosestPoint) {
    std::mt19937 rng(12);
    for (int i = 0; i < 300; ++i) {
        const CURVE c = RandomCurve(rng, 20000);
        const SPOINT q = {static_cast<int32_t>(rng() % 40001) - 20000,
                          static_cast<int32_t>(rng() % 40001) - 20000};
        SPOINT out;
        const int32_t t = CurveNearestPoint(&c, &q, 0x7FFFFFFF, &out);
        ASSERT_GE(t, 0);
        ASSERT_LE(t, 0x10000);
        SPOINT at;
        CurveCalcPoint(&c, t, &at);
        ASSERT_EQ(out, at);
        const double best = SampledDistance(c, q);
        ASSERT_NEAR(PointDistance(&out, &q), best, 6 + best * 0.002) << c << q;
    }
}

TEST(CurveSearchTest, NearestPointBeyondTheLimitIsNotFound) {
    const CURVE c = MakeCurve({0, 0}, {500, 1000}, {1000, 0});
    const SPOINT q = {500, 2000}; // 1500 from the apex
    SPOINT out = {-1, -1};
    EXPECT_EQ(CurveNearestPoint(&c, &q, 1400, &out), kNotFound);
    EXPECT_EQ(out, (SPOINT{-1, -1}));
    EXPECT_EQ(CurveNearestPoint(&c, &q, 1600, &out), 0x8000);
    EXPECT_EQ(out, (SPOINT{500, 500}));

    const CURVE line = MakeLine({0, 0}, {1000, 0});
    const SPOINT above = {250, 40};
    EXPECT_EQ(CurveNearestPoint(&line, &above, 40, &out), kNotFound);
    EXPECT_EQ(CurveNearestPoint(&line, &above, 41, &out), 0x4000);
    EXPECT_EQ(out, (SPOINT{250, 0}));
}

TEST(CurveSearchTest, CubicNearestPoint) {
    const SPOINT P[4] = {{0, 0}, {1000, 3000}, {4000, 3000}, {6000, -1000}};
    for (int32_t t : {0, 0x1000, 0x5555, 0x8000, 0xC000, 0x10000}) {
        SCOPED_TRACE(t);
        SPOINT first[4], second[4];
        CubicDivide(P, 0x10000 - t, first, second);
        EXPECT_NEAR(CubicNearestPoint(P, &first[3]), t, 0x40); // leaves are 4 units wide
    }
    const SPOINT far = {-100000, 0};
    EXPECT_EQ(CubicNearestPoint(P, &far), 2); // the middle of the first leaf
}

TEST(CurveSearchTest, NearestApproach) {
    const CURVE c1 = MakeCurve({0, 0}, {1000, 1000}, {2000, 0});      // apex (1000, 500)
    const CURVE c2 = MakeCurve({0, 1400}, {1000, 400}, {2000, 1400}); // lowest (1000, 900)
    int32_t t1 = -7, t2 = -7;
    const int32_t d = CurveNearestApproach(&c1, &c2, 10000, 4, &t1, &t2);
    EXPECT_NEAR(d, 400, 6);
    EXPECT_NEAR(t1, 0x8000, 0x400);
    EXPECT_NEAR(t2, 0x8000, 0x400);
    t1 = t2 = -7;
    EXPECT_EQ(CurveNearestApproach(&c1, &c2, 390, 4, &t1, &t2), kNoApproach);
    EXPECT_EQ(t1, -7);
    EXPECT_EQ(t2, -7);

    SPOINT p1, p2;
    const CURVE l1 = MakeLine({0, 0}, {1000, 0});
    const CURVE l2 = MakeLine({400, 300}, {2000, 50});
    // l1's second anchor is nearest to l2's chord (203.8 away, the foot near (1031, 201)).
    EXPECT_NEAR(CurveLineNearestPoints(&l1, &l2, &p1, &p2), 204, 5);
    EXPECT_EQ(p1, l1.anchor2);
    EXPECT_NEAR(p2.x, 1031, 2);
    EXPECT_NEAR(p2.y, 201, 4);
}

bool OnCurve(const CURVE& c, SPOINT p, double tol) {
    return SampledDistance(c, p) <= tol;
}

TEST(CurveSearchTest, IntersectionOfLines) {
    CURVE_SECT_LIST list;
    const CURVE a = MakeLine({0, 0}, {1000, 1000});
    EXPECT_EQ(CurveIntersectionPoints(&a, &a, &list, 8), 2);
    EXPECT_EQ(list.count, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(list.sect[i].coincident, 1);
    EXPECT_EQ(list.sect[0].pt1, a.anchor1);
    EXPECT_EQ(list.sect[1].pt1, a.anchor2);
    EXPECT_EQ(list.sect[0].t1, 0);
    EXPECT_EQ(list.sect[1].t1, 0x10000);

    const CURVE b = MakeLine({0, 1000}, {1000, 0});
    EXPECT_EQ(CurveIntersectionPoints(&a, &b, &list, 8), 1);
    EXPECT_EQ(list.sect[0].coincident, 0);
    EXPECT_EQ(list.sect[0].t1, 0x8000);
    EXPECT_EQ(list.sect[0].pt1, (SPOINT{500, 500}));

    // A line ending 6 twips short of another still meets it: tolerances below 8 are raised.
    const CURVE shortLine = MakeLine({500, 0}, {500, 494});
    const CURVE across = MakeLine({0, 500}, {1000, 500});
    EXPECT_EQ(CurveIntersectionPoints(&shortLine, &across, &list, 0), 1);
    EXPECT_EQ(list.sect[0].t1, 0x10000);
    EXPECT_EQ(list.sect[0].pt1, shortLine.anchor2);
    // A crossing within the tolerance of either curve's end snaps to that end.
    const CURVE overshoot = MakeLine({500, 0}, {500, 503});
    ASSERT_EQ(CurveIntersectionPoints(&overshoot, &across, &list, 8), 1);
    EXPECT_EQ(list.sect[0].t1, 0x10000);
    EXPECT_EQ(list.sect[0].pt1, overshoot.anchor2);
    ASSERT_EQ(CurveIntersectionPoints(&across, &overshoot, &list, 8), 1);
    EXPECT_EQ(list.sect[0].t2, 0x10000);
    EXPECT_EQ(list.sect[0].pt2, overshoot.anchor2);
    const CURVE shorter = MakeLine({500, 0}, {500, 480});
    EXPECT_EQ(CurveIntersectionPoints(&shorter, &across, &list, 0), 0);

    // Parallel lines apart never meet; lines sharing an end meet there once.
    const CURVE parallel = MakeLine({0, 100}, {1000, 1100});
    EXPECT_EQ(CurveIntersectionPoints(&a, &parallel, &list, 8), 0);
    const CURVE onward = MakeLine({1000, 1000}, {2000, 0});
    EXPECT_EQ(CurveIntersectionPoints(&a, &onward, &list, 8), 1);
    EXPECT_EQ(list.sect[0].t1, 0x10000);
    EXPECT_EQ(list.sect[0].t2, 0);
}

TEST(CurveSearchTest, IntersectionOfCurves) {
    const CURVE arch = MakeCurve({0, 0}, {1000, 2000}, {2000, 0});
    const CURVE bar = MakeLine({-100, 500}, {2100, 500});
    CURVE_SECT_LIST list;
    ASSERT_EQ(CurveIntersectionPoints(&arch, &bar, &list, 8), 2);
    for (int i = 0; i < list.count; ++i) {
        const CURVE_SECT& s = list.sect[i];
        EXPECT_EQ(s.coincident, 0);
        EXPECT_NEAR(s.pt1.y, 500, 4);
        EXPECT_LE(PointDistance(&s.pt1, &s.pt2), 8);
        EXPECT_TRUE(OnCurve(arch, s.pt1, 3));
    }
    EXPECT_NEAR(list.sect[0].pt1.x + list.sect[1].pt1.x, 2000, 6); // symmetric about x = 1000

    // A curve against itself is coincident from end to end.
    ASSERT_EQ(CurveIntersectionPoints(&arch, &arch, &list, 8), 2);
    EXPECT_EQ(list.sect[0].coincident + list.sect[1].coincident, 2);

    // A curve against its reverse also coincides.
    CURVE reversed;
    CurveReverse(&arch, &reversed);
    ASSERT_EQ(CurveIntersectionPoints(&arch, &reversed, &list, 8), 2);
    EXPECT_EQ(list.sect[0].coincident, 1);

    std::mt19937 rng(6);
    for (int i = 0; i < 300; ++i) {
        const CURVE c1 = RandomCurve(rng, 10000);
        const CURVE c2 = RandomCurve(rng, 10000);
        const int n = CurveIntersectionPoints(&c1, &c2, &list, 8);
        ASSERT_EQ(n, list.count);
        ASSERT_LE(n, 4);
        for (int k = 0; k < n; ++k) {
            const CURVE_SECT& s = list.sect[k];
            ASSERT_TRUE(s.t1 >= 0 && s.t1 <= 0x10000 && s.t2 >= 0 && s.t2 <= 0x10000);
            ASSERT_LE(PointDistance(&s.pt1, &s.pt2), 40) << c1 << " / " << c2;
        }
    }
}

TEST(CurveSearchTest, XRayParityTellsInsideFromOutside) {
    // A closed lens of two arcs, |y| < x (2000 - x) / 2000.
    const CURVE upper = MakeCurve({0, 0}, {1000, 1000}, {2000, 0});
    const CURVE lower = MakeCurve({2000, 0}, {1000, -1000}, {0, 0});
    int inside = 0;
    for (int32_t x = -300; x <= 2300; x += 37) {
        for (int32_t y = -700; y <= 700; y += 23) {
            const double edge = x * (2000.0 - x) / 2000.0;
            if (std::abs(std::abs(y) - edge) < 4 || y == 0)
                continue; // too close to the outline to call
            const SPOINT q = {x, y};
            const int crossings = CurveXRaySect(&upper, &q, 0) + CurveXRaySect(&lower, &q, 0);
            const bool expected = x > 0 && x < 2000 && std::abs(y) < edge;
            ASSERT_EQ(crossings % 2 == 1, expected) << q;
            inside += expected;
        }
    }
    EXPECT_GT(inside, 100);
    // The lower box edge counts, the upper does not.
    const CURVE rising = MakeLine({0, 0}, {0, 1000});
    const SPOINT bottom = {-5, 0}, top = {-5, 1000};
    EXPECT_EQ(CurveXRaySect(&rising, &bottom, 0), 1);
    EXPECT_EQ(CurveXRaySect(&rising, &top, 0), 0);
}

TEST(CurveSearchTest, BoundsSectEndpointAndPin) {
    const CURVE a = MakeLine({0, 0}, {100, 300});
    const CURVE b = MakeLine({110, 0}, {200, 50});
    int32_t s1 = 0, s2 = 0;
    EXPECT_EQ(CurveBoundsSect(&a, &b, 0, 0, &s1, &s2), 0);
    EXPECT_EQ(CurveBoundsSect(&a, &b, 5, 5, &s1, &s2), 1);
    EXPECT_EQ(s1, 300);
    EXPECT_EQ(s2, 90);
    EXPECT_EQ(CurveBoundsSect(&a, &b, 0, 10, &s1, &s2), 1);
    EXPECT_EQ(CurveBoundsSect(&a, &b, 0, 9, &s1, &s2), 0);

    const CURVE line = MakeLine({0, 0}, {1000, 0});
    const SPOINT near = {250, 5};
    EXPECT_EQ(CurveTestEndpoint(&line, &near, 0x8000, 0x8000, 8), 0x4000);
    EXPECT_EQ(CurveTestEndpoint(&line, &near, 0xC000, 0x4000, 8),
              0xA000); // a piece standing for the last half
    EXPECT_EQ(CurveTestEndpoint(&line, &near, 0x8000, 0x8000, 5), kNotFound);

    SPOINT p = {3, -2};
    int32_t t = 4000;
    PinAnchor(&line, &p, &t, 3);
    EXPECT_EQ(p, line.anchor1);
    EXPECT_EQ(t, 0);
    p = {997, 2};
    t = 61441;
    PinAnchor(&line, &p, &t, 3);
    EXPECT_EQ(p, line.anchor2);
    EXPECT_EQ(t, 0x10000);
    p = {997, 2};
    t = 61440; // not above 15/16
    PinAnchor(&line, &p, &t, 3);
    EXPECT_EQ(t, 61440);
}

} // namespace

namespace {

TEST(CurveSearchTest, ExtremeCoordinatesStayDefined) {
    // Run under the sanitizers: nothing may overflow, recurse without end or read out of bounds.
    const int32_t values[] = {INT32_MIN, -0x40000001, -1, 0, 1, 0x40000000, INT32_MAX};
    int64_t sink = 0;
    for (int32_t u : values)
        for (int32_t v : values) {
            const CURVE c = MakeCurve({u, v}, {v, INT32_MAX}, {INT32_MIN, u});
            const CURVE line = MakeLine({v, u}, {u, INT32_MIN});
            const SPOINT q = {v, u};
            SPOINT out;
            CURVE_SECT_LIST list;
            int32_t t1 = 0, t2 = 0;
            sink ^=
                CurveNearestPoint(&c, &q, INT32_MAX, &out) ^ CurveNearestPoint(&line, &q, INT32_MAX, &out);
            sink ^= CurveIntersectionPoints(&c, &line, &list, u) ^ CurveIntersectionPoints(&c, &c, &list, v);
            sink ^= CurveNearestApproach(&c, &line, INT32_MAX, 4, &t1, &t2) ^ CurveXRaySect(&c, &q, 0);
            sink ^=
                CurveLength(&c) ^ CurveFindLength(&c, v) ^ CurveTangentAngle(&c, 0x3000) ^ CurveFlatness(&c);
            sink ^= CurveIsExtreme(&c) ^ CurveTestLine(&c, u);
            SRECT r;
            CurveTightBounds(&c, &r);
            CURVE a, b, d;
            CurveDivideTwo(&c, u, v, &a, &b, &d);
            CurveAdjust(&c, &q, &out, &a);
            CurveShift(&c, u, &a);
            SPOINT P[4];
            QuadraticToCubic(&c, P);
            CURVE pieces[4];
            sink ^= CubicToQuadratic(P, pieces, 4, 10) ^ CubicNearestPoint(P, &q);
            const SPOINT fit[5] = {{u, v}, {v, u}, {INT32_MAX, 0}, {0, INT32_MIN}, {u, u}};
            sink ^= CurveFitPoints(fit, 5, &a, &q);
        }
    EXPECT_NE(sink, 1); // keeps the calls alive
}

} // namespace
