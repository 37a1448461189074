#include "motion/animation-core/AnimationMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace AnimationCore::Utilities;

namespace {

TEST(AnimationMaths, Tolerances) {
    EXPECT_EQ(FloatingPointCompare(1.0, 1.0 + 5e-9), 0);
    EXPECT_EQ(FloatingPointCompare(1.0, 1.0 + 2e-8), -1);
    EXPECT_EQ(FloatingPointSign(std::nan("")), 0);
    for (std::uint32_t n = 0; n <= 10; ++n)
        EXPECT_EQ(IsValidNumberOfCubicBezierPoints(n), n == 4 || n == 7 || n == 10) << n;
}

TEST(AnimationMaths, EaseValues) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double value, expected;
    } cases[] = {
        {"simple in", GetSimpleEaseValue(-100, 2, 0.5), 0.25},
        {"simple out", GetSimpleEaseValue(100, 2, 0.5), 0.75},
        {"simple half", GetSimpleEaseValue(50, 2, 0.5), 0.625},
        {"simple power 1", GetSimpleEaseValue(50, 1, 0.5), 0.5},
        {"simple strength 101", GetSimpleEaseValue(101, 2, 0.5), 0.5},
        {"dual first half", GetDualEaseValue(-100, 2, 0.25), 0.125},
        {"dual middle", GetDualEaseValue(-100, 2, 0.5), 0.5},
        {"dual second half", GetDualEaseValue(-100, 2, 0.75), 0.875},
        {"one bounce", GetBounceValue(1, 0.5, false, 0), 1.0},
        {"three bounces, top of first", GetBounceValue(3, 3.0 / 11, false, 0), 1.0},
        {"three bounces, end of first", GetBounceValue(3, 6.0 / 11, false, 0), 0.0},
        {"bounce in", GetBounceInValue(1, 0.5, false, 0), 0.25},
        {"sine start", GetSineValue(1, 0), 0.0},
        {"sine middle", GetSineValue(1, 0.5), 0.5},
        {"sine end", GetSineValue(1, 1), 1.0},
        {"square low", GetSquareWaveValue(2, 0.25), 0.0},
        {"square high", GetSquareWaveValue(2, 0.75), 1.0},
        {"sawtooth rising", GetSawtoothWaveValue(2, 0.25), 0.5},
        {"sawtooth falling", GetSawtoothWaveValue(2, 0.75), 0.5},
        {"sawtooth peak", GetSawtoothWaveValue(2, 0.5), 1.0},
        {"pseudo-random", GetPseudoRandomSquareWaveValue(3, 0.5), 0.316643317},
        {"pseudo-random end", GetPseudoRandomSquareWaveValue(3, 1.0), 0.0},
        {"outside the unit range", GetBounceValue(3, 1.5, false, 0), 1.5},
        {"damped sine at its first peak", GetDampedSineValue(2, 0.2, 0.7), 1.0},
        {"damped wave starts at 0", GetDampedWaveValue(3, 0), 0.0},
        {"huge bounce count is bounded", GetBounceValue(4000000000u, 0.0, true, 0.01), 0.0},
    };
    for (const Case& c : cases)
        // The eases use single-precision pi, so values carry errors near 1e-7.
        EXPECT_NEAR(c.value, c.expected, 1e-6) << c.name;
    EXPECT_TRUE(std::isnan(GetSineValue(1, nan)) || GetSineValue(1, nan) == 0.0);
}

TEST(AnimationMaths, EveryEaseStaysInTheUnitRange) {
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        for (std::uint32_t n : {1u, 2u, 3u, 7u, 100u}) {
            for (double v :
                 {GetBounceValue(n, t, true, 1.0 / 24), GetBounceInValue(n, t, false, 0),
                  GetDampedSineValue(n, t, 0.7), GetSineValue(n, t), GetSawtoothWaveValue(n, t),
                  GetPseudoRandomSquareWaveValue(n, t), GetDampedWaveValue(-static_cast<int>(n), t)}) {
                ASSERT_GE(v, 0.0) << t;
                ASSERT_LE(v, 1.0) << t;
            }
        }
    }
}

TEST(AnimationMaths, SplineEvaluationAndInversion) {
    double y = 0, t = -1;
    ASSERT_TRUE(CalculatePointInSpline(0.5, 0, 0, 0.25, 0.25, 0.75, 0.75, 1, 1, y));
    EXPECT_DOUBLE_EQ(y, 0.500001);
    ASSERT_TRUE(FindBezierTimeAlongSpline(0.5, 0, 0, 0.25, 0.25, 0.75, 0.75, 1, 1, t));
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_FALSE(CalculatePointInSpline(0.5, 1, 0, 1, 0, 1, 0, 1, 1, y));

    // Facing handles that span the whole gap give a triple root at 0.5.
    ASSERT_TRUE(FindBezierTimeAlongSpline(0.5, 0, 0, 1, 0, 0, 0, 1, 0, t));
    EXPECT_NEAR(t, 0.5, 1e-9);

    double roots[3];
    EXPECT_EQ(CubicRoots(0, 0, 0, 5, roots), 0);
    ASSERT_EQ(CubicRoots(0, 1, 0, -1, roots), 2);
    ASSERT_EQ(CullRoots(2, roots), 1);
    EXPECT_DOUBLE_EQ(roots[0], 1.0);
    double odd[3] = {std::nan(""), 0.25, std::numeric_limits<double>::infinity()};
    ASSERT_EQ(CullRoots(3, odd), 1);
    EXPECT_EQ(odd[0], 0.25);
}

TEST(AnimationMaths, SplineSplitMeetsTheCurve) {
    std::array<double, 10> split{};
    ASSERT_TRUE(CalculatePointInSpline(0.3, 0, 0, 10, 40, 60, -20, 100, 50, split));
    double y = 0;
    ASSERT_TRUE(CalculatePointInSpline(0.3, 0, 0, 10, 40, 60, -20, 100, 50, y));
    EXPECT_NEAR(split[5], y - 1e-6, 1e-12);
    // The new handles are collinear with the split point.
    const double cross =
        (split[4] - split[2]) * (split[7] - split[5]) - (split[5] - split[3]) * (split[6] - split[4]);
    EXPECT_NEAR(cross, 0.0, 1e-9);
}

// The chord sum as the sampling formula reads, one chord at a time: the length must equal it bit for bit,
// since roving keyframe times are derived from it.
double ChordSumOneByOne(const double (&x)[4], const double (&y)[4], const double (&z)[4], bool threeD) {
    const double polygon = threeD
                               ? CalcDistance(x[0], y[0], z[0], x[1], y[1], z[1]) +
                                     CalcDistance(x[1], y[1], z[1], x[2], y[2], z[2]) +
                                     CalcDistance(x[2], y[2], z[2], x[3], y[3], z[3])
                               : CalcDistance(x[0], y[0], x[1], y[1]) + CalcDistance(x[1], y[1], x[2], y[2]) +
                                     CalcDistance(x[2], y[2], x[3], y[3]);
    const auto chords = static_cast<std::uint32_t>(std::trunc(std::min(polygon, 100.0)));
    auto at = [](const double(&v)[4], double s) {
        return v[0] + 3.0 * (v[1] - v[0]) * s + 3.0 * (v[2] - 2.0 * v[1] + v[0]) * s * s +
               (v[3] - 3.0 * v[2] + 3.0 * v[1] - v[0]) * s * s * s;
    };
    double sum = 0.0, px = x[0], py = y[0], pz = z[0];
    for (std::uint32_t i = 1; i <= chords; ++i) {
        const double s = static_cast<double>(i) / chords;
        const double qx = at(x, s), qy = at(y, s), qz = at(z, s);
        sum += threeD ? CalcDistance(px, py, pz, qx, qy, qz) : CalcDistance(px, py, qx, qy);
        px = qx, py = qy, pz = qz;
    }
    return std::fabs(sum);
}

TEST(AnimationMaths, LengthsEqualTheChordSumTakenOneByOne) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-80.0, 80.0);
    for (int round = 0; round < 2000; ++round) {
        double x[4], y[4], z[4];
        for (int i = 0; i < 4; ++i)
            x[i] = coordinate(random), y[i] = coordinate(random),
            z[i] = round % 3 == 0 ? 0.0 : coordinate(random);
        if (round % 7 == 0)
            x[2] = x[1], y[2] = y[1], z[2] = z[1]; // a repeated control point
        double flat = -1, solid = -1;
        ASSERT_TRUE(CalculateSplineLength(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], flat));
        ASSERT_TRUE(CalculateSplineLength(x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2], x[3], y[3],
                                          z[3], solid));
        ASSERT_EQ(flat, ChordSumOneByOne(x, y, z, false)) << round;
        ASSERT_EQ(solid, ChordSumOneByOne(x, y, z, true)) << round;
    }
}

TEST(AnimationMaths, LengthsAndChords) {
    double length = -1;
    ASSERT_TRUE(CalculateSplineLength(0, 0, 100, 0, 200, 0, 300, 0, length));
    EXPECT_NEAR(length, 300.0, 1e-9);
    ASSERT_TRUE(CalculateSplineLength(0, 0, 0.1, 0, 0.2, 0, 0.5, 0, length));
    EXPECT_EQ(length, 0.0);
    const double nan = std::nan("");
    ASSERT_TRUE(CalculateSplineLength(nan, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, length));
    EXPECT_EQ(length, 0.0);

    const std::vector<double> distances{0, 10, 30}, times{0, 0.5, 1};
    EXPECT_DOUBLE_EQ(FindTimeForDistanceInChordedApproximation(20, times, distances), 0.75);
    EXPECT_DOUBLE_EQ(FindTimeForDistanceInChordedApproximation(31, times, distances), 1.0);
    EXPECT_DOUBLE_EQ(FindTimeForDistanceInChordedApproximation(5, times, {0, 10}), 0.0);
}

TEST(AnimationMaths, RescaleCurvePointData) {
    std::vector<double> result;
    // Normalised into the unit square.
    ASSERT_TRUE(RescaleCurvePointData({2, 10, 3, 20, 4, 30, 6, 50}, result, 0, 1e9, true));
    EXPECT_EQ(result, (std::vector<double>{0, 0, 0.25, 10, 0.5, 20, 1, 40}));
    // A curve entirely below zero keeps its shape.
    const std::vector<double> negative{0, -30, 1, -60, 2, -90, 3, -120};
    ASSERT_TRUE(RescaleCurvePointData(negative, result, -1e9, 1e9, false));
    EXPECT_EQ(result, negative);
    // A curve above maxY is squeezed toward its bottom.
    ASSERT_TRUE(RescaleCurvePointData({0, 0, 1, 50, 2, 100, 3, 200}, result, 0, 100, false));
    EXPECT_EQ(result, (std::vector<double>{0, 0, 1, 25, 2, 50, 3, 100}));
    EXPECT_FALSE(RescaleCurvePointData({0, 0, 1, 1}, result, 0, 1, true));

    std::vector<double> points{0, 0.5, 1, 0.25, 2, 1, 3, 0}, copy;
    ASSERT_TRUE(ScaleCurvePointYValues(points, copy, 100));
    EXPECT_EQ(points, (std::vector<double>{0, 50, 1, 25, 2, 100, 3, 0}));
    EXPECT_EQ(copy[1], 0.5);
}

} // namespace
