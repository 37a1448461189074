#include "CompileHelpers.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeyboard.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsProperties.h"
#include "scriptcompiler/QsScan.h"
#include "scriptcompiler/QsStrStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Kinds and texts of every token, read by a scanner attached to a driver of the given script
// version.
std::vector<std::pair<int, std::u16string>> Tokens(const char16_t* text, int scriptVersion = 1) {
    QsCompiler driver;
    QsNode* tree = nullptr;
    const char16_t empty[] = u"";
    driver.ParseString(1, reinterpret_cast<const unsigned short*>(empty), 1, &tree, 6, scriptVersion);
    QsScan scan(&driver);
    scan.PushStream(
        std::make_unique<QsStrStream>(reinterpret_cast<const unsigned short*>(text), char16string(), 0, 0));
    std::vector<std::pair<int, std::u16string>> out;
    QsScan::Token token;
    for (scan.GetToken(token); token.kind != QsScan::kEnd; scan.GetToken(token)) {
        std::u16string value(token.text.begin(), token.text.end());
        if (token.kind == QsScan::kNumber)
            value = std::u16string(1, static_cast<char16_t>(token.value));
        out.emplace_back(token.kind, value);
    }
    return out;
}

TEST(QsScanTest, SlashPathsAreSingleNamesInVersion1) {
    auto tokens = Tokens(u"/clip/sub:count = _level0:x + a.b;");
    ASSERT_EQ(tokens.size(), 8u);
    EXPECT_EQ(tokens[0], std::make_pair(int(QsScan::kIdentifier), std::u16string(u"/clip/sub:count")));
    EXPECT_EQ(tokens[2].second, u"_level0:x");
    EXPECT_EQ(tokens[4].second, u"a");
    EXPECT_EQ(tokens[5].first, '.');
    EXPECT_EQ(Tokens(u"a:b", 2).size(), 3u);
    // A run read for a path and found without one is read again as names and dots; a path
    // after it is still found.
    using Tokens_ = std::vector<std::pair<int, std::u16string>>;
    EXPECT_EQ(Tokens(u"a.b.c+d/e:f"), (Tokens_{{QsScan::kIdentifier, u"a"},
                                               {'.', u"."},
                                               {QsScan::kIdentifier, u"b"},
                                               {'.', u"."},
                                               {QsScan::kIdentifier, u"c"},
                                               {'+', u"+"},
                                               {QsScan::kIdentifier, u"d/e:f"}}));
    EXPECT_EQ(Tokens(u"x.y:1").size(), 5u);
}

TEST(QsScanTest, NumbersOctalHexAndOperators) {
    auto tokens = Tokens(u"010 08 0x1F >>>= !== #'A' .5");
    ASSERT_EQ(tokens.size(), 8u);
    EXPECT_EQ(tokens[0].second[0], 8);
    EXPECT_EQ(tokens[1].second[0], 0);
    EXPECT_EQ(tokens[2].second[0], 8);
    EXPECT_EQ(tokens[3].second[0], 31);
    EXPECT_EQ(tokens[4].first, QsScan::kShiftRightUnsignedAssign);
    EXPECT_EQ(tokens[5].first, QsScan::kStrictNotEqual);
    EXPECT_EQ(tokens[6].second[0], u'A');
    EXPECT_EQ(tokens[7].first, QsScan::kNumber);
}

TEST(QsScanTest, KeywordsAreCaseSensitiveAndUnknownDirectivesRescan) {
    auto tokens = Tokens(u"if If #foo");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].first, 525);
    EXPECT_EQ(tokens[1].first, QsScan::kIdentifier);
    EXPECT_EQ(tokens[2].first, '#');
    EXPECT_EQ(tokens[3].second, u"foo");
}

TEST(QsScanTest, EscapesInStrings) {
    struct Case {
        const char16_t* raw;
        const char16_t* value;
    } const cases[] = {
        {u"a\\nb", u"a\nb"}, {u"\\101\\7", u"A\a"}, {u"\\u0041\\u41", u"Au41"}, {u"\\x41\\x42", u"AB"},
        {u"\\q", u"\\"},     {u"end\\", u"end\\"},  {u"\\\"\\'", u"\"'"},
    };
    for (const auto& c : cases) {
        char16string raw(reinterpret_cast<const unsigned short*>(c.raw));
        char16string value = QsScan::UnescapeStringLiteral(raw);
        EXPECT_EQ(std::u16string(value.begin(), value.end()), c.value);
    }
}

TEST(QsScanTest, ValidIdentifiers) {
    struct Case {
        const char16_t* text;
        bool allowDots;
        bool valid;
    } const cases[] = {
        {u"_x1", false, true},  {u"1x", false, false}, {u"", false, false},
        {u"a.b", false, false}, {u"a.b", true, true},  {u"$\u00E9t\u00E9", false, true},
        {u"a-b", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QsScan::IsValidIdentifier(reinterpret_cast<const unsigned short*>(c.text), c.allowDots),
                  c.valid);
    EXPECT_FALSE(QsScan::IsValidIdentifier(nullptr, true));
}

// A name starts with a letter of Unicode 3.1; marks, digits and connector punctuation may only
// follow, and characters assigned later are no letters at all.
TEST(QsScanTest, IdentifierCharactersOfUnicode31) {
    struct Case {
        unsigned short c;
        bool start;
        bool part;
    } const cases[] = {
        {0x00AA, true, true},   {0x00E9, true, true},   {0x1885, true, true},   {0x3005, true, true},
        {0x0300, false, true},  {0x0660, false, true},  {0x1369, false, true},  {0x203F, false, true},
        {0x30FB, false, true},  {0xFF65, false, true},  {0x0220, false, false}, {0x00D7, false, false},
        {0x2E00, false, false}, {0xFEFF, false, false}, {0xD800, false, false}, {0xE000, false, false},
        {0xFFFF, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(orvex_wide::isIdStart(c.c), c.start);
        EXPECT_EQ(orvex_wide::isIdPart(c.c), c.part);
    }
}

// Any other character is a token of its own that no production takes: an unexpected character.
TEST(QsScanTest, NonNameCharactersAreRefused) {
    auto firstReport = [](const std::u16string& script) {
        RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
        std::u16string text = script;
        compiler.CompileScript(text.data(), QuillscriptCompiler::kUTF16, true);
        return compiler.reports.empty() ? 0u : compiler.reports[0].number;
    };
    for (char16_t c : {u'\uFEFF', u'\u0220', u'\u0300', u'\u0660', u'\u30FB', u'\uFF65', u'\u2E00'}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(firstReport(std::u16string(1, c) + u" = 1;"), 1029u);
        EXPECT_EQ(firstReport(u"var " + std::u16string(1, c) + u" = 1;"), 1007u);
    }
    EXPECT_EQ(firstReport(u"\uFEFFtrace(1);"), 1029u);
    EXPECT_EQ(firstReport(u"var a\u30FB\uFF65\u0301b = 1;"), 0u);
    EXPECT_EQ(Tokens(u"a\u30FB\uFF65\u0301b"),
              (std::vector<std::pair<int, std::u16string>>{{QsScan::kIdentifier, u"a\u30FB\uFF65\u0301b"}}));
}

TEST(QsScanTest, VocabularyTables) {
    int code = -1;
    EXPECT_TRUE(QsKeywords::GetInstance().LookupFunction(QsWide("TRACE"), code));
    EXPECT_EQ(code, 11);
    EXPECT_FALSE(QsKeywords::GetInstance().LookupKeyword(QsWide("If"), code));
    EXPECT_EQ(QsProperties::GetInstance().LookupProperty(QsWide("_X")), 0);
    EXPECT_FALSE(QsProperties::GetInstance().PropertyWriteOK(20));
    QsKeyboard& keys = QsKeyboard::GetInstance();
    EXPECT_EQ(keys.LookupKeyCode(QsWide("<pageup>")), 16);
    EXPECT_EQ(keys.LookupKeyCode(QsWide("a")), 97);
    EXPECT_EQ(keys.LookupKeyCode(QsWide("")), -1);
    EXPECT_EQ(keys.LookupKeyCode(QsWide("ab")), -1);
    EXPECT_EQ(keys.GetKeyString(13), QsWide("<Enter>"));
    EXPECT_EQ(keys.GetKeyString(65), QsWide("A"));
    EXPECT_EQ(keys.GetKeyString(9), char16string());
}

} // namespace
