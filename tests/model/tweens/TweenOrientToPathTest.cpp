#include "model/tweens/TweenEffectsFixture.h"

#include "motion/animation-core/CubicBezierProperty.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace TweenTest {
namespace {

using OrvexMotion::Orvex2DPathPoint;

class OrientToPathTest : public TweenEffectsTest {
protected:
    // Right from the origin to (100, 0), then down to (100, 100); the corner is fixed at frame 12.
    void RightThenDown() {
        core.SetNew2DBezierPath(
            {Orvex2DPathPoint{}, {100, 0, 100, 0, 100, 0}, {100, 100, 100, 100, 100, 100}});
        ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, false));
        ASSERT_EQ(core.GetXProperty()->GetKeyframePtr(1)->GetTime(), Frame(12));
    }

    double Rotation(std::int32_t frame) const {
        double z = 0.0;
        EXPECT_TRUE(core.Get2DRotation(Frame(frame), z));
        return z;
    }

    // Handle times a third of each segment, as the roving pass leaves them, after keyframes were moved by
    // hand.
    void StraightenTimes() {
        for (auto* p : {core.GetXProperty(), core.GetYProperty()})
            for (std::uint32_t i = 0; i + 1 < p->GetTotalKeyframes(); ++i) {
                auto* from = p->GetKeyframePtr(i);
                auto* to = p->GetKeyframePtr(i + 1);
                const Time third = (to->GetTime() - from->GetTime()) * (1.0 / 3.0);
                from->Value().next.time = third;
                to->Value().previous.time = Time(0, third.GetScale()) - third;
            }
        core.RecalcSpatialPathTimeMaps();
    }

    std::uint32_t RotationKeyframes() const { return core.GetRotationZProperty()->GetTotalKeyframes(); }
};

TEST_F(OrientToPathTest, FollowsATurnWithOneKeyframePerFrame) {
    RightThenDown();
    core.SetOrientToPath(true);
    EXPECT_TRUE(core.GetOrientToPath());
    EXPECT_EQ(RotationKeyframes(), 24u);
    EXPECT_NEAR(Rotation(5), 0.0, 1e-9);
    EXPECT_NEAR(Rotation(20), 90.0, 1e-9);
    EXPECT_TRUE(core.GetRotationZProperty()->GetIgnoreTimeMap());

    // The author's rotation at one frame shifts the whole curve.
    const double at10 = Rotation(10);
    ASSERT_TRUE(core.SetRotationZ(Frame(10), at10 + 90.0));
    EXPECT_NEAR(Rotation(20), 180.0, 1e-9);
    EXPECT_NEAR(Rotation(0), 90.0, 1e-9);
    EXPECT_EQ(RotationKeyframes(), 24u);

    core.SetOrientToPath(false);
    EXPECT_EQ(RotationKeyframes(), 1u);
    EXPECT_NEAR(Rotation(20), 90.0, 1e-9);
    EXPECT_FALSE(core.GetRotationZProperty()->GetIgnoreTimeMap());
    EXPECT_FALSE(core.RecalculateRotationforOrientToPath());
}

TEST_F(OrientToPathTest, StartRotationIsKeptOnAStraightPath) {
    ASSERT_TRUE(core.SetRotationZ(core.GetZeroTime(), 30));
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {-70, -70, -70, -70, -70, -70}});
    core.SetOrientToPath(true);
    for (std::int32_t f : {1, 7, 23})
        EXPECT_NEAR(Rotation(f), 30.0, 1e-9) << f;
}

TEST_F(OrientToPathTest, DirectionsAcrossTheAxes) {
    // After a first move to the right, the second leg's direction shows as the rotation.
    struct Case {
        double x, y;
        double expected;
    } cases[] = {{100, -100, -90}, {-100, 0, -180}, {100, 100, 90}, {200, 0, 0},
                 {200, 100, 45},   {0, 100, 135},   {0, -100, -135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        core.SetOrientToPath(false);
        core.ResetRotationZ(false);
        core.SetNew2DBezierPath(
            {Orvex2DPathPoint{}, {100, 0, 100, 0, 100, 0}, {c.x, c.y, c.x, c.y, c.x, c.y}});
        ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, false));
        core.SetOrientToPath(true);
        EXPECT_NEAR(Rotation(22), c.expected, 1e-4);
    }
}

TEST_F(OrientToPathTest, AStillTweenKeepsOneKeyframe) {
    ASSERT_TRUE(core.SetRotationZ(core.GetZeroTime(), 12));
    core.SetOrientToPath(true);
    EXPECT_EQ(RotationKeyframes(), 1u);
    EXPECT_EQ(Rotation(9), 12.0);
    EXPECT_TRUE(core.RecalculateRotationforOrientToPath());
}

TEST_F(OrientToPathTest, StartDirectionComesFromTheFirstMovement) {
    // Still until frame 12, then straight down: no jump when it sets off.
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {0, 100, 0, 100, 0, 100}});
    ASSERT_TRUE(core.GetXProperty()->InsertKeyframe(Frame(12)));
    ASSERT_TRUE(core.GetYProperty()->InsertKeyframe(Frame(12)));
    ASSERT_TRUE(core.Set2DBezierPointData(1, 0, 0, 0, 0, 0, 0));
    core.SetOrientToPath(true);
    for (std::int32_t f = 0; f < 24; ++f)
        EXPECT_NEAR(Rotation(f), 0.0, 1e-9) << f;
}

TEST_F(OrientToPathTest, LookBehindGrowsWithLongTweens) {
    // A right-angle corner just inside a frame's look-behind turns that frame part way; just outside it,
    // fully.
    struct Case {
        std::int32_t frames;
        std::int32_t lookBehind;
    } cases[] = {{100, 20}, {250, 60}, {101, 40}, {600, 140}};
    for (const Case& c : cases) {
        for (const bool inside : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.frames << (inside ? " inside" : " outside"));
            core.SetOrientToPath(false);
            core.SetDuration(Frame(c.frames), false);
            core.SetNew2DBezierPath(
                {Orvex2DPathPoint{}, {1000, 0, 1000, 0, 1000, 0}, {1000, 1000, 1000, 1000, 1000, 1000}});
            ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, false));
            const Time corner(10000 - c.lookBehind + (inside ? 1 : -1), 24000);
            ASSERT_TRUE(core.GetXProperty()->SetKeyframeTime(1u, corner, true, true));
            ASSERT_TRUE(core.GetYProperty()->SetKeyframeTime(1u, corner, true, true));
            StraightenTimes();
            core.SetOrientToPath(true);
            const double turned = Rotation(10);
            if (inside) {
                EXPECT_GT(turned, 0.0);
                EXPECT_LT(turned, 90.0);
            } else {
                EXPECT_NEAR(turned, 90.0, 1e-9);
            }
        }
    }
}

TEST_F(OrientToPathTest, OffsetsRecomputeOnlyInRange) {
    RightThenDown();
    core.SetOrientToPath(true);
    ASSERT_TRUE(core.SetRotationZ(Frame(5), 0));
    core.GetRotationZProperty()->Reset(7.0);
    ASSERT_TRUE(core.OffsetPathPoints(0, 0, 0, true));
    EXPECT_EQ(RotationKeyframes(), 1u);
    ASSERT_TRUE(core.OffsetPathPointsInRange(0, 0, 0, 1, 2));
    EXPECT_EQ(RotationKeyframes(), 24u);
    EXPECT_NEAR(Rotation(20), 97.0, 1e-9);
}

TEST_F(OrientToPathTest, DurationChangesAndLoadingFollowTheFlag) {
    RightThenDown();
    core.SetOrientToPath(true);
    core.SetDuration(Frame(48), true);
    EXPECT_EQ(RotationKeyframes(), 48u);

    std::u16string text;
    ASSERT_TRUE(core.GetXmlDescription(text));
    OrvexMotion::COrvexAnimationCore loaded;
    ASSERT_TRUE(loaded.SetXmlDescription(text, true));
    EXPECT_TRUE(loaded.GetOrientToPath());
    EXPECT_TRUE(loaded.GetRotationZProperty()->GetIgnoreTimeMap());
}

TEST(OrientToPathLongTest, TheLongestTweenStopsAtItsDuration) {
    OrvexMotion::COrvexAnimationCore core;
    core.SetFrameRate(24.0);
    core.InitializePropertyTree();
    core.SetDuration(Time(16000 * 1000, 24000), false);
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {0, 500, 300, 500, 600, 500}, {900, 0, 900, 0, 900, 0}});
    core.SetOrientToPath(true);
    const auto* rotation = core.GetRotationZProperty();
    EXPECT_EQ(rotation->GetTotalKeyframes(), 16000u);
    EXPECT_EQ(rotation->GetKeyframePtr(15999)->GetTime(), Time(15999 * 1000, 24000));
}

} // namespace
} // namespace TweenTest
