#include "TestAnimationCore.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantColorGradientProperty.h"
#include "motion/animation-core/ConstantColorProperty.h"
#include "motion/animation-core/ConstantDoubleProperty.h"
#include "motion/animation-core/ConstantFloatProperty.h"
#include "motion/animation-core/ConstantIntProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/KeyframedBoolProperty.h"
#include "motion/animation-core/KeyframedDoubleProperty.h"
#include "motion/animation-core/KeyframedFloatProperty.h"
#include "motion/animation-core/KeyframedIntProperty.h"
#include "motion/animation-core/KeyframedUIntProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace AnimationCore;
using namespace AnimationCore::Properties;
using DataTypes::BasicRGBAColor;
using Utilities::CRationalTime;

namespace {

CRationalTime T(std::int32_t value) {
    return CRationalTime(value, 24000);
}

class PropertyTest : public ::testing::Test {
protected:
    template <typename P> void Attach(P& property) { property.SetCorePointer(&core); }

    template <typename P> std::vector<std::int32_t> Times(const P& property) {
        std::vector<std::int32_t> times;
        for (std::uint32_t i = 0; i < property.GetTotalKeyframes(); ++i) {
            CRationalTime t;
            property.GetKeyframeTime(i, t);
            times.push_back(t.GetValue());
        }
        return times;
    }

    std::unique_ptr<KeyframedIntProperty>
    Ints(std::initializer_list<std::pair<std::int32_t, std::int32_t>> keyframes) {
        auto p = std::make_unique<KeyframedIntProperty>();
        Attach(*p);
        for (auto [t, v] : keyframes)
            p->AddKeyframe(T(t), v);
        return p;
    }

    MotionTest::TestAnimationCore core{24000};
};

TEST_F(PropertyTest, StepPropertiesHoldEachValue) {
    KeyframedIntProperty p;
    Attach(p);
    p.AddKeyframe(T(0), 5);
    p.AddKeyframe(T(2000), 9);
    std::int32_t v = 0;
    for (auto [t, expected] : {std::pair{1000, 5}, {2000, 9}, {5000, 9}}) {
        ASSERT_TRUE(p.GetValueAtTime(T(t), v, false)) << t;
        EXPECT_EQ(v, expected) << t;
    }
    KeyframedIntProperty late;
    Attach(late);
    late.AddKeyframe(T(1000), 1);
    EXPECT_FALSE(late.GetValueAtTime(T(500), v, false));

    // Tweenable without interpolation: nothing strictly between keyframes.
    p.SetIsTweenable(true);
    EXPECT_FALSE(p.GetValueAtTime(T(1000), v, false));
    ASSERT_TRUE(p.GetValueAtTime(T(5000), v, false));
    EXPECT_EQ(v, 9);

    KeyframedIntProperty empty;
    EXPECT_FALSE(empty.GetValueAtTime(T(0), v, false));
    EXPECT_TRUE(empty.IsSingleValue());
    std::vector<std::int32_t> values;
    EXPECT_FALSE(empty.GetValues(T(0), T(1000), T(1000), values));
}

TEST_F(PropertyTest, SetValueAtTimeAndChangeStamps) {
    MotionTest::ManualClockHost host;
    core.SetHost(&host);
    host.now = 5000;
    core.lastChangeTime = 7000;
    KeyframedDoubleProperty p;
    Attach(p);
    ASSERT_TRUE(p.SetValueAtTime(T(0), 1.0, false));
    EXPECT_EQ(core.lastChangeTime, 7001u);
    host.now = 9000;
    ASSERT_TRUE(p.SetValueAtTime(T(3000), 2.0, false));
    EXPECT_EQ(core.lastChangeTime, 9000u);
    EXPECT_EQ(p.GetLastChangeTime(), 9000u);
    ASSERT_TRUE(p.SetValueAtTime(T(3000), 4.0, false));
    EXPECT_EQ(p.GetTotalKeyframes(), 2u);
    ASSERT_TRUE(p.SetValueAtTime(T(5000), 4.0, true)); // equal to the held value: nothing stored
    EXPECT_EQ(p.GetTotalKeyframes(), 2u);
    p.SetIsReadOnly(true);
    p.SetTimeMapIndex(3);
    EXPECT_EQ(p.GetTimeMapIndex(), -1);
    p.SetIgnoreTimeMap(true);
    EXPECT_TRUE(p.GetIgnoreTimeMap());
    EXPECT_FALSE(p.SetValueAtTime(T(6000), 1.0, false));
    p.SetCorePointer(nullptr);
    EXPECT_EQ(p.GetCorePtr(), &core);
    core.SetHost(nullptr);
}

TEST_F(PropertyTest, KeyframeTimeEdits) {
    struct Case {
        const char* name;
        std::function<void(KeyframedIntProperty&)> edit;
        std::initializer_list<std::pair<std::int32_t, std::int32_t>> before;
        std::vector<std::int32_t> after;
    } cases[] = {
        {"offset forward",
         [](auto& p) { p.OffsetKeyframeTimes(T(1000), T(2000)); },
         {{0, 0}, {1000, 1}, {2000, 2}},
         {0, 3000, 4000}},
        {"offset backward",
         [](auto& p) { p.OffsetKeyframeTimes(T(1000), T(-500)); },
         {{0, 0}, {1000, 1}, {2000, 2}},
         {0, 500, 1500}},
        {"offset onto a neighbour",
         [](auto& p) { p.OffsetKeyframeTimes(T(2000), T(-1000)); },
         {{0, 0}, {1000, 1}, {2000, 2}, {3000, 3}},
         {0, 1000, 2000}},
        {"scale up",
         [](auto& p) { p.ScaleKeyframeTimes(CRationalTime(48000, 24000)); },
         {{0, 0}, {1000, 1}, {3000, 2}},
         {0, 2000, 6000}},
        {"scale down spaces keyframes",
         [](auto& p) { p.ScaleKeyframeTimes(CRationalTime(12000, 24000)); },
         {{0, 0}, {3000, 1}, {4000, 2}},
         {0, 2000, 3000}},
        {"trim",
         [](auto& p) { p.TrimKeyframesAfterTime(T(1000)); },
         {{0, 0}, {1000, 1}, {2000, 2}},
         {0, 1000}},
        {"remove the whole frame",
         [](auto& p) { EXPECT_FALSE(p.RemoveKeyframeAtTime(T(1000), true)); },
         {{0, 0}, {1000, 1}, {1500, 2}, {2000, 3}},
         {0, 2000}},
        {"remove between includes the first",
         [](auto& p) { p.RemoveKeyframesBetweenTimes(T(0), T(0)); },
         {{0, 0}, {1000, 1}},
         {1000}},
        {"remove between backwards refused",
         [](auto& p) { EXPECT_FALSE(p.RemoveKeyframesBetweenTimes(T(2000), T(1000))); },
         {{0, 0}, {1000, 1}},
         {0, 1000}},
        {"move from an empty time refused",
         [](auto& p) { EXPECT_FALSE(p.SetKeyframeTime(T(500), T(1500), true, false)); },
         {{0, 0}, {1000, 1}},
         {0, 1000}},
    };
    for (const Case& c : cases) {
        auto p = Ints(c.before);
        c.edit(*p);
        EXPECT_EQ(Times(*p), c.after) << c.name;
    }
}

TEST_F(PropertyTest, SamplingStopsAtTheLastKeyframeWithoutAnEase) {
    auto p = Ints({{0, 1}, {3000, 2}});
    std::vector<std::int32_t> values;
    ASSERT_TRUE(p->GetValues(T(0), T(10000), T(1000), values));
    EXPECT_EQ(values.size(), 4u);
    core.AddSimpleTimeMap(0);
    p->SetTimeMapIndex(0);
    ASSERT_TRUE(p->GetValues(T(0), T(10000), T(1000), values));
    EXPECT_EQ(values.size(), 11u);
    EXPECT_FALSE(p->GetValues(T(0), T(10000), T(0), values));
    // An end near the top of the range must not wrap into an endless walk.
    ASSERT_TRUE(p->GetValues(T(0), T(2147483647), T(1000000000), values));

    KeyframedDoubleProperty d;
    Attach(d);
    d.AddKeyframe(T(0), 1.5);
    d.AddKeyframe(T(1000), 2);
    std::u16string text = u"x:";
    ASSERT_TRUE(d.GetValues(T(0), T(1000), T(1000), text));
    EXPECT_EQ(text, u"x:1.5,2");
}

TEST_F(PropertyTest, AppendKeyframes) {
    auto same = Ints({{0, 7}}), source = Ints({{0, 7}});
    ASSERT_TRUE(same->AppendKeyframes(source.get(), T(5000)));
    EXPECT_EQ(same->GetTotalKeyframes(), 1u);

    auto three = Ints({{0, 3}}), other = Ints({{0, 8}, {2000, 9}});
    ASSERT_TRUE(three->AppendKeyframes(other.get(), T(5000)));
    EXPECT_EQ(Times(*three), (std::vector<std::int32_t>{0, 4000, 5000, 7000}));
    KeyframedDoubleProperty wrongType;
    EXPECT_FALSE(three->AppendKeyframes(&wrongType, T(5000)));
}

TEST_F(PropertyTest, InterpolatedColoursAndGradients) {
    BasicColorProperty colour;
    Attach(colour);
    colour.AddKeyframe(T(0), BasicRGBAColor(10, 20, 30, 255));
    colour.AddKeyframe(T(2000), BasicRGBAColor(20, 10, 30, 0));
    BasicRGBAColor c;
    ASSERT_TRUE(colour.GetValueAtTime(T(1000), c, false));
    EXPECT_EQ(c, BasicRGBAColor(15, 15, 30, 128));

    BasicGradientProperty gradient;
    Attach(gradient);
    DataTypes::BasicColorGradient three;
    three.SetSimpleGradient(0, BasicRGBAColor(), 10, BasicRGBAColor(), 20, BasicRGBAColor());
    gradient.AddKeyframe(T(0), DataTypes::BasicColorGradient());
    gradient.AddKeyframe(T(2000), three);
    DataTypes::BasicColorGradient g;
    ASSERT_TRUE(gradient.GetValueAtTime(T(1000), g, false));
    EXPECT_EQ(g.GetCount(), 3u);
    std::u16string type;
    colour.GetPropertyTypeString(type);
    EXPECT_EQ(type, u"Keyframed_Color");
}

TEST_F(PropertyTest, ConstantsClampOnTheirLimits) {
    ConstantIntProperty i;
    Attach(i);
    i.SetValidMinValue(0);
    i.SetValidMaxValue(10);
    ASSERT_TRUE(i.SetValue(15));
    std::int32_t v = 0;
    i.GetValue(v);
    EXPECT_EQ(v, 10);
    i.SetValidMaxValue(5);
    i.GetValue(v);
    EXPECT_EQ(v, 5);
    i.SetValidMinValue(10);
    i.GetValue(v);
    EXPECT_EQ(v, 5);
    i.Reset(15);
    i.GetValue(v);
    EXPECT_EQ(v, 5);

    ConstantUIntProperty u;
    u.SetValidMinValue(5);
    u.SetValue(4294967295u);
    std::uint32_t uv = 0;
    u.GetValue(uv);
    EXPECT_EQ(uv, 4294967295u);

    ConstantDoubleProperty d;
    d.SetValidMaxValue(1.0);
    d.SetValue(std::nan(""));
    double dv = 0;
    d.GetValue(dv);
    EXPECT_TRUE(std::isnan(dv));

    std::u16string type;
    ConstantColorGradientProperty().GetPropertyTypeString(type);
    EXPECT_EQ(type, u"Constant_Gradient");
    KeyframedFloatProperty f;
    KeyframedUIntProperty ku;
    KeyframedBoolProperty kb;
    ConstantFloatProperty cf;
    ConstantBoolProperty cb;
    ConstantColorProperty cc;
    for (const AnimationPropertyBase* p :
         std::initializer_list<const AnimationPropertyBase*>{&f, &ku, &kb, &cf, &cb, &cc}) {
        p->GetPropertyTypeString(type);
        EXPECT_FALSE(type.empty());
    }
}

} // namespace
