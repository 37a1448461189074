#include "TestAnimationCore.h"

#include "motion/animation-core/CubicBezierProperty.h"
#include "motion/animation-core/KeyframedIntProperty.h"
#include "motion/animation-core/MotionXMLUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AnimationCore;
using namespace AnimationCore::Properties;
using MotionTest::TestAnimationCore;
using Utilities::CRationalTime;

namespace {

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

std::u16string Describe(const Core::CAnimationCore& core) {
    std::u16string text;
    EXPECT_TRUE(core.GetXmlDescription(text));
    return text;
}

// A small tree: group "Basic_Motion" with X and a user property, group "Colors" with a tint, an ease.
void Populate(TestAnimationCore& core) {
    core.SetDuration(CRationalTime(24000, 24000), false);
    core.AddSimpleTimeMap(8);
    core.AddCustomTimeMap();
    CPropertyContainer* motion = core.GetHeadContainer().AddPropertyContainer(u"Basic_Motion");
    ASSERT_TRUE(motion->AddProperty(u"Motion_X", u""));
    ASSERT_TRUE(motion->AddProperty(u"Steps", u"Keyframed_Int"));
    ASSERT_TRUE(motion->AddProperty(u"Amount", u"Constant_Double"));
    CPropertyContainer* colours = core.GetHeadContainer().AddPropertyContainer(u"Colors");
    ASSERT_TRUE(colours->AddProperty(u"Tint_Color", u""));
    auto* x = motion->GetPropertyAsCubicBezier(u"Motion_X");
    x->Reset(0.0);
    x->SetSimpleValueAtTime(CRationalTime(10000, 24000), 1.0 / 3, false);
    x->SetSimpleValueAtTime(CRationalTime(23000, 24000), 1234567, false);
    x->PullKeyframeHandlesOut(CRationalTime(10000, 24000), true, true);
    x->SetTimeMapIndex(0);
    auto* steps = dynamic_cast<KeyframedIntProperty*>(motion->GetProperty(u"Steps"));
    steps->SetValueAtTime(CRationalTime(0, 24000), -3, false);
    steps->SetValueAtTime(CRationalTime(5000, 24000), 7, false);
    auto* tint = colours->GetPropertyAsColor(u"Tint_Color");
    tint->SetValueAtTime(CRationalTime(0, 24000), DataTypes::BasicRGBAColor(255, 0, 0, 255), false);
}

TEST(CAnimationCore, NewCoreAndItsDescription) {
    TestAnimationCore core(2400);
    EXPECT_EQ(core.GetTimeScale(), 2400u);
    EXPECT_EQ(core.GetDuration(), CRationalTime(0, 2400));
    EXPECT_FALSE(core.HasChanges());
    EXPECT_EQ(core.GetHeadContainer().GetId(), u"headContainer");
    EXPECT_EQ(Describe(core), u"<AnimationCore TimeScale=\"2400\" Version=\"1\" duration=\"0\"><metadata/>"
                              u"<PropertyContainer id=\"headContainer\"/></AnimationCore>");
}

TEST(CAnimationCore, DescriptionsRoundTripByteForByte) {
    TestAnimationCore core;
    Populate(core);
    const std::u16string text = Describe(core);
    TestAnimationCore copy(2400);
    ASSERT_TRUE(copy.SetXmlDescription(text, true));
    EXPECT_EQ(copy.GetTimeScale(), 24000u);
    EXPECT_EQ(Describe(copy), text);
    EXPECT_TRUE(Utilities::MotionXMLStringsHaveSameProperties(text, Describe(copy)));
    EXPECT_NE(text.find(u"value=\"0xff0000ff\""), std::u16string::npos);
    EXPECT_NE(text.find(u"1.23457e+06"), std::u16string::npos);
}

TEST(CAnimationCore, CorruptDescriptionsFailCleanlyOrReadAsFarAsTheyGo) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    } cases[] = {
        {"empty", "", false},
        {"not well-formed", "<AnimationCore><PropertyContainer>", false},
        {"truncated", "<AnimationCore TimeScale=\"24000\" dura", false},
        {"other root", "<Other/>", true},
        {"duration beyond the frame cap", "<AnimationCore duration=\"2147483647\"/>", true},
        {"constant without value",
         "<AnimationCore><PropertyContainer id=\"headContainer\"><Property id=\"a\" "
         "userProperty=\"1\" type=\"Constant_Int\"/></PropertyContainer></AnimationCore>",
         true},
        {"unknown class",
         "<AnimationCore><PropertyContainer><Property id=\"a\" userProperty=\"1\" type=\"Nope\"/>"
         "</PropertyContainer></AnimationCore>",
         true},
        {"duplicate ids",
         "<AnimationCore><PropertyContainer><Property id=\"Motion_X\"/><Property id=\"Motion_X\"/>"
         "</PropertyContainer></AnimationCore>",
         true},
        {"custom ease without points", "<AnimationCore><TimeMap type=\"Custom\"/></AnimationCore>", true},
        {"binary junk", std::string("\x01\x02<\xff\xfe", 5), false},
    };
    for (const Case& c : cases) {
        TestAnimationCore core;
        Populate(core);
        const std::u16string before = Describe(core);
        EXPECT_EQ(core.SetXmlDescription(U16(c.text), true), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(Describe(core), before) << c.name;
        }
        EXPECT_LE(core.GetDuration().GetValue(), 24000) << c.name;
    }
    EXPECT_FALSE(Utilities::StringIsValidMotionXML(u"<Other/>"));
}

TEST(CAnimationCore, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    std::string text = "<AnimationCore><PropertyContainer id=\"headContainer\">";
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        text += "<PropertyContainer>";
    for (int i = 0; i < depth; ++i)
        text += "</PropertyContainer>";
    text += "</PropertyContainer></AnimationCore>";
    TestAnimationCore core;
    EXPECT_TRUE(core.SetXmlDescription(U16(text), true));
    EXPECT_LE(core.GetHeadContainer().GetTotalChildren(), 64u);
    EXPECT_FALSE(Utilities::MotionXMLStringsHaveSameProperties(U16(text), U16(text)));
}

TEST(CAnimationCore, ChangeStampsFollowTheHostClock) {
    TestAnimationCore core;
    MotionTest::ManualClockHost host;
    core.SetHost(&host);
    core.lastChangeTime = 7000;
    host.now = 5000;
    core.SetHasChanges();
    EXPECT_EQ(core.lastChangeTime, 7001u);
    host.now = 9000;
    core.SetHasChanges();
    EXPECT_EQ(core.lastChangeTime, 9000u);
    core.SetHost(nullptr);
}

TEST(CAnimationCore, DurationAndTimeScale) {
    TestAnimationCore core;
    core.SetDuration(CRationalTime(10000, 24000), false);
    auto* x = dynamic_cast<CubicBezierProperty*>(core.AllocateProperty(u"Motion_X", u""));
    ASSERT_NE(x, nullptr);
    core.GetHeadContainer().AddPropertyContainer(u"g");
    delete x;
    ASSERT_TRUE(core.GetHeadContainer().GetChildContainer(0)->AddProperty(u"Motion_X", u""));
    auto* p = core.GetHeadContainer().GetChildContainer(0)->GetPropertyAsCubicBezier(u"Motion_X");
    p->Reset(1);
    p->SetSimpleValueAtTime(CRationalTime(9000, 24000), 2, false);
    core.SetDuration(CRationalTime(20000, 24000), true);
    EXPECT_TRUE(p->KeyframeExistsAtTime(CRationalTime(19000, 24000), false));
    core.SetDuration(CRationalTime(1000, 24000), true);
    EXPECT_EQ(p->GetTotalKeyframes(), 1u);

    core.SetTimeScale(30000);
    CRationalTime t;
    ASSERT_TRUE(p->GetKeyframeTime(0, t));
    EXPECT_EQ(t.GetScale(), 30000u);
    EXPECT_EQ(core.GetDuration(), CRationalTime(1000, 30000));
    EXPECT_EQ(core.GetPropertyFromPath(u"g\\Motion_X"), p);
    EXPECT_EQ(core.GetPropertyFromPath(u"g"), nullptr);
    EXPECT_EQ(core.GetPropertyFromPath(u""), nullptr);
    EXPECT_EQ(core.GetPropertyFromPath(u"g\\Nope"), nullptr);
}

TEST(CAnimationCore, TimeMapsAndTheirUsers) {
    TestAnimationCore core;
    EXPECT_FALSE(core.AddSimpleTimeMap(16));
    ASSERT_TRUE(core.AddSimpleTimeMap(0));
    EXPECT_EQ(core.GetTimeMap(0)->GetType(), Easing::TimeMap::kQuadratic);
    EXPECT_EQ(core.GetTimeMap(0)->GetStrength(), 50);
    ASSERT_TRUE(core.AddSimpleTimeMap(1));
    CPropertyContainer& head = core.GetHeadContainer();
    for (const char16_t* id : {u"Motion_X", u"Motion_Y", u"Rotation_Z"})
        ASSERT_TRUE(head.AddProperty(id, u""));
    head.GetProperty(u"Motion_X")->SetTimeMapIndex(0);
    head.GetProperty(u"Motion_Y")->SetTimeMapIndex(1);
    ASSERT_TRUE(core.RemoveTimeMap(0));
    EXPECT_EQ(head.GetProperty(u"Motion_X")->GetTimeMapIndex(), -1);
    EXPECT_EQ(head.GetProperty(u"Motion_Y")->GetTimeMapIndex(), 0);
    EXPECT_TRUE(core.IsTimeMapInUse(0));
    EXPECT_FALSE(core.AllPropertiesHaveTimeMap());
    const Easing::EasePoint five[5] = {};
    std::uint32_t index = 0;
    EXPECT_FALSE(core.AddCustomTimeMap(five, 5, index));
    EXPECT_EQ(core.GetTotalTimeMaps(), 1u);
}

TEST(CAnimationCore, ReadingADescriptionMarksAChange) {
    TestAnimationCore source;
    Populate(source);
    TestAnimationCore core;
    core.ClearHasChanges();
    EXPECT_FALSE(core.SetXmlDescription(u"<AnimationCore", true));
    EXPECT_FALSE(core.HasChanges());
    ASSERT_TRUE(core.SetXmlDescription(Describe(source), true));
    EXPECT_TRUE(core.HasChanges());
}

TEST(CAnimationCore, AppendingPutsTheOtherKeyframesAfterThisDuration) {
    TestAnimationCore core, next;
    Populate(core);
    Populate(next);
    core.ClearHasChanges();
    ASSERT_TRUE(core.AppendAnimation(&next));
    EXPECT_TRUE(core.HasChanges());
    EXPECT_EQ(core.GetDuration(), CRationalTime(24000, 24000));
    auto* x = core.GetHeadContainer().GetChildContainer(0)->GetPropertyAsCubicBezier(u"Motion_X");
    std::vector<std::int32_t> times;
    for (std::uint32_t i = 0; i < x->GetTotalKeyframes(); ++i) {
        CRationalTime t;
        x->GetKeyframeTime(i, t);
        times.push_back(t.GetValue());
    }
    EXPECT_EQ(times, (std::vector<std::int32_t>{0, 10000, 23000, 24000, 34000, 47000}));
    double value = 0;
    ASSERT_TRUE(x->GetSimpleValueAtTime(CRationalTime(47000, 24000), value, true));
    EXPECT_EQ(value, 1234567.0);

    // Trees of another shape are refused and nothing changes.
    TestAnimationCore other;
    other.GetHeadContainer().AddPropertyContainer(u"Basic_Motion");
    const std::u16string before = Describe(core);
    core.ClearHasChanges();
    EXPECT_FALSE(core.CanAppendAnimation(&other));
    EXPECT_FALSE(core.AppendAnimation(&other));
    EXPECT_FALSE(core.AppendAnimation(nullptr));
    EXPECT_FALSE(core.HasChanges());
    EXPECT_EQ(Describe(core), before);
}

TEST(CPropertyContainer, FlatIndexesAndMoves) {
    TestAnimationCore core;
    CPropertyContainer& head = core.GetHeadContainer();
    CPropertyContainer* a = head.AddPropertyContainer(u"A");
    a->AddProperty(u"p1", u"Constant_Int");
    a->AddProperty(u"p2", u"Constant_Int");
    CPropertyContainer* b = head.AddPropertyContainer(u"B");
    b->AddProperty(u"p3", u"Constant_Int");
    head.AddProperty(u"p4", u"Constant_Int");
    EXPECT_EQ(head.GetPropertyFromPropIndex(0, 6), head.GetProperty(u"p4"));
    EXPECT_EQ(head.GetPropertyFromPropIndex(0, 5), b->GetProperty(u"p3"));
    EXPECT_EQ(head.GetPropertyFromPropIndex(0, 4), nullptr);
    EXPECT_EQ(head.GetPropertyFromPropIndex(0, 7), nullptr);
    EXPECT_EQ(head.GetChildContainerFromIndex(0, 4), b);
    EXPECT_EQ(head.GetChildContainerFromIndex(0, 5), nullptr);
    EXPECT_EQ(head.GetTotalChildren(), 6u);
    EXPECT_EQ(a->GetTotalChildren(), 2u);
    EXPECT_EQ(core.GetProperty(1), a->GetProperty(u"p1"));
    EXPECT_FALSE(a->AddProperty(u"p1", u"Constant_Double"));
    EXPECT_FALSE(a->AddPropertyAfterId(u"p9", u"zz", u"Constant_Int"));

    head.AddPropertyContainer(u"C");
    ASSERT_TRUE(head.MovePropertyContainer(2, 0));
    EXPECT_EQ(head.GetChildContainer(0)->GetId(), u"C");
    EXPECT_EQ(head.GetChildContainer(1)->GetId(), u"A");
    EXPECT_FALSE(head.MovePropertyContainer(3, 0));
    std::uint32_t index = 7;
    head.InsertPropertyContainer(u"D", index);
    EXPECT_EQ(index, 3u);
}

TEST(CAnimationCore, ManyKeyframesLoad) {
    std::string text =
        "<AnimationCore TimeScale=\"24000\" duration=\"16000000\"><PropertyContainer><Property "
        "id=\"Motion_X\">";
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        text += "<Keyframe roving=\"0\" timevalue=\"" + std::to_string(i * 500) + "\" anchor=\"0," +
                std::to_string(i) + "\"/>";
    text += "</Property></PropertyContainer></AnimationCore>";
    TestAnimationCore core;
    ASSERT_TRUE(core.SetXmlDescription(U16(text), true));
    EXPECT_EQ(core.GetHeadContainer().GetProperty(u"Motion_X")->GetTotalKeyframes(),
              static_cast<std::uint32_t>(count));
}

} // namespace
