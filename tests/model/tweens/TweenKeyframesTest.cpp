#include "model/tweens/TweenEffectsFixture.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <string>
#include <vector>

using namespace TweenTest;

namespace {

constexpr std::uint32_t kPosition = 0x7;
constexpr std::uint32_t kColors = 0x3C00;
constexpr std::uint32_t kAll = 0xFFFFFFFF;

class TweenKeyframes : public TweenEffectsTest {
protected:
    // A path right along X through three fixed points at frames 0, 10 and 23.
    void MakePath() {
        ASSERT_TRUE(core.SetPosition(Frame(10), 100, 0, 0));
        ASSERT_TRUE(core.SetPosition(Frame(23), 300, 0, 0));
        ASSERT_EQ(core.GetTotalPathBezierPoints(), 3u);
    }

    Time PathPointTime(std::uint32_t index) {
        Time t;
        EXPECT_TRUE(core.GetXProperty()->GetKeyframeTime(index, t));
        return t;
    }

    std::vector<std::uint32_t>
    KeyframeCounts(std::initializer_list<const AnimationCore::Properties::AnimationPropertyBase*> ps) {
        std::vector<std::uint32_t> counts;
        for (const auto* p : ps)
            counts.push_back(p->GetTotalKeyframes());
        return counts;
    }
};

TEST_F(TweenKeyframes, MaskOfZeroFindsAndChangesNothing) {
    ASSERT_TRUE(core.SetScaleX(Frame(4), 150));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(kAll, Frame(4)));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0, Frame(4)));
    EXPECT_FALSE(core.InsertKeyframeAtTime(0, Frame(6)));
    EXPECT_FALSE(core.RemoveKeyframeAtTime(0, Frame(4), false));
    EXPECT_FALSE(core.LockChangingPropertiesValuesAtTime(0, Frame(2)));
    EXPECT_EQ(core.GetScaleXProperty()->GetTotalKeyframes(), 2u);
    EXPECT_FALSE(core.InsertRemoveLockHelper(kAll, Frame(6), 4, false));
    EXPECT_EQ(core.GetScaleXProperty()->GetTotalKeyframes(), 2u);
}

TEST_F(TweenKeyframes, RovingPathKeyframesDoNotCountUntilFixed) {
    MakePath();
    ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, true));
    core.RecalcRovingKeyframeTimes();
    const Time roving = PathPointTime(1);
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(kPosition, roving));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(kPosition, Frame(0)));
    // Y is not looked at by the query; X stands for the whole path.
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x2, Frame(0)));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x2 | 0x4, Frame(23)));

    ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, false));
    const Time fixed = PathPointTime(1);
    EXPECT_TRUE(fixed.TimeIsOnFrameBoundary());
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(kPosition, fixed));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(0x1, fixed));
}

TEST_F(TweenKeyframes, WholeFrameRemoveTakesARoverInsideTheFrame) {
    MakePath();
    ASSERT_TRUE(core.SetPathKeyframeRovingStatus(1u, true));
    core.RecalcRovingKeyframeTimes();
    const Time roving = PathPointTime(1);
    ASSERT_FALSE(roving.TimeIsOnFrameBoundary());
    const Time frameStart(roving.GetValue() / 1000 * 1000, roving.GetScale());

    core.RemoveKeyframeAtTime(kPosition, frameStart, false);
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 3u);
    core.RemoveKeyframeAtTime(kPosition, frameStart, true);
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 2u);
    EXPECT_EQ(core.GetYProperty()->GetTotalKeyframes(), 2u);
}

TEST_F(TweenKeyframes, PositionInsertAndLockActOnThePath) {
    MakePath();
    EXPECT_TRUE(core.InsertKeyframeAtTime(kPosition, Frame(5)));
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 4u);
    double x = 0, y = 0;
    ASSERT_TRUE(core.Get2DPosition(Frame(5), x, y));
    EXPECT_NEAR(x, 50, 1e-6);

    // Locking after the last path point adds nothing; before it, a point.
    core.LockChangingPropertiesValuesAtTime(kPosition, Frame(23));
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 4u);
    core.LockChangingPropertiesValuesAtTime(kPosition, Frame(15));
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 5u);
    EXPECT_TRUE(core.RemoveKeyframeAtTime(kPosition, Frame(15), false));
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 4u);
}

TEST_F(TweenKeyframes, TransformGroupsFollowTheirBitsAnd3DRotationsOnlyIn3D) {
    auto* rotationZ = core.GetRotationZProperty();
    EXPECT_FALSE(core.InsertKeyframeAtTime(0x80 | 0x100, Frame(5)));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x80, Frame(0)));
    EXPECT_EQ(rotationZ->GetTotalKeyframes(), 1u);

    struct Case {
        std::uint32_t bit;
        AnimationCore::Properties::CubicBezierProperty* property;
    } cases[] = {
        {0x8, core.GetScaleXProperty()},
        {0x10, core.GetScaleYProperty()},
        {0x20, core.GetSkewXProperty()},
        {0x40, core.GetSkewYProperty()},
        {0x200, rotationZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(c.bit, Frame(5)));
        EXPECT_TRUE(core.InsertKeyframeAtTime(c.bit, Frame(5)));
        EXPECT_EQ(c.property->GetTotalKeyframes(), 2u);
        EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(c.bit, Frame(5)));
        EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(kAll & ~c.bit, Frame(5)));
        EXPECT_TRUE(core.RemoveKeyframeAtTime(c.bit, Frame(5), false));
        EXPECT_EQ(c.property->GetTotalKeyframes(), 1u);
    }

    ASSERT_TRUE(core.Add3DProperties());
    EXPECT_TRUE(core.InsertKeyframeAtTime(0x80, Frame(5)));
    EXPECT_EQ(core.GetRotationXProperty()->GetTotalKeyframes(), 2u);
    EXPECT_EQ(core.GetRotationYProperty()->GetTotalKeyframes(), 1u);
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(0x80, Frame(5)));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x100, Frame(5)));
}

TEST_F(TweenKeyframes, LockAddsKeyframesOnlyBeforeALaterKeyframe) {
    auto* scaleX = core.GetScaleXProperty();
    ASSERT_TRUE(core.SetScaleX(Frame(10), 200));
    core.LockChangingPropertiesValuesAtTime(0x18, Frame(15));
    EXPECT_EQ(scaleX->GetTotalKeyframes(), 2u);
    EXPECT_EQ(core.GetScaleYProperty()->GetTotalKeyframes(), 1u);
    EXPECT_TRUE(core.LockChangingPropertiesValuesAtTime(0x8, Frame(5)));
    EXPECT_EQ(scaleX->GetTotalKeyframes(), 3u);
    double x = 0, y = 0;
    ASSERT_TRUE(core.GetScale(Frame(5), x, y));
    EXPECT_GT(x, 100.0);
    EXPECT_LT(x, 200.0);
}

TEST_F(TweenKeyframes, ColourBitsMatchOnlyTheActiveKind) {
    ASSERT_TRUE(core.SetColorTransform(u"Alpha_ColorXform"));
    ASSERT_TRUE(core.SetAlphaValue(Frame(5), 50));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x800, Frame(5)));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x1000 | 0x2000, Frame(5)));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(0x400, Frame(5)));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(kColors, Frame(5)));

    // Editing takes the whole container, whichever colour bit is set.
    ASSERT_TRUE(core.SetColorTransform(u"Tint_ColorXform"));
    auto* amount = core.GetColorTransformBezierProperty(u"Tint_Amount");
    auto* colour = core.GetColorTransformColorProperty(u"Tint_Color");
    EXPECT_TRUE(core.InsertKeyframeAtTime(0x400, Frame(8)));
    EXPECT_EQ(KeyframeCounts({amount, colour}), (std::vector<std::uint32_t>{2, 2}));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(0x800, Frame(8)));
    EXPECT_TRUE(core.RemoveKeyframeAtTime(0x2000, Frame(8), false));
    EXPECT_EQ(KeyframeCounts({amount, colour}), (std::vector<std::uint32_t>{1, 1}));

    // A tint missing one of its two properties is not looked at.
    ASSERT_TRUE(core.InsertKeyframeAtTime(kColors, Frame(8)));
    ASSERT_TRUE(core.GetActiveColorXformContainer()->RemoveProperty(u"Tint_Amount"));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x800, Frame(8)));
}

TEST_F(TweenKeyframes, FilterBitsQueryByKindButEditEveryFilter) {
    std::uint32_t index = 0;
    ASSERT_TRUE(core.AddFilter(u"Blur_Filter", index));
    ASSERT_TRUE(core.AddFilter(u"Glow_Filter", index));
    auto* blurX = core.GetFilterBezierProperty(0, u"Blur_BlurX");
    auto* glowColor = core.GetFilterColorProperty(1, u"Glow_Color");
    EXPECT_TRUE(core.InsertKeyframeAtTime(0x4000, Frame(7)));
    EXPECT_EQ(KeyframeCounts({blurX, glowColor}), (std::vector<std::uint32_t>{2, 2}));

    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x4000, Frame(7)));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(0x8000, Frame(7)));
    EXPECT_TRUE(core.PropertiesHaveKeyframeAtTime(0x10000, Frame(7)));
    EXPECT_FALSE(core.PropertiesHaveKeyframeAtTime(0x8000, Frame(8)));

    // Lock after the last keyframe adds nothing; remove clears every filter.
    core.LockChangingPropertiesValuesAtTime(0x100000, Frame(9));
    EXPECT_EQ(KeyframeCounts({blurX, glowColor}), (std::vector<std::uint32_t>{2, 2}));
    core.LockChangingPropertiesValuesAtTime(0x100000, Frame(3));
    EXPECT_EQ(KeyframeCounts({blurX, glowColor}), (std::vector<std::uint32_t>{3, 3}));
    EXPECT_TRUE(core.RemoveKeyframeAtTime(0x8000, Frame(7), false));
    EXPECT_EQ(KeyframeCounts({blurX, glowColor}), (std::vector<std::uint32_t>{2, 2}));
}

TEST_F(TweenKeyframes, HandleStatusOnAPathPropertyMovesThePathPoint) {
    ASSERT_TRUE(core.Add3DProperties());
    ASSERT_TRUE(core.SetPosition(Frame(10), 100, 50, 20));
    ASSERT_TRUE(core.SetPosition(Frame(23), 300, 0, 40));
    const Time t = Frame(10);
    bool previousIn = false, nextIn = false;
    ASSERT_TRUE(core.GetXProperty()->GetKeyframeHandleStatus(t, previousIn, nextIn));

    core.SetKeyframeHandleStatus(core.GetYProperty(), t, !previousIn, !nextIn);
    for (auto* p : {core.GetXProperty(), core.GetYProperty(), core.GetZProperty()}) {
        bool prev = previousIn, next = nextIn;
        ASSERT_TRUE(p->GetKeyframeHandleStatus(t, prev, next));
        EXPECT_EQ(prev, !previousIn);
        EXPECT_EQ(next, !nextIn);
    }

    // Any other property keeps to itself.
    auto* scaleX = core.GetScaleXProperty();
    ASSERT_TRUE(core.SetScaleX(Frame(10), 200));
    ASSERT_TRUE(core.SetScaleX(Frame(20), 100));
    ASSERT_TRUE(scaleX->GetKeyframeHandleStatus(t, previousIn, nextIn));
    core.ToggleKeyframeHandles(scaleX, t);
    bool prev = previousIn, next = nextIn;
    ASSERT_TRUE(scaleX->GetKeyframeHandleStatus(t, prev, next));
    EXPECT_NE(std::make_pair(prev, next), std::make_pair(previousIn, nextIn));
    bool xPrev = false, xNext = false, xPrevAfter = true, xNextAfter = true;
    core.GetXProperty()->GetKeyframeHandleStatus(t, xPrev, xNext);
    core.ToggleKeyframeHandles(core.GetZProperty(), t);
    core.GetXProperty()->GetKeyframeHandleStatus(t, xPrevAfter, xNextAfter);
    EXPECT_NE(std::make_pair(xPrev, xNext), std::make_pair(xPrevAfter, xNextAfter));

    // Missing properties and properties of another kind are ignored.
    core.SetKeyframeHandleStatus(nullptr, t, true, true);
    core.ToggleKeyframeHandles(nullptr, t);
}

} // namespace
