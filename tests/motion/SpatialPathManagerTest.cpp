#include "TestAnimationCore.h"

#include "motion/animation-core/CubicBezierProperty.h"
#include "motion/animation-core/SpatialPathManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace AnimationCore;
using AnimationCore::Properties::CubicBezierProperty;
using AnimationCore::SpatialPath::SpatialPathManager;
using Utilities::CRationalTime;

namespace {

CRationalTime T(std::int32_t value) {
    return CRationalTime(value, 24000);
}

// Counts the roving passes so a batch edit can be seen to run just one.
class CountingPathManager : public SpatialPathManager {
public:
    bool RecalcRovingKeyframeTimes() override {
        ++recalcs;
        return SpatialPathManager::RecalcRovingKeyframeTimes();
    }
    int recalcs = 0;
};

struct PathPoint {
    std::int32_t time;
    double x, y;
    bool roving = false;
};

class SpatialPathManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        core.SetDuration(T(21000), false);
        for (auto* p : {&x, &y})
            p->SetCorePointer(&core);
        path.SetXProperty(&x);
        path.SetYProperty(&y);
        path.SetAnimationCore(&core);
    }

    static void Add(CubicBezierProperty& p, std::int32_t t, double value, bool roving) {
        CubicBezierProperty::Point point;
        point.previous.value = point.anchor.value = point.next.value = value;
        point.SetTimeScale(24000);
        ASSERT_TRUE(p.AddKeyframe(T(t), point));
        p.GetKeyframePtr(p.GetTotalKeyframes() - 1)->SetIsRoving(roving);
    }
    void Build(const std::vector<PathPoint>& points) {
        for (const auto& p : points) {
            Add(x, p.time, p.x, p.roving);
            Add(y, p.time, p.y, p.roving);
        }
    }
    std::int32_t TimeOf(std::uint32_t i) {
        CRationalTime t;
        EXPECT_TRUE(x.GetKeyframeTime(i, t));
        return t.GetValue();
    }
    void ExpectAnchor(std::uint32_t i, double ax, double ay) {
        double px, py, anchorX, anchorY, nx, ny;
        ASSERT_TRUE(path.Get2DBezierPointData(i, px, py, anchorX, anchorY, nx, ny));
        EXPECT_NEAR(anchorX, ax, 1e-9) << i;
        EXPECT_NEAR(anchorY, ay, 1e-9) << i;
    }

    MotionTest::TestAnimationCore core{24000};
    CubicBezierProperty x, y;
    CountingPathManager path;
};

TEST_F(SpatialPathManagerTest, InvalidPathsRefuseEdits) {
    struct Case {
        const char* name;
        int xCount, yCount;
    };
    for (const Case c : {Case{"empty", 0, 0}, Case{"unequal", 3, 2}, Case{"one point", 1, 1}}) {
        SCOPED_TRACE(c.name);
        CubicBezierProperty px, py;
        px.SetCorePointer(&core);
        py.SetCorePointer(&core);
        for (int i = 0; i < c.xCount; ++i)
            Add(px, i * 1000, i, false);
        for (int i = 0; i < c.yCount; ++i)
            Add(py, i * 1000, i, false);
        SpatialPathManager m;
        m.SetXProperty(&px);
        m.SetYProperty(&py);
        m.SetAnimationCore(&core);
        const bool valid = c.xCount == c.yCount;
        EXPECT_EQ(m.GetTotalPathBezierPoints(), valid ? static_cast<std::uint32_t>(c.xCount) : 0u);
        EXPECT_FALSE(m.RemoveBezierPoint(0));
        EXPECT_FALSE(m.RemoveBezierPoint(7));
        EXPECT_FALSE(m.SetPathKeyframeRovingStatus(1u, true));
        if (!valid) {
            EXPECT_FALSE(m.OffsetPathPoints(1, 1, 0, false));
        }
        std::vector<std::uint32_t> fixed;
        EXPECT_FALSE(m.GetNonRovingKeyframeIndexes(fixed));
        EXPECT_EQ(px.GetTotalKeyframes(), static_cast<std::uint32_t>(c.xCount));
    }
    SpatialPathManager unbound;
    EXPECT_EQ(unbound.GetTotalPathBezierPoints(), 0u);
    EXPECT_FALSE(unbound.RecalcRovingKeyframeTimes());
    EXPECT_FALSE(unbound.PropertyIsSpatial(nullptr));
}

TEST_F(SpatialPathManagerTest, ValidationMovesThePathToTheOrigin) {
    Build({{0, 10, 20}, {5000, 30, 50}, {10000, 110, 20}});
    path.ValidatePathKeyframes();
    ExpectAnchor(0, 0, 0);
    ExpectAnchor(1, 20, 30);
    ExpectAnchor(2, 100, 0);
}

TEST_F(SpatialPathManagerTest, ValidationBringsYIntoStepWithX) {
    Build({{0, 0, 0}, {5000, 30, 50}, {10000, 100, 20}});
    y.GetKeyframePtr(1)->SetTime(T(6000));
    x.GetKeyframePtr(1)->SetIsRoving(true);
    path.ValidatePathKeyframes();
    EXPECT_EQ(y.GetKeyframePtr(1)->GetTime(), T(5000));
    EXPECT_TRUE(y.GetKeyframePtr(1)->GetIsRoving());
}

TEST_F(SpatialPathManagerTest, RovingStatusChanges) {
    Build({{0, 0, 0}, {5000, 50, 0}, {6400, 60, 0}, {10000, 100, 0}});
    EXPECT_FALSE(path.SetPathKeyframeRovingStatus(0u, true));
    EXPECT_FALSE(path.SetPathKeyframeRovingStatus(3u, true));
    EXPECT_TRUE(path.SetPathKeyframeRovingStatus(2u, true));
    EXPECT_TRUE(path.GetPathKeyframeRovingStatus(2));
    EXPECT_TRUE(y.GetKeyframePtr(2)->GetIsRoving());
    // Fixing a rover snaps it to its nearest frame.
    x.GetKeyframePtr(2)->SetTime(T(6400));
    y.GetKeyframePtr(2)->SetTime(T(6400));
    EXPECT_TRUE(path.SetPathKeyframeRovingStatus(T(6400), false));
    EXPECT_EQ(TimeOf(2), 6000);
    EXPECT_EQ(y.GetKeyframePtr(2)->GetTime(), T(6000));
    EXPECT_FALSE(path.GetPathKeyframeRovingStatus(2));
    // ... and is refused when that frame is taken.
    path.SetPathKeyframeRovingStatus(2u, true);
    x.GetKeyframePtr(2)->SetTime(T(5200));
    y.GetKeyframePtr(2)->SetTime(T(5200));
    EXPECT_FALSE(path.SetPathKeyframeRovingStatus(2u, false));
    EXPECT_TRUE(path.GetPathKeyframeRovingStatus(2));
}

TEST_F(SpatialPathManagerTest, RovingForTheWholePathRetimesItsInnerKeys) {
    Build({{0, 0, 0}, {1000, 25, 0}, {9000, 50, 0}, {10000, 100, 0}});
    core.ClearHasChanges();
    path.SetPathKeyframesRovingStatus(true);
    EXPECT_TRUE(core.HasChanges());
    EXPECT_FALSE(path.GetPathKeyframeRovingStatus(0));
    EXPECT_TRUE(path.GetPathKeyframeRovingStatus(1));
    EXPECT_TRUE(path.GetPathKeyframeRovingStatus(2));
    EXPECT_FALSE(path.GetPathKeyframeRovingStatus(3));
    EXPECT_EQ(TimeOf(1), 2500);
    EXPECT_EQ(TimeOf(2), 5000);

    // Moving a rover to a time between frames fixes it on the nearest frame.
    CRationalTime out;
    core.ClearHasChanges();
    ASSERT_TRUE(path.SetPathKeyframeValues(&x, 1, T(3100), &x.GetKeyframePtr(1)->Value(), out));
    EXPECT_EQ(out, T(3000));
    EXPECT_EQ(TimeOf(1), 3000);
    EXPECT_FALSE(path.GetPathKeyframeRovingStatus(1));
    EXPECT_FALSE(y.GetKeyframePtr(1)->GetIsRoving());
    EXPECT_TRUE(path.GetPathKeyframeRovingStatus(2));
    EXPECT_TRUE(core.HasChanges());
}

TEST_F(SpatialPathManagerTest, PointsPastTheEndAreRefused) {
    CubicBezierProperty z;
    z.SetCorePointer(&core);
    path.SetZProperty(&z);
    Build({{0, 0, 0}, {5000, 50, 0}});
    Add(z, 0, 0, false);
    Add(z, 5000, 0, false);
    EXPECT_FALSE(path.Set3DBezierPointData(2, 1, 1, 1, 2, 2, 2, 3, 3, 3));
    EXPECT_FALSE(path.Set2DBezierPointData(2, 1, 1, 2, 2, 3, 3));
    EXPECT_EQ(x.GetTotalKeyframes(), 2u);
    ASSERT_TRUE(path.Set3DBezierPointData(1, 40, 1, 1, 60, 2, 2, 60, 2, 2));
    ExpectAnchor(1, 60, 2);
}

TEST_F(SpatialPathManagerTest, RoversAreTimedByDistance) {
    Build({{0, 0, 0}, {3000, 25, 0, true}, {6000, 50, 0, true}, {10000, 100, 0}, {20000, 200, 0}});
    EXPECT_TRUE(path.RecalcRovingKeyframeTimes());
    EXPECT_EQ(TimeOf(1), 2500);
    EXPECT_EQ(TimeOf(2), 5000);
    EXPECT_EQ(TimeOf(3), 10000);
    EXPECT_EQ(y.GetKeyframePtr(1)->GetTime(), T(2500));
    // Handles sit a third of the way to the neighbouring point.
    EXPECT_EQ(x.GetKeyframePtr(0)->Value().next.time, T(833));
    EXPECT_EQ(x.GetKeyframePtr(1)->Value().previous.time, T(-833));
}

TEST_F(SpatialPathManagerTest, RoversLandingOnAFixedFrameStopShortOfIt) {
    Build({{0, 0, 0}, {3000, 100, 0, true}, {6000, 100, 0, true}, {10000, 100, 0}, {20000, 200, 0}});
    EXPECT_TRUE(path.RecalcRovingKeyframeTimes());
    EXPECT_EQ(TimeOf(1), 9900);
    EXPECT_EQ(TimeOf(2), 9950);
    EXPECT_EQ(TimeOf(3), 10000);
}

TEST_F(SpatialPathManagerTest, RoversOnAPathOfNoLengthSpreadEvenly) {
    Build({{0, 0, 0}, {1000, 0, 0, true}, {2000, 0, 0, true}, {9000, 0, 0}});
    EXPECT_TRUE(path.RecalcRovingKeyframeTimes());
    EXPECT_EQ(TimeOf(1), 3000);
    EXPECT_EQ(TimeOf(2), 6000);
}

TEST_F(SpatialPathManagerTest, OffsettingABatchRecalculatesOnce) {
    std::vector<PathPoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back({i * 2000, i * 10.0, 0, i == 4});
    Build(points);
    path.recalcs = 0;
    ASSERT_TRUE(path.OffsetPathPoints(5, -5, 0, true));
    EXPECT_EQ(path.recalcs, 1);
    ExpectAnchor(0, 0, 0);
    ExpectAnchor(9, 95, -5);
}

TEST_F(SpatialPathManagerTest, RemovingTheFirstPointMakesTheNextTheOrigin) {
    Build({{0, 0, 0}, {4000, 10, 20, false}, {8000, 40, 60}});
    ASSERT_TRUE(path.RemoveBezierPoint(0));
    ASSERT_EQ(path.GetTotalPathBezierPoints(), 2u);
    EXPECT_EQ(TimeOf(0), 0);
    ExpectAnchor(0, 0, 0);
    ExpectAnchor(1, 30, 40);
    EXPECT_FALSE(path.RemoveBezierPoint(2));
}

TEST_F(SpatialPathManagerTest, SpatialTimeMapsGiveConstantSpeed) {
    Build({{0, 0, 0}, {10000, 100, 0}, {20000, 200, 0}});
    // Curve the second segment: equal frames must still cover equal distances.
    for (std::uint32_t i : {1u, 2u}) {
        auto* k = y.GetKeyframePtr(i);
        CubicBezierProperty::Point p = k->Value();
        (i == 1 ? p.next : p.previous).value = 80;
        k->SetValue(p);
    }
    x.PullKeyframeHandlesOut(T(10000), false, true);
    x.PullKeyframeHandlesOut(T(20000), true, false);
    path.RecalcSpatialPathTimeMaps();
    // Straight: time unchanged.
    for (std::int32_t t : {0, 2500, 7000})
        EXPECT_EQ(x.RunTimeThroughSpatialTimeMaps(T(t)), T(t)) << t;
    std::vector<double> steps;
    double px = 0, py = 0;
    ASSERT_TRUE(path.Get2DPosition(T(10000), px, py));
    for (std::int32_t t = 11000; t <= 20000; t += 1000) {
        double qx = 0, qy = 0;
        ASSERT_TRUE(path.Get2DPosition(T(t), qx, qy));
        steps.push_back(std::hypot(qx - px, qy - py));
        px = qx, py = qy;
    }
    for (double s : steps)
        EXPECT_NEAR(s, steps.front(), 0.05 * steps.front());
}

TEST_F(SpatialPathManagerTest, MovingAPathKeyframeStaysBetweenItsNeighbours) {
    Build({{0, 0, 0}, {5000, 50, 0}, {10000, 100, 0}});
    CubicBezierProperty::Point p = x.GetKeyframePtr(1)->Value();
    CRationalTime out;
    EXPECT_FALSE(path.SetPathKeyframeValues(&x, 1, T(12000), &p, out));
    EXPECT_EQ(TimeOf(1), 5000);
    EXPECT_TRUE(path.SetPathKeyframeValues(&x, 2, T(40000), &x.GetKeyframePtr(2)->Value(), out));
    EXPECT_EQ(out, T(20000));
    EXPECT_EQ(y.GetKeyframePtr(2)->GetTime(), T(20000));
    EXPECT_FALSE(path.SetPathKeyframeValues(&x, 3, T(1000), &p, out));
    EXPECT_FALSE(path.SetPathKeyframeValues(nullptr, 1, T(1000), &p, out));
}

TEST_F(SpatialPathManagerTest, FarApartKeyframesAreNotSampledFrameByFrame) {
    Build({{0, 0, 0}, {1 << 30, 100, 50}});
    x.PullKeyframeHandlesOut(T(0), false, true);
    std::vector<double> times, distances;
    EXPECT_FALSE(path.GetSpatialPathDistanceArrays(T(0), T(1 << 30), times, distances));
    EXPECT_TRUE(times.empty());
    path.RecalcSpatialPathTimeMaps();
    double v = -1;
    EXPECT_TRUE(x.GetSimpleValueAtTime(T(1 << 29), v, false));
    EXPECT_TRUE(std::isfinite(v));
}

TEST_F(SpatialPathManagerTest, ALongestSegmentStillGetsItsTimeMap) {
    Build({{0, 0, 0}, {16000 * 1000, 300, 0}});
    y.PullKeyframeHandlesOut(T(0), false, true);
    auto* k = y.GetKeyframePtr(0);
    CubicBezierProperty::Point p = k->Value();
    p.next.value = 200;
    k->SetValue(p);
    x.PullKeyframeHandlesOut(T(0), false, true);
    path.RecalcSpatialPathTimeMaps();
    const CRationalTime mid = x.RunTimeThroughSpatialTimeMaps(T(8000 * 1000));
    EXPECT_NE(mid, T(8000 * 1000));
    EXPECT_GT(mid.GetValue(), 0);
    EXPECT_LT(mid.GetValue(), 16000 * 1000);
}

TEST_F(SpatialPathManagerTest, TheCoreForwardsItsHooks) {
    Build({{0, 0, 0}, {3000, 25, 0, true}, {10000, 100, 0}});
    core.spatialPath.SetXProperty(&x);
    core.spatialPath.SetYProperty(&y);
    EXPECT_TRUE(core.PropertyIsSpatial(&y));
    core.RecalcRovingKeyframeTimes();
    EXPECT_EQ(TimeOf(1), 2500);
}

} // namespace
