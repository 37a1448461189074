#include "model/tweens/TweenEffectsFixture.h"

#include "motion/animation-core/CubicBezierProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace TweenTest {
namespace {

using OrvexMotion::Orvex2DPathPoint;
using OrvexMotion::Orvex3DPathPoint;

class MotionPathTest : public TweenEffectsTest {
protected:
    Time PointTime(std::uint32_t i) const { return core.GetXProperty()->GetKeyframePtr(i)->GetTime(); }

    void ExpectAnchor(std::uint32_t i, double x, double y) const {
        double px, py, ax, ay, nx, ny;
        ASSERT_TRUE(core.Get2DBezierPointData(i, px, py, ax, ay, nx, ny));
        EXPECT_NEAR(ax, x, 1e-9);
        EXPECT_NEAR(ay, y, 1e-9);
    }

    // Fixed points at 0 and at frame 22, straight from the origin to (220, 0).
    void StraightTwoPointPath() {
        core.SetNew2DBezierPath({{0, 0, 0, 0, 0, 0}, {220, 0, 220, 0, 220, 0}});
        ASSERT_TRUE(core.GetXProperty()->SetKeyframeTime(1u, Frame(22), true, true));
        ASSERT_TRUE(core.GetYProperty()->SetKeyframeTime(1u, Frame(22), true, true));
        ASSERT_EQ(PointTime(1), Frame(22));
    }
};

TEST_F(MotionPathTest, NewPathStartsAtTheOriginWithRovingInnerPoints) {
    core.SetNew2DBezierPath(
        {{100, 50, 100, 50, 100, 50}, {200, 50, 200, 50, 200, 50}, {300, 150, 300, 150, 300, 150}});
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 3u);
    ExpectAnchor(0, 0, 0);
    ExpectAnchor(1, 100, 0);
    ExpectAnchor(2, 200, 100);
    EXPECT_FALSE(core.GetPathKeyframeRovingStatus(0));
    EXPECT_TRUE(core.GetPathKeyframeRovingStatus(1));
    EXPECT_FALSE(core.GetPathKeyframeRovingStatus(2));
    EXPECT_EQ(PointTime(0), core.GetZeroTime());
    EXPECT_EQ(PointTime(2), Frame(23));
    // Travelled 100 of 100 + 100√2 pixels by point 1.
    const double share = 100.0 / (100.0 + 100.0 * std::sqrt(2.0));
    EXPECT_NEAR(PointTime(1).GetValue(), 23000 * share, 1.0);
    EXPECT_EQ(core.GetYProperty()->GetKeyframePtr(1)->GetTime(), PointTime(1));
}

TEST_F(MotionPathTest, CurvedFirstPointKeepsItsHandles) {
    core.SetNew2DBezierPath({{10, 10, 20, 10, 30, 20}, {80, 40, 80, 40, 80, 40}});
    double px, py, ax, ay, nx, ny;
    ASSERT_TRUE(core.Get2DBezierPointData(0, px, py, ax, ay, nx, ny));
    EXPECT_EQ(ax, 0.0);
    EXPECT_EQ(nx, 10.0);
    EXPECT_EQ(ny, 10.0);
}

TEST_F(MotionPathTest, TheWrongDimensionChangesNothing) {
    core.SetNew3DBezierPath({Orvex3DPathPoint{}, {5, 5, 5, 5, 5, 5, 5, 5, 5}});
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 1u);

    ASSERT_TRUE(core.Add3DProperties());
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {5, 5, 5, 5, 5, 5}});
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 1u);
    core.SetNew3DBezierPath({{1, 2, 1, 2, 1, 2, 3, 3, 3}, {5, 5, 5, 5, 5, 5, 7, 7, 7}});
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 2u);
    double px, py, pz, ax, ay, az, nx, ny, nz;
    ASSERT_TRUE(core.Get3DBezierPointData(1, px, py, pz, ax, ay, az, nx, ny, nz));
    EXPECT_EQ(ax, 4.0);
    EXPECT_EQ(ay, 3.0);
    EXPECT_EQ(az, 4.0);
}

TEST_F(MotionPathTest, AnEmptyListKeepsThePath) {
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {50, 0, 50, 0, 50, 0}});
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 2u);
    core.SetNew2DBezierPath({});
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 2u);
    ASSERT_TRUE(core.Add3DProperties());
    core.SetNew3DBezierPath({});
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 2u);
}

TEST_F(MotionPathTest, ASingleRecordLeavesOnePointAtZeroTime) {
    core.SetNew2DBezierPath({{40, 40, 40, 40, 40, 40}});
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 1u);
    EXPECT_EQ(PointTime(0), core.GetZeroTime());
    ExpectAnchor(0, 0, 0);
}

TEST_F(MotionPathTest, LongListsOnShortTweensKeepOnlyPointsAfterZeroTime) {
    struct Case {
        std::int32_t frames;
        std::size_t records;
        std::uint32_t kept;
    } cases[] = {{2, 250, 101}, {2, 50, 50}, {24, 2000, 2000}, {1, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        core.SetDuration(Frame(c.frames), false);
        std::vector<Orvex2DPathPoint> points;
        for (std::size_t i = 0; i < c.records; ++i) {
            const double v = static_cast<double>(i);
            points.push_back({v, v * 0.5, v, v * 0.5, v, v * 0.5});
        }
        core.SetNew2DBezierPath(points);
        ASSERT_EQ(core.GetTotalPathBezierPoints(), c.kept);
        for (std::uint32_t i = 1; i < c.kept; ++i)
            ASSERT_LT(PointTime(i - 1), PointTime(i)) << i;
        EXPECT_EQ(PointTime(c.kept - 1), c.kept > 1 ? Frame(c.frames - 1) : core.GetZeroTime());
    }
}

TEST_F(MotionPathTest, InsertedSegmentsRoveBetweenTheirNeighbours) {
    StraightTwoPointPath();
    core.Insert2DRovingPathSegment(0, {{110, 0, 110, 0, 110, 0}});
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 3u);
    EXPECT_EQ(PointTime(1), Frame(11));
    EXPECT_TRUE(core.GetPathKeyframeRovingStatus(1));
    EXPECT_EQ(PointTime(2), Frame(22));

    // Two records between frames 10 and 40, placed at thirds first; an even path keeps them there.
    core.SetDuration(Frame(48), false);
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {100, 0, 100, 0, 100, 0}, {400, 0, 400, 0, 400, 0}});
    ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, false));
    Time moved;
    AnimationCore::DataTypes::CubicBezierPoint value = core.GetXProperty()->GetKeyframePtr(1)->Value();
    ASSERT_TRUE(core.SetPathKeyframeValues(core.GetXProperty(), 1, Frame(10), &value, moved));
    ASSERT_TRUE(core.SetPathKeyframeValues(core.GetXProperty(), 2, Frame(40),
                                           &core.GetXProperty()->GetKeyframePtr(2)->Value(), moved));
    ASSERT_EQ(PointTime(1), Frame(10));
    ASSERT_EQ(PointTime(2), Frame(40));
    core.Insert2DRovingPathSegment(1, {{200, 0, 200, 0, 200, 0}, {300, 0, 300, 0, 300, 0}});
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 5u);
    EXPECT_EQ(PointTime(2), Frame(20));
    EXPECT_EQ(PointTime(3), Frame(30));
    ExpectAnchor(3, 300, 0);
}

TEST_F(MotionPathTest, InsertionNeedsTwoNeighboursAndRoom) {
    StraightTwoPointPath();
    core.Insert2DRovingPathSegment(1, {{5, 5, 5, 5, 5, 5}});
    core.Insert2DRovingPathSegment(0, {});
    core.Insert3DRovingPathSegment(0, {Orvex3DPathPoint{}});
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 2u);

    // Neighbours one unit apart leave no time for a new point: nothing is overwritten.
    ASSERT_TRUE(core.GetXProperty()->SetKeyframeTime(1u, Time(1, 24000), true, true));
    ASSERT_TRUE(core.GetYProperty()->SetKeyframeTime(1u, Time(1, 24000), true, true));
    core.Insert2DRovingPathSegment(0, {{7, 7, 7, 7, 7, 7}, {8, 8, 8, 8, 8, 8}});
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 2u);
    ExpectAnchor(1, 220, 0);
}

TEST_F(MotionPathTest, BatchesHoldRovingTimesUntilTheyEnd) {
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {100, 0, 100, 0, 100, 0}, {200, 0, 200, 0, 200, 0}});
    const Time before = PointTime(1);
    EXPECT_NEAR(before.GetValue(), 11500, 1);
    core.BeginBatchSpatialPathChange();
    ASSERT_TRUE(core.Set2DBezierPointData(2, 500, 0, 500, 0, 500, 0));
    core.OffsetPathPointsInRange(100, 0, 0, 2, 2);
    EXPECT_EQ(PointTime(1), before);
    core.EndBatchSpatialPathChange();
    EXPECT_NEAR(PointTime(1).GetValue(), 23000.0 * 100 / 600, 1);
}

TEST_F(MotionPathTest, RovingStatusRules) {
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {100, 0, 100, 0, 100, 0}, {300, 0, 300, 0, 300, 0}});
    ASSERT_TRUE(core.GetPathKeyframeRovingStatus(1));
    EXPECT_FALSE(core.SetPathKeyframeRovingStatus(0u, true));
    EXPECT_FALSE(core.SetPathKeyframeRovingStatus(2u, true));
    EXPECT_FALSE(core.GetPathKeyframeRovingStatus(7));

    const Time roving = PointTime(1);
    ASSERT_NE(roving.GetValue() % 1000, 0);
    // Made fixed, it snaps to the nearest frame.
    ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, false));
    EXPECT_EQ(PointTime(1).GetValue() % 1000, 0);
    EXPECT_NEAR(PointTime(1).GetValue(), roving.GetValue(), 500);

    // The time form refuses when the flag already holds or no point is there.
    EXPECT_FALSE(core.SetPathKeyframeRovingStatus(PointTime(1), false));
    EXPECT_FALSE(core.SetPathKeyframeRovingStatus(Time(1234, 24000), true));
    EXPECT_TRUE(core.SetPathKeyframeRovingStatus(PointTime(1), true));
    EXPECT_TRUE(core.GetPathKeyframeRovingStatus(1));

    core.SetPathKeyframesRovingStatus(false);
    EXPECT_FALSE(core.GetPathKeyframeRovingStatus(1));
}

TEST_F(MotionPathTest, FixingRefusedWhereAKeyframeSits) {
    core.SetNew2DBezierPath(
        {Orvex2DPathPoint{}, {1, 0, 1, 0, 1, 0}, {22.8, 0, 22.8, 0, 22.8, 0}, {23, 0, 23, 0, 23, 0}});
    // Point 2 roves close to the last point; the nearest frame is the last point's.
    ASSERT_TRUE(core.GetPathKeyframeRovingStatus(2));
    ASSERT_GT(PointTime(2).GetValue(), 22500);
    EXPECT_FALSE(core.SetPathKeyframeRovingStatus(2u, false));
    EXPECT_TRUE(core.GetPathKeyframeRovingStatus(2));
}

TEST_F(MotionPathTest, ReverseAndRemoveKeepThePathAnchored) {
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {100, 0, 100, 0, 100, 0}, {100, 100, 100, 100, 100, 100}});
    ASSERT_TRUE(core.ReverseMotionPath());
    ExpectAnchor(0, 0, 0);
    ExpectAnchor(2, -100, -100);
    ASSERT_TRUE(core.RemoveBezierPoint(1));
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 2u);
    core.ClearBezierPath();
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 1u);
    EXPECT_FALSE(core.RemoveBezierPoint(0));

    OrvexMotion::COrvexAnimationCore bare;
    EXPECT_FALSE(bare.ReverseMotionPath());
    EXPECT_EQ(bare.GetTotalPathBezierPoints(), 0u);
    bare.SetNew2DBezierPath({Orvex2DPathPoint{}, {1, 1, 1, 1, 1, 1}});
    bare.BeginBatchSpatialPathChange();
    bare.EndBatchSpatialPathChange();
}

TEST_F(MotionPathTest, SelectedPathKeyframesAreRemovedTogether) {
    core.SetNew2DBezierPath({Orvex2DPathPoint{}, {100, 0, 100, 0, 100, 0}, {200, 0, 200, 0, 200, 0}});
    core.SelectPathKeyframeAtTime(PointTime(1), true);
    EXPECT_TRUE(core.GetYProperty()->KeyframeAtTimeIsSelected(PointTime(1)));
    core.RemoveSelectedPathKeyframes();
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 2u);
    core.SelectAllPathKeyframes(true);
    EXPECT_TRUE(core.GetXProperty()->KeyframeAtTimeIsSelected(core.GetZeroTime()));
}

} // namespace
} // namespace TweenTest
