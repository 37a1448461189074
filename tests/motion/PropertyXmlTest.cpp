#include "TestAnimationCore.h"

#include "motion/animation-core/CAnimCoreXmlReader.h"
#include "motion/animation-core/ConstantIntProperty.h"
#include "motion/animation-core/KeyframedDoubleProperty.h"

#include <gtest/gtest.h>

using namespace AnimationCore;
using namespace AnimationCore::Properties;
using Utilities::CRationalTime;

namespace {

std::u16string Write(const AnimationPropertyBase& property) {
    XML::CAnimCoreXmlWriter writer;
    writer.CreateDocument(nullptr, u"PropertyContainer");
    EXPECT_TRUE(property.WriteXml(writer, writer.GetDocumentElement()));
    std::u16string text;
    writer.GetXmlString(text, false);
    return text;
}

bool Read(const std::u16string& text, AnimationPropertyBase& property) {
    XML::CAnimCoreXmlReader reader;
    reader.Initialize(false, nullptr);
    if (!reader.LoadXmlBuffer(text.data(), text.size(), nullptr, nullptr))
        return false;
    XML::CAnimCoreXmlNode* element = reader.GetRootNode()->GetChildNode(u"Property", 0);
    return element != nullptr && property.ReadXml(*element, 1);
}

std::vector<std::int32_t> Times(const AnimationPropertyBase& p) {
    std::vector<std::int32_t> times;
    for (std::uint32_t i = 0; i < p.GetTotalKeyframes(); ++i) {
        CRationalTime t;
        p.GetKeyframeTime(i, t);
        times.push_back(t.GetValue());
    }
    return times;
}

class PropertyXmlTest : public ::testing::Test {
protected:
    MotionTest::TestAnimationCore core{24000};
};

TEST_F(PropertyXmlTest, KeyframedPropertyRoundTrip) {
    KeyframedDoubleProperty p;
    p.SetCorePointer(&core);
    p.SetId(u"Motion_X");
    p.SetIsUserProperty(true);
    p.SetTimeMapIndex(2);
    for (auto [t, v] : {std::pair{0, 1.0 / 3}, {5000, 2.5}, {9000, -4.0}})
        p.AddKeyframe(CRationalTime(t, 24000), v);
    const std::u16string text = Write(p);
    EXPECT_NE(text.find(u"type=\"Keyframed_Double\""), std::u16string::npos);
    KeyframedDoubleProperty read;
    read.SetCorePointer(&core);
    read.SetId(u"Motion_X");
    ASSERT_TRUE(Read(text, read));
    EXPECT_EQ(Write(read), text);
}

TEST_F(PropertyXmlTest, KeyframeReadingRules) {
    const std::u16string text =
        u"<c><Property id=\"p\" userProperty=\"0\">"
        u"<Keyframe roving=\"0\" timevalue=\"500\" value=\"1\"/>"         // first one moves to 0
        u"<Keyframe roving=\"0\" timevalue=\"2000\"/>"                    // no value: skipped
        u"<Keyframe timevalue=\"3000\" value=\"3\"/>"                     // no roving: skipped
        u"<Keyframe roving=\"0\" timevalue=\"-1000\" value=\"4\"/>"       // negative: dropped
        u"<Keyframe roving=\"0\" timevalue=\"99999999999\" value=\"5\"/>" // unparsable: reads as 0, refused
        u"<Keyframe roving=\"0\" timevalue=\"16000001\" value=\"6\"/>"    // beyond the frame cap
        u"<Keyframe roving=\"1\" timevalue=\"4000\" value=\"nan\"/>" // value kept from the scratch keyframe
        u"<Keyframe roving=\"0\" timevalue=\"1000\" value=\"7\"/>"   // out of order
        u"</Property></c>";
    KeyframedDoubleProperty p;
    p.SetCorePointer(&core);
    ASSERT_TRUE(Read(text, p));
    EXPECT_TRUE(p.GetIsUserProperty());
    EXPECT_EQ(Times(p), (std::vector<std::int32_t>{0, 1000, 4000}));
    double v = 0;
    ASSERT_TRUE(p.GetValueAtTime(CRationalTime(4000, 24000), v, false));
    EXPECT_EQ(v, 6.0);

    KeyframedDoubleProperty detached;
    EXPECT_FALSE(Read(text, detached));
    EXPECT_EQ(detached.GetTotalKeyframes(), 0u);
}

TEST_F(PropertyXmlTest, FirstAcceptedKeyframeLiesAtZeroAndTheTextReadsBackAlike) {
    const std::u16string text = u"<c><Property id=\"p\">"
                                u"<Keyframe roving=\"0\" value=\"1\"/>" // no time: refused
                                u"<Keyframe roving=\"0\" timevalue=\"2000\" value=\"2\"/>"
                                u"<Keyframe roving=\"0\" timevalue=\"3000\" value=\"3\"/>"
                                u"</Property></c>";
    KeyframedDoubleProperty p;
    p.SetCorePointer(&core);
    ASSERT_TRUE(Read(text, p));
    EXPECT_EQ(Times(p), (std::vector<std::int32_t>{0, 3000}));
    const std::u16string written = Write(p);
    KeyframedDoubleProperty again;
    again.SetCorePointer(&core);
    ASSERT_TRUE(Read(written, again));
    EXPECT_EQ(Times(again), Times(p));
    EXPECT_EQ(Write(again), written);
}

TEST_F(PropertyXmlTest, ConstantPropertyNeedsItsValue) {
    ConstantIntProperty c;
    c.SetValue(3);
    EXPECT_FALSE(Read(u"<c><Property id=\"k\" readonly=\"1\"/></c>", c));
    std::int32_t v = 0;
    c.GetValue(v);
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(c.GetIsReadOnly());
    ASSERT_TRUE(Read(u"<c><Property id=\"k\" value=\"12px\"/></c>", c));
    c.GetValue(v);
    EXPECT_EQ(v, 12);
    c.SetId(u"k");
    EXPECT_EQ(Write(c), u"<PropertyContainer><Property enabled=\"1\" id=\"k\" readonly=\"1\" value=\"12\" "
                        u"visible=\"1\"/></PropertyContainer>");
}

} // namespace
