#include "CompileHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string Repeat(const std::string& piece, size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Every nesting level recurses in the parser and the passes after it, so deep input must stop
// with one clear error instead of exhausting the stack.
TEST(QsHostileInputTest, DeepNestingGivesOneError) {
    const std::string scripts[] = {
        "x = " + Repeat("(", 100000) + "1;", Repeat("{", 100000),
        "x = " + Repeat("!", 100000) + "a;", "x = a" + Repeat(" + a", 100000) + ";",
        "x = " + Repeat("[", 100000),        Repeat("if (a) ", 100000) + "stop();",
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.substr(0, 20));
        CompileResult result = CompileUTF8(script, 6);
        EXPECT_TRUE(result.errors);
        EXPECT_EQ(ReportList(result), "1300@1");
        EXPECT_EQ(result.hex, "00");
    }
}

// Before player 5 a modulo generates both operands twice, so every level of nesting doubles the output:
// thirty levels ask for gigabytes, which is refused as too large instead of being generated.
TEST(QsHostileInputTest, OutputThatDoublesWithNestingIsRefused) {
    std::string expression = "a";
    for (int level = 0; level < 30; ++level)
        expression = "(" + expression + " % a)";
    CompileResult result = CompileUTF8("x = " + expression + ";", 4);
    EXPECT_TRUE(result.errors);
    EXPECT_EQ(ReportList(result), "1301@1");
    EXPECT_EQ(result.hex, "00");

    // A few levels still compile, each operand twice.
    CompileResult shallow = CompileUTF8("x = (a % b) % c;", 4);
    EXPECT_FALSE(shallow.errors) << ReportList(shallow);
}

TEST(QsHostileInputTest, ModerateNestingStillCompiles) {
    CompileResult parens = CompileUTF8("x = " + Repeat("(", 200) + "1" + Repeat(")", 200) + ";", 6);
    EXPECT_FALSE(parens.errors) << ReportList(parens);
    EXPECT_EQ(parens.hex, "96 08 00 00 78 00 07 01 00 00 00 1D 00");
    CompileResult blocks = CompileUTF8(Repeat("{", 200) + "stop();" + Repeat("}", 200), 6);
    EXPECT_FALSE(blocks.errors) << ReportList(blocks);
    EXPECT_EQ(blocks.hex, "07 00");
}

// Fields that would overflow are reported, never truncated.
TEST(QsHostileInputTest, OversizedActionsAreRefused) {
    const std::string scripts[] = {
        "trace(\"" + std::string(70000, 'a') + "\");",
        "if (x) {\n" + Repeat("y = 123456789;\n", 3000) + "}",
        "ifFrameLoaded (5) {\n" + Repeat("play();\n", 300) + "}",
        "function f() {\n" + Repeat("y = 123456789;\n", 6000) + "}",
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.substr(0, 20));
        CompileResult result = CompileUTF8(script, 6);
        EXPECT_TRUE(result.errors);
        ASSERT_EQ(result.reports.size(), 1u);
        EXPECT_TRUE(result.reports[0].number == 1301 || result.reports[0].number == 1203)
            << result.reports[0].number;
        EXPECT_EQ(result.hex, "00");
    }
    CompileResult fits = CompileUTF8("ifFrameLoaded (5) {\n" + Repeat("play();\n", 255) + "}", 6);
    EXPECT_FALSE(fits.errors);
    EXPECT_EQ(fits.hex.substr(0, 18), "8A 03 00 04 00 FF ");
}

TEST(QsHostileInputTest, InvalidUTF8BecomesReplacementCharacters) {
    CompileResult result = CompileUTF8("trace(\"a\xFF\xC0\x80z\");", 6);
    EXPECT_FALSE(result.errors);
    EXPECT_EQ(result.hex, "96 0D 00 00 61 EF BF BD EF BF BD EF BF BD 7A 00 26 00");
    // Below player 6 strings are written in the system code page.
    CompileResult latin = CompileUTF8("trace(\"\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80\");", 5);
    EXPECT_EQ(latin.hex, "96 05 00 00 E9 80 3F 00 26 00");
}

TEST(QsHostileInputTest, IncludesResolveFilesAndRefuseLoops) {
    std::string dir = ::testing::TempDir();
    std::string path = dir + "qs_include_self.qs";
    std::ofstream(path) << "stop();\n#include \"" << path << "\"\n";
    std::string inner = dir + "qs_include_play.qs";
    std::ofstream(inner) << "play();\n";

    CompileResult ok = CompileUTF8("#include \"" + inner + "\"\nstop();", 6);
    EXPECT_FALSE(ok.errors) << ReportList(ok);
    EXPECT_EQ(ok.hex, "06 07 00");

    CompileResult loop = CompileUTF8("#include \"" + path + "\"\n", 6);
    EXPECT_TRUE(loop.errors);
    ASSERT_EQ(loop.reports.size(), 1u);
    EXPECT_EQ(loop.reports[0].number, 1043u);
    std::remove(path.c_str());
    std::remove(inner.c_str());
}

TEST(QsHostileInputTest, GarbageNeverCrashes) {
    std::string garbage;
    unsigned state = 12345;
    for (int round = 0; round < 200; ++round) {
        garbage.clear();
        for (int i = 0; i < 300; ++i) {
            state = state * 1103515245u + 12345u;
            char c = static_cast<char>((state >> 16) & 0xFF);
            garbage.push_back(c == 0 ? ' ' : c);
        }
        for (int type = 1; type <= 3; ++type) {
            for (int player : {4, 6, 7}) {
                CompileResult result = CompileUTF8(garbage, player, type);
                EXPECT_TRUE(!result.errors || !result.reports.empty());
            }
        }
    }
}

} // namespace
