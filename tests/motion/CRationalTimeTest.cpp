#include "motion/animation-core/CRationalTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace AnimationCore::Utilities;

namespace {

CRationalTime T(std::int32_t value, std::uint32_t scale = 24000) {
    return CRationalTime(value, scale);
}

TEST(CRationalTime, ZeroScaleBecomesOneAndIsZeroIgnoresScale) {
    EXPECT_EQ(T(5, 0).GetScale(), 1u);
    EXPECT_TRUE(T(0, 7).IsZero());
    CRationalTime t = T(12345);
    std::int32_t frames = -1, thousandths = -1;
    t.GetTime(frames, thousandths);
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(thousandths, 345);
}

TEST(CRationalTime, MixedScaleArithmeticKeepsTheLeftScale) {
    EXPECT_EQ(T(1000) + T(1000, 12000), T(3000));
    EXPECT_EQ(T(1000) - T(1000, 12000), T(-1000));
    EXPECT_EQ(T(3) * 0.5, T(2));
    EXPECT_EQ(T(-3) * 0.5, T(-1));
    // Wrapping products and saturating conversions stay defined.
    EXPECT_EQ(T(std::numeric_limits<std::int32_t>::max()) * 2, T(-2));
    EXPECT_EQ(T(1000) * std::nan(""), T(0));
    EXPECT_EQ(T(1000) * 1e300, T(std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ(T(1000) / T(0), T(0));
}

TEST(CRationalTime, EqualityIsExactWhileOrderingUsesSeconds) {
    const CRationalTime a = T(1000), b = T(2000, 48000);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_FALSE(a <= b);
    EXPECT_FALSE(a >= b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(T(999) < a);
    EXPECT_TRUE(a <= a);
}

TEST(CRationalTime, RecalcValueForScale) {
    struct Case {
        CRationalTime time;
        std::uint32_t scale;
        CRationalTime expected;
    } cases[] = {
        {T(3000), 12000, T(1500, 12000)}, {T(-3001), 12000, T(-1500, 12000)},
        {T(1000), 48000, T(2000, 48000)}, {T(1000), 0, T(1000)},
        {T(0), 30000, T(0, 30000)},
    };
    for (const Case& c : cases) {
        CRationalTime t = c.time;
        t.RecalcValueForScale(c.scale);
        EXPECT_EQ(t, c.expected) << c.time.GetValue() << " to " << c.scale;
    }
    CRationalTime zeroScale = T(500);
    zeroScale.SetScale(0);
    zeroScale.RecalcValueForScale(24000);
    EXPECT_EQ(zeroScale, T(0));
}

TEST(CRationalTime, FrameConversions) {
    EXPECT_EQ(ConvertTimeToFrameIndex(T(10999)), 10u);
    for (auto [in, out] : {std::pair{10499, 10000}, {10500, 11000}, {0, 0}}) {
        CRationalTime t = T(in);
        SnapTimeToFrameBoundry(t);
        EXPECT_EQ(t.GetValue(), out);
    }
    EXPECT_TRUE(T(11000).TimeIsOnFrameBoundary());
    EXPECT_FALSE(T(10999).TimeIsOnFrameBoundary());
    EXPECT_EQ(GetTimeScaleForFrameRate(-1.0), 1u);
    EXPECT_EQ(GetTimeScaleForFrameRate(0.0), 0u);
    EXPECT_EQ(GetTimeScaleForFrameRate(12.0), 12000u);
    EXPECT_EQ(GetTimeScaleForFrameRate(29.97), 29970u);
    EXPECT_EQ(GetTimeScaleForFrameRate(std::nan("")), 0u);
    EXPECT_EQ(GetTimeScaleForFrameRate(1e300), 4294967295u);
    EXPECT_DOUBLE_EQ(GetFrameRateForTimeScale(12000), 12.0);
    EXPECT_EQ(ConvertTimeToRationalTime(-2.0, 24000), T(0));
    EXPECT_EQ(ConvertTimeToRationalTime(0.5, 24000), T(12000));
    EXPECT_EQ(ConvertTimeToRationalTime(0.5, 0), CRationalTime());
    EXPECT_EQ(GetTotalFramesForDuration(T(-1000)), 0u);
    EXPECT_EQ(GetTotalFramesForDuration(T(11000)), 11u);
}

TEST(CRationalTime, PositionsBetweenTimes) {
    EXPECT_DOUBLE_EQ(CalculatePercentBetweenTimes(T(0), T(10000), T(2500)), 0.25);
    EXPECT_DOUBLE_EQ(CalculatePercentBetweenTimes(T(0), T(0), T(0)), 0.0);
    EXPECT_DOUBLE_EQ(GetNormalizedTimeForFrameTime(T(5000), T(11000)), 0.5);
    EXPECT_DOUBLE_EQ(GetNormalizedTimeForFrameTime(T(0), T(11000)), 0.0);
    EXPECT_DOUBLE_EQ(GetNormalizedTimeForFrameTime(T(11000), T(11000)), 0.0);

    CRationalTime factor;
    ASSERT_TRUE(GetDurationScaleFactor(T(11000), T(21000), factor));
    EXPECT_EQ(factor, T(48000));
    EXPECT_FALSE(GetDurationScaleFactor(T(1000), T(21000), factor));
    EXPECT_FALSE(GetDurationScaleFactor(T(11000), T(21000, 12000), factor));
}

} // namespace
