#include "model/tweens/TweenEffectsFixture.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <string>
#include <vector>

using namespace TweenTest;

namespace {

class TweenFilters : public TweenEffectsTest {
protected:
    std::vector<std::u16string> FilterIds() { return ChildIds(*core.GetFiltersContainer()); }

    void AddFilters(std::initializer_list<const char16_t*> ids) {
        for (const char16_t* id : ids) {
            std::uint32_t index = 0;
            ASSERT_TRUE(core.AddFilter(id, index));
        }
    }

    std::uint32_t Keyframes(std::uint32_t filter, const char16_t* id) {
        return core.GetFilterChildContainer(filter)->GetProperty(id)->GetTotalKeyframes();
    }
};

TEST_F(TweenFilters, InsertAppendsPastTheEndAndRewritesTheIndex) {
    std::uint32_t index = 0;
    ASSERT_TRUE(core.AddFilter(u"Blur_Filter", index));
    EXPECT_EQ(index, 0u);
    index = 7;
    ASSERT_TRUE(core.InsertFilter(u"Glow_Filter", index));
    EXPECT_EQ(index, 1u);
    index = 2;
    ASSERT_TRUE(core.InsertFilter(u"Bevel_Filter", index));
    EXPECT_EQ(index, 2u);
    index = 0;
    ASSERT_TRUE(core.InsertFilter(u"AdjustColor_Filter", index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(FilterIds(), (std::vector<std::u16string>{u"AdjustColor_Filter", u"Blur_Filter", u"Glow_Filter",
                                                        u"Bevel_Filter"}));
    EXPECT_TRUE(core.HasFilters());
    EXPECT_EQ(core.GetTotalFilters(), 4u);

    for (const char16_t* bad : {u"blur_filter", u"Blur", u"Filters", u""}) {
        index = 9;
        EXPECT_FALSE(core.InsertFilter(bad, index));
        index = 1;
        EXPECT_FALSE(core.InsertFilter(bad, index));
    }
    EXPECT_EQ(core.GetTotalFilters(), 4u);
    EXPECT_EQ(FilterIds()[1], u"Blur_Filter");
}

TEST_F(TweenFilters, EveryKindStartsWithItsTableDefaults) {
    AddFilters({u"DropShadow_Filter", u"Blur_Filter", u"Glow_Filter", u"Bevel_Filter", u"GradientGlow_Filter",
                u"GradientBevel_Filter", u"AdjustColor_Filter"});
    const Time t = Frame(0);
    double bx, by, strength, angle, distance;
    Color c1, c2;
    bool k, inner, hide;
    std::uint32_t quality = 9, type = 9;
    Gradient g;

    ASSERT_TRUE(
        core.GetDropShadowFilterValues(0, t, bx, by, strength, angle, distance, c1, k, inner, hide, quality));
    EXPECT_EQ((std::vector<double>{bx, by, strength, angle, distance}),
              (std::vector<double>{5, 5, 100, 45, 5}));
    EXPECT_EQ(c1, Color(0, 0, 0, 255));
    EXPECT_FALSE(k || inner || hide);
    EXPECT_EQ(quality, 1u);

    ASSERT_TRUE(core.GetBlurFilterValues(1, t, bx, by, quality));
    EXPECT_EQ((std::vector<double>{bx, by}), (std::vector<double>{5, 5}));

    ASSERT_TRUE(core.GetGlowFilterValues(2, t, bx, by, strength, c1, k, inner, quality));
    EXPECT_EQ(c1, Color(255, 0, 0, 255));
    EXPECT_EQ(strength, 100.0);

    // Bevel: the ten properties in table order; quality is stored 0 and read clamped to 1.
    EXPECT_EQ(
        PropertyIds(*core.GetFilterChildContainer(3)),
        (std::vector<std::u16string>{u"Bevel_BlurX", u"Bevel_BlurY", u"Bevel_Strength", u"Bevel_Quality",
                                     u"Bevel_ShadowColor", u"Bevel_HilightColor", u"Bevel_Angle",
                                     u"Bevel_Distance", u"Bevel_Knockout", u"Bevel_Type"}));
    ASSERT_TRUE(core.GetBevelFilterValues(3, t, bx, by, strength, angle, distance, c1, c2, k, type, quality));
    EXPECT_EQ(c1, Color(0, 0, 0, 255));
    EXPECT_EQ(c2, Color(255, 255, 255, 255));
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(quality, 1u);
    EXPECT_EQ(angle, 45.0);
    std::uint32_t stored = 9;
    core.GetFilterUintProperty(3, u"Bevel_Quality")->GetValidMinValue(stored);
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(PropertyIds(*core.GetFilterChildContainer(3)).size(), 10u);

    ASSERT_TRUE(
        core.GetGradientGlowFilterValues(4, t, bx, by, strength, angle, distance, k, type, g, quality));
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(g.positions, (std::vector<std::int32_t>{0, 255}));
    EXPECT_EQ(g.colors, (std::vector<Color>{Color(255, 255, 255, 0), Color(0, 0, 0, 255)}));

    ASSERT_TRUE(
        core.GetGradientBevelFilterValues(5, t, bx, by, strength, angle, distance, k, type, g, quality));
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(g.positions, (std::vector<std::int32_t>{0, 128, 255}));
    EXPECT_EQ(g.colors,
              (std::vector<Color>{Color(255, 255, 255, 255), Color(255, 0, 0, 0), Color(0, 0, 0, 255)}));

    double brightness, contrast, saturation, hue;
    ASSERT_TRUE(core.GetAdjustColorFilterValues(6, t, brightness, contrast, saturation, hue));
    EXPECT_EQ((std::vector<double>{brightness, contrast, saturation, hue}),
              (std::vector<double>{0, 0, 0, 0}));

    // Every keyframed property starts with one keyframe at zero time.
    for (std::uint32_t i = 0; i < core.GetTotalFilters(); ++i) {
        const auto* filter = core.GetFilterChildContainer(i);
        for (std::uint32_t p = 0; p < filter->GetTotalProperties(); ++p) {
            const auto* property = filter->GetProperty(p);
            if (property->GetSupportsKeyframes()) {
                EXPECT_EQ(property->GetTotalKeyframes(), 1u)
                    << std::string(property->GetId().begin(), property->GetId().end());
            }
        }
    }
}

TEST_F(TweenFilters, MoveLandsBeforeTheFilterAtTheTarget) {
    struct Case {
        std::uint32_t from, to;
        bool moved;
        std::vector<std::u16string> order;
    } cases[] = {
        {0, 2, true, {u"Blur_Filter", u"Glow_Filter", u"Bevel_Filter"}},
        {0, 3, true, {u"Blur_Filter", u"Bevel_Filter", u"Glow_Filter"}},
        {2, 0, true, {u"Bevel_Filter", u"Glow_Filter", u"Blur_Filter"}},
        {1, 1, true, {u"Glow_Filter", u"Blur_Filter", u"Bevel_Filter"}},
        {1, 2, true, {u"Glow_Filter", u"Blur_Filter", u"Bevel_Filter"}},
        {0, 4, false, {u"Glow_Filter", u"Blur_Filter", u"Bevel_Filter"}},
        {3, 0, false, {u"Glow_Filter", u"Blur_Filter", u"Bevel_Filter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        ASSERT_TRUE(core.RemoveAllFilters());
        AddFilters({u"Glow_Filter", u"Blur_Filter", u"Bevel_Filter"});
        EXPECT_EQ(core.MoveFilter(c.from, c.to), c.moved);
        EXPECT_EQ(FilterIds(), c.order);
    }
}

TEST_F(TweenFilters, RemoveEnableAndIndexesOutOfRange) {
    AddFilters({u"Glow_Filter", u"Blur_Filter"});
    EXPECT_FALSE(core.RemoveFilter(2));
    EXPECT_EQ(core.GetTotalFilters(), 2u);

    core.EnableFilter(1, false);
    EXPECT_FALSE(core.FilterIsEnabled(1));
    EXPECT_TRUE(core.FilterIsEnabled(0));
    EXPECT_TRUE(core.FilterIsEnabled(5));
    core.EnableFilter(5, false);
    // Disabling keeps values and keyframes.
    std::uint32_t quality = 0;
    double bx = 0, by = 0;
    EXPECT_TRUE(core.GetBlurFilterValues(1, Frame(0), bx, by, quality));
    core.EnableFilter(1, true);
    EXPECT_TRUE(core.FilterIsEnabled(1));

    ASSERT_TRUE(core.RemoveFilter(0));
    EXPECT_EQ(FilterIds(), (std::vector<std::u16string>{u"Blur_Filter"}));
    EXPECT_EQ(core.GetFilterChildContainer(1), nullptr);
    EXPECT_EQ(core.GetFilterBezierProperty(1, u"Blur_BlurX"), nullptr);
    EXPECT_NE(core.GetFilterBezierProperty(0, u"Blur_BlurX"), nullptr);
    EXPECT_EQ(core.GetFilterBezierProperty(0, u"Blur_Quality"), nullptr);
    EXPECT_NE(core.GetFilterUintProperty(0, u"Blur_Quality"), nullptr);
    ASSERT_TRUE(core.RemoveAllFilters());
    EXPECT_FALSE(core.HasFilters());
}

TEST_F(TweenFilters, WithoutFiltersGroupEveryOperationFails) {
    core.GetHeadContainer().RemovePropertyContainer(core.GetFiltersContainer());
    ASSERT_EQ(core.GetFiltersContainer(), nullptr);
    EXPECT_EQ(core.GetTotalFilters(), 0u);
    EXPECT_FALSE(core.HasFilters());
    EXPECT_TRUE(core.FilterIsEnabled(0));
    std::uint32_t index = 3;
    EXPECT_FALSE(core.InsertFilter(u"Blur_Filter", index));
    EXPECT_EQ(index, 3u);
    EXPECT_FALSE(core.AddFilter(u"Blur_Filter", index));
    EXPECT_FALSE(core.RemoveFilter(0));
    EXPECT_FALSE(core.RemoveAllFilters());
    EXPECT_FALSE(core.MoveFilter(0, 0));
    core.EnableFilter(0, false);
    core.ResetAllFilters();
    core.SetBlurFilterMinMaxValues(0);
    EXPECT_EQ(core.GetFilterChildContainer(0), nullptr);
    EXPECT_EQ(core.GetFilterColorProperty(0, u"Glow_Color"), nullptr);
    double v = 0;
    std::uint32_t q = 0;
    EXPECT_FALSE(core.SetBlurFilterValues(0, Frame(0), 1, 1, 1));
    EXPECT_FALSE(core.GetBlurFilterValues(0, Frame(0), v, v, q));
    EXPECT_FALSE(core.SetAdjustColorFilterValues(0, Frame(0), 1, 1, 1, 1));
    EXPECT_FALSE(core.GetAdjustColorFilterValues(0, Frame(0), v, v, v, v));
}

TEST_F(TweenFilters, BlurValuesClampAndRefuseAnotherKind) {
    AddFilters({u"Blur_Filter", u"Glow_Filter"});
    ASSERT_TRUE(core.SetBlurFilterValues(0, Frame(10), 300, -4, 7));
    double bx = 0, by = 0;
    std::uint32_t quality = 0;
    ASSERT_TRUE(core.GetBlurFilterValues(0, Frame(10), bx, by, quality));
    EXPECT_EQ(bx, 255.0);
    EXPECT_EQ(by, 0.0);
    EXPECT_EQ(quality, 3u);
    std::uint32_t stored = 0;
    core.GetFilterUintProperty(0, u"Blur_Quality")->GetValue(stored);
    EXPECT_EQ(stored, 3u);

    // Limits install only on a filter of their own kind.
    auto* blurX = core.GetFilterBezierProperty(0, u"Blur_BlurX");
    blurX->SetValidMaxValue(1000.0);
    core.SetGlowFilterMinMaxValues(0);
    core.SetBlurFilterMinMaxValues(1);
    double max = 0;
    ASSERT_TRUE(blurX->GetValidMaxValue(max));
    EXPECT_EQ(max, 1000.0);
    core.SetBlurFilterMinMaxValues(0);
    ASSERT_TRUE(blurX->GetValidMaxValue(max));
    EXPECT_EQ(max, 255.0);

    EXPECT_FALSE(core.SetBlurFilterValues(1, Frame(10), 20, 20, 2));
    EXPECT_EQ(Keyframes(1, u"Glow_BlurX"), 1u);
    EXPECT_FALSE(core.GetBlurFilterValues(1, Frame(10), bx, by, quality));
}

TEST_F(TweenFilters, WritingTheValuesAlreadyHeldAddsNoKeyframe) {
    AddFilters({u"DropShadow_Filter", u"GradientBevel_Filter"});
    const Time t = Frame(12);
    double bx, by, strength, angle, distance;
    Color color;
    bool k, inner, hide;
    std::uint32_t quality, type;
    ASSERT_TRUE(core.GetDropShadowFilterValues(0, t, bx, by, strength, angle, distance, color, k, inner, hide,
                                               quality));
    ASSERT_TRUE(core.SetDropShadowFilterValues(0, t, bx, by, strength, angle, distance, color, k, inner, hide,
                                               quality));
    Gradient g;
    ASSERT_TRUE(
        core.GetGradientBevelFilterValues(1, t, bx, by, strength, angle, distance, k, type, g, quality));
    ASSERT_TRUE(
        core.SetGradientBevelFilterValues(1, t, bx, by, strength, angle, distance, g, k, type, quality));
    for (std::uint32_t f = 0; f < 2; ++f)
        for (std::uint32_t p = 0; p < core.GetFilterChildContainer(f)->GetTotalProperties(); ++p) {
            const auto* property = core.GetFilterChildContainer(f)->GetProperty(p);
            if (property->GetSupportsKeyframes()) {
                EXPECT_EQ(property->GetTotalKeyframes(), 1u);
            }
        }

    // A changed gradient does key that time, and reads back between the keyframes interpolated.
    g.colors[1] = Color(0, 0, 255, 0);
    ASSERT_TRUE(
        core.SetGradientBevelFilterValues(1, t, bx, by, strength, angle, distance, g, k, type, quality));
    EXPECT_EQ(Keyframes(1, u"GradientBevel_Gradient"), 2u);
    Gradient between;
    ASSERT_TRUE(core.GetGradientBevelFilterValues(1, Frame(6), bx, by, strength, angle, distance, k, type,
                                                  between, quality));
    EXPECT_GT(between.colors[1].red, 0);
    EXPECT_GT(between.colors[1].blue, 0);
}

TEST_F(TweenFilters, ResetRestoresDefaultsWithOneKeyframe) {
    AddFilters({u"DropShadow_Filter"});
    ASSERT_TRUE(core.SetDropShadowFilterValues(0, Frame(5), 20, 20, 50, 90, 10, Color(1, 2, 3, 4), true, true,
                                               true, 2));
    ASSERT_TRUE(core.SetDropShadowFilterValues(0, Frame(15), 30, 30, 60, 80, 20, Color(5, 6, 7, 8), true,
                                               true, true, 2));
    EXPECT_EQ(Keyframes(0, u"DropShadow_BlurX"), 3u);

    const std::u16string glow = u"Glow_Color";
    core.ResetFilter(core.GetFilterChildContainer(0), true, &glow);
    core.ResetFilter(core.GetFilterChildContainer(0), true, nullptr);
    EXPECT_EQ(Keyframes(0, u"DropShadow_BlurX"), 3u);

    const std::u16string angleId = u"DropShadow_Angle";
    core.ResetFilter(core.GetFilterChildContainer(0), true, &angleId);
    EXPECT_EQ(Keyframes(0, u"DropShadow_Angle"), 1u);
    EXPECT_EQ(Keyframes(0, u"DropShadow_BlurX"), 3u);
    double angle = 0;
    ASSERT_TRUE(core.GetFilterBezierProperty(0, angleId)->GetSimpleValueAtTime(Frame(15), angle, false));
    EXPECT_EQ(angle, 45.0);

    core.ResetAllFilters();
    EXPECT_EQ(Keyframes(0, u"DropShadow_BlurX"), 1u);
    double bx, by, strength, distance;
    Color color;
    bool k, inner, hide;
    std::uint32_t quality;
    ASSERT_TRUE(core.GetDropShadowFilterValues(0, Frame(15), bx, by, strength, angle, distance, color, k,
                                               inner, hide, quality));
    EXPECT_EQ(bx, 5.0);
    EXPECT_EQ(color, Color(0, 0, 0, 255));
    EXPECT_FALSE(k || inner || hide);
    EXPECT_EQ(quality, 1u);
    core.ResetFilter(nullptr, false, nullptr);
}

TEST_F(TweenFilters, AFailedWriteKeepsWhatWasWrittenBeforeIt) {
    AddFilters({u"DropShadow_Filter"});
    ASSERT_TRUE(core.GetFilterChildContainer(0)->RemoveProperty(u"DropShadow_Knockout"));
    EXPECT_FALSE(core.SetDropShadowFilterValues(0, Frame(8), 20, 21, 50, 90, 10, Color(1, 2, 3, 4), true,
                                                true, true, 2));
    double bx, by, strength, angle, distance;
    Color color;
    ASSERT_TRUE(core.GetFilterBezierProperty(0, u"DropShadow_Distance")
                    ->GetSimpleValueAtTime(Frame(8), distance, false));
    EXPECT_EQ(distance, 10.0);
    ASSERT_TRUE(core.GetFilterColorProperty(0, u"DropShadow_Color")->GetValueAtTime(Frame(8), color, false));
    EXPECT_EQ(color, Color(1, 2, 3, 4));
    bool inner = false;
    core.GetFilterBoolProperty(0, u"DropShadow_InnerShadow")->GetValue(inner);
    EXPECT_FALSE(inner);
    bool k, hide;
    std::uint32_t quality;
    EXPECT_FALSE(core.GetDropShadowFilterValues(0, Frame(8), bx, by, strength, angle, distance, color, k,
                                                inner, hide, quality));
    EXPECT_EQ(bx, 20.0);
}

TEST_F(TweenFilters, EachValueLandsInThePropertyItNamesAndReadsBack) {
    AddFilters({u"Bevel_Filter", u"GradientBevel_Filter", u"Glow_Filter"});
    const Time t = Frame(6);
    auto bezier = [&](std::uint32_t filter, const char16_t* id) {
        double value = -1;
        EXPECT_TRUE(core.GetFilterBezierProperty(filter, id)->GetSimpleValueAtTime(t, value, false));
        return value;
    };
    auto count = [&](std::uint32_t filter, const char16_t* id) {
        std::uint32_t value = 99;
        core.GetFilterUintProperty(filter, id)->GetValue(value);
        return value;
    };
    auto flag = [&](std::uint32_t filter, const char16_t* id) {
        bool value = false;
        core.GetFilterBoolProperty(filter, id)->GetValue(value);
        return value;
    };
    auto colour = [&](std::uint32_t filter, const char16_t* id) {
        Color value;
        EXPECT_TRUE(core.GetFilterColorProperty(filter, id)->GetValueAtTime(t, value, false));
        return value;
    };

    ASSERT_TRUE(core.SetBevelFilterValues(0, t, 11, 12, 13, 14, 15, Color(1, 2, 3, 255), Color(4, 5, 6, 255),
                                          true, 2, 3));
    EXPECT_EQ(bezier(0, u"Bevel_BlurX"), 11.0);
    EXPECT_EQ(bezier(0, u"Bevel_BlurY"), 12.0);
    EXPECT_EQ(bezier(0, u"Bevel_Strength"), 13.0);
    EXPECT_EQ(bezier(0, u"Bevel_Angle"), 14.0);
    EXPECT_EQ(bezier(0, u"Bevel_Distance"), 15.0);
    EXPECT_EQ(colour(0, u"Bevel_ShadowColor"), Color(1, 2, 3, 255));
    EXPECT_EQ(colour(0, u"Bevel_HilightColor"), Color(4, 5, 6, 255));
    EXPECT_TRUE(flag(0, u"Bevel_Knockout"));
    EXPECT_EQ(count(0, u"Bevel_Type"), 2u);
    EXPECT_EQ(count(0, u"Bevel_Quality"), 3u);
    double bx, by, strength, angle, distance;
    Color shadow, highlight;
    bool knockout = false;
    std::uint32_t type = 0, quality = 0;
    ASSERT_TRUE(core.GetBevelFilterValues(0, t, bx, by, strength, angle, distance, shadow, highlight,
                                          knockout, type, quality));
    EXPECT_EQ(std::vector<double>({bx, by, strength, angle, distance}),
              std::vector<double>({11, 12, 13, 14, 15}));
    EXPECT_EQ(shadow, Color(1, 2, 3, 255));
    EXPECT_EQ(highlight, Color(4, 5, 6, 255));
    EXPECT_TRUE(knockout);
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(quality, 3u);

    Gradient gradient;
    gradient.SetCount(2);
    gradient.positions[0] = 10;
    gradient.positions[1] = 200;
    gradient.colors[0] = Color(7, 8, 9, 255);
    gradient.colors[1] = Color(10, 11, 12, 128);
    ASSERT_TRUE(core.SetGradientBevelFilterValues(1, t, 21, 22, 23, 24, 25, gradient, true, 1, 2));
    EXPECT_EQ(bezier(1, u"GradientBevel_Angle"), 24.0);
    EXPECT_EQ(bezier(1, u"GradientBevel_Distance"), 25.0);
    EXPECT_TRUE(flag(1, u"GradientBevel_Knockout"));
    EXPECT_EQ(count(1, u"GradientBevel_Type"), 1u);
    EXPECT_EQ(count(1, u"GradientBevel_Quality"), 2u);
    Gradient stored;
    ASSERT_TRUE(
        core.GetFilterGradientProperty(1, u"GradientBevel_Gradient")->GetValueAtTime(t, stored, false));
    EXPECT_EQ(stored, gradient);
    Gradient back;
    knockout = false;
    ASSERT_TRUE(core.GetGradientBevelFilterValues(1, t, bx, by, strength, angle, distance, knockout, type,
                                                  back, quality));
    EXPECT_EQ(std::vector<double>({bx, by, strength, angle, distance}),
              std::vector<double>({21, 22, 23, 24, 25}));
    EXPECT_TRUE(knockout);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(back, gradient);
    EXPECT_EQ(quality, 2u);

    ASSERT_TRUE(core.SetGlowFilterValues(2, t, 31, 32, 33, Color(9, 9, 9, 255), false, true, 1));
    EXPECT_EQ(bezier(2, u"Glow_Strength"), 33.0);
    EXPECT_EQ(colour(2, u"Glow_Color"), Color(9, 9, 9, 255));
    EXPECT_FALSE(flag(2, u"Glow_Knockout"));
    EXPECT_TRUE(flag(2, u"Glow_InnerGlow"));
    EXPECT_EQ(count(2, u"Glow_Quality"), 1u);
}

TEST_F(TweenFilters, PropertiesOfAnotherClassUnderKnownIdsAreNeverCast) {
    // Motion XML may hold a filter container whose properties have unexpected classes.
    auto* filters = core.GetFiltersContainer();
    auto* blur = filters->AddPropertyContainer(u"Blur_Filter");
    ASSERT_TRUE(blur->AddProperty(u"Blur_BlurX", u"Constant_UInt"));
    ASSERT_TRUE(blur->AddProperty(u"Blur_BlurY", u"Cubic_Bezier"));
    ASSERT_TRUE(blur->AddProperty(u"Blur_Quality", u"Cubic_Bezier"));
    EXPECT_EQ(core.GetFilterBezierProperty(0, u"Blur_BlurX"), nullptr);
    EXPECT_EQ(core.GetFilterUintProperty(0, u"Blur_Quality"), nullptr);
    EXPECT_FALSE(core.SetBlurFilterValues(0, Frame(1), 1, 1, 1));
    double bx, by;
    std::uint32_t q;
    EXPECT_FALSE(core.GetBlurFilterValues(0, Frame(1), bx, by, q));
    core.SetBlurFilterMinMaxValues(0);
    core.ResetAllFilters();
    core.SetGlowFilterMinMaxValues(0);
    EXPECT_TRUE(core.FilterIsEnabled(0));
}

TEST_F(TweenFilters, ValuesFlagsAndRangesSurviveMotionXml) {
    AddFilters({u"Glow_Filter", u"GradientGlow_Filter", u"AdjustColor_Filter"});
    ASSERT_TRUE(core.SetColorTransform(u"Advanced_ColorXform"));
    ASSERT_TRUE(core.SetAdvancedColorValues(Frame(9), 50, -20, 60, 30, 70, 40, 80, -50));
    ASSERT_TRUE(core.SetGlowFilterValues(0, Frame(6), 12.5, 7, 250, Color(9, 8, 7, 6), true, true, 2));
    Gradient gradient;
    gradient.SetSimpleGradient(0, Color(1, 2, 3, 4), 100, Color(5, 6, 7, 8), 255, Color(9, 10, 11, 12));
    ASSERT_TRUE(core.SetGradientGlowFilterValues(1, Frame(18), 4, 4, 80, 135, -30, gradient, true, 2, 3));
    core.EnableFilter(2, false);
    std::u16string text;
    ASSERT_TRUE(core.GetXmlDescription(text));

    OrvexMotion::COrvexAnimationCore loaded;
    ASSERT_TRUE(loaded.SetXmlDescription(text, true));
    std::u16string again;
    ASSERT_TRUE(loaded.GetXmlDescription(again));
    EXPECT_EQ(again, text);
    EXPECT_TRUE(loaded.ActiveColorXformIsAdvanced());
    EXPECT_FALSE(loaded.FilterIsEnabled(2));
    EXPECT_TRUE(loaded.FilterIsEnabled(0));

    double bx, by, strength, angle, distance;
    Color color;
    bool knockout, inner;
    std::uint32_t quality, type;
    ASSERT_TRUE(loaded.GetGlowFilterValues(0, Frame(6), bx, by, strength, color, knockout, inner, quality));
    EXPECT_EQ((std::vector<double>{bx, by, strength}), (std::vector<double>{12.5, 7, 250}));
    EXPECT_EQ(color, Color(9, 8, 7, 6));
    EXPECT_TRUE(knockout && inner);
    EXPECT_EQ(quality, 2u);
    Gradient read;
    ASSERT_TRUE(loaded.GetGradientGlowFilterValues(1, Frame(18), bx, by, strength, angle, distance, knockout,
                                                   type, read, quality));
    EXPECT_EQ(read, gradient);
    EXPECT_EQ((std::vector<double>{angle, distance}), (std::vector<double>{135, -30}));
    EXPECT_EQ(type, 2u);

    // The ranges are not in the text; loading installs them again.
    ASSERT_TRUE(loaded.SetGlowFilterValues(0, Frame(10), 999, -1, 30000, color, false, false, 9));
    ASSERT_TRUE(loaded.GetGlowFilterValues(0, Frame(10), bx, by, strength, color, knockout, inner, quality));
    EXPECT_EQ((std::vector<double>{bx, by, strength}), (std::vector<double>{255, 0, 25500}));
    EXPECT_EQ(quality, 3u);
    ASSERT_TRUE(loaded.SetAdvancedColorValues(Frame(3), 500, -300, 0, 0, 0, 0, 0, 0));
    double v[8];
    ASSERT_TRUE(loaded.GetAdvancedColorValues(Frame(3), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    EXPECT_EQ(v[0], 100.0);
    EXPECT_EQ(v[1], -255.0);
}

} // namespace
