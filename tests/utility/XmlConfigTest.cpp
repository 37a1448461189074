#include "../framework/TempFolder.h"
#include "imported/coretypes/char16.h"
#include "utility/strings/LangPicker.h"
#include "utility/xml/XMLConfigParser.h"
#include "utility/xml/XMLUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names of the element tags the conditional sections let through.
std::vector<std::u16string> Delivered(XMLConfigParser& parser) {
    std::vector<std::u16string> names;
    XMLTag tag;
    while (parser.GetNext(tag) == 0)
        if (tag.m_kind == XMLTag::kElement)
            names.emplace_back(reinterpret_cast<const char16_t*>(tag.m_name.GetAsUniCharStr()));
    return names;
}

// The interface language is en_US; what it records for the next launch goes to a private folder.
class XmlConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        LangPicker::GetInstance().SetLocale(CString(u"zz_ZZ"));
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    TempFolder m_config;
};

TEST_F(XmlConfigTest, IfdefSectionsByModeAndLanguage) {
    XMLConfigParser parser;
    ASSERT_TRUE(parser.LoadBuffer(
        char16_units(u"<r><ifdef mode='FEATURE_QS2'><a/></ifdef>"
                     u"<ifdef mode='NOPE'><b/><ifdef mode='FEATURE_ZIV'><c/></ifdef><d/></ifdef>"
                     u"<ifdef language='!ja'><e/></ifdef><ifdef language='xx,en_US'><f/></ifdef>"
                     u"<ifdef language='en'><g/></ifdef></r>"),
        char16_units(u"test"), 0));
    const std::vector<std::u16string> expected = {u"r", u"a", u"e", u"f", u"g", u"/r"};
    EXPECT_EQ(Delivered(parser), expected);
    EXPECT_EQ(parser.GetError().m_errors.GetSize(), 0);
}

TEST_F(XmlConfigTest, LanguageCodesCompareWithTheInterfaceLanguage) {
    EXPECT_TRUE(XMLConditional::CheckLanguageCodes(CString(u"EN_us")));
    EXPECT_TRUE(XMLConditional::CheckLanguageCodes(CString(u"ja,en")));
    EXPECT_FALSE(XMLConditional::CheckLanguageCodes(CString(u"!en")));
    EXPECT_TRUE(XMLConditional::CheckLanguageCodes(CString(u"!ja_JP")));
    EXPECT_TRUE(XMLConditional::SystemIsLanguage(CString()));
}

TEST_F(XmlConfigTest, UnterminatedSkippedSectionEndsAtTheEnd) {
    XMLConfigParser parser;
    ASSERT_TRUE(parser.LoadBuffer(char16_units(u"<a/><ifdef mode='UNKNOWN'><b/>"), nullptr, 0));
    XMLTag tag;
    ASSERT_EQ(parser.GetNext(tag), 0);
    EXPECT_EQ(parser.GetNext(tag), -1);
}

TEST_F(XmlConfigTest, IfdefWithoutConditionIsReported) {
    XMLConfigParser parser;
    ASSERT_TRUE(parser.LoadBuffer(char16_units(u"<ifdef/>"), char16_units(u"menus.xml"), 0));
    XMLTag tag;
    EXPECT_EQ(parser.GetNext(tag), -1);
    ASSERT_EQ(parser.GetError().m_errors.GetSize(), 1);
    EXPECT_TRUE(parser.GetError().m_errors[0] ==
                u"Line 1: The mode attribute was not found on the ifdef element\n  <ifdef />");
}

TEST_F(XmlConfigTest, ExpectOperations) {
    XMLConfigParser parser;
    ASSERT_TRUE(parser.LoadBuffer(
        char16_units(u"<?xml version='1.0'?><!DOCTYPE x><set on='true' off='false' odd='yes'>"
                     u"text</set>\n<other/>"),
        nullptr, 0));
    XMLTag tag;
    ASSERT_TRUE(parser.ExpectTag(char16_units(u"set"), &tag));
    EXPECT_EQ(parser.GetBoolAttr(tag, char16_units(u"on"), 7), 1);
    EXPECT_EQ(parser.GetBoolAttr(tag, char16_units(u"off"), 7), 0);
    EXPECT_EQ(parser.GetBoolAttr(tag, char16_units(u"missing"), 7), 7);
    EXPECT_EQ(parser.GetBoolAttr(tag, char16_units(u"odd"), 7), 7);
    EXPECT_TRUE(parser.ExpectTextNode(nullptr));
    EXPECT_FALSE(parser.ExpectTag(char16_units(u"wrong"), nullptr));
    EXPECT_FALSE(parser.ExpectEOF());
    const XMLError& errors = parser.GetError();
    ASSERT_EQ(errors.m_errors.GetSize(), 3);
    EXPECT_EQ(errors.m_errors[0].Find(
                  char16_units(u"Line 1: The odd attribute on the set element does not contain true/false")),
              0);
    EXPECT_TRUE(errors.m_errors[1].Find(char16_units(u"wrong")) > 0);
    EXPECT_TRUE(errors.m_errors[1].Find(char16_units(u" element was expected")) > 0);
    EXPECT_TRUE(errors.m_errors[2].Find(char16_units(u"Line 2: End of file was expected")) == 0);
}

TEST_F(XmlConfigTest, LongTagsAreCutInMessages) {
    std::u16string text = u"<tag attribute='" + std::u16string(100, u'v') + u"'/>";
    XMLConfigParser parser;
    ASSERT_TRUE(parser.LoadBuffer(char16_units(text.c_str()), nullptr, 0));
    EXPECT_FALSE(parser.ExpectTag(char16_units(u"other"), nullptr));
    const CString message = parser.GetError().m_errors[0];
    const int at = message.Find(char16_units(u"\n  "));
    ASSERT_GT(at, 0);
    EXPECT_EQ(message.GetLength() - at - 3, 83);
    EXPECT_TRUE(message.Right(3) == u"...");
    const CString report = parser.GetError().GetReport();
    EXPECT_EQ(report.Find(char16_units(u"*** XML Parsing Errors ***\n")), 0);
}

TEST_F(XmlConfigTest, DeclarationDecidesOverTheByteOrderMark) {
    TempFolder folder;
    // "é" in Latin-1 and Mac Roman differ: 0xE9 in the file becomes what the system code page says.
    folder.Write("latin.xml",
                 std::string("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\x8E</a>"));
    folder.Write("utf8.xml", std::string("<?xml version='1.0' encoding='utf-8'?><a>\xC3\xA9</a>"));
    folder.Write("le.xml", std::string("\xFF\xFE<\0a\0/\0>\0", 10));
    folder.Write("be.xml", std::string("\xFE\xFF\0<\0a\0/\0>", 10));
    folder.Write("empty.xml", "");
    struct Case {
        const char* file;
        const char16_t* text;
    } cases[] = {
        {"latin.xml", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00E9</a>"},
        {"utf8.xml", u"<?xml version='1.0' encoding='utf-8'?><a>\u00E9</a>"},
        {"le.xml", u"<a/>"},
        {"be.xml", u"<a/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        unsigned short* text = nullptr;
        ASSERT_TRUE(XMLUtilities::LoadFileOrResource(folder.Text(c.file), 0, text, 0, -1, -1));
        EXPECT_TRUE(CString(text) == c.text);
        delete[] text;
    }
    unsigned short* text = nullptr;
    EXPECT_FALSE(XMLUtilities::LoadFileOrResource(folder.Text("empty.xml"), 0, text, 0, -1, -1));
    EXPECT_FALSE(XMLUtilities::LoadFileOrResource(folder.Text("missing.xml"), 0, text, 0, -1, -1));
    EXPECT_EQ(text, nullptr);
    XMLConfigParser parser;
    EXPECT_FALSE(parser.LoadFileOrResource(folder.Text("missing.xml"), 0, 0));
}

TEST_F(XmlConfigTest, DirectoryListAndMissingFolderCreated) {
    TempFolder folder;
    folder.Write("d/a.XML", "");
    folder.Write("d/b.txt", "");
    folder.Write("d/c.xml", "");
    CStringArray list;
    EXPECT_TRUE(XMLUtilities::GetDirectoryList(folder.Text("d"), list));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_TRUE(list[0] == folder.Text("d/a.XML"));
    EXPECT_FALSE(XMLUtilities::GetDirectoryList(folder.Text("new/sub"), list));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("new/sub")));
}

} // namespace
