#include "model/tweens/TweenEffectsFixture.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <string>
#include <vector>

using namespace TweenTest;

namespace {

class TweenColors : public TweenEffectsTest {};

TEST_F(TweenColors, TintStartsOpaqueRedAndClampsItsAmount) {
    ASSERT_TRUE(core.SetColorTransform(u"Tint_ColorXform"));
    ASSERT_TRUE(core.ActiveColorXformIsTint());
    EXPECT_EQ(PropertyIds(*core.GetActiveColorXformContainer()),
              (std::vector<std::u16string>{u"Tint_Color", u"Tint_Amount"}));
    double amount = -1;
    Color color;
    ASSERT_TRUE(core.GetTintValues(Frame(0), amount, color));
    EXPECT_EQ(amount, 0.0);
    EXPECT_EQ(color, Color(255, 0, 0, 255));
    EXPECT_EQ(core.GetColorTransformColorProperty(u"Tint_Color")->GetTotalKeyframes(), 1u);

    ASSERT_TRUE(core.SetTintValues(Frame(10), 150, Color(0, 0, 255, 255)));
    ASSERT_TRUE(core.GetTintValues(Frame(10), amount, color));
    EXPECT_EQ(amount, 100.0);
    EXPECT_EQ(color, Color(0, 0, 255, 255));
    std::u16string id;
    ASSERT_TRUE(core.GetActiveColorTransformID(id));
    EXPECT_EQ(id, u"Tint_ColorXform");
}

TEST_F(TweenColors, KindQueriesAndValueOperationsFollowTheActiveKind) {
    struct Case {
        const char16_t* id;
        bool alpha, brightness, tint, advanced;
    } cases[] = {
        {u"Alpha_ColorXform", true, false, false, false},
        {u"Brightness_ColorXform", false, true, false, false},
        {u"Tint_ColorXform", false, false, true, false},
        {u"Advanced_ColorXform", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id)));
        ASSERT_TRUE(core.SetColorTransform(c.id));
        EXPECT_EQ(core.GetColorContainer()->GetTotalChildContainers(), 1u);
        EXPECT_EQ(core.ActiveColorXformIsAlpha(), c.alpha);
        EXPECT_EQ(core.ActiveColorXformIsBrightness(), c.brightness);
        EXPECT_EQ(core.ActiveColorXformIsTint(), c.tint);
        EXPECT_EQ(core.ActiveColorXformIsAdvanced(), c.advanced);
        double v = 0;
        Color color;
        EXPECT_EQ(core.SetAlphaValue(Frame(3), 50), c.alpha);
        EXPECT_EQ(core.SetBrightnessValue(Frame(3), 50), c.brightness);
        EXPECT_EQ(core.SetTintValues(Frame(3), 50, color), c.tint);
        EXPECT_EQ(core.SetAdvancedColorValues(Frame(3), 50, 1, 50, 1, 50, 1, 50, 1), c.advanced);
        EXPECT_EQ(core.GetAlphaValue(Frame(3), v), c.alpha);
        EXPECT_EQ(core.GetBrightnessValue(Frame(3), v), c.brightness);
        EXPECT_EQ(core.GetTintValues(Frame(3), v, color), c.tint);
        double a, b, d, e, f, g, h;
        EXPECT_EQ(core.GetAdvancedColorValues(Frame(3), v, a, b, d, e, f, g, h), c.advanced);
    }
}

TEST_F(TweenColors, BrightnessOnAlphaTransformChangesNothing) {
    ASSERT_TRUE(core.SetColorTransform(u"Alpha_ColorXform"));
    double alpha = 0;
    ASSERT_TRUE(core.GetAlphaValue(Frame(0), alpha));
    EXPECT_EQ(alpha, 100.0);
    EXPECT_FALSE(core.SetBrightnessValue(Frame(5), 20));
    EXPECT_EQ(core.GetColorTransformBezierProperty(u"Alpha_Amount")->GetTotalKeyframes(), 1u);
    EXPECT_EQ(core.GetColorTransformBezierProperty(u"Brightness_Amount"), nullptr);
    // Ranges: alpha 0 … 100.
    ASSERT_TRUE(core.SetAlphaValue(Frame(5), -20));
    ASSERT_TRUE(core.GetAlphaValue(Frame(5), alpha));
    EXPECT_EQ(alpha, 0.0);
}

TEST_F(TweenColors, UnknownOrOlderIdLeavesNoTransform) {
    ASSERT_TRUE(core.SetColorTransform(u"Brightness_ColorXform"));
    for (const char16_t* id : {u"Alpha_Color", u"alpha_colorxform", u""}) {
        EXPECT_FALSE(core.SetColorTransform(id));
        EXPECT_FALSE(core.HasActiveColorTransform());
        EXPECT_EQ(core.GetColorContainer()->GetTotalChildContainers(), 0u);
        std::u16string out = u"unchanged";
        EXPECT_FALSE(core.GetActiveColorTransformID(out));
        EXPECT_EQ(out, u"unchanged");
    }
}

TEST_F(TweenColors, AdvancedClampsAndResetsOnlyTheNamedProperty) {
    ASSERT_TRUE(core.SetColorTransform(u"Advanced_ColorXform"));
    const Time t = Frame(6);
    ASSERT_TRUE(core.SetAdvancedColorValues(t, 250, -300, -250, 300, 10, 20, 30, 40));
    double v[8];
    ASSERT_TRUE(core.GetAdvancedColorValues(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    EXPECT_EQ(std::vector<double>(v, v + 8), (std::vector<double>{100, -255, -100, 255, 10, 20, 30, 40}));

    const std::u16string other = u"Alpha_Amount";
    core.ResetColorTransform(true, &other);
    core.ResetColorTransform(true, nullptr);
    ASSERT_TRUE(core.GetAdvancedColorValues(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    EXPECT_EQ(v[3], 255.0);

    const std::u16string green = u"AdvClr_G_Offset";
    core.ResetColorTransform(true, &green);
    ASSERT_TRUE(core.GetAdvancedColorValues(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    EXPECT_EQ(std::vector<double>(v, v + 8), (std::vector<double>{100, -255, -100, 0, 10, 20, 30, 40}));
    EXPECT_EQ(core.GetColorTransformBezierProperty(green)->GetTotalKeyframes(), 1u);

    core.ResetColorTransform(false, nullptr);
    ASSERT_TRUE(core.GetAdvancedColorValues(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    EXPECT_EQ(std::vector<double>(v, v + 8), (std::vector<double>{100, 0, 100, 0, 100, 0, 100, 0}));
}

TEST_F(TweenColors, SinglePropertyKindsResetWhateverIsNamed) {
    ASSERT_TRUE(core.SetColorTransform(u"Alpha_ColorXform"));
    ASSERT_TRUE(core.SetAlphaValue(Frame(4), 30));
    const std::u16string unrelated = u"Tint_Amount";
    core.ResetColorTransform(true, &unrelated);
    double alpha = 0;
    ASSERT_TRUE(core.GetAlphaValue(Frame(4), alpha));
    EXPECT_EQ(alpha, 100.0);
    EXPECT_EQ(core.GetColorTransformBezierProperty(u"Alpha_Amount")->GetTotalKeyframes(), 1u);
}

TEST_F(TweenColors, TwoContainersMeanNoActiveTransformButResetTakesTheFirst) {
    ASSERT_TRUE(core.SetColorTransform(u"Brightness_ColorXform"));
    ASSERT_TRUE(core.SetBrightnessValue(Frame(5), 40));
    core.GetColorContainer()->AddPropertyContainer(u"Alpha_ColorXform");
    EXPECT_FALSE(core.HasActiveColorTransform());
    EXPECT_EQ(core.GetActiveColorXformContainer(), nullptr);
    EXPECT_FALSE(core.ActiveColorXformIsBrightness());
    double v = 0;
    EXPECT_FALSE(core.GetBrightnessValue(Frame(5), v));
    EXPECT_EQ(core.GetColorTransformBezierProperty(u"Brightness_Amount"), nullptr);

    core.ResetColorTransform(false, nullptr);
    auto* first =
        core.GetColorContainer()->GetChildContainer(0)->GetPropertyAsCubicBezier(u"Brightness_Amount");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTotalKeyframes(), 1u);
    ASSERT_TRUE(first->GetSimpleValueAtTime(Frame(5), v, false));
    EXPECT_EQ(v, 0.0);
}

TEST_F(TweenColors, RangesInstallOnlyOnTheirOwnKind) {
    ASSERT_TRUE(core.SetColorTransform(u"Brightness_ColorXform"));
    auto* brightness = core.GetColorTransformBezierProperty(u"Brightness_Amount");
    brightness->SetValidMinValue(-1000.0);
    core.SetAlphaMinMaxValue();
    core.SetTintMinMaxValues();
    core.SetAdvancedColorMinMaxValues();
    double min = 0;
    ASSERT_TRUE(brightness->GetValidMinValue(min));
    EXPECT_EQ(min, -1000.0);
    core.SetBrightnessMinMaxValue();
    ASSERT_TRUE(brightness->GetValidMinValue(min));
    EXPECT_EQ(min, -100.0);
}

TEST_F(TweenColors, ATransformOfTheRightIdButWrongPropertyClassesAnswersFalse) {
    // Motion XML can bring a known container id holding properties of unexpected classes.
    auto* xform = core.GetColorContainer()->AddPropertyContainer(u"Tint_ColorXform");
    ASSERT_TRUE(xform->AddProperty(u"Tint_Color", u"Cubic_Bezier"));
    ASSERT_TRUE(xform->AddProperty(u"Tint_Amount", u"Keyframed_Color"));
    ASSERT_TRUE(core.ActiveColorXformIsTint());
    double amount = 0;
    Color color;
    EXPECT_FALSE(core.GetTintValues(Frame(0), amount, color));
    EXPECT_FALSE(core.SetTintValues(Frame(0), 10, color));
    EXPECT_EQ(core.GetColorTransformColorProperty(u"Tint_Color"), nullptr);
    core.ResetColorTransform(false, nullptr);
    core.SetTintMinMaxValues();
}

TEST_F(TweenColors, WithoutColorsGroupEverythingFails) {
    core.GetHeadContainer().RemovePropertyContainer(core.GetColorContainer());
    EXPECT_EQ(core.GetColorContainer(), nullptr);
    EXPECT_FALSE(core.SetColorTransform(u"Alpha_ColorXform"));
    EXPECT_FALSE(core.RemoveColorTransform());
    EXPECT_FALSE(core.HasActiveColorTransform());
    core.ResetColorTransform(false, nullptr);
    double v = 0;
    EXPECT_FALSE(core.GetAlphaValue(Frame(0), v));
}

} // namespace
