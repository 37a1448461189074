#include "model/tweens/TweenEffectsFixture.h"

#include "model/tweens/COrvexPropertyFactory.h"
#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TweenTest {
namespace {

using OrvexMotion::COrvexAnimationCore;
using Properties = AnimationCore::Properties::CPropertyContainer;

std::u16string Xml(const COrvexAnimationCore& core) {
    std::u16string text;
    EXPECT_TRUE(core.GetXmlDescription(text));
    return text;
}

std::u16string Metadata(const std::u16string& xml) {
    const std::size_t begin = xml.find(u"<metadata>");
    const std::size_t end = xml.find(u"</metadata>");
    if (begin == std::u16string::npos || end == std::u16string::npos)
        return {};
    return xml.substr(begin, end + 11 - begin);
}

std::u16string Replace(std::u16string text, const std::u16string& from, const std::u16string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::u16string::npos);
    if (at != std::u16string::npos)
        text.replace(at, from.size(), to);
    return text;
}

using PropertyTreeTest = TweenEffectsTest;

TEST(TweenFrameRateTest, TimeScaleFollowsTheFrameRateOnlyWhenItChanges) {
    COrvexAnimationCore core;
    EXPECT_EQ(core.GetTimeScale(), 2400u);
    EXPECT_TRUE(core.SetFrameRate(24.0));
    EXPECT_EQ(core.GetTimeScale(), 24000u);
    EXPECT_FALSE(core.SetFrameRate(24.0));
    for (double bad : {0.0, -12.0, 1e-9, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(core.SetFrameRate(bad));
        EXPECT_EQ(core.GetTimeScale(), 24000u);
    }
    EXPECT_TRUE(core.SetFrameRate(29.97));
    EXPECT_EQ(core.GetTimeScale(), 29970u);
    // Rates beyond the scale's range saturate instead of wrapping.
    EXPECT_TRUE(core.SetFrameRate(1e12));
    EXPECT_EQ(core.GetTimeScale(), 4294967295u);
    EXPECT_FALSE(core.SetFrameRate(std::numeric_limits<double>::infinity()));
}

TEST(TweenFrameRateTest, KeyframesStayOnTheirFramesWhenTheRateChanges) {
    COrvexAnimationCore core;
    core.SetFrameRate(24.0);
    core.InitializePropertyTree();
    core.SetDuration(Time(24000, 24000), false);
    ASSERT_TRUE(core.SetScaleX(Time(10000, 24000), 50.0));
    ASSERT_TRUE(core.SetFrameRate(30.0));
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(core.GetScale(Time(10000, 30000), x, y));
    EXPECT_DOUBLE_EQ(x, 50.0);
    EXPECT_EQ(core.GetDuration(), Time(24000, 30000));
}

TEST_F(PropertyTreeTest, FreshTreeHasTheFourGroupsIn2D) {
    const Properties& head = core.GetHeadContainer();
    EXPECT_EQ(ChildIds(head),
              (std::vector<std::u16string>{u"Basic_Motion", u"Transformation", u"Colors", u"Filters"}));
    EXPECT_EQ(PropertyIds(*head.GetChildContainer(0)),
              (std::vector<std::u16string>{u"Motion_X", u"Motion_Y", u"Rotation_Z"}));
    EXPECT_EQ(PropertyIds(*head.GetChildContainer(1)),
              (std::vector<std::u16string>{u"Skew_X", u"Skew_Y", u"Scale_X", u"Scale_Y"}));
    EXPECT_EQ(head.GetChildContainer(2)->GetTotalChildren(), 0u);
    EXPECT_EQ(head.GetChildContainer(3)->GetTotalChildren(), 0u);
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(core.GetScale(core.GetZeroTime(), x, y));
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 100.0);
    EXPECT_FALSE(core.Has3DProperties());
    EXPECT_EQ(core.GetZProperty(), nullptr);
    EXPECT_TRUE(core.PropertyIsSpatial(core.GetXProperty()));
    EXPECT_TRUE(core.PropertyIsSpatial(core.GetYProperty()));
    EXPECT_FALSE(core.PropertyIsSpatial(core.GetRotationZProperty()));
    EXPECT_TRUE(core.GetXProperty()->GetSupportsRovingKeyframes());
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 1u);
}

TEST_F(PropertyTreeTest, ThreeDPropertiesComeAndGoInOrder) {
    ASSERT_TRUE(core.Add3DProperties());
    const Properties& motion = *core.GetHeadContainer().GetChildContainer(0);
    const std::vector<std::u16string> threeD = {u"Motion_X",   u"Motion_Y",   u"Motion_Z",
                                                u"Rotation_X", u"Rotation_Y", u"Rotation_Z"};
    EXPECT_EQ(PropertyIds(motion), threeD);
    EXPECT_TRUE(core.Has3DProperties());
    EXPECT_TRUE(core.PropertyIsSpatial(core.GetZProperty()));
    const std::u16string before = Xml(core);
    EXPECT_FALSE(core.Add3DProperties());
    EXPECT_EQ(Xml(core), before);

    ASSERT_TRUE(core.Remove3DProperties());
    EXPECT_FALSE(core.Has3DProperties());
    EXPECT_EQ(PropertyIds(motion), (std::vector<std::u16string>{u"Motion_X", u"Motion_Y", u"Rotation_Z"}));
    EXPECT_EQ(core.GetZProperty(), nullptr);
    EXPECT_EQ(core.GetRotationXProperty(), nullptr);
}

TEST_F(PropertyTreeTest, ZFollowsAnExistingPathWhenAdded) {
    core.SetNew2DBezierPath({{0, 0, 0, 0, 0, 0}, {50, 0, 50, 0, 50, 0}, {100, 0, 100, 0, 100, 0}});
    ASSERT_EQ(core.GetTotalPathBezierPoints(), 3u);
    ASSERT_TRUE(core.Add3DProperties());
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(core.GetZProperty()->GetKeyframePtr(i)->GetTime(),
                  core.GetXProperty()->GetKeyframePtr(i)->GetTime());
        EXPECT_EQ(core.GetZProperty()->GetKeyframePtr(i)->GetIsRoving(),
                  core.GetXProperty()->GetKeyframePtr(i)->GetIsRoving());
    }
    double px, py, pz, ax, ay, az, nx, ny, nz;
    EXPECT_TRUE(core.Get3DBezierPointData(2, px, py, pz, ax, ay, az, nx, ny, nz));
    EXPECT_EQ(ax, 100.0);
    EXPECT_EQ(az, 0.0);
}

TEST_F(PropertyTreeTest, ValuesAreClampedToTheirRanges) {
    ASSERT_TRUE(core.Add3DProperties());
    struct Case {
        COrvexAnimationCore::BezierProperty* property;
        double written;
        double stored;
    } cases[] = {
        {core.GetXProperty(), 6000, 5760},
        {core.GetYProperty(), -6000, -5760},
        {core.GetZProperty(), 20000, 10000},
        {core.GetZProperty(), -20000, -10000},
        {core.GetScaleXProperty(), -8000, -7200},
        {core.GetScaleYProperty(), 8000, 7200},
        {core.GetSkewXProperty(), 400, 360},
        {core.GetSkewYProperty(), -400, -360},
        {core.GetRotationZProperty(), 100000, 100000},
        {core.GetRotationXProperty(), -100000, -100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property->GetId() == u"Motion_X" ? "X" : "other");
        ASSERT_TRUE(c.property->SetSimpleValueAtTime(Frame(3), c.written, true));
        double v = 0.0;
        ASSERT_TRUE(c.property->GetSimpleValueAtTime(Frame(3), v, false));
        EXPECT_EQ(v, c.stored);
    }
}

TEST(TweenPropertyFactoryTest, PicksTheClassByExactId) {
    using namespace AnimationCore::Properties;
    OrvexMotion::COrvexPropertyFactory factory;
    for (const char16_t* unknown :
         {u"Filters", u"motion_x", u"Basic_Motion", u"Tint_ColorXform", u"", u"Motion_X "}) {
        std::unique_ptr<AnimationPropertyBase> p(factory.AllocateProperty(unknown));
        EXPECT_EQ(p, nullptr);
    }
    const auto kind = [&](const char16_t* id) {
        std::unique_ptr<AnimationPropertyBase> p(factory.AllocateProperty(id));
        std::u16string type;
        if (p)
            p->GetPropertyTypeString(type);
        return type;
    };
    EXPECT_EQ(kind(u"Motion_X"), u"Cubic_Bezier");
    EXPECT_EQ(kind(u"AdjColor_Hue"), u"Cubic_Bezier");
    EXPECT_EQ(kind(u"Tint_Color"), u"Keyframed_Color");
    EXPECT_EQ(kind(u"Bevel_HilightColor"), u"Keyframed_Color");
    EXPECT_EQ(kind(u"GradientGlow_Gradient"), u"Keyframed_Gradient");
    EXPECT_EQ(kind(u"Glow_Knockout"), u"Constant_Bool");
    EXPECT_EQ(kind(u"Bevel_Type"), u"Constant_UInt");
    EXPECT_EQ(kind(u"Blur_Quality"), u"Constant_UInt");
}

TEST_F(PropertyTreeTest, FreshTweenWritesNamesAndSettings) {
    EXPECT_EQ(Metadata(Xml(core)), u"<metadata><names><name langID=\"en_US\" value=\"\"/></names><Settings "
                                   u"orientToPath=\"0\"/></metadata>");
    core.SetName(u"Bounce");
    core.SetLanguageId(u"de_DE");
    core.SetOptimalXFormPointOffsets(12.5, -50, 3);
    EXPECT_EQ(Metadata(Xml(core)),
              u"<metadata><names><name langID=\"de_DE\" value=\"Bounce\"/></names><Settings "
              u"orientToPath=\"0\" xformPtXOffsetPct=\"12.5\" xformPtYOffsetPct=\"-50\" "
              u"xformPtZOffsetPixels=\"3\"/></metadata>");
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(core.GetOptimalXFormPointOffsets(x, y, z));
    EXPECT_EQ(x, 12.5);
}

TEST_F(PropertyTreeTest, IncompleteOffsetsLoadAsUnset) {
    core.SetOptimalXFormPointOffsets(1, 2, 3);
    const std::u16string text = Xml(core);
    const std::u16string settings = u"xformPtZOffsetPixels=\"3\"";
    for (const std::u16string& replacement :
         {std::u16string(), std::u16string(u"xformPtZOffsetPixels=\"nan\""),
          std::u16string(u"xformPtZOffsetPixels=\"inf\"")}) {
        COrvexAnimationCore loaded;
        loaded.SetOptimalXFormPointOffsets(7, 8, 9);
        ASSERT_TRUE(loaded.SetXmlDescription(Replace(text, settings, replacement), true));
        double x = -1, y = -1, z = -1;
        EXPECT_FALSE(loaded.GetOptimalXFormPointOffsets(x, y, z));
        EXPECT_EQ(x, -1);
        EXPECT_EQ(Metadata(Xml(loaded)).find(u"xformPt"), std::u16string::npos);
    }
    COrvexAnimationCore complete;
    ASSERT_TRUE(complete.SetXmlDescription(text, true));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(complete.GetOptimalXFormPointOffsets(x, y, z));
    EXPECT_EQ(z, 3.0);
}

TEST_F(PropertyTreeTest, OlderColourTransformIdsAreRenamedOnLoad) {
    ASSERT_TRUE(core.SetColorTransform(u"Tint_ColorXform"));
    const std::u16string older = Replace(Xml(core), u"id=\"Tint_ColorXform\"", u"id=\"Tint_Color\"");
    COrvexAnimationCore loaded;
    ASSERT_TRUE(loaded.SetXmlDescription(older, true));
    EXPECT_TRUE(loaded.ActiveColorXformIsTint());
    std::u16string id;
    ASSERT_TRUE(loaded.GetActiveColorTransformID(id));
    EXPECT_EQ(id, u"Tint_ColorXform");
    // Renamed before the ranges go in, so the older transform is clamped as well.
    ASSERT_TRUE(loaded.SetTintValues(Frame(2), 150.0, Color(0, 0, 255, 255)));
    double amount = 0;
    Color color;
    ASSERT_TRUE(loaded.GetTintValues(Frame(2), amount, color));
    EXPECT_EQ(amount, 100.0);
}

// A tween as the undo system stores it: every kind of state the set writes.
void BuildFullTween(COrvexAnimationCore& core) {
    core.SetFrameRate(24.0);
    core.InitializePropertyTree();
    core.SetDuration(Time(48000, 24000), false);
    ASSERT_TRUE(core.Add3DProperties());
    core.SetNew3DBezierPath({{0, 0, 0, 0, 30, 0, 0, 0, 5},
                             {80, 40, 100, 50, 120, 60, 10, 12, 14},
                             {190, 90, 200, 100, 210, 110, 20, 20, 20},
                             {300, 0, 300, 0, 300, 0, 0, 0, 0}});
    ASSERT_TRUE(core.SetColorTransform(u"Tint_ColorXform"));
    ASSERT_TRUE(core.SetTintValues(Time(12000, 24000), 40.0, Color(10, 20, 30, 255)));
    std::uint32_t index = 0;
    ASSERT_TRUE(core.AddFilter(u"Blur_Filter", index));
    ASSERT_TRUE(core.AddFilter(u"GradientBevel_Filter", index));
    ASSERT_TRUE(core.AddFilter(u"DropShadow_Filter", index));
    ASSERT_TRUE(core.SetBlurFilterValues(0, Time(20000, 24000), 12.25, 3, 2));
    ASSERT_TRUE(core.SetScaleX(Time(30000, 24000), 87.5));
    ASSERT_TRUE(core.SetRotationX(Time(5000, 24000), 33.3));
    core.SetName(u"Full \u00e9 tween <&>");
    core.SetOptimalXFormPointOffsets(0.1, 0.2, 0.3);
    ASSERT_TRUE(core.AddSimpleTimeMap(0));
    core.SetOrientToPath(true);
}

TEST(TweenXmlRoundTripTest, WriteLoadWriteIsByteIdentical) {
    COrvexAnimationCore core;
    BuildFullTween(core);
    ASSERT_GT(core.GetTotalPathBezierPoints(), 2u);
    ASSERT_TRUE(core.GetPathKeyframeRovingStatus(1));
    const std::u16string first = Xml(core);

    COrvexAnimationCore loaded;
    ASSERT_TRUE(loaded.SetXmlDescription(first, true));
    EXPECT_TRUE(loaded.GetOrientToPath());
    EXPECT_TRUE(loaded.Has3DProperties());
    EXPECT_TRUE(loaded.PropertyIsSpatial(loaded.GetZProperty()));
    EXPECT_EQ(loaded.GetTotalFilters(), 3u);
    EXPECT_EQ(loaded.GetName(), core.GetName());
    EXPECT_EQ(Xml(loaded), first);
}

TEST(TweenXmlRoundTripTest, LoadingOverAnExistingTweenReplacesIt) {
    COrvexAnimationCore full;
    BuildFullTween(full);
    const std::u16string fullText = Xml(full);
    COrvexAnimationCore plain;
    plain.SetFrameRate(24.0);
    plain.InitializePropertyTree();
    plain.SetDuration(Time(24000, 24000), false);
    const std::u16string plainText = Xml(plain);

    ASSERT_TRUE(full.SetXmlDescription(plainText, true));
    EXPECT_FALSE(full.GetOrientToPath());
    EXPECT_FALSE(full.Has3DProperties());
    EXPECT_EQ(full.GetTotalPathBezierPoints(), 1u);
    EXPECT_EQ(Xml(full), plainText);
}

TEST(TweenXmlRoundTripTest, TextThatIsNotMotionXmlLeavesTheTweenAlone) {
    COrvexAnimationCore core;
    BuildFullTween(core);
    const std::u16string before = Xml(core);
    for (const char16_t* bad :
         {u"", u"<Other/>", u"<AnimationCore", u"not xml at all", u"<AnimationCoreX TimeScale=\"24000\"/>"}) {
        SCOPED_TRACE(std::string(bad, bad + std::char_traits<char16_t>::length(bad)));
        EXPECT_FALSE(core.SetXmlDescription(bad, true));
        EXPECT_EQ(Xml(core), before);
    }
}

TEST(TweenXmlRoundTripTest, KnownIdsOfAnotherKindAreNotUsed) {
    COrvexAnimationCore source;
    BuildFullTween(source);
    std::u16string text = Xml(source);
    for (const char16_t* id : {u"Motion_X", u"Scale_X", u"Rotation_Z"})
        text = Replace(text, std::u16string(u"id=\"") + id + u"\"",
                       std::u16string(u"id=\"") + id + u"\" type=\"Constant_Bool\" userProperty=\"1\"");
    COrvexAnimationCore core;
    ASSERT_TRUE(core.SetXmlDescription(text, true));
    EXPECT_EQ(core.GetXProperty(), nullptr);
    EXPECT_EQ(core.GetScaleXProperty(), nullptr);
    EXPECT_EQ(core.GetRotationZProperty(), nullptr);
    EXPECT_EQ(core.GetTotalPathBezierPoints(), 0u);
    EXPECT_FALSE(core.SetPosition(Time(1000, 24000), 1, 1, 1));
    EXPECT_FALSE(core.SetScaleX(Time(1000, 24000), 1));
    EXPECT_FALSE(core.SetRotationZ(Time(1000, 24000), 1));
    EXPECT_FALSE(core.ReverseMotionPath());
    core.SetNew3DBezierPath({{1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2, 2}});
    core.Insert3DRovingPathSegment(0, {OrvexMotion::Orvex3DPathPoint{}});
    // The flag comes from the metadata; without a rotation to write, nothing else follows it.
    EXPECT_TRUE(core.GetOrientToPath());
    core.SetOrientToPath(false);
    EXPECT_TRUE(core.GetOrientToPath());
    EXPECT_TRUE(core.RecalculateRotationforOrientToPath());
    core.ResetAllProperties(true);
    core.ReverseAllProperties();
    EXPECT_FALSE(Xml(core).empty());
}

TEST(TweenXmlRoundTripTest, DamagedTextNeverBreaksTheTween) {
    COrvexAnimationCore source;
    BuildFullTween(source);
    const std::u16string text = Xml(source);
    COrvexAnimationCore core;
    BuildFullTween(core);
    for (std::size_t cut = 0; cut < text.size(); cut += text.size() / 31 + 1) {
        std::u16string damaged = text;
        damaged[cut] = u'"';
        core.SetXmlDescription(damaged, true);
        core.SetXmlDescription(text.substr(0, cut), true);
        std::u16string written;
        ASSERT_TRUE(core.GetXmlDescription(written));
        core.SetOrientToPath(true);
        core.InsertKeyframeAtTime(0xFFFFFFFF, Time(3000, 24000));
    }
    ASSERT_TRUE(core.SetXmlDescription(text, true));
    EXPECT_EQ(Xml(core), text);
}

TEST(TweenXmlNamesTest, NameIsChosenByLanguage) {
    struct Case {
        const char16_t* language;
        const char16_t* names;
        const char16_t* expectedLanguage;
        const char16_t* expectedName;
    } cases[] = {
        {u"en_US", u"<name langID=\"fr_FR\" value=\"Saut\"/><name langID=\"en_US\" value=\"Jump\"/>",
         u"en_US", u"Jump"},
        {u"en_US", u"<name langID=\"en_US\" value=\"First\"/><name langID=\"en_US\" value=\"Second\"/>",
         u"en_US", u"First"},
        // Named only in other languages: the last of them names it, so the name survives a round trip.
        {u"en_US", u"<name langID=\"fr_FR\" value=\"Saut\"/><name langID=\"ja_JP\" value=\"J\"/>", u"ja_JP",
         u"J"},
        {u"en_US", u"<name value=\"NoLanguage\"/>", u"en_US", u""},
        {u"", u"<name langID=\"fr_FR\" value=\"Saut\"/>", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.names, c.names + std::char_traits<char16_t>::length(c.names)));
        const std::u16string text =
            std::u16string(u"<AnimationCore TimeScale=\"24000\" duration=\"24000\" "
                           u"Version=\"1\"><metadata><names>") +
            c.names + u"</names></metadata><PropertyContainer id=\"headContainer\"/></AnimationCore>";
        COrvexAnimationCore core;
        core.SetLanguageId(c.language);
        ASSERT_TRUE(core.SetXmlDescription(text, true));
        EXPECT_EQ(core.GetName(), c.expectedName);
        const std::u16string written = Xml(core);
        EXPECT_NE(written.find(std::u16string(u"langID=\"") + c.expectedLanguage + u"\""),
                  std::u16string::npos);
    }
}

TEST(TweenXmlNamesTest, ManyNamesLoad) {
    std::u16string text =
        u"<AnimationCore TimeScale=\"24000\" duration=\"24000\" Version=\"1\"><metadata><names>";
    for (int i = 0; i < 100000; ++i)
        text += u"<name langID=\"xx\" value=\"v\"/>";
    text += u"<name langID=\"en_US\" value=\"Last\"/></names></metadata></AnimationCore>";
    COrvexAnimationCore core;
    ASSERT_TRUE(core.SetXmlDescription(text, true));
    EXPECT_EQ(core.GetName(), u"Last");
}

} // namespace
} // namespace TweenTest
