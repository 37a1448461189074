#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlReader.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/TimeMap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AnimationCore::Easing;
using AnimationCore::Utilities::CRationalTime;

namespace {

std::int32_t PropertyTime(std::int32_t type, std::int32_t strength, std::int32_t t, std::int32_t duration,
                          std::uint32_t scale = 24000) {
    TimeMap map;
    map.SetType(type);
    map.SetStrength(strength);
    CRationalTime out;
    EXPECT_TRUE(map.GetPropertyTime(CRationalTime(t, scale), CRationalTime(duration, scale), out));
    return out.GetValue();
}

TEST(TimeMap, PropertyTimes) {
    struct Case {
        const char* name;
        std::int32_t type, strength, t, duration;
        std::uint32_t scale;
        std::int32_t expected;
    } cases[] = {
        {"linear", TimeMap::kNone, 0, 5000, 11000, 24000, 5000},
        {"ease in", TimeMap::kQuadratic, -100, 5000, 11000, 24000, 2500},
        {"ease out", TimeMap::kQuadratic, 100, 5000, 11000, 24000, 7500},
        {"dual at the middle", TimeMap::kDualCubic, -100, 5000, 11000, 24000, 5000},
        {"at the duration", TimeMap::kQuadratic, 100, 11000, 11000, 24000, 0},
        {"last frame truncates", TimeMap::kQuadratic, 50, 65000, 66000, 60000, 64999},
        {"bounce top", TimeMap::kBounce, 1, 5000, 11000, 24000, 10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyTime(c.type, c.strength, c.t, c.duration, c.scale), c.expected) << c.name;

    TimeMap zero;
    zero.SetType(TimeMap::kCubic);
    zero.SetStrength(0);
    CRationalTime out;
    ASSERT_TRUE(zero.GetPropertyTime(CRationalTime(3000, 24000), CRationalTime(11000, 24000), out));
    EXPECT_EQ(out.GetValue(), 3000);
}

TEST(TimeMap, StrengthRanges) {
    TimeMap map;
    map.SetType(TimeMap::kSawtoothWave);
    EXPECT_EQ(map.GetStrength(), 3);
    map.SetStrength(250);
    EXPECT_EQ(map.GetStrength(), 100);
    map.SetStrength(0);
    EXPECT_EQ(map.GetStrength(), 1);
    map.SetType(TimeMap::kCustom);
    EXPECT_EQ(map.GetStrength(), 1);
    EXPECT_EQ(map.GetStrengthMax(), 0);
    std::vector<double> data;
    ASSERT_TRUE(map.GetGraphData(data));
    EXPECT_EQ(data, (std::vector<double>{0, 0, 0.25, 0.25, 0.75, 0.75, 1, 1}));
}

TEST(TimeMap, CustomCurveEditsByTime) {
    TimeMap map;
    map.SetType(TimeMap::kCustom);
    const CRationalTime duration(11000, 24000), middle(5000, 24000);
    ASSERT_TRUE(map.AddRemoveCustomPointAtTime(middle, duration));
    EXPECT_EQ(map.GetTotalCustomEasePoints(), 3u);
    EXPECT_TRUE(map.HasCustomPointAtTime(middle, duration));
    ASSERT_TRUE(map.AddRemoveCustomPointAtTime(middle, duration));
    EXPECT_EQ(map.GetTotalCustomEasePoints(), 2u);
    EXPECT_FALSE(map.SetGraphData({0, 0, std::nan(""), 0.3, 0.7, 0.7, 1, 1}, true));
    ASSERT_TRUE(map.SetGraphData({0, 0, 5, 10, 15, 30, 20, 40}, false));
    std::vector<double> data;
    ASSERT_TRUE(map.GetGraphData(data));
    EXPECT_EQ(data, (std::vector<double>{0, 0, 0.25, 0.25, 0.75, 0.75, 1, 1}));
}

std::u16string Written(const TimeMap& map) {
    AnimationCore::XML::CAnimCoreXmlWriter writer;
    writer.CreateDocument(nullptr, u"r");
    EXPECT_TRUE(map.WriteXml(writer, writer.GetDocumentElement()));
    std::u16string text;
    writer.GetXmlString(text, false);
    return text;
}

bool ReadBack(const std::u16string& text, TimeMap& map) {
    AnimationCore::XML::CAnimCoreXmlReader reader;
    reader.Initialize(false, nullptr);
    if (!reader.LoadXmlBuffer(text.data(), text.size(), nullptr, nullptr))
        return false;
    return map.ReadXml(*reader.GetRootNode()->GetChildNode(u"TimeMap", 0), 1);
}

TEST(TimeMap, XmlRoundTripAndOddElements) {
    TimeMap custom;
    EXPECT_FALSE(custom.InsertPoint(CRationalTime(3000, 24000), CRationalTime(11000, 24000), false));
    custom.SetType(TimeMap::kCustom);
    ASSERT_TRUE(custom.InsertPoint(CRationalTime(7000, 24000), CRationalTime(11000, 24000), false));
    ASSERT_TRUE(custom.SetCustomCurveValue(CRationalTime(3000, 24000), CRationalTime(11000, 24000), 0.9));
    const std::u16string text = Written(custom);
    TimeMap read;
    ASSERT_TRUE(ReadBack(text, read));
    EXPECT_EQ(Written(read), text);

    TimeMap unknown;
    ASSERT_TRUE(ReadBack(u"<r><TimeMap type=\"Wobble\" strength=\"7\"/></r>", unknown));
    EXPECT_EQ(unknown.GetType(), TimeMap::kQuadratic);
    EXPECT_EQ(unknown.GetStrength(), 7);
    EXPECT_FALSE(ReadBack(u"<r><TimeMap type=\"Custom\"/></r>", read));
    EXPECT_EQ(read.GetTotalCustomEasePoints(), 4u); // the curve read before stays

    // A huge bounce strength is kept but evaluates with a bounded count.
    TimeMap bounce;
    ASSERT_TRUE(ReadBack(u"<r><TimeMap type=\"Bounce\" strength=\"-2147483648\"/></r>", bounce));
    EXPECT_EQ(bounce.GetStrength(), -2147483647 - 1);
    CRationalTime out;
    EXPECT_TRUE(bounce.GetPropertyTime(CRationalTime(5000, 24000), CRationalTime(31000, 24000), out));
}

} // namespace
