#include "TestAnimationCore.h"

#include "motion/animation-core/CubicBezierProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace AnimationCore;
using AnimationCore::Properties::CubicBezierProperty;
using Utilities::CRationalTime;

namespace {

CRationalTime T(std::int32_t value) {
    return CRationalTime(value, 24000);
}

class CubicBezierPropertyTest : public ::testing::Test {
protected:
    void SetUp() override { property.SetCorePointer(&core); }

    void Add(std::int32_t t, double value) {
        CubicBezierProperty::Point p;
        p.previous.value = p.anchor.value = p.next.value = value;
        p.SetTimeScale(24000);
        ASSERT_TRUE(property.AddKeyframe(T(t), p));
    }
    double ValueAt(std::int32_t t) {
        double v = -1;
        EXPECT_TRUE(property.GetSimpleValueAtTime(T(t), v, false)) << t;
        return v;
    }
    CubicBezierProperty::Point PointAt(std::int32_t t) {
        std::uint32_t i = 0;
        EXPECT_TRUE(property.GetKeyframeIndex(T(t), i)) << t;
        return property.GetKeyframePtr(i)->Value();
    }

    MotionTest::TestAnimationCore core{24000};
    CubicBezierProperty property;
};

TEST_F(CubicBezierPropertyTest, StraightSegments) {
    Add(0, 0);
    Add(2000, 10);
    EXPECT_DOUBLE_EQ(ValueAt(500), 2.5);
    EXPECT_DOUBLE_EQ(ValueAt(2000), 10);
    EXPECT_DOUBLE_EQ(ValueAt(3000), 10);
    double start = 0, end = 0;
    ASSERT_TRUE(property.IsSimpleLinear(start, end));
    EXPECT_EQ(end, 10);
}

TEST_F(CubicBezierPropertyTest, PullingHandlesOut) {
    Add(0, 0);
    Add(2000, 5);
    Add(3000, 9);
    property.PullKeyframeHandlesOut(T(2000), true, true);
    const auto p = PointAt(2000);
    EXPECT_EQ(p.previous.time.GetValue(), -665);
    EXPECT_EQ(p.next.time.GetValue(), 333);
    EXPECT_EQ(p.previous.value, 5);
    bool previousIn = true, nextIn = true;
    ASSERT_TRUE(property.GetKeyframeHandleStatus(T(2000), previousIn, nextIn));
    EXPECT_FALSE(previousIn || nextIn);
    double start = 0, end = 0;
    EXPECT_FALSE(property.IsSimpleLinear(start, end));
}

TEST_F(CubicBezierPropertyTest, InsertKeyframeKeepsTheCurve) {
    Add(0, 0);
    Add(6000, 12);
    property.PullKeyframeHandlesOut(T(0), false, true);
    property.PullKeyframeHandlesOut(T(6000), true, false);
    std::vector<double> before;
    for (std::int32_t t = 0; t <= 6000; t += 250)
        before.push_back(ValueAt(t));
    ASSERT_TRUE(property.InsertKeyframe(T(2000)));
    EXPECT_FALSE(property.InsertKeyframe(T(2000)));
    EXPECT_LT(PointAt(0).next.time.GetValue(), 1998);
    EXPECT_GT(PointAt(6000).previous.time.GetValue(), -1998);
    for (std::int32_t t = 0, i = 0; t <= 6000; t += 250, ++i)
        EXPECT_NEAR(ValueAt(t), before[i], 0.01) << t;
    ASSERT_TRUE(property.InsertKeyframe(T(9000)));
    EXPECT_EQ(PointAt(9000), PointAt(6000));
}

TEST_F(CubicBezierPropertyTest, FacingHandlesSpanningTheGap) {
    // x = 0, 1, 0, 1 s at 24 fps has a triple root at the middle frame.
    Add(0, 0);
    Add(24000, 10);
    property.GetKeyframePtr(0)->Value().next.time = T(24000);
    property.GetKeyframePtr(1)->Value().previous.time = T(-24000);
    EXPECT_NEAR(ValueAt(12000), 5.0, 1e-5);
}

TEST_F(CubicBezierPropertyTest, GraphDataRoundTrip) {
    core.SetDuration(T(24000), false);
    Add(0, 0);
    Add(23000, 100);
    std::vector<double> data;
    ASSERT_TRUE(property.GetGraphData(data));
    EXPECT_EQ(data, (std::vector<double>{0, 0, 0, 0, 1, 100, 1, 100}));

    std::vector<double> six{0, 0, 1, 1, 2, 2};
    EXPECT_FALSE(property.SetGraphData(six, false));
    EXPECT_EQ(property.GetTotalKeyframes(), 2u);
    std::vector<double> nan{0, 0, std::nan(""), 0, 1, 1, 1, 1};
    EXPECT_FALSE(property.SetGraphData(nan, false));
    std::vector<double> middle{0, 0, 0.1, 0.5, 0.4, 0.5, 0.5, 0.5, 0.6, 0.5, 0.9, 1, 1, 1};
    ASSERT_TRUE(property.SetGraphData(middle, true));
    EXPECT_EQ(middle[1 + 2 * 3], 50); // the caller's values are scaled too
    EXPECT_TRUE(property.KeyframeExistsAtTime(T(12000), false));

    // A curve entirely below zero keeps its values.
    std::vector<double> negative{0, -30, 0.3, -60, 0.6, -90, 1, -120};
    ASSERT_TRUE(property.SetGraphData(negative, false));
    EXPECT_DOUBLE_EQ(ValueAt(23000), -120);
}

TEST_F(CubicBezierPropertyTest, SpatialTimeMapsPerSegment) {
    Add(0, 0);
    Add(2000, 10);
    Add(5000, 40);
    Easing::TimeMap ease;
    ease.SetType(Easing::TimeMap::kQuadratic);
    ease.SetStrength(-100);
    property.SetInternalTimeMaps({Easing::TimeMap(), ease});
    // Relative time 1000 over a 4000-unit duration whose span is 3000: (1/3)^2 of 3000.
    EXPECT_EQ(property.RunTimeThroughSpatialTimeMaps(T(3000)), T(2000 + 333));
    EXPECT_EQ(property.RunTimeThroughSpatialTimeMaps(T(2000)), T(2000));
    // More segments than maps: the time passes unchanged.
    property.SetInternalTimeMaps({ease});
    Add(1000, 5);
    EXPECT_EQ(property.RunTimeThroughSpatialTimeMaps(T(500)), T(500));
}

TEST_F(CubicBezierPropertyTest, ReverseTwiceIsTheIdentity) {
    std::mt19937 rng(5);
    Add(0, 0);
    for (int i = 0; i < 8; ++i)
        property.SetSimpleValueAtTime(T(static_cast<std::int32_t>(rng() % 20) * 1000), rng() % 100, false);
    for (std::uint32_t i = 0; i < property.GetTotalKeyframes(); ++i) {
        CRationalTime t;
        property.GetKeyframeTime(i, t);
        property.ToggleKeyframeHandles(t);
    }
    std::vector<CubicBezierProperty::Point> before;
    for (std::uint32_t i = 0; i < property.GetTotalKeyframes(); ++i)
        before.push_back(property.GetKeyframePtr(i)->Value());
    ASSERT_TRUE(property.ReverseKeyframes());
    ASSERT_TRUE(property.ReverseKeyframes());
    for (std::uint32_t i = 0; i < property.GetTotalKeyframes(); ++i)
        EXPECT_EQ(property.GetKeyframePtr(i)->Value(), before[i]) << i;
    property.SetIsReadOnly(true);
    EXPECT_FALSE(property.ReverseKeyframes());
}

TEST_F(CubicBezierPropertyTest, EmptyPropertyRefuses) {
    double v = 0;
    EXPECT_FALSE(property.InsertKeyframe(T(1000)));
    EXPECT_FALSE(property.SetSimpleValueAtTime(T(1000), 1, false));
    std::vector<double> data;
    EXPECT_FALSE(property.GetGraphData(data));
    double start = 0, end = 0;
    EXPECT_FALSE(property.IsSimpleLinear(start, end));
    EXPECT_FALSE(property.GetSimpleValueAtTime(T(0), v, false));
}

} // namespace
