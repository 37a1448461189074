#include "model/tweens/TweenEffectsFixture.h"

#include "motion/animation-core/AnimationCoreHost.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace TweenTest {
namespace {

using TransformTest = TweenEffectsTest;

double ValueAt(const OrvexMotion::COrvexAnimationCore::BezierProperty* p, const Time& t) {
    double v = 0.0;
    EXPECT_TRUE(p->GetSimpleValueAtTime(t, v, false));
    return v;
}

TEST_F(TransformTest, ThreeDRotationsNeedA3DTween) {
    EXPECT_FALSE(core.SetRotationX(Frame(2), 10));
    EXPECT_FALSE(core.SetRotationY(Frame(2), 10));
    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(core.Get3DRotation(Frame(2), x, y, z));
    EXPECT_TRUE(core.Set3DRotation(Frame(2), 10, 20, 30));
    ASSERT_TRUE(core.Get2DRotation(Frame(2), z));
    EXPECT_EQ(z, 30.0);

    ASSERT_TRUE(core.Add3DProperties());
    EXPECT_TRUE(core.Set3DRotation(Frame(4), 1, 2, 3));
    ASSERT_TRUE(core.Get3DRotation(Frame(4), x, y, z));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(z, 3.0);
}

TEST_F(TransformTest, ResetsKeepTheStartValueOnlyWhenAsked) {
    ASSERT_TRUE(core.SetScaleX(core.GetZeroTime(), 150));
    ASSERT_TRUE(core.SetScaleX(Frame(10), 50));
    core.ResetScaleX(true);
    EXPECT_EQ(core.GetScaleXProperty()->GetTotalKeyframes(), 1u);
    EXPECT_EQ(ValueAt(core.GetScaleXProperty(), Frame(10)), 150.0);

    ASSERT_TRUE(core.SetScaleX(Frame(10), 50));
    core.ResetScaleX(false);
    EXPECT_EQ(ValueAt(core.GetScaleXProperty(), core.GetZeroTime()), 100.0);
    EXPECT_EQ(ValueAt(core.GetScaleXProperty(), Frame(10)), 100.0);

    // Positions never keep their start.
    ASSERT_TRUE(core.SetPosition(core.GetZeroTime(), 5, 5, 0));
    core.ResetAllProperties(true);
    double x = 1, y = 1;
    ASSERT_TRUE(core.Get2DPosition(Frame(3), x, y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

TEST_F(TransformTest, GrowScaleValuesSkipsAZeroFactor) {
    ASSERT_TRUE(core.SetScaleX(Frame(10), 50));
    ASSERT_TRUE(core.SetScaleY(Frame(10), 70));
    EXPECT_TRUE(core.GrowScaleValues(2, 0));
    EXPECT_EQ(ValueAt(core.GetScaleXProperty(), core.GetZeroTime()), 200.0);
    EXPECT_EQ(ValueAt(core.GetScaleXProperty(), Frame(10)), 100.0);
    EXPECT_EQ(ValueAt(core.GetScaleYProperty(), Frame(10)), 70.0);

    OrvexMotion::COrvexAnimationCore empty;
    EXPECT_TRUE(empty.GrowScaleValues(2, 2));
}

TEST_F(TransformTest, SimpleLinearRotationReadsBack) {
    struct Case {
        double start, end;
        bool direction;
        std::uint32_t turns, degrees;
    } cases[] = {{30, -700, false, 2, 10},
                 {0, 45.9, true, 0, 45},
                 {10, 10, true, 0, 0},
                 {-5, 1e12, true, 11930464, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        core.ResetRotationZ(false);
        ASSERT_TRUE(core.SetRotationZ(core.GetZeroTime(), c.start));
        ASSERT_TRUE(core.GetRotationZProperty()->SetSimpleValueAtTime(Frame(23), c.end, false));
        ASSERT_TRUE(core.IsSimpleLinearZRotation());
        bool direction = !c.direction;
        std::uint32_t turns = 99, degrees = 99;
        ASSERT_TRUE(core.GetSimpleLinearRotation(direction, turns, degrees));
        EXPECT_EQ(direction, c.direction);
        EXPECT_EQ(turns, c.turns);
        EXPECT_EQ(degrees, c.degrees);
    }
    // A second keyframe short of the last frame is not the simple form.
    core.ResetRotationZ(false);
    ASSERT_TRUE(core.SetRotationZ(Frame(20), 90));
    EXPECT_FALSE(core.IsSimpleLinearZRotation());
}

TEST_F(TransformTest, SetSimpleLinearRotationTurnsOrientToPathOff) {
    core.SetNew2DBezierPath({{0, 0, 0, 0, 0, 0}, {100, 0, 100, 0, 100, 0}});
    core.SetOrientToPath(true);
    ASSERT_TRUE(core.GetOrientToPath());
    ASSERT_TRUE(core.SetRotationZ(core.GetZeroTime(), 10));
    bool direction = true;
    std::uint32_t turns = 0, degrees = 0;
    EXPECT_FALSE(core.GetSimpleLinearRotation(direction, turns, degrees));

    ASSERT_TRUE(core.SetSimpleLinearRotation(false, 1, 90));
    EXPECT_FALSE(core.GetOrientToPath());
    const auto* rotation = core.GetRotationZProperty();
    ASSERT_EQ(rotation->GetTotalKeyframes(), 2u);
    EXPECT_EQ(ValueAt(rotation, core.GetZeroTime()), 10.0);
    EXPECT_EQ(rotation->GetKeyframePtr(1)->GetTime(), Time(23000, 24000));
    EXPECT_EQ(ValueAt(rotation, Frame(23)), -440.0);
    ASSERT_TRUE(core.GetSimpleLinearRotation(direction, turns, degrees));
    EXPECT_FALSE(direction);
    EXPECT_EQ(turns, 1u);
    EXPECT_EQ(degrees, 90u);
}

TEST_F(TransformTest, PositionChangesNeedMoreThanOnePathPoint) {
    ASSERT_TRUE(core.GetXProperty()->SetSimpleValueAtTime(Frame(5), 40, false));
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 0u);
    EXPECT_FALSE(core.Has2DPositionChanges());
    EXPECT_FALSE(core.HasPositionChanges());

    OrvexMotion::COrvexAnimationCore path;
    path.SetFrameRate(24.0);
    path.InitializePropertyTree();
    path.SetDuration(Frame(24), false);
    path.SetNew2DBezierPath({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
    ASSERT_EQ(path.GetTotalPathBezierPoints(), 2u);
    EXPECT_FALSE(path.Has2DPositionChanges());
    ASSERT_TRUE(path.Set2DBezierPointData(1, 10, 0, 10, 0, 10, 0));
    EXPECT_TRUE(path.Has2DPositionChanges());
    EXPECT_FALSE(path.Has3DPositionChanges());
    ASSERT_TRUE(path.Add3DProperties());
    EXPECT_TRUE(path.Has3DPositionChanges());
}

TEST_F(TransformTest, MissingOrMistypedPropertiesAnswerFalse) {
    OrvexMotion::COrvexAnimationCore bare;
    double x = 0, y = 0;
    EXPECT_FALSE(bare.SetScaleX(Frame(1), 5));
    EXPECT_FALSE(bare.GetSkew(Frame(1), x, y));
    EXPECT_FALSE(bare.SetRotationZ(Frame(1), 5));
    EXPECT_FALSE(bare.SetPosition(Frame(1), 1, 1, 0));
    EXPECT_FALSE(bare.Get2DPosition(Frame(1), x, y));
    EXPECT_FALSE(bare.SetSimpleLinearRotation(true, 1, 0));
    EXPECT_FALSE(bare.Add3DProperties());
    EXPECT_FALSE(bare.Remove3DProperties());
    bare.ResetAllProperties(false);
    bare.ReverseAllProperties();

    // A "Scale_X" of another class is not taken for the scale.
    auto* group = bare.GetHeadContainer().AddPropertyContainer(u"Transformation");
    ASSERT_TRUE(group->AddProperty(u"Scale_X", u"Keyframed_Color"));
    EXPECT_EQ(bare.GetScaleXProperty(), nullptr);
    EXPECT_EQ(bare.GetBezierPropertyHelper(u"", u"Scale_X"), nullptr);
    EXPECT_FALSE(bare.SetScaleX(Frame(1), 5));
}

TEST_F(TransformTest, TouchMarksThePathProperties) {
    struct Clock : AnimationCore::Core::AnimationCoreHost {
        std::uint32_t GetTimeStamp() override { return now; }
        std::uint32_t now = 7;
    } clock;
    core.SetHost(&clock);
    clock.now = 1234;
    core.TouchLastChangeTimeForSpatialProperties();
    EXPECT_EQ(core.GetXProperty()->GetLastChangeTime(), 1234u);
    EXPECT_EQ(core.GetYProperty()->GetLastChangeTime(), 1234u);
    EXPECT_NE(core.GetRotationZProperty()->GetLastChangeTime(), 1234u);
    core.SetHost(nullptr);
}

} // namespace
} // namespace TweenTest
