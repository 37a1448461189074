#include "raster/Fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kDeg = 0x10000; // one degree in 16.16

// Values at and around every boundary the arithmetic cares about.
std::vector<int32_t> Extremes() {
    return {INT32_MIN,
            INT32_MIN + 1,
            -0x40000000,
            -0x10001,
            -0x10000,
            -0x8000,
            -3,
            -1,
            0,
            1,
            2,
            3,
            0x7FFF,
            0x8000,
            0x10000,
            0x10001,
            0x3FFFFFFF,
            0x40000000,
            INT32_MAX - 1,
            INT32_MAX};
}

// a/b with n fraction bits, the magnitude rounded half away from zero, saturated.
int32_t ReferenceDiv(int32_t a, int32_t b, int n) {
    const auto mag = [](int32_t v) -> __int128 { return v == INT32_MIN ? INT32_MAX : std::abs(int64_t{v}); };
    const bool negative = (a < 0) != (b < 0);
    if (b == 0)
        return a >= 0 ? INT32_MAX : INT32_MIN;
    const __int128 q = (2 * (mag(a) << n) + mag(b)) / (2 * mag(b));
    if (q >= (__int128{1} << 31))
        return negative ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(negative ? -q : q);
}

TEST(FixedTest, MultiplyRoundsHalfUpAndSaturates) {
    struct Case {
        int32_t x, y, expected;
    };
    const Case cases[] = {
        {0x8000, 1, 1},
        {-0x8000, 1, 0},
        {0x7FFFFFFF, 0x20000, 0x7FFFFFFF},
        {INT32_MIN, 0x20000, INT32_MIN},
        {0x10000, 0x10000, 0x10000},
        {-0x18000, 0x10000, -0x18000},
        {INT32_MIN, INT32_MIN, INT32_MAX},
        {3, 0x5555, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " * " << c.y);
        EXPECT_EQ(FixedMul(c.x, c.y), c.expected);
    }
}

TEST(FixedTest, DivideEdgeCases) {
    struct Case {
        int32_t a, b, expected;
    };
    const Case cases[] = {
        {2, 3, 0xAAAB},
        {-2, 3, -0xAAAB},
        {1, 2, 0x8000},
        {0x7FFF, 1, 0x7FFF0000},
        {0x8000, 1, INT32_MAX},
        {-0x8000, 1, INT32_MIN},
        {5, 0, INT32_MAX},
        {-5, 0, INT32_MIN},
        {0, 0, INT32_MAX},
        {0, -5, 0},
        {INT32_MIN, INT32_MIN, 0x10000},
        {1, INT32_MIN, 0},
        {0x7FFFFFFF, 0x10000, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(FixedDiv(c.a, c.b), c.expected);
        EXPECT_EQ(_FPDiv(c.a, c.b, 16), c.expected);
    }
}

TEST(FixedTest, DivideMatchesExactRoundingForAnyInput) {
    std::mt19937 rng(7);
    std::vector<int32_t> values = Extremes();
    for (int i = 0; i < 200; ++i)
        values.push_back(static_cast<int32_t>(rng()) >> (rng() % 31));
    for (int n : {0, 1, 8, 16, 20, 23, 24, 30, 31}) {
        for (int32_t a : values)
            for (int32_t b : values)
                ASSERT_EQ(_FPDiv(a, b, n), ReferenceDiv(a, b, n))
                    << a << " / " << b << " with " << n << " bits";
    }
    // Dividends near multiples of the divisor, where the rounding turns.
    for (int i = 0; i < 100000; ++i) {
        const int64_t b = (rng() >> 1) | 1;
        const int64_t k = static_cast<int64_t>(rng()) % ((int64_t{1} << 47) / b);
        const auto a = static_cast<int32_t>(
            std::min<int64_t>((k * b >> 16) + static_cast<int64_t>(rng() % 5) - 2, INT32_MAX));
        ASSERT_EQ(FixedDiv(a, static_cast<int32_t>(b)), ReferenceDiv(a, static_cast<int32_t>(b), 16))
            << a << " / " << b;
    }
}

TEST(FixedTest, DivideWithOtherFractionBits) {
    EXPECT_EQ(_FPDiv(1, 3, 0), 0);
    EXPECT_EQ(_FPDiv(2, 3, 0), 1);
    EXPECT_EQ(_FPDiv(1, 3, 20), 0x55555);
    EXPECT_EQ(_FPDiv(1 << 11, 1, 20), INT32_MAX); // integer quotient reaches 2^(31-20)
    EXPECT_EQ(_FPDiv(-((1 << 11) - 1), 1, 20), -((1 << 11) - 1) * (1 << 20));
}

TEST(FixedTest, NearestMultipleRoundsAwayFromZero) {
    struct Case {
        int32_t v, step, expected;
    };
    const Case cases[] = {{14, 10, 10},   {15, 10, 20}, {-15, 10, -20},
                          {-14, 10, -10}, {7, 0, 7},    {INT32_MIN, -1, INT32_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " step " << c.step);
        EXPECT_EQ(FixedNearestMultiple(c.v, c.step), c.expected);
    }
}

TEST(FixedTest, SineAndCosineEdgeCases) {
    EXPECT_EQ(_FPSin(90 * kDeg, 16, 16), 0x10000);
    EXPECT_EQ(_FPCos(0, 16, 16), 0x10000);
    EXPECT_EQ(_FPSin(-90 * kDeg, 16, 16), -0x10000);
    EXPECT_EQ(_FPSin(450 * kDeg, 16, 16), _FPSin(90 * kDeg, 16, 16));
    EXPECT_EQ(_FPSin(180 * kDeg, 16, 16), 0);
    EXPECT_EQ(_FPSin(0, 16, 16), 0);
    EXPECT_EQ(_FPCos(180 * kDeg, 16, 16), -0x10000);
    EXPECT_EQ(_FPSin(30 * kDeg, 16, 16), 0x8000);
    EXPECT_EQ(_FPCos(60 * kDeg, 16, 16), 0x8000);
    EXPECT_EQ(_FPSin(90, 0, 16), 0x10000);
    EXPECT_EQ(_FPSin(0x5A00000, 20, 30), 0x40000000);
}

TEST(FixedTest, SineAndCosineFollowTheCircle) {
    for (int64_t a = -720LL * kDeg; a <= 720LL * kDeg; a += 0x2F3D) {
        const auto angle = static_cast<int32_t>(a);
        const double radians = a / 65536.0 * M_PI / 180.0;
        const int32_t s = _FPSin(angle, 16, 16);
        const int32_t c = _FPCos(angle, 16, 16);
        ASSERT_NEAR(s, std::sin(radians) * 65536, 1.0) << angle;
        ASSERT_NEAR(c, std::cos(radians) * 65536, 1.0) << angle;
        ASSERT_EQ(_FPSin(-angle, 16, 16), -s) << angle;
        ASSERT_EQ(_FPCos(-angle, 16, 16), c) << angle;
    }
    for (int32_t a : Extremes()) {
        const double radians = std::fmod(a / 65536.0, 360.0) * M_PI / 180.0;
        EXPECT_NEAR(_FPSin(a, 16, 16), std::sin(radians) * 65536, 1.0) << a;
        EXPECT_NEAR(_FPCos(a, 16, 16), std::cos(radians) * 65536, 1.0) << a;
    }
}

TEST(FixedTest, ArctangentEdgeCases) {
    EXPECT_EQ(_VOVTan(0x10000, 16, 16), 45 * kDeg);
    EXPECT_EQ(_VOVTan(-0x10000, 16, 16), -45 * kDeg);
    EXPECT_EQ(_VOVTan(0, 16, 16), 0);
    EXPECT_EQ(_VOVTan2(0, -1, 16, 16), 180 * kDeg);
    EXPECT_EQ(_VOVTan2(0, 0, 16, 16), 90 * kDeg);
    EXPECT_EQ(_VOVTan2(-1, 0, 16, 16), -90 * kDeg);
    EXPECT_EQ(_VOVTan2(5, 5, 16, 16), 45 * kDeg);
    EXPECT_EQ(_VOVTan2(-5, -5, 16, 16), -135 * kDeg);
    EXPECT_EQ(_VOVTan(INT32_MAX, 16, 16), _VOVTan(INT32_MIN, 16, 16) * -1);
    EXPECT_EQ(_VOVTan2(0, 1, 16, 0), 0);
    EXPECT_EQ(_VOVTan2(1, 0, 16, 0), 90);
    EXPECT_EQ(_VOVTan2(0, -1, 16, 20), 0xB400000);
}

TEST(FixedTest, ArctangentFollowsTheCircle) {
    std::mt19937 rng(3);
    std::vector<int32_t> values = Extremes();
    for (int i = 0; i < 300; ++i)
        values.push_back(static_cast<int32_t>(rng()) >> (rng() % 31));
    for (int32_t y : values) {
        for (int32_t x : {-100000, -7, -1, 1, 3, 65536, 1 << 24, INT32_MIN, INT32_MAX}) {
            const int32_t angle = _VOVTan2(y, x, 16, 16);
            ASSERT_GE(angle, -180 * kDeg); // a tiny negative slope left of the origin rounds to -180
            ASSERT_LE(angle, 180 * kDeg);
            // The ratio is taken in 16.16 first, so compare against the angle of that ratio.
            const double ratio = FixedDiv(y, x) / 65536.0;
            double expected = std::atan(ratio) * 180 / M_PI;
            if (x < 0)
                expected += y < 0 ? -180 : 180;
            ASSERT_NEAR(angle / 65536.0, expected, 0.002) << y << ", " << x;
        }
    }
}

TEST(FixedTest, TangentSaturatesAtRightAngle) {
    EXPECT_EQ(FixedTan(45 * kDeg), 0x10000);
    EXPECT_EQ(FixedTan(0), 0);
    EXPECT_EQ(FixedTan(90 * kDeg), INT32_MAX);
    EXPECT_EQ(FixedTan(-90 * kDeg), INT32_MIN);
}

} // namespace
