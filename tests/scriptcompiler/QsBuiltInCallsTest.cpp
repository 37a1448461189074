#include "CompileHelpers.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsParse.h"

#include <gtest/gtest.h>

namespace {

TEST(QsBuiltInCallsTest, ArgumentsGatesAndDecodedConstants) {
    struct Case {
        const char* script;
        int player;
        const char* errors;
    } cases[] = {
        // Function names ignore case.
        {"GotoAndPlay(5);", 6, ""},
        {"gotoAndStop(\"Scene 2\", 1);", 6, ""},
        {"gotoAndStop(s, 1);", 6, "1046@1"},
        {"startDrag(\"a\", 1, 2, 3, 4);", 6, "1021@1"},
        {"startDrag(\"a\", x);", 6, "1022@1"},
        {"startDrag(\"a\", 1);", 6, ""},
        {"trace();", 6, "1036@1"},
        {"getURL();", 6, "1023@1"},
        {"getURL(\"u\", \"_blank\", \"PUT\");", 6, "1047@1"},
        {"print(\"a\", \"bnone\");", 6, "1048@1"},
        {"setProperty(\"a\", foo(), 1);", 6, "1037@1"},
        {"x = getProperty(\"a\", _alpha);", 6, ""},
        {"x = substring(\"abc\", 1);", 6, ""},
        {"x = substring(\"abc\");", 6, "1023@1"},
        // Only a numbered load with a literal level and no method reaches player 3.
        {"loadMovieNum(\"u\", 1);", 3, ""},
        {"loadMovie(\"u\", \"t\");", 3, "1019@1"},
        {"loadMovieNum(\"u\", 1, \"GET\");", 3, "1019@1"},
        // Math and Number calls are expanded for player 4; other calls need player 5.
        {"x = Math.max(1, 2);", 4, ""},
        {"f(1);", 4, "1017@1"},
        {"fscommand2(\"x\");", 8, "1205@1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        CompileResult result = CompileUTF8(c.script, c.player);
        EXPECT_EQ(ReportList(result), c.errors);
    }
    EXPECT_EQ(CompileUTF8("GotoAndPlay(5);", 6).hex, CompileUTF8("gotoAndPlay(5);", 6).hex);
    // The two-argument substring counts to the end.
    EXPECT_EQ(CompileUTF8("x = substring(\"abc\", 1);", 6).hex,
              CompileUTF8("x = substring(\"abc\", 1, -1);", 6).hex);
}

TEST(QsBuiltInCallsTest, SharedTables) {
    const auto& actions = QsParse::GetBuiltInFunctionMap();
    EXPECT_EQ(actions.size(), 31u);
    ASSERT_TRUE(actions.count(kQsBuiltInStartDrag));
    EXPECT_EQ(actions.at(kQsBuiltInStartDrag).minimum, 1);
    EXPECT_EQ(actions.at(kQsBuiltInStartDrag).maximum, 6);
    EXPECT_EQ(actions.at(kQsBuiltInFSCommand2).maximum, -1);
    EXPECT_FALSE(actions.count(kQsBuiltInSubstring));

    EXPECT_EQ(QsParse::LookupConstant(QsWide("newline")), 2);
    EXPECT_EQ(QsParse::LookupConstant(QsWide("undefined")), 4);
    EXPECT_EQ(QsParse::LookupConstant(QsWide("True")), -1);
    EXPECT_GT(QsParse::LookupKeyCode(QsWide("<Enter>")), 0);
    EXPECT_EQ(QsParse::LookupKeyCode(QsWide("<Nothing>")), 0);
    QsParse::Shutdown();
    EXPECT_EQ(QsParse::GetConstantMap().size(), 5u);
}

TEST(QsBuiltInCallsTest, CompileTimeConstantExpressions) {
    struct Case {
        const char16_t* expression;
        bool constant;
    } cases[] = {
        {u"1 + 2 * 3", true},     {u"\"a\" + (true)", true},
        {u"-null", true},         {u"function () { return x; }", true},
        {u"Number(\"1\")", true}, {u"Array(1, 2)", true},
        {u"Number(x)", false},    {u"Date(1)", false},
        {u"f(1)", false},         {u"x", false},
        {u"1 + x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.expression, c.expression + std::char_traits<char16_t>::length(c.expression)));
        QsCompiler driver;
        QsNode* tree = nullptr;
        driver.ParseString(1, reinterpret_cast<const unsigned short*>(c.expression), 3, &tree, 7, 2);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(QsParse::CheckCompileTimeConstantExpr(tree), c.constant);
        EXPECT_EQ(tree->flags & QsNode::kCheckingConstant, 0);
    }
    EXPECT_TRUE(QsParse::CheckCompileTimeConstantExpr(nullptr));
}

} // namespace
