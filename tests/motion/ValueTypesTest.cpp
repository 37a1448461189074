#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/CubicBezierPoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AnimationCore::DataTypes;
using AnimationCore::Utilities::CRationalTime;

namespace {

TEST(BasicRGBAColor, InterpolationTruncatesTowardTheStart) {
    const BasicRGBAColor from(10, 20, 30, 255), to(20, 10, 30, 0);
    BasicRGBAColor c;
    ASSERT_TRUE(c.GetInterpolatedValues(from, to, 0.5));
    EXPECT_EQ(c, BasicRGBAColor(15, 15, 30, 128));
    ASSERT_TRUE(c.GetInterpolatedValues(from, to, 1.0));
    EXPECT_EQ(c, to);
    for (double bad : {1.0000001, -0.0001, std::nan("")}) {
        EXPECT_FALSE(c.GetInterpolatedValues(from, from, bad));
        EXPECT_EQ(c, to);
    }
}

TEST(BasicColorGradient, InterpolationRepeatsTheShorterGradientsLastStop) {
    BasicColorGradient two, three, result;
    three.SetSimpleGradient(0, BasicRGBAColor(0, 0, 0, 255), 100, BasicRGBAColor(100, 100, 100, 255), 200,
                            BasicRGBAColor(200, 0, 0, 255));
    ASSERT_TRUE(result.GetInterpolatedValues(two, three, 0.5));
    ASSERT_EQ(result.GetCount(), 3u);
    // The third stop runs from the first gradient's second stop (black at 255) to the red stop at 200.
    EXPECT_EQ(result.colors[2], BasicRGBAColor(100, 0, 0, 255));
    EXPECT_EQ(result.positions[2], 228);

    BasicColorGradient extrapolated;
    extrapolated.SetSimpleGradient(0, BasicRGBAColor(1, 2, 3, 4), 100, BasicRGBAColor(5, 6, 7, 8));
    BasicColorGradient to = extrapolated;
    to.positions = {0, 150};
    ASSERT_TRUE(extrapolated.GetInterpolatedValues(extrapolated, to, 2.0));
    EXPECT_EQ(extrapolated.positions[1], 200);
    EXPECT_EQ(extrapolated.colors[1], BasicRGBAColor(5, 6, 7, 8));

    BasicColorGradient empty;
    empty.SetCount(0);
    BasicRGBAColor c;
    EXPECT_FALSE(empty.GetColor(0, c));
    const BasicColorGradient before = result;
    EXPECT_FALSE(result.GetInterpolatedValues(empty, two, 0.5));
    EXPECT_FALSE(result.GetInterpolatedValues(two, empty, 0.5));
    EXPECT_EQ(result, before);
    EXPECT_NE(two, three);
}

TEST(CubicBezierPoint, HandlesAndReversal) {
    CubicBezierPoint p;
    p.anchor.value = 5;
    p.PullHandlesIn();
    p.PullNextHandleOut(CRationalTime(0, 24000));
    bool prevIn = false, nextIn = false;
    p.GetHandleStatus(prevIn, nextIn);
    EXPECT_TRUE(prevIn && nextIn);
    p.PullNextHandleOut(CRationalTime(500, 24000));
    p.PullPrevHandleOut(CRationalTime(-300, 24000));
    p.previous.value = 4;
    p.GetHandleStatus(prevIn, nextIn);
    EXPECT_FALSE(prevIn || nextIn);

    CubicBezierPoint twice = p;
    twice.ReverseHandles();
    EXPECT_EQ(twice.previous.time, CRationalTime(-500, 24000));
    EXPECT_EQ(twice.next.value, 4);
    twice.ReverseHandles();
    EXPECT_EQ(twice, p);

    CubicBezierPoint half, quarter;
    half.anchor.time = CRationalTime(1, 2);
    quarter.anchor.time = CRationalTime(2, 4);
    EXPECT_FALSE(half.TimesAreInSync(quarter));
    EXPECT_TRUE(half >= quarter && half <= quarter);
}

} // namespace
