#include "TestAnimationCore.h"

#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AnimationCore::Properties;

namespace {

std::vector<std::u16string> ChildIds(const CPropertyContainer& c) {
    std::vector<std::u16string> ids;
    for (std::uint32_t i = 0; i < c.GetTotalChildContainers(); ++i)
        ids.push_back(c.GetChildContainer(i)->GetId());
    return ids;
}

TEST(CPropertyContainerTyped, GettersAnswerOnlyTheirOwnClass) {
    MotionTest::TestAnimationCore core;
    CPropertyContainer* c = core.GetHeadContainer().AddPropertyContainer(u"Filters");
    ASSERT_TRUE(c->AddProperty(u"g", u"Keyframed_Gradient"));
    ASSERT_TRUE(c->AddProperty(u"b", u"Constant_Bool"));
    ASSERT_TRUE(c->AddProperty(u"u", u"Constant_UInt"));
    ASSERT_TRUE(c->AddProperty(u"x", u"Cubic_Bezier"));

    EXPECT_NE(c->GetPropertyAsGradient(u"g"), nullptr);
    EXPECT_NE(c->GetPropertyAsConstantBool(u"b"), nullptr);
    EXPECT_NE(c->GetPropertyAsConstantUInt(u"u"), nullptr);
    EXPECT_NE(c->GetPropertyAsCubicBezier(u"x"), nullptr);

    struct Case {
        const char16_t* id;
    } wrong[] = {{u"b"}, {u"u"}, {u"x"}, {u"missing"}};
    for (const Case& w : wrong) {
        SCOPED_TRACE(std::string(w.id, w.id + std::char_traits<char16_t>::length(w.id)));
        EXPECT_EQ(c->GetPropertyAsGradient(w.id), nullptr);
    }
    EXPECT_EQ(c->GetPropertyAsConstantBool(u"u"), nullptr);
    EXPECT_EQ(c->GetPropertyAsConstantUInt(u"b"), nullptr);
    EXPECT_EQ(c->GetPropertyAsColor(u"g"), nullptr);
    EXPECT_EQ(c->GetPropertyAsCubicBezier(u"g"), nullptr);
}

TEST(CPropertyContainerInsert, InsertsBeforeOrAppendsAndRewritesTheIndex) {
    MotionTest::TestAnimationCore core;
    CPropertyContainer& head = core.GetHeadContainer();
    head.AddPropertyContainer(u"A");
    head.AddPropertyContainer(u"B");

    std::uint32_t index = 0;
    CPropertyContainer* front = head.InsertPropertyContainer(u"F", index);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(ChildIds(head), (std::vector<std::u16string>{u"F", u"A", u"B"}));
    // Bound to the parent's core, so it can hold properties.
    EXPECT_TRUE(front->AddProperty(u"p", u"Constant_Int"));

    index = 1;
    head.InsertPropertyContainer(u"M", index);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(ChildIds(head), (std::vector<std::u16string>{u"F", u"M", u"A", u"B"}));

    for (std::uint32_t past : {4u, 5u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(past);
        const std::uint32_t before = head.GetTotalChildContainers();
        index = past;
        CPropertyContainer* last = head.InsertPropertyContainer(u"Z", index);
        EXPECT_EQ(index, before);
        EXPECT_EQ(head.GetChildContainer(before), last);
    }
}

} // namespace
