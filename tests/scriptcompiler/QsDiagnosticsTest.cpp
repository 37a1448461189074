#include "CompileHelpers.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsMessages.h"
#include "scriptcompiler/QsScan.h"

#include <gtest/gtest.h>

namespace {

struct ErrorCase {
    const char* script;
    int player;
    int type;
    const char* errors;
    const char* bytes;
};

// Player gates and misplaced handlers: each is an error at the token's line, and the bytes hold
// only the framing of the action type.
TEST(QsDiagnosticsTest, GatesReportErrorsAndKeepTheFraming) {
    const ErrorCase cases[] = {
        {"var", 4, 1, "1017@1", "00"},
        {"y = a & b;", 4, 1, "1018@1", "00"},
        {"if", 3, 1, "1019@1", "00"},
        {"y = a instanceof b;", 5, 1, "1060@1", "00"},
        {"try", 6, 1, "1150@1", "00"},
        {"on (press)", 5, 3, "1027@1", "00 00 00 00 00 00"},
        {"stop();", 6, 2, "1015@1", ""},
        {"onClipEvent (construct)", 6, 3, "1051@1", "00 00 00 00 00 00 00 00 00 00"},
        {"x = 1;\n\ny = a & b;", 4, 1, "1018@3", "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        CompileResult result = CompileUTF8(c.script, c.player, c.type);
        EXPECT_TRUE(result.returned);
        EXPECT_TRUE(result.errors);
        EXPECT_EQ(ReportList(result), c.errors);
        EXPECT_EQ(result.hex, c.bytes);
    }
}

TEST(QsDiagnosticsTest, SyntaxErrorsRecoverAtTheNextLine) {
    const ErrorCase cases[] = {
        {"x = ;\ny = 2;\ntrace(", 6, 1, "1004@1, 1000@3", "00"},
        {"trace(\"abc", 6, 1, "1002@1", "00"},
        {"trace(\"abc\n);", 6, 1, "1002@1", "00"},
        {"x = 1;\n/* open", 6, 1, "1026@2", "00"},
        {"on (release) {\n  play();", 6, 2, "1030@1, 1000@2", ""},
        {"x = 09;", 6, 1, "1000@1", "00"},
        {"if (x { play(); }", 6, 1, "1033@1", "00"},
        {"x = y +;", 6, 1, "1004@1", "00"},
        {"x = y &;", 6, 1, "1029@1", "00"},
        {"a = [1, 2", 6, 1, "1031@1", "00"},
        {"a = {x: 1, y: 2", 6, 1, "1031@1", "00"},
        {"f(1, 2", 6, 1, "1034@1", "00"},
        {"else { stop(); }", 6, 1, "1013@1", "00"},
        {"trace(\xE2\x80\x9C"
         "a\xE2\x80\x9D);",
         6, 1, "1213@1", "00"},
        {"x = 0x;", 6, 1, "1003@1", "00"},
        {"#include \"a.qs\" junk\nstop();", 6, 1, "1001@1", "00"},
        {"#include \"/no/such/file.qs\"\nstop();", 6, 1, "1043@1", "00"},
        {"#include \"c:/x.qs\"\nstop();", 6, 1, "1214@2", "00"},
        {"stop();\n\xEF\xBF\xBF stop();", 6, 1, "1029@2", "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        CompileResult result = CompileUTF8(c.script, c.player, c.type);
        EXPECT_TRUE(result.errors);
        EXPECT_EQ(ReportList(result), c.errors);
        EXPECT_EQ(result.hex, c.bytes);
    }
}

TEST(QsDiagnosticsTest, WarningsAloneMakeCompileAnswerFalse) {
    CompileResult result = CompileUTF8("switch (x) { }", 6);
    EXPECT_FALSE(result.returned);
    EXPECT_FALSE(result.errors);
    EXPECT_EQ(ReportList(result), "1057@1");
    EXPECT_EQ(result.hex, "00");

    CompileResult gated = CompileUTF8("gotoAndPlay(x);", 3);
    EXPECT_FALSE(gated.errors);
    EXPECT_EQ(gated.warnings, std::vector<int>{8});
    EXPECT_EQ(gated.hex, "00");
}

// A warning must neither hide a later error nor let a broken tree be generated.
TEST(QsDiagnosticsTest, ErrorsAfterWarningsStillCount) {
    const ErrorCase cases[] = {
        {"y = ;\nswitch (x) { }", 6, 1, "1004@1, 1057@2", "00"},
        {"switch (x) { } y = ;", 6, 1, "1057@1, 1004@1", "00"},
        {"onClipEvent (foo) {\n switch (x) { }\n}", 6, 3, "1051@1, 1057@2", "00 00 00 00 00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        CompileResult result = CompileUTF8(c.script, c.player, c.type);
        EXPECT_TRUE(result.errors);
        EXPECT_EQ(ReportList(result), c.errors);
        EXPECT_EQ(result.hex, c.bytes);
    }
}

TEST(QsDiagnosticsTest, ReportsCarryTheSourceLineAndMessage) {
    QsCompiler driver;
    const char16_t text[] = u"a\r\nb\rc\nd";
    QsNode* tree = nullptr;
    driver.ParseString(1, reinterpret_cast<const unsigned short*>(text), 1, &tree, 6, 1);
    driver.ReportError(driver.GetScanner()->GetTopStream(), 1017, 3);
    ASSERT_NE(driver.GetLastError(), nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(driver.GetLastError()->GetErrorSource())),
              u"c");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(driver.GetLastError()->GetErrorMessage())),
              u"Unknown error ID #1017");
    driver.ReportError(driver.GetScanner()->GetTopStream(), 1018, 3);
    EXPECT_EQ(driver.GetLastError()->GetErrorNumber(), 1017u);

    const char16_t a[] = u"x";
    char16string expanded =
        QsMessages::FormatMessage(1, reinterpret_cast<const unsigned short*>(a), nullptr, nullptr);
    EXPECT_EQ(expanded, QsWide("Unknown error ID #0001"));
}

} // namespace
