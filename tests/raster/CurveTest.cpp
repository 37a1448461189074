#include "GeometryTestSupport.h"
#include "raster/Curve.h"
#include "raster/CurveSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kDeg = 0x10000;

// The curve point at parameter t, in doubles.
void Exact(const CURVE& c, double t, double* x, double* y) {
    const double s = 1 - t;
    *x = s * s * c.anchor1.x + 2 * s * t * c.control.x + t * t * c.anchor2.x;
    *y = s * s * c.anchor1.y + 2 * s * t * c.control.y + t * t * c.anchor2.y;
}

TEST(CurveTest, CalcPointEndsAndMiddle) {
    const CURVE c = MakeCurve({-10, 7}, {33, -100}, {250, 40});
    SPOINT p;
    CurveCalcPoint(&c, 0, &p);
    EXPECT_EQ(p, c.anchor1);
    CurveCalcPoint(&c, 0x10000, &p);
    EXPECT_EQ(p, c.anchor2);
    CurveCalcPoint(&c, 0x8000, &p);
    EXPECT_EQ(p, (SPOINT{(-10 + 66 + 250) / 4, (7 - 200 + 40) / 4})); // truncated towards zero
    EXPECT_EQ(p.y, -38);

    std::mt19937 rng(1);
    for (int i = 0; i < 300; ++i) {
        const CURVE r = RandomCurve(rng, 100000);
        const int32_t t = static_cast<int32_t>(rng() % 0x10001);
        double x, y;
        Exact(r, t / 65536.0, &x, &y);
        CurveCalcPoint(&r, t, &p);
        ASSERT_NEAR(p.x, x, 4);
        ASSERT_NEAR(p.y, y, 4);
    }
}

TEST(CurveTest, DivideHalvesMeetAndFollowTheCurve) {
    std::mt19937 rng(2);
    for (int i = 0; i < 300; ++i) {
        CURVE c = RandomCurve(rng, 50000);
        c.endFlags = 0x83;
        const int32_t t = static_cast<int32_t>(rng() % 0xFFFF) + 1;
        CURVE first, second;
        CurveDivide(&c, t, &first, &second);
        ASSERT_EQ(first.anchor2, second.anchor1);
        ASSERT_EQ(first.anchor1, c.anchor1);
        ASSERT_EQ(second.anchor2, c.anchor2);
        ASSERT_EQ(first.endFlags, 0x81);
        ASSERT_EQ(second.endFlags, 0x82);
        SPOINT on;
        CurveCalcPoint(&c, t, &on);
        ASSERT_LE(PointDistance(&on, &first.anchor2), 3);
        // Half-way along the first piece is a quarter of the way along the whole when t is a half.
        double x, y;
        SPOINT mid;
        CurveCalcPoint(&first, 0x8000, &mid);
        Exact(c, t / 131072.0, &x, &y);
        ASSERT_NEAR(mid.x, x, 3);
        ASSERT_NEAR(mid.y, y, 3);

        CURVE a, b;
        CurveDivide(&c, 0x8000, &first, &second);
        CurveDivide(&c, &a, &b);
        ASSERT_TRUE(CurveEqual(&a, &first, 2) && CurveEqual(&b, &second, 2)); // rounding differs
    }
    // The midpoint split cannot overflow near the limits.
    const CURVE huge = MakeCurve({INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MAX - 2, INT32_MIN});
    CURVE first, second;
    CurveDivide(&huge, &first, &second);
    // Both values beyond 2^30 are halved first, losing their low bits.
    EXPECT_EQ(first.control.x, INT32_MAX - 1);
    EXPECT_EQ(first.anchor2.x, INT32_MAX - 2);
    EXPECT_EQ(second.control.x, INT32_MAX - 2);
}

TEST(CurveTest, DivideTwoGivesThreeConnectedPieces) {
    const CURVE c = MakeCurve({0, 0}, {5000, 8000}, {10000, 0});
    CURVE p1, p2, p3;
    CurveDivideTwo(&c, 0xC000, 0x4000, &p1, &p2, &p3);
    EXPECT_EQ(p1.anchor2, p2.anchor1);
    EXPECT_EQ(p2.anchor2, p3.anchor1);
    SPOINT q;
    CurveCalcPoint(&c, 0x4000, &q);
    EXPECT_LE(PointDistance(&q, &p1.anchor2), 2);
    CurveCalcPoint(&c, 0xC000, &q);
    EXPECT_LE(PointDistance(&q, &p2.anchor2), 3);
    EXPECT_EQ(p3.anchor2, c.anchor2);
}

TEST(CurveTest, ReverseShiftTransformAndSet) {
    CURVE c = MakeCurve({1, 2}, {3, 4}, {5, 6});
    c.endFlags = 0x41;
    c.isLine = 1;
    CURVE r;
    CurveReverse(&c, &r);
    EXPECT_EQ(r, (CURVE{{5, 6}, {3, 4}, {1, 2}, 1, 0x42}));
    CurveReverse(&r, &r);
    EXPECT_EQ(r, c);

    CurveShift(&c, 0x10002, &r); // only the low 16 bits of the shift count
    EXPECT_EQ(r, (CURVE{{4, 8}, {12, 16}, {20, 24}, 1, 0x41}));
    CurveShift(&c, -1, &r);
    EXPECT_EQ(r.anchor1, (SPOINT{1, 1}));

    MATRIX m;
    MatrixTranslate(100, -100, &m);
    CurveTransform(&c, &m, &r);
    EXPECT_EQ(r, (CURVE{{101, -98}, {103, -96}, {105, -94}, 1, 0x41}));

    CURVE line = {{9, 9}, {9, 9}, {9, 9}, 0, 0x3};
    const SPOINT a = {0, 0}, b = {101, -7};
    CurveSetLine(&a, &b, &line);
    EXPECT_EQ(line, (CURVE{a, {50, -4}, b, 1, 0x3}));  // end flags untouched
    CurveSetLine(&line.anchor2, &line.anchor1, &line); // arguments may be the output's own points
    EXPECT_EQ(line.anchor1, b);
    EXPECT_EQ(line.anchor2, a);
}

TEST(CurveTest, SimplifyAdjustMapAndCubicForm) {
    CURVE c = MakeCurve({0, 0}, {500, 4}, {1000, 0});
    CurveSimplify(&c);
    EXPECT_TRUE(c.isLine);
    EXPECT_EQ(c.control, (SPOINT{500, 0}));
    c = MakeCurve({0, 0}, {500, 5}, {1000, 0});
    CurveSimplify(&c);
    EXPECT_FALSE(c.isLine);

    // Re-anchoring keeps the longer arm, scaled by the chord ratio.
    c = MakeCurve({0, 0}, {100, 300}, {1000, 0});
    const SPOINT a = {0, 0}, b = {0, 2000};
    CURVE adjusted;
    CurveAdjust(&c, &a, &b, &adjusted);
    EXPECT_EQ(adjusted.control, (SPOINT{b.x - 1800, b.y + 600}));
    const SPOINT z = {5, 5};
    const CURVE point = MakeCurve(z, {5, 100}, z);
    CurveAdjust(&point, &a, &b, &adjusted); // a zero chord keeps the scale
    EXPECT_EQ(adjusted.control, (SPOINT{0, 2095}));

    const CURVE l1 = MakeLine({0, 0}, {1000, 3});
    const CURVE l2 = MakeLine({1000, 3}, {2000, 0});
    CURVE joined;
    EXPECT_EQ(CurveMap2To1(&l1, &l2, 4, &joined), 1);
    EXPECT_EQ(joined.anchor1, l1.anchor1);
    EXPECT_EQ(joined.anchor2, l2.anchor2);
    EXPECT_EQ(CurveMap2To1(&l1, &l2, 3, &joined), 0);
    const CURVE bent = MakeCurve({1000, 3}, {1500, 0}, {2000, 0});
    EXPECT_EQ(CurveMap2To1(&l1, &bent, 100, &joined), 0);

    SPOINT P[4];
    c = MakeCurve({0, 0}, {300, 600}, {900, 0});
    QuadraticToCubic(&c, P);
    EXPECT_EQ(P[0], c.anchor1);
    EXPECT_EQ(P[1], (SPOINT{200, 400}));
    EXPECT_EQ(P[2], (SPOINT{500, 400}));
    EXPECT_EQ(P[3], c.anchor2);
}

TEST(CurveTest, MeasuresAndBounds) {
    const CURVE c = MakeCurve({0, 0}, {1000, 2000}, {2000, 0});
    EXPECT_EQ(CurveFlatness(&c), 2000);
    EXPECT_TRUE(CurveIsExtreme(&c));
    EXPECT_FALSE(CurveTestLine(&c, 1000));
    EXPECT_TRUE(CurveTestLine(&c, 1001));
    const CURVE gentle = MakeCurve({0, 0}, {1000, 100}, {2000, 0});
    EXPECT_FALSE(CurveIsExtreme(&gentle));
    const CURVE line = MakeLine({0, 0}, {2000, 0});
    EXPECT_EQ(CurveFlatness(&line), 0);
    EXPECT_FALSE(CurveIsExtreme(&line));

    SRECT loose, tight;
    CurveBounds(&c, &loose);
    CurveTightBounds(&c, &tight);
    EXPECT_EQ(loose, (SRECT{0, 2000, 0, 2000}));
    EXPECT_EQ(tight, (SRECT{0, 2000, 0, 1000}));
    EXPECT_EQ(CurveCalcExtreme(0, 100, 300), 0); // monotonic: no inner extremum
    EXPECT_EQ(CurveCalcExtreme(5, 5, 5), 5);

    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i) {
        const CURVE r = RandomCurve(rng, 100000);
        CurveBounds(&r, &loose);
        CurveTightBounds(&r, &tight);
        ASSERT_TRUE(RectContainsRect(&loose, &tight));
        SRECT sampled;
        RectSetPoint(&r.anchor1, &sampled);
        for (int32_t t = 0; t <= 0x10000; t += 0x400) {
            SPOINT p;
            CurveCalcPoint(&r, t, &p);
            RectUnionPoint(&p, &sampled);
        }
        RectInset(-3, &tight);
        ASSERT_TRUE(RectContainsRect(&tight, &sampled)) << r;
    }
}

TEST(CurveTest, StepperStopsShortOfTheSecondAnchor) {
    const CURVE c = MakeCurve({0, 0}, {100, 200}, {200, 0});
    struct Case {
        int n;
        SPOINT end;
    };
    for (const Case& k : {Case{16, {200, 25}}, Case{4, {200, 100}}}) {
        SCOPED_TRACE(k.n);
        CURVE_STEPPER s;
        CurveInitStepper(&c, k.n, &s);
        int steps = 0;
        while (CurveStep(&s))
            ++steps;
        EXPECT_EQ(steps, k.n);
        EXPECT_EQ(s.pt, k.end);
        EXPECT_EQ(s.t, 0x10000);
        EXPECT_EQ(CurveStep(&s), 0);
        EXPECT_EQ(s.pt, k.end);
    }
    const CURVE line = MakeLine({-300, 17}, {4700, -923});
    CURVE_STEPPER s;
    CurveInitStepper(&line, 16, &s);
    while (CurveStep(&s)) {
    }
    EXPECT_EQ(s.pt, line.anchor2);
}

TEST(CurveTest, LengthAndFindLength) {
    const CURVE line = MakeLine({0, 0}, {3000, 4000});
    EXPECT_EQ(CurveLength(&line), 5000);
    EXPECT_EQ(CurveFindLength(&line, 2500), 0x8000);
    EXPECT_EQ(CurveFindLength(&line, 9000), 0x10000);
    EXPECT_EQ(CurveFindLength(&line, -5), 0);
    const CURVE dot = MakeLine({7, 7}, {7, 7});
    EXPECT_EQ(CurveFindLength(&dot, 100), 0);

    const CURVE c = MakeCurve({0, 0}, {5000, 10000}, {10000, 0});
    const int32_t length = CurveLength(&c);
    EXPECT_NEAR(length, 14789, 80); // the true arc length, less the stepper's shortfall
    EXPECT_EQ(CurveFindLength(&c, 0), 0);
    EXPECT_EQ(CurveFindLength(&c, length * 2), 0x10000);
    int32_t previous = 0;
    for (int32_t l = 500; l < length; l += 500) {
        const int32_t t = CurveFindLength(&c, l);
        ASSERT_GT(t, previous);
        previous = t;
    }
}

TEST(CurveTest, TangentAngle) {
    const CURVE c = MakeCurve({0, 0}, {1000, 1000}, {2000, 0});
    EXPECT_EQ(CurveTangentAngle(&c, 0), 45 * kDeg);
    EXPECT_EQ(CurveTangentAngle(&c, 0x10000), -45 * kDeg);
    EXPECT_NEAR(CurveTangentAngle(&c, 0x8000), 0, 64);
    EXPECT_NEAR(CurveTangentAngle(&c, 0x4000), 26.565 * kDeg, 0.05 * kDeg);
    // A control on the first anchor gives the chord's direction there.
    const CURVE hooked = MakeCurve({0, 0}, {0, 0}, {0, 2000});
    EXPECT_EQ(CurveTangentAngle(&hooked, 0), 90 * kDeg);
}

TEST(CurveTest, CubicDivide) {
    const SPOINT P[4] = {{0, 0}, {1000, 3000}, {4000, 3000}, {6000, -1000}};
    const auto at = [&P](double t) {
        const double s = 1 - t;
        return std::pair<double, double>{
            s * s * s * P[0].x + 3 * s * s * t * P[1].x + 3 * s * t * t * P[2].x + t * t * t * P[3].x,
            s * s * s * P[0].y + 3 * s * s * t * P[1].y + 3 * s * t * t * P[2].y + t * t * t * P[3].y};
    };
    SPOINT first[4], second[4];
    CubicDivide(P, 0x4000, first, second);
    EXPECT_NEAR(first[3].x, at(0.75).first, 2);
    EXPECT_NEAR(first[3].y, at(0.75).second, 2);
    EXPECT_EQ(first[3], second[0]);
    EXPECT_EQ(first[0], P[0]);
    EXPECT_EQ(second[3], P[3]);
    SPOINT a[4], b[4];
    CubicDivide(P, a, b);
    CubicDivide(P, 0x8000, first, second);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(PointFastDistance(&a[i], &first[i]), 2);
        EXPECT_LE(PointFastDistance(&b[i], &second[i]), 2);
    }
    SRECT box;
    CubicBounds(P, &box);
    EXPECT_EQ(box, (SRECT{0, 6000, -1000, 3000}));
}

// n + 1 points of the curve at equal parameter steps.
std::vector<SPOINT> Sample(const CURVE& c, int n) {
    std::vector<SPOINT> points(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        CurveCalcPoint(&c, i * 0x10000 / n, &points[size_t(i)]);
    return points;
}

TEST(CurveTest, FitPointsRecoversAQuadratic) {
    // Where the curve's speed is nearly even, chord-length parameters match its own and the
    // fit is close.
    const CURVE arc = MakeCurve({0, 0}, {5000, 2000}, {10000, 0});
    const std::vector<SPOINT> arcPoints = Sample(arc, 40);
    CURVE fit;
    EXPECT_LT(CurveFitPoints(arcPoints.data(), static_cast<int>(arcPoints.size()), &fit, nullptr), 60);
    EXPECT_EQ(fit.anchor1, arc.anchor1);
    EXPECT_EQ(fit.anchor2, arc.anchor2);
    EXPECT_FALSE(fit.isLine);
    EXPECT_LT(PointDistance(&fit.control, &arc.control), 20);

    // An uneven curve is followed more loosely.
    const CURVE source = MakeCurve({0, 0}, {3000, 6000}, {9000, 1000});
    const std::vector<SPOINT> points = Sample(source, 40);
    const int32_t deviation = CurveFitPoints(points.data(), static_cast<int>(points.size()), &fit, nullptr);
    EXPECT_LT(deviation, 400);
    EXPECT_LT(PointDistance(&fit.control, &source.control), 800);

    // More points than the stack keeps.
    const std::vector<SPOINT> many = Sample(source, 500);
    CURVE fitMany;
    const int32_t deviationMany =
        CurveFitPoints(many.data(), static_cast<int>(many.size()), &fitMany, nullptr);
    EXPECT_NEAR(deviationMany, deviation, 100);
    EXPECT_LT(PointDistance(&fitMany.control, &fit.control), 100);

    // A join pulls the first anchor onto the segment from the join to the control.
    const SPOINT join = {-4000, -8000};
    const int32_t joined = CurveFitPoints(points.data(), static_cast<int>(points.size()), &fit, &join);
    EXPECT_GE(joined, PointNearestLine(&join, &fit.control, &points[0], nullptr));
    EXPECT_EQ(PointNearestLine(&join, &fit.control, &fit.anchor1, nullptr), 0);
}

TEST(CurveTest, FitPointsFallsBackToALine) {
    const SPOINT three[3] = {{0, 0}, {500, 900}, {1000, 0}};
    CURVE out;
    out.endFlags = 3;
    EXPECT_EQ(CurveFitPoints(three, 3, &out, nullptr), 0);
    EXPECT_EQ(out, (CURVE{{0, 0}, {500, 0}, {1000, 0}, 1, 0}));
    const SPOINT tiny[5] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}; // shorter than 8 twips in all
    EXPECT_EQ(CurveFitPoints(tiny, 5, &out, nullptr), 0);
    EXPECT_TRUE(out.isLine);
    EXPECT_EQ(out.anchor2, (SPOINT{4, 2}));
    const SPOINT one[1] = {{5, 6}};
    EXPECT_EQ(CurveFitPoints(one, 1, &out, nullptr), 0);
    EXPECT_EQ(out.anchor1, out.anchor2);
    const CURVE untouched = out;
    EXPECT_EQ(CurveFitPoints(one, 0, &out, nullptr), 0);
    EXPECT_EQ(out, untouched);
}

TEST(CurveTest, CubicToQuadraticRoundTripsAQuadratic) {
    std::mt19937 rng(8);
    for (int i = 0; i < 200; ++i) {
        const CURVE q = RandomCurve(rng, 20000);
        SPOINT P[4];
        QuadraticToCubic(&q, P);
        CURVE out[4];
        ASSERT_EQ(CubicToQuadratic(P, out, 4, 20), 1) << q;
        ASSERT_EQ(out[0].anchor1, q.anchor1);
        ASSERT_EQ(out[0].anchor2, q.anchor2);
        if (!out[0].isLine) {
            ASSERT_LE(PointFastDistance(&out[0].control, &q.control), 2) << q;
        }
    }
}

TEST(CurveTest, CubicToQuadraticSplitsAnSCurve) {
    const SPOINT P[4] = {{0, 0}, {4000, 6000}, {6000, -6000}, {10000, 0}};
    CURVE one;
    EXPECT_EQ(CubicToQuadratic(P, &one, 1, 10), 1);
    CURVE out[8];
    const int n = CubicToQuadratic(P, out, 8, 10);
    ASSERT_GT(n, 1);
    ASSERT_LE(n, 8);
    EXPECT_EQ(out[0].anchor1, P[0]);
    EXPECT_EQ(out[n - 1].anchor2, P[3]);
    for (int i = 1; i < n; ++i)
        EXPECT_EQ(out[i].anchor1, out[i - 1].anchor2);
    // Every piece stays close to the cubic.
    for (int i = 0; i < n; ++i) {
        SPOINT mid;
        CurveCalcPoint(&out[i], 0x8000, &mid);
        const int32_t t = CubicNearestPoint(P, &mid);
        SPOINT first[4], second[4];
        CubicDivide(P, 0x10000 - t, first, second);
        EXPECT_LT(PointDistance(&first[3], &mid), 200) << i;
    }
    const SPOINT degenerate[4] = {{0, 0}, {2, 1}, {500, 700}, {1000, 0}};
    EXPECT_EQ(CubicToQuadratic(degenerate, out, 8, 4), 1);
    EXPECT_EQ(out[0].control, degenerate[2]);
    const SPOINT straight[4] = {{0, 0}, {300, 2}, {700, -2}, {1000, 0}};
    EXPECT_EQ(CubicToQuadratic(straight, out, 8, 4), 1);
    EXPECT_TRUE(out[0].isLine);
    EXPECT_EQ(CubicToQuadratic(straight, out, 0, 4), 0);
}

} // namespace
