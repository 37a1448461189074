#include "framework/objects/CStringZ.h"
#include "utility/strings/KPALocalizer.h"
#include "utility/strings/labkit/Dictionary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::u16string Text(const CString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()), size_t(s.GetLength()));
}

// Installs a localizer over a small dictionary for the length of a test.
class CStringZTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::istringstream in("$$$/IDS_GREETING=Hallo @0, du bist @1\n$$$/IDS_LINE=Zeile %i: %s\n");
        m_dictionary.Read(&in);
        kpacore::config::Localizer::Set(&m_localizer);
    }
    void TearDown() override { kpacore::config::Localizer::Set(nullptr); }

    labkit::Dictionary m_dictionary;
    QZUI::KPALocalizer m_localizer{&m_dictionary};
};

} // namespace

TEST_F(CStringZTest, LoadStringGivesTheDictionaryTextOrTheDefault) {
    CStringZ s;
    EXPECT_TRUE(s.LoadString("$$$/IDS_GREETING=Hello"));
    EXPECT_EQ(Text(s), u"Hallo @0, du bist @1");
    EXPECT_TRUE(s.LoadString("$$$/IDS_MISSING=Say ^Qhi^Q"));
    EXPECT_EQ(Text(s), u"Say \"hi\"");
}

TEST_F(CStringZTest, FormatAndReplaceFillTheLocalisedText) {
    CStringZ s;
    s.Format("$$$/IDS_LINE=Line %i: %s", 12, u"abc");
    EXPECT_EQ(Text(s), u"Zeile 12: abc");
    s.ReplaceInString("$$$/IDS_GREETING=x", CString("Ann"), CString("@1"));
    EXPECT_EQ(Text(s), u"Hallo Ann, du bist @1");
    s.ReplaceInString("$$$/IDS_XML_EXPECTED_ATTRIBUTE=The @0 attribute was not found on the @1 element",
                      "mode", "ifdef");
    EXPECT_EQ(Text(s), u"The mode attribute was not found on the ifdef element");
    s.ReplaceInString("$$$/IDS_COUNT=@2 of @0", 7, 0, -3);
    EXPECT_EQ(Text(s), u"-3 of 7");
}

TEST(AfxLoadStringTest, CopiesWhatFitsAndTerminates) {
    CString::DefineString("AfxLoadStringTest", 4711, reinterpret_cast<const unsigned short*>(u"Hello"));
    CString::AddStringTableForSearch("AfxLoadStringTest");
    unsigned short buffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(AfxLoadString(4711, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(AfxLoadString(4711, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(AfxLoadString(4711, buffer, 3), 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer)), u"He");
    EXPECT_EQ(AfxLoadString(4711, buffer, 8), 5);
}

TEST(CStringZDefaultTextTest, EscapesOfDefaultTextsConvertWithoutADictionary) {
    QZUI::KPALocalizer bare;
    kpacore::config::Localizer::Set(&bare);
    struct Case {
        const char* literal;
        std::u16string expected;
    } cases[] = {
        {"$$$/IDS_CONVERT_EVALIZE=eval(^Qv^Q)", u"eval(\"v\")"},
        {"$$$/IDS_KEY_TAB=#{lsaquo}Tab#{rsaquo}", u"\u2039Tab\u203A"},
        {"$$$/IDS_DOTS=Wait#{U+2026}", u"Wait\u2026"},
        {"$$$/IDS_NOPE=#{nope}", u"#{nope}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        CStringZ s;
        s.LoadString(c.literal);
        EXPECT_EQ(Text(s), c.expected);
    }
    kpacore::config::Localizer::Set(nullptr);
}
