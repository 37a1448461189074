#include "imported/coretypes/char16.h"
#include "utility/xml/XMLScanner.h"
#include "utility/xml/XMLError.h"
#include "utility/xml/XMLParser.h"
#include "utility/xml/XMLUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Parsed {
    XMLParser parser;
    explicit Parsed(const char16_t* text, bool skip = true) {
        parser.StartParse(const_cast<unsigned short*>(char16_units(text)), true, skip, 0);
    }
};

TEST(XmlParserTest, ElementAttributesFoldedAndEmptyFlag) {
    Parsed p(u"<a x='1' Y=\"2\" ZZ='3' Mixed='4'/>");
    XMLTag tag;
    ASSERT_EQ(p.parser.GetNext(tag), 0);
    EXPECT_EQ(tag.m_kind, XMLTag::kElement);
    EXPECT_TRUE(tag.m_name == u"a");
    EXPECT_TRUE(tag.m_bEmptyElement);
    EXPECT_TRUE(tag.GetAttrStr(char16_units(u"x")) == u"1");
    EXPECT_TRUE(tag.GetAttrStr(char16_units(u"y")) == u"2");
    EXPECT_TRUE(tag.GetAttrStr(char16_units(u"zz")) == u"3");
    EXPECT_TRUE(tag.GetAttrStr(char16_units(u"Mixed")) == u"4");
    int value = 0;
    EXPECT_TRUE(tag.GetIntAttr(char16_units(u"zz"), value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(p.parser.GetNext(tag), -1);
}

TEST(XmlParserTest, KindsOfEveryTag) {
    Parsed p(u"<?XML version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><?pi k='v'?><a>t &amp;lt;</a>"
             u"<![CDATA[<raw> &amp;]]><?xul-overlay href='o.xul'?><!-- c --><b/>");
    struct Expected {
        int kind;
        const char16_t* name;
    } expected[] = {
        {XMLTag::kDeclaration, u"<?XML version=\"1.0\"?>"},
        {XMLTag::kDoctype, u"<!DOCTYPE a [<!ENTITY e \"x\">]>"},
        {XMLTag::kElement, u"?pi"},
        {XMLTag::kElement, u"a"},
        {XMLTag::kText, u"t &lt;"},
        {XMLTag::kElement, u"/a"},
        {XMLTag::kCData, u"<raw> &amp;"},
        {XMLTag::kXulOverlay, u"xul-overlay"},
        {XMLTag::kElement, u"b"},
    };
    XMLTag tag;
    for (const Expected& e : expected) {
        ASSERT_EQ(p.parser.GetNext(tag), 0);
        EXPECT_EQ(tag.m_kind, e.kind);
        EXPECT_TRUE(tag.m_name == e.name) << int(e.kind);
    }
    EXPECT_EQ(p.parser.GetNext(tag), -1);
}

TEST(XmlParserTest, ErrorsOfDamagedText) {
    struct Case {
        const char16_t* text;
        int code;
    } cases[] = {
        {u"<![CDATA[open", XMLError::kCDataError},
        {u"<?xml version='1.0'", XMLError::kDeclError},
        {u"<!DOCTYPE a [<!ENTITY x 'y'>", XMLError::kDoctypeError},
        {u"<!-- a <!-- b -->", XMLError::kCommentError},
        {u"<!-- never closed", XMLError::kCommentError},
        {u"<a", XMLError::kMalformedElement},
        {u"<>", XMLError::kMalformedElement},
        {u"<a b>", XMLError::kMalformedElement},
        {u"<a b=c>", XMLError::kMalformedElement},
        {u"<a b='<'>", XMLError::kMalformedElement},
        {u"<a b='open", XMLError::kAttributeError},
        {u"<a b='1'", XMLError::kMalformedElement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.text).size());
        Parsed p(c.text);
        XMLTag tag;
        EXPECT_EQ(p.parser.GetNext(tag), c.code);
    }
}

TEST(XmlParserTest, WhitespaceSkippingKeepsTextThatStartsWithSpaces) {
    XMLTag tag;
    Parsed a(u"  <t/>");
    ASSERT_EQ(a.parser.GetNext(tag), 0);
    EXPECT_TRUE(tag.m_name == u"t");
    Parsed b(u"  x<t/>");
    ASSERT_EQ(b.parser.GetNext(tag), 0);
    EXPECT_EQ(tag.m_kind, XMLTag::kText);
    EXPECT_TRUE(tag.m_name == u"  x");
    Parsed c(u"  <t/>", false);
    ASSERT_EQ(c.parser.GetNext(tag), 0);
    EXPECT_EQ(tag.m_kind, XMLTag::kText);
}

TEST(XmlParserTest, LinesCountLfCrLfAndLoneCr) {
    Parsed p(u"<a>\n<b>\r\n<c>\r<d>");
    XMLTag tag;
    int lines[4] = {};
    for (int& line : lines) {
        ASSERT_EQ(p.parser.GetNext(tag), 0);
        line = tag.m_lineNumber;
    }
    EXPECT_EQ(lines[0], 0);
    EXPECT_EQ(lines[1], 1);
    EXPECT_EQ(lines[2], 2);
    EXPECT_EQ(lines[3], 3);
}

TEST(XmlParserTest, ManyCommentsInARowNeedNoStack) {
    std::u16string text;
    for (int i = 0; i < 100000; ++i)
        text += u"<!---->";
    text += u"<end/>";
    Parsed p(text.c_str());
    XMLTag tag;
    ASSERT_EQ(p.parser.GetNext(tag), 0);
    EXPECT_TRUE(tag.m_name == u"end");
}

TEST(XmlParserTest, UnescapeOnePassAndUnknownReferencesStay) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"&amp;lt;", u"&lt;"},
        {u"&#x20AC;&#8364;", u"\u20AC\u20AC"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&foo; & x", u"&foo; & x"},
        {u"&AMP;&quot;&apos;&gt;", u"&AMP;\"'>"},
        {u"&#-5;&#0;&#x110000;&#xZZ;", u"&#-5;&#0;&#x110000;&#xZZ;"},
        {u"tail &amp", u"tail &amp"},
        {u"& &#65; &&amp;", u"& A &&"},
        {u"&#+65;&# 66;&#67x;", u"ABC"},
        // Numbers beyond Unicode are no characters, not the characters they wrap around to.
        {u"&#4294967361;&#x100000041;&#-4294967231;", u"&#4294967361;&#x100000041;&#-4294967231;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        CString text(c.in);
        XMLUtilities::UnescapeXML(text);
        EXPECT_TRUE(text == c.out);
    }
}

TEST(XmlParserTest, UnescapeOfTextFullOfAmpersandsKeepsThemAll) {
    for (const std::u16string& tail : {std::u16string(), std::u16string(u"&#65;")}) {
        std::u16string text(200000, u'&');
        text += tail;
        CString unescaped(text.c_str());
        XMLUtilities::UnescapeXML(unescaped);
        EXPECT_TRUE(unescaped == (std::u16string(200000, u'&') + (tail.empty() ? u"" : u"A")).c_str());
    }
}

// The configuration reader allows line breaks in values and "?>" as an empty tag's end; the
// compiler's reader refuses both.
TEST(XmlParserTest, ScannerRulesOfTheTwoReaders) {
    using A = XMLScanner::Attribute;
    struct Case {
        const char16_t* text;
        A configuration;
        A compiler;
    } cases[] = {
        {u" k='a\nb'", A::found, A::brokenValue},   {u" ?>", A::closedEmpty, A::malformed},
        {u" />", A::closedEmpty, A::closedEmpty},   {u" k = \"v\"", A::found, A::found},
        {u" k='v", A::brokenValue, A::brokenValue}, {u" k='<'", A::malformed, A::malformed},
        {u" =''", A::malformed, A::malformed},      {u" k", A::malformed, A::malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        const std::u16string text(c.text);
        const XMLScanner scan(char16_units(text.c_str()), text.size());
        for (const bool configuration : {true, false}) {
            size_t pos = 0, nameStart = 0, nameEnd = 0, valueStart = 0, valueEnd = 0;
            const XMLScanner::Rules rules{configuration, configuration};
            EXPECT_EQ(scan.NextAttribute(pos, rules, nameStart, nameEnd, valueStart, valueEnd),
                      configuration ? c.configuration : c.compiler);
        }
    }
}

TEST(XmlParserTest, EscapeRoundTripsAndDropsControls) {
    CString out;
    XMLUtilities::EscapeXML(char16_units(u"a<b>&\"'\r\nc\rd\x01\x85\x9F\te"), out);
    EXPECT_TRUE(out == u"a&lt;b&gt;&amp;&quot;&apos;\nc\rd\x85\te");
    CString back = out;
    XMLUtilities::UnescapeXML(back);
    EXPECT_TRUE(back == u"a<b>&\"'\nc\rd\x85\te");
}

TEST(XmlParserTest, CorruptInputNeverReadsPastTheEnd) {
    const char16_t* const fragments[] = {u"<",  u"<a ", u"<a b",     u"<a b=", u"<a b='",
                                         u"<!", u"<!-", u"<![CDATA", u"<?",    u"<?xul-overlay",
                                         u"&",  u"&#",  u"&#x",      u"<a/",   u"</"};
    for (const char16_t* fragment : fragments) {
        Parsed p(fragment);
        XMLTag tag;
        int result = 0;
        for (int i = 0; i < 10 && result == 0; ++i)
            result = p.parser.GetNext(tag);
        EXPECT_NE(result, 0);
    }
}

} // namespace
