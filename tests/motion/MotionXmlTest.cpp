#include "motion/animation-core/AnimCoreStrStream.h"
#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlReader.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/CubicBezierPoint.h"
#include "motion/animation-core/KeyframedDoubleProperty.h"
#include "motion/animation-core/MotionXMLUtilities.h"
#include "motion/animation-core/TimeMap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace AnimationCore;
using namespace AnimationCore::DataTypes;
using namespace AnimationCore::XML;
using Utilities::ParseTokenizedString;

namespace {

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

template <typename T> std::u16string Formatted(T value) {
    AnimCoreOStrStream stream;
    stream << value;
    return stream.str();
}

TEST(AnimCoreStrStream, FormatsLikePrintf) {
    EXPECT_EQ(Formatted(1.0 / 3), u"0.333333");
    EXPECT_EQ(Formatted(1234567.0), u"1.23457e+06");
    EXPECT_EQ(Formatted(123456.0), u"123456");
    EXPECT_EQ(Formatted(0.0001), u"0.0001");
    EXPECT_EQ(Formatted(0.00001), u"1e-05");
    EXPECT_EQ(Formatted(100.0), u"100");
    EXPECT_EQ(Formatted(std::int32_t{-42}), u"-42");
    EXPECT_EQ(Formatted(std::uint32_t{4294967295u}), u"4294967295");
    EXPECT_EQ(Formatted(true), u"1");
}

TEST(AnimCoreStrStream, ParsesLikeExtractionAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t expected;
    } ints[] = {
        {"12px", true, 12},
        {"  -7", true, -7},
        {"+5", true, 5},
        {"x1", false, 99},
        {"", false, 99},
        {"99999999999", false, 99},
        {"-2147483648", true, -2147483648},
        {"-", false, 99},
    };
    for (const Case& c : ints) {
        std::int32_t v = 99;
        AnimCoreStrStream s(U16(c.text));
        s >> v;
        EXPECT_EQ(!s.fail(), c.ok) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    std::uint32_t u = 7;
    AnimCoreStrStream negative(u"-1");
    negative >> u;
    EXPECT_TRUE(negative.fail());
    EXPECT_EQ(u, 7u);

    struct DoubleCase {
        const char* text;
        double expected;
    } doubles[] = {
        {"0.333333", 0.333333}, {"1e3x", 1000}, {"2.5e", 2.5}, {".5", 0.5}, {"nan", -1}, {"inf", -1},
        {"1e999", -1},          {"-.", -1},     {" 7", 7}};
    for (const DoubleCase& c : doubles) {
        double v = -1;
        AnimCoreStrStream s(U16(c.text));
        s >> v;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    for (auto [text, expected] : {std::pair{"1", true}, {"0", false}, {"2", true}}) {
        bool b = true;
        AnimCoreStrStream s(U16(text));
        s >> b;
        EXPECT_EQ(b, expected) << text;
    }
    float f = 1.0f;
    AnimCoreStrStream huge(u"1e300");
    huge >> f;
    EXPECT_EQ(f, 1.0f);
}

TEST(ParseTokenizedString, KeepsInnerEmptyTokensOnly) {
    std::vector<std::u16string> tokens;
    EXPECT_FALSE(ParseTokenizedString(u"", u",", tokens));
    ASSERT_TRUE(ParseTokenizedString(u"a,,b", u",", tokens));
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"a", u"", u"b"}));
    ASSERT_TRUE(ParseTokenizedString(u"a,b,", u",", tokens));
    EXPECT_EQ(tokens.size(), 2u);
    ASSERT_TRUE(ParseTokenizedString(u",a", u",", tokens));
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"", u"a"}));
}

class LoadedElement {
public:
    explicit LoadedElement(const std::u16string& text) {
        m_reader.Initialize(false, nullptr);
        m_loaded = m_reader.LoadXmlBuffer(text.data(), text.size(), nullptr, nullptr);
    }
    CAnimCoreXmlNode* Root() { return m_loaded ? m_reader.GetRootNode() : nullptr; }

private:
    CAnimCoreXmlReader m_reader;
    bool m_loaded = false;
};

TEST(CAnimCoreXmlWriter, WritesEveryValueEncodingAndReadsItBack) {
    CAnimCoreXmlWriter writer;
    ASSERT_TRUE(writer.CreateDocument(nullptr, u"Keyframe"));
    xercesc::DOMElement* e = writer.GetDocumentElement();
    BasicColorGradient gradient;
    gradient.SetSimpleGradient(0, BasicRGBAColor(255, 0, 0, 255), 128, BasicRGBAColor(0, 1, 2, 3), 255,
                               BasicRGBAColor());
    CubicBezierPoint point;
    point.previous.time = Utilities::CRationalTime(-500, 24000);
    point.previous.value = 1.5;
    point.anchor.value = 2;
    point.next.time = Utilities::CRationalTime(250, 24000);
    point.next.value = 1.0 / 3;
    ASSERT_TRUE(writer.SetElementAttribute(e, u"red", BasicRGBAColor(255, 0, 0, 255)));
    ASSERT_TRUE(writer.SetElementAttribute(e, u"ignored", gradient));
    ASSERT_TRUE(writer.SetElementAttribute(e, nullptr, point));
    ASSERT_TRUE(writer.SetElementAttribute(e, u"d", 0.5));
    EXPECT_FALSE(writer.SetElementAttribute(e, nullptr, 1.0));
    BasicColorGradient empty;
    empty.SetCount(0);
    EXPECT_FALSE(writer.SetElementAttribute(e, u"g", empty));
    std::u16string text;
    ASSERT_TRUE(writer.GetXmlString(text, false));
    EXPECT_EQ(text,
              u"<Keyframe anchor=\"0,2\" colors=\"0xff0000ff,0x00010203,0x000000ff\" d=\"0.5\" "
              u"indexes=\"0,128,255\" next=\"250,0.333333\" previous=\"-500,1.5\" red=\"0xff0000ff\"/>");

    LoadedElement loaded(text);
    CAnimCoreXmlNode* root = loaded.Root();
    ASSERT_NE(root, nullptr);
    BasicRGBAColor color;
    ASSERT_TRUE(root->GetElementAttrValue(u"red", color));
    EXPECT_EQ(color, BasicRGBAColor(255, 0, 0, 255));
    BasicColorGradient readGradient;
    ASSERT_TRUE(root->GetElementAttrValue(u"g", readGradient));
    EXPECT_EQ(readGradient, gradient);
    CubicBezierPoint readPoint;
    readPoint.SetTimeScale(24000);
    ASSERT_TRUE(root->GetElementAttrValue(u"p", readPoint));
    EXPECT_EQ(readPoint.previous.time, point.previous.time);
    EXPECT_EQ(readPoint.next.value, 0.333333);
}

TEST(CAnimCoreXmlNode, MalformedValuesFollowTheReadingRules) {
    LoadedElement loaded(u"<e c1=\"ff0000ff\" c2=\"zz\" n=\"12px\" empty=\"\" colors=\"0x1,0x2,0x3\" "
                         u"indexes=\"0,1\" previous=\"x,2.5\" anchor=\"1,2,3\" next=\"40,bad\"/>");
    CAnimCoreXmlNode* root = loaded.Root();
    ASSERT_NE(root, nullptr);
    BasicRGBAColor color;
    ASSERT_TRUE(root->GetElementAttrValue(u"c1", color));
    EXPECT_EQ(color, BasicRGBAColor(255, 0, 0, 255));
    ASSERT_TRUE(root->GetElementAttrValue(u"c2", color));
    EXPECT_EQ(color, BasicRGBAColor(0, 0, 0, 0));
    std::int32_t n = 0;
    ASSERT_TRUE(root->GetElementAttrValue(u"n", n));
    EXPECT_EQ(n, 12);
    EXPECT_FALSE(root->GetElementAttrValue(u"empty", n));
    EXPECT_FALSE(root->GetElementAttrValue(u"missing", n));
    EXPECT_FALSE(root->GetElementAttrValue(nullptr, n));

    BasicColorGradient gradient;
    EXPECT_FALSE(root->GetElementAttrValue(u"g", gradient));
    EXPECT_EQ(gradient.GetCount(), 0u);

    CubicBezierPoint point;
    point.anchor.value = 9;
    point.next.value = 8;
    ASSERT_TRUE(root->GetElementAttrValue(u"p", point));
    EXPECT_EQ(point.previous.time.GetValue(), 0); // unparsable numerator reads as 0
    EXPECT_EQ(point.previous.value, 2.5);
    EXPECT_EQ(point.anchor.value, 9); // three parts: ignored
    EXPECT_EQ(point.next.time.GetValue(), 40);
    EXPECT_EQ(point.next.value, 8);
}

TEST(CAnimCoreXmlNode, ChildLookUpsByNameAndPosition) {
    LoadedElement loaded(u"<r><Property id=\"a\"/> <Other/><Property id=\"b\"/></r>");
    CAnimCoreXmlNode* root = loaded.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTotalChildren(), 4u);
    EXPECT_EQ(root->GetTotalChildren(u"Property"), 2u);
    CAnimCoreXmlNode* second = root->GetChildNode(u"Property", 1);
    ASSERT_NE(second, nullptr);
    std::u16string id;
    ASSERT_TRUE(second->GetElementAttrValue(u"id", id));
    EXPECT_EQ(id, u"b");
    ASSERT_NE(root->GetChildNode(1), nullptr);
    EXPECT_EQ(root->GetChildNode(1)->GetName(), u"");
    EXPECT_EQ(root->GetChildNode(u"Property", 0)->GetName(), u"Property"); // backwards after the cursor
    EXPECT_EQ(root->GetChildNode(u"Property", 2), nullptr);
}

TEST(CAnimCoreXmlReader, ValidatingLoadsRefuseWhatTheSchemaForbids) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "motion-schema";
    std::filesystem::create_directories(folder);
    const std::string schema = (folder / "core.xsd").string();
    std::ofstream(schema)
        << "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
           "<xs:element name=\"AnimationCore\"><xs:complexType>"
           "<xs:attribute name=\"Version\" type=\"xs:integer\"/>"
           "</xs:complexType></xs:element></xs:schema>";
    const std::u16string location(schema.begin(), schema.end());
    // Validation is automatic: a document is checked when it names a schema.
    const std::string schemaUse = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xsi:noNamespaceSchemaLocation=\"core.xsd\"";
    const std::string goodText = "<AnimationCore Version=\"1\"" + schemaUse + "/>";
    const std::string badText = "<AnimationCore Version=\"one\"" + schemaUse + "/>";
    const std::u16string good(goodText.begin(), goodText.end()), bad(badText.begin(), badText.end());
    const std::string badFile = (folder / "bad.xml").string();
    std::ofstream(badFile) << badText;
    const std::u16string badPath(badFile.begin(), badFile.end());

    auto load = [&](bool validate, const std::u16string& text) {
        CAnimCoreXmlReader reader;
        EXPECT_TRUE(reader.Initialize(validate, nullptr));
        return reader.LoadXmlBuffer(text.data(), text.size(), location.c_str(), nullptr);
    };
    EXPECT_TRUE(load(true, good));
    EXPECT_FALSE(load(true, bad));
    EXPECT_TRUE(load(false, bad));
    CAnimCoreXmlReader fromFile;
    ASSERT_TRUE(fromFile.Initialize(true, nullptr));
    EXPECT_FALSE(fromFile.LoadXmlFile(badPath.c_str(), location.c_str(), nullptr));
    CAnimCoreXmlReader withoutSchema;
    ASSERT_TRUE(withoutSchema.Initialize(true, nullptr));
    EXPECT_FALSE(withoutSchema.LoadXmlFile(badPath.c_str(), nullptr, nullptr));
    std::filesystem::remove_all(folder);
}

TEST(CAnimCoreXmlWriter, ElementsWithoutAParentAreRefused) {
    CAnimCoreXmlWriter writer;
    ASSERT_TRUE(writer.CreateDocument(nullptr, u"AnimationCore"));
    AnimationCore::Easing::TimeMap map;
    map.SetToLinear();
    AnimationCore::Properties::CPropertyContainer container;
    AnimationCore::Properties::KeyframedDoubleProperty property;
    EXPECT_FALSE(map.WriteXml(writer, nullptr));
    EXPECT_FALSE(container.WriteXml(writer, nullptr));
    EXPECT_FALSE(property.WriteXml(writer, nullptr));
    EXPECT_TRUE(map.WriteXml(writer, writer.GetDocumentElement()));
    EXPECT_TRUE(container.WriteXml(writer, writer.GetDocumentElement()));
    EXPECT_TRUE(property.WriteXml(writer, writer.GetDocumentElement()));
    std::u16string text;
    ASSERT_TRUE(writer.GetXmlString(text, false));
    EXPECT_NE(text.find(u"<TimeMap"), std::u16string::npos);
    EXPECT_NE(text.find(u"<PropertyContainer"), std::u16string::npos);
    EXPECT_NE(text.find(u"<Property "), std::u16string::npos);
}

TEST(MotionXMLUtilities, ValidityAndComparison) {
    EXPECT_TRUE(Utilities::StringIsValidMotionXML(u"<AnimationCore/>"));
    EXPECT_FALSE(Utilities::StringIsValidMotionXML(u"<Other/>"));
    EXPECT_FALSE(Utilities::StringIsValidMotionXML(u"<AnimationCore>"));
    EXPECT_FALSE(Utilities::StringIsValidMotionXML(u""));

    const std::u16string base =
        u"<AnimationCore><TimeMap type=\"Bounce\"/><metadata/><PropertyContainer "
        u"id=\"headContainer\"><PropertyContainer id=\"g\"><Property id=\"x\"><Keyframe "
        u"value=\"1\"/></Property></PropertyContainer></PropertyContainer></AnimationCore>";
    auto variant = [&](const std::u16string& from, const std::u16string& to) {
        std::u16string text = base;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    EXPECT_TRUE(Utilities::MotionXMLStringsHaveSameProperties(base, variant(u"value=\"1\"", u"value=\"2\"")));
    EXPECT_FALSE(Utilities::MotionXMLStringsHaveSameProperties(base, variant(u"id=\"x\"", u"id=\"y\"")));
    EXPECT_FALSE(Utilities::MotionXMLStringsHaveSameProperties(base, variant(u"Bounce", u"Custom")));
    EXPECT_FALSE(Utilities::MotionXMLStringsHaveSameProperties(
        base, variant(u"<metadata/>", u"<TimeMap type=\"Cubic\"/><metadata/>")));
    EXPECT_FALSE(Utilities::MotionXMLStringsHaveSameProperties(base, u"<AnimationCore>"));
}

TEST(MotionXMLUtilities, HostileDocumentsNeitherBlockNorExplode) {
    const std::filesystem::path fifo = std::filesystem::temp_directory_path() / "motion-xml-test.fifo";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::u16string external =
        u"<!DOCTYPE AnimationCore SYSTEM \"" + U16(fifo.string()) + u"\"><AnimationCore/>";
    const std::u16string externalEntity = u"<!DOCTYPE AnimationCore [<!ENTITY e SYSTEM \"" +
                                          U16(fifo.string()) + u"\">]><AnimationCore>&e;</AnimationCore>";
    // Ten references per level, nine levels: 10^9 expansions unless bounded.
    std::string bomb = "<!DOCTYPE AnimationCore [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bomb += "&a" + std::to_string(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><AnimationCore a=\"&a9;\"/>";
    const auto start = std::chrono::steady_clock::now();
    Utilities::StringIsValidMotionXML(external);
    EXPECT_FALSE(Utilities::StringIsValidMotionXML(externalEntity));
    EXPECT_FALSE(Utilities::StringIsValidMotionXML(U16(bomb)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    std::filesystem::remove(fifo);
}

} // namespace
