#include "CompileHelpers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* script;
    int player;
    const char* hex;
};

TEST(QsCodeGenTest, ValuesAndOperators) {
    const Case cases[] = {
        // Zero is a double so that -0 keeps its sign.
        {"x = 0;", 6, "96 0C 00 00 78 00 06 00 00 00 00 00 00 00 00 1D 00"},
        {"x = -1;", 6, "96 08 00 00 78 00 07 FF FF FF FF 1D 00"},
        {"x = 1e21;", 4, "96 03 00 00 78 00 96 07 00 00 31 65 2B 32 31 00 1D 00"},
        {"x = 1/0;", 4, "96 03 00 00 78 00 96 0A 00 00 49 6E 66 69 6E 69 74 79 00 1D 00"},
        {"x = 010;", 6, "96 08 00 00 78 00 07 08 00 00 00 1D 00"},
        {"x = true;", 6, "96 05 00 00 78 00 05 01 1D 00"},
        {"x = a.b;", 6, "96 06 00 00 78 00 00 61 00 1C 96 03 00 00 62 00 4E 1D 00"},
        {"a.b = 1;", 6, "96 03 00 00 61 00 1C 96 08 00 00 62 00 07 01 00 00 00 4F 00"},
        {"x = _root.clip.y;", 4, "96 03 00 00 78 00 96 09 00 00 2F 63 6C 69 70 3A 79 00 1C 1D 00"},
        {"x = clip._x;", 4, "96 03 00 00 78 00 96 06 00 00 63 6C 69 70 00 96 03 00 00 30 00 22 1D 00"},
        {"y = i++;", 6,
         "88 06 00 02 00 79 00 69 00 96 04 00 08 00 08 01 1C 96 04 00 08 01 08 01 1C 50 1D 1D 00"},
        {"x = ~a;", 6, "96 06 00 00 78 00 00 61 00 1C 96 09 00 06 FF FF EF 41 00 00 E0 FF 62 1D 00"},
        {"f(1, 2);", 6, "96 12 00 07 02 00 00 00 07 01 00 00 00 07 02 00 00 00 00 66 00 3D 17 00"},
        {"o.m(1);", 6, "96 0D 00 07 01 00 00 00 07 01 00 00 00 00 6F 00 1C 96 03 00 00 6D 00 52 17 00"},
        {"x = [1, 2];", 6, "96 12 00 00 78 00 07 02 00 00 00 07 01 00 00 00 07 02 00 00 00 42 1D 00"},
        {"if (\"abc\") { stop(); }", 6, "96 05 00 00 61 62 63 00 12 9D 02 00 01 00 07 00"},
        {"if (0) { stop(); } else { play(); }", 6, "06 00"},
        // An action used as a value leaves one placeholder: "" for player 4, undefined later.
        {"y = play();", 4, "96 03 00 00 79 00 06 96 02 00 00 00 1D 00"},
        {"y = play();", 5, "96 03 00 00 79 00 06 96 01 00 03 1D 00"},
        {"duplicateMovieClip(a, \"b\", 1);", 6,
         "96 03 00 00 61 00 1C 96 08 00 00 62 00 07 01 40 00 00 24 00"},
        {"trace(\"x\");", 6, "96 03 00 00 78 00 26 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " at player " + std::to_string(c.player));
        CompileResult result = CompileUTF8(c.script, c.player);
        EXPECT_FALSE(result.errors) << ReportList(result);
        EXPECT_EQ(result.hex, c.hex);
    }
}

TEST(QsCodeGenTest, OmitTraceGeneratesNothing) {
    EXPECT_EQ(CompileUTF8("trace(f());", 6, 1, 0x2000).hex, "00");
}

// Player 5 has no strict equality: both operands are evaluated before the scratch registers
// are written, so a nested comparison cannot overwrite the outer one's left value.
TEST(QsCodeGenTest, StrictEqualityAtPlayer5KeepsOperandOrder) {
    CompileResult result = CompileUTF8("x = a === b;", 5);
    EXPECT_EQ(result.hex,
              "96 06 00 00 78 00 00 61 00 1C 96 03 00 00 62 00 1C 87 01 00 02 17 87 01 00 01 44 "
              "96 02 00 04 02 44 49 9D 02 00 0A 00 96 02 00 05 00 99 02 00 08 00 96 04 00 04 01 04 "
              "02 49 1D 00");
}

// A function declared inside a block is defined like one at the top level.
TEST(QsCodeGenTest, NamedFunctionsInBlocksAreDefined) {
    for (int player : {5, 6}) {
        CompileResult result = CompileUTF8("if (c) { function g() {} }", player);
        EXPECT_EQ(result.hex.substr(0, 2), "9B") << player;
    }
}

TEST(QsCodeGenTest, SwitchComparesStrictlyFromPlayer6) {
    CompileResult result = CompileUTF8("switch (x) { case 1: stop(); break; default: play(); }", 6);
    EXPECT_FALSE(result.errors) << ReportList(result);
    EXPECT_EQ(result.hex,
              "96 03 00 00 78 00 1C 87 01 00 00 96 05 00 07 01 00 00 00 66 9D 02 00 05 00 99 02 00 "
              "06 00 07 99 02 00 01 00 06 00");
}

} // namespace

namespace {

TEST(QsCodeGenTest, PoolIndicesAbove255UseTwoBytes) {
    std::string script;
    for (int i = 0; i < 257; ++i)
        script += "trace(\"s" + std::to_string(i) + "\");\n";
    script += "trace(\"s256\");\ntrace(\"s255\");\n";
    CompileResult result = CompileUTF8(script, 6);
    ASSERT_FALSE(result.errors);
    const std::string expected = "96 03 00 09 00 01 26 96 02 00 08 FF 26 00";
    ASSERT_GT(result.hex.size(), expected.size());
    EXPECT_EQ(result.hex.substr(result.hex.size() - expected.size()), expected);
}

TEST(QsCodeGenTest, Utf16TextCompilesLikeUtf8) {
    RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    char16_t text[] = u"trace(\"\u00E9\");";
    compiler.CompileScript(text, QuillscriptCompiler::kUTF16, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Hex(bytes.get(), compiler.GetQsBytesLength()), CompileUTF8("trace(\"\xC3\xA9\");", 6).hex);
}

} // namespace

namespace {

// Locals in registers are never pushed by name, so they do not enter the constant pool.
TEST(QsCodeGenTest, RegisterLocalsStayOutOfThePool) {
    CompileResult result = CompileUTF8("function g() { var s = 1; return s + s; }", 7);
    EXPECT_FALSE(result.errors) << ReportList(result);
    EXPECT_EQ(result.hex,
              "8E 09 00 67 00 00 00 02 2A 00 16 00 96 05 00 07 01 00 00 00 87 01 00 01 17 96 04 00 04 "
              "01 04 01 47 3E 00");
}

} // namespace
