#include "../framework/TempFolder.h"
#include "imported/coretypes/char16.h"
#include "utility/xml/CXmlReader.h"
#include "utility/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

#include <vector>

namespace {

std::vector<QZ::XmlParseErrorList::ParseError> Errors(const QZ::XmlError& err) {
    std::vector<QZ::XmlParseErrorList::ParseError> list;
    auto it = err.errors->GetErrors();
    while (it->MoveNext())
        list.push_back(it->Current());
    return list;
}

TEST(XmlDocumentTest, InnerTextJoinsTextAndCData) {
    QZ::XmlDocument doc;
    QZ::XmlError err;
    ASSERT_TRUE(doc.LoadFromString(char16_units(u"<r>one<c>two</c><![CDATA[<three>]]></r>"), -1, &err));
    EXPECT_EQ(err.status, QZ::XmlError::kNoFailure);
    const QZ::XmlNode root(doc.GetDOMDocument()->getDocumentElement());
    EXPECT_TRUE(root.InnerText() == u"onetwo<three>");
    EXPECT_EQ(root.GetDocument().GetDOMDocument(), doc.GetDOMDocument());
}

TEST(XmlDocumentTest, CopiesShareOneDocument) {
    auto first = std::make_unique<QZ::XmlDocument>();
    ASSERT_TRUE(first->LoadFromString(char16_units(u"<a>x</a>"), -1, nullptr));
    xercesc::DOMDocument* dom = first->GetDOMDocument();
    QZ::XmlDocument other;
    ASSERT_TRUE(other.LoadFromString(char16_units(u"<a>x</a>"), -1, nullptr));
    EXPECT_NE(other.GetDOMDocument(), dom);
    QZ::XmlDocument copy = *first;
    QZ::XmlDocument rewrapped(dom);
    first.reset();
    EXPECT_TRUE(QZ::XmlNode(copy.GetDOMDocument()->getDocumentElement()).InnerText() == u"x");
    EXPECT_EQ(QZ::XmlDocumentCleanup::m_mapping.count(dom), 1u);
    copy = QZ::XmlDocument();
    rewrapped = QZ::XmlDocument();
    EXPECT_EQ(QZ::XmlDocumentCleanup::m_mapping.count(dom), 0u);
}

TEST(XmlDocumentTest, MissingClosingTagIsFatalWithLineAndColumn) {
    QZ::XmlDocument doc;
    QZ::XmlError err;
    EXPECT_FALSE(doc.LoadFromString(char16_units(u"<a>\n<b>\n</a>"), -1, &err));
    EXPECT_EQ(err.status, QZ::XmlError::kParseFailed);
    EXPECT_FALSE(err.message.IsEmpty());
    const auto errors = Errors(err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].type, QZ::XmlParseErrorList::kFatalError);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_GT(errors[0].column, 0);
    EXPECT_EQ(doc.GetDOMDocument(), nullptr);
}

TEST(XmlDocumentTest, ValidityProblemsAreReportedButLoad) {
    QZ::XmlDocument doc;
    QZ::XmlError err;
    ASSERT_TRUE(doc.LoadFromString(char16_units(u"<!DOCTYPE a [<!ELEMENT a EMPTY>]><a><b/></a>"), -1, &err));
    const auto errors = Errors(err);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].type, QZ::XmlParseErrorList::kError);
    EXPECT_EQ(err.errors->GetErrorCount(), int(errors.size()));
}

TEST(XmlDocumentTest, ExternalEntitiesOnlyFromLocalFiles) {
    TempFolder folder;
    folder.Write("local.ent", "from disk");
    folder.Write("doc.xml", "<!DOCTYPE r [<!ENTITY loc SYSTEM \"local.ent\">"
                            "<!ENTITY net SYSTEM \"http://127.0.0.1:9/never.ent\">"
                            "<!ENTITY ftp SYSTEM \"ftp://127.0.0.1:9/never.ent\">]>"
                            "<r>&loc;|&net;|&ftp;</r>");
    QZ::XmlDocument doc;
    QZ::XmlError err;
    ASSERT_TRUE(doc.LoadFromFile(folder.Text("doc.xml"), &err)) << err.message.GetLength();
    EXPECT_TRUE(QZ::XmlNode(doc.GetDOMDocument()->getDocumentElement()).InnerText() == u"from disk||");
}

TEST(XmlDocumentTest, CorruptInputFailsCleanly) {
    const char16_t* const corrupt[] = {
        u"", u"<", u"<a", u"<a></b>", u"<?xml version='9'?><a/>", u"<a>&undefined;</a>"};
    for (const char16_t* text : corrupt) {
        QZ::XmlDocument doc;
        QZ::XmlError err;
        EXPECT_FALSE(doc.LoadFromString(char16_units(text), -1, &err));
        EXPECT_EQ(err.status, QZ::XmlError::kParseFailed);
    }
    QZ::XmlDocument doc;
    EXPECT_FALSE(doc.LoadFromFile(char16_units(u"/nonexistent/file.xml"), nullptr));
}

TEST(XmlDocumentTest, ReaderCountsElementsAndAttributes) {
    TempFolder folder;
    folder.Write("langs.xml",
                 "<OXLangs><OXLang licensed='de_CH' ui='de_DE'/><OXLang licensed='fr_CA'/></OXLangs>");
    CXmlReader reader;
    EXPECT_EQ(reader.GetTotalElements(char16_units(u"OXLang")), 0);
    ASSERT_TRUE(reader.Initialize(0, nullptr));
    ASSERT_TRUE(reader.LoadXmlFile(folder.Text("langs.xml"), nullptr, nullptr));
    EXPECT_EQ(reader.GetTotalElements(char16_units(u"OXLang")), 2);
    EXPECT_TRUE(reader.GetElementAttrValue(char16_units(u"OXLang"), 0, char16_units(u"ui")) == u"de_DE");
    EXPECT_TRUE(reader.GetElementAttrValue(char16_units(u"OXLang"), 1, char16_units(u"ui")).IsEmpty());
    EXPECT_TRUE(reader.GetElementAttrValue(char16_units(u"OXLang"), 5, char16_units(u"ui")).IsEmpty());
    folder.Write("bad.xml", "<OXLangs><OXLang");
    EXPECT_FALSE(reader.LoadXmlFile(folder.Text("bad.xml"), nullptr, nullptr));
}

} // namespace
