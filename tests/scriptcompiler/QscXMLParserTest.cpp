#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QscXMLConditional.h"
#include "scriptcompiler/QscXMLParser.h"
#include "scriptcompiler/QscXMLTag.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

char16string W(const char16_t* text) {
    return char16string(reinterpret_cast<const unsigned short*>(text));
}

std::string Narrow(const char16string& text) {
    std::string out;
    for (unsigned short c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Each item as "kind:name[attr=value...]@line", then the final code.
std::string Items(const char16_t* text, bool skipWhitespace = true) {
    QscXMLParser parser;
    parser.StartParse(W(text), skipWhitespace);
    QscXMLTag tag;
    std::string out;
    int result;
    while ((result = parser.GetNext(tag)) == QscXMLParser::kOk) {
        out += std::to_string(tag.kind) + ":" + Narrow(tag.name);
        if (const unsigned short* id = tag.GetAttr(W(u"id").c_str()))
            out += "[id=" + Narrow(id) + "]";
        if (tag.empty)
            out += "/";
        out += "@" + std::to_string(tag.line) + " ";
    }
    return out + std::to_string(result);
}

TEST(QscXMLParserTest, ItemsLinesAndErrors) {
    struct Case {
        const char16_t* text;
        const char* expected;
    } const cases[] = {
        {u"<?xml version=\"1.0\"?>\n<a id='1' id=\"2\">x &amp; y</a>",
         "4:<?xml version=\"1.0\"?>@0 1:a[id=2]@1 3:x & y@1 1:/a@1 -1"},
        {u"<a>\n\n  <b/>\r\n<!-- c -->\r<c/></a>", "1:a@0 1:b/@2 1:c/@4 1:/a@4 -1"},
        {u"<a>  text</a>", "1:a@0 3:  text@0 1:/a@0 -1"},
        {u"<![CDATA[<raw>&amp;]]>", "6:<raw>&amp;@0 -1"},
        {u"<!DOCTYPE x [<!ENTITY y \"z\">]><r/>", "5:<!DOCTYPE x [<!ENTITY y \"z\">]>@0 1:r/@0 -1"},
        {u"<a id=\"1\n2\"/>", "-8"},
        {u"<a id/>", "-6"},
        {u"<a id=1/>", "-6"},
        {u"<>", "-6"},
        {u"<a", "-6"},
        {u"<![CDATA[x", "-2"},
        {u"<?xml", "-3"},
        {u"<!DOCTYPE <x>", "-4"},
        {u"<!-- <!-- -->", "-5"},
        {u"<!-- open", "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(W(c.text)));
        EXPECT_EQ(Items(c.text), c.expected);
    }
}

TEST(QscXMLParserTest, EntitiesDecodeInPlace) {
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    } const cases[] = {
        {u"&#65;", u"A"},         {u"&#x41;", u"&#x41;"},
        {u"&#300;", u"\x01\x2C"}, {u"&nope; &lt;&gt;&quot;&apos;", u"&nope; <>\"'"},
        {u"a & b", u"a & b"},     {u"&#65x;", u"A"},
    };
    for (const Case& c : cases) {
        char16string text = W(c.text);
        QscXMLParser::Unescape(text);
        EXPECT_EQ(text, W(c.expected)) << Narrow(W(c.text));
    }
}

TEST(QscXMLParserTest, ConditionalSections) {
    const char16_t text[] = u"<r><ifdef language=\"!en\"><a/><ifdef><b/></ifdef><c/></ifdef>"
                            u"<ifdef language=\"fr,en\"><d/></ifdef><ifdef mode=\"x\"><e/></ifdef><f/></r>";
    QscXMLParser parser;
    parser.StartParse(W(text), true);
    QscXMLConditional conditional;
    QscXMLTag tag;
    std::string used;
    while (parser.GetNext(tag) == QscXMLParser::kOk) {
        if (conditional.Check(tag))
            used += Narrow(tag.name) + " ";
    }
    EXPECT_EQ(used, "r d f /r ");
}

TEST(QsMsgsInternalTest, LoadsTheMessageFileOnce) {
    QuillscriptCompiler::Shutdown();
    const char16_t file[] = u"<messages><error id=\"1000\" text=\"Syntax error.\"/>"
                            u"<error id=\"1000\" text=\"second\"/><error id=\"1001\"/>"
                            u"<error id=\"1004\" text=\"Unexpected '%1'.\\nSee line.\"/>"
                            u"<field id=\"7\" text=\"Target\"/><object id=\"MovieClip\"/></messages>";
    QsMsgsInternal::LoadMessages(reinterpret_cast<const unsigned short*>(file));
    EXPECT_TRUE(QsMsgsInternal::IsLoaded());
    char16string out;
    EXPECT_TRUE(QsMsgsInternal::GetErrorMessage(1000, out));
    EXPECT_EQ(out, W(u"Syntax error."));
    EXPECT_FALSE(QsMsgsInternal::GetErrorMessage(1001, out));
    EXPECT_EQ(out, W(u"Unknown error ID #1001"));
    EXPECT_FALSE(QsMsgsInternal::GetErrorMessage(7, out));
    EXPECT_EQ(out, W(u"Unknown error ID #0007"));
    EXPECT_EQ(QsMsgsInternal::GetFieldText(7), W(u"Target"));
    EXPECT_EQ(QsMsgsInternal::GetFieldText(8), W(u"Unknown field ID #008"));

    char16string proper;
    EXPECT_TRUE(QsMsgsInternal::CheckIdentifierForConflict(W(u"movieclip").c_str(), proper));
    EXPECT_EQ(proper, W(u"MovieClip"));
    EXPECT_FALSE(QsMsgsInternal::CheckIdentifierForConflict(W(u"MovieClip").c_str(), proper));
    EXPECT_FALSE(QsMsgsInternal::CheckIdentifierForConflict(W(u"Button2").c_str(), proper));

    // A second load changes nothing; reports expand the arguments and the line breaks.
    QsMsgsInternal::LoadMessages(W(u"<error id=\"1000\" text=\"other\"/>").c_str());
    EXPECT_EQ(QsMsgsInternal::GetErrorMessage(1000), W(u"Syntax error."));
    char16string text = W(u"a\\nb\\x");
    QsMsgsInternal::ConvertNewlinesInText(text);
    EXPECT_EQ(text, W(u"a\nb\\x"));
    QuillscriptCompiler::Shutdown();
    EXPECT_FALSE(QsMsgsInternal::IsLoaded());
}

} // namespace

namespace {

// The message file shipped with the application has a text for every number the compiler raises.
TEST(QsMsgsInternalTest, ShippedMessageFileCoversTheRaisedNumbers) {
    QuillscriptCompiler::Shutdown();
    std::string path = std::string(ORVEX_TEST_DATA_DIR) + "/../../resources/scriptcompiler/QsMessages.xml";
    QsMsgsInternal::SetErrorFilePath(QsWide(path.c_str()).c_str());
    const int raised[] = {
        1000, 1001, 1002, 1003, 1004, 1007, 1011, 1012, 1013, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022,
        1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1033, 1034, 1036, 1037, 1039, 1040, 1041, 1043,
        1046, 1047, 1048, 1049, 1051, 1053, 1054, 1056, 1057, 1058, 1059, 1060, 1078, 1090, 1091, 1092, 1123,
        1124, 1131, 1149, 1150, 1151, 1152, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1202, 1203, 1205, 1213,
        1214, 1216, 1300, 1301,
        // classes and interfaces
        1093, 1094, 1095, 1096, 1097, 1099, 1100, 1107, 1109, 1110, 1111, 1112, 1113, 1117, 1118, 1121, 1125,
        1128, 1130, 1132, 1133, 1134, 1136, 1137, 1138, 1139, 1140, 1143, 1145, 1148, 1153, 1154, 1155, 1160,
        1164, 1165, 1176, 1177, 1194, 1198, 1200, 1201, 1206, 1207, 1208, 1210, 1211,
        // class loading, imports and types
        1082, 1101, 1102, 1103, 1104, 1105, 1106, 1114, 1115, 1116, 1119, 1120, 1122, 1126, 1127, 1129, 1135,
        1141, 1142, 1144, 1146, 1147, 1156, 1157, 1158, 1159, 1163, 1166, 1175, 1178, 1179, 1188, 1189, 1190,
        1191, 1192, 1193, 1195, 1196, 1197, 1199, 1204};
    for (int number : raised) {
        char16string text;
        EXPECT_TRUE(QsMsgsInternal::GetErrorMessage(number, text)) << number;
    }
    char16string proper;
    EXPECT_TRUE(QsMsgsInternal::CheckIdentifierForConflict(QsWide("movieClip").c_str(), proper));
    QsMsgsInternal::SetErrorFilePath(nullptr);
    QuillscriptCompiler::Shutdown();
}

} // namespace
