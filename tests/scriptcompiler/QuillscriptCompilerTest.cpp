#include "ActionDump.h"
#include "CompileHelpers.h"

#include <gtest/gtest.h>

namespace {

struct GoldenCase {
    const char* script;
    int player;
    int type;
    unsigned long options;
    const char* hex;
};

TEST(QuillscriptCompilerTest, CompilesScriptsToActionBytes) {
    const GoldenCase cases[] = {
        {"trace(\"hi\");", 6, 1, 0, "96 04 00 00 68 69 00 26 00"},
        {"x = 1;", 6, 1, 0, "96 08 00 00 78 00 07 01 00 00 00 1D 00"},
        {"x = 1;", 4, 1, 0, "96 03 00 00 78 00 96 03 00 00 31 00 1D 00"},
        {"x = 3.5;", 6, 1, 0, "96 0C 00 00 78 00 06 00 00 0C 40 00 00 00 00 1D 00"},
        {"x = 0xFFFFFFFF1;", 6, 1, 0, "96 0C 00 00 78 00 06 FF FF EF 41 00 00 20 FE 1D 00"},
        {"x = 1e400;", 6, 1, 0, "96 0C 00 00 78 00 06 00 00 F0 7F 00 00 00 00 1D 00"},
        {"trace(\"a\");\ntrace(\"a\");", 6, 1, 0,
         "88 04 00 01 00 61 00 96 02 00 08 00 26 96 02 00 08 00 26 00"},
        {"trace(\"a\");\ntrace(\"a\");", 4, 1, 0, "96 03 00 00 61 00 26 96 03 00 00 61 00 26 00"},
        {"if (x) { play(); } else { stop(); }", 6, 1, 0,
         "96 03 00 00 78 00 1C 12 9D 02 00 06 00 06 99 02 00 01 00 07 00"},
        {"while (i < 3) { i++; }", 6, 1, 0,
         "88 04 00 01 00 69 00 96 02 00 08 00 1C 96 05 00 07 03 00 00 00 48 12 9D 02 00 0F 00 96 04 00 08 00 "
         "08 "
         "00 1C 50 1D 99 02 00 DC FF 00"},
        {"y = a > b;", 5, 1, 0, "96 06 00 00 79 00 00 62 00 1C 96 03 00 00 61 00 1C 48 1D 00"},
        {"y = a > b;", 6, 1, 0, "96 06 00 00 79 00 00 61 00 1C 96 03 00 00 62 00 1C 67 1D 00"},
        {"function f(a) { return a; }", 6, 1, 0,
         "9B 08 00 66 00 01 00 61 00 08 00 96 03 00 00 61 00 1C 3E 00"},
        {"function f(a) { return a; }", 7, 1, 0,
         "8E 0C 00 66 00 01 00 02 2A 00 01 61 00 06 00 96 02 00 04 01 3E 00"},
        {"function f(a) { return a; }", 6, 1, 0x40000,
         "8E 0C 00 66 00 01 00 02 2A 00 01 61 00 06 00 96 02 00 04 01 3E 00"},
        {"on (release) {\n  play();\n}", 6, 2, 0, "00 00 08 00 06 00"},
        {"on (press) { play(); }\non (release) { stop(); }", 6, 2, 0, "06 00 04 00 06 00 00 00 08 00 07 00"},
        {"on (keyPress \"<Left>\") { stop(); }", 6, 2, 0, "00 00 00 02 07 00"},
        {"on (release) { }", 6, 2, 0, ""},
        {"onClipEvent (load) { stop(); }", 6, 3, 0,
         "00 00 01 00 00 00 01 00 00 00 02 00 00 00 07 00 00 00 00 00"},
        {"onClipEvent (load) { stop(); }", 5, 3, 0, "00 00 01 00 01 00 02 00 00 00 07 00 00 00"},
        {"onClipEvent (load) { stop(); }\nonClipEvent (enterFrame) { play(); }", 6, 3, 0,
         "00 00 03 00 00 00 01 00 00 00 02 00 00 00 07 00 02 00 00 00 02 00 00 00 06 00 00 00 00 00"},
        {"on (release) { stop(); }", 6, 3, 0, "00 00 00 08 00 00 00 08 00 00 02 00 00 00 07 00 00 00 00 00"},
        {"gotoAndPlay(\"intro\");", 6, 1, 0, "8C 06 00 69 6E 74 72 6F 00 06 00"},
        {"gotoAndStop(5);", 6, 1, 0, "81 02 00 04 00 00"},
        {"gotoAndStop(1e300);", 6, 1, 0, "81 02 00 00 00 00"},
        {"#strict\nstop();", 6, 1, 0, "89 01 00 01 07 00"},
        {"setProperty(\"clip\", _alpha, 50);", 6, 1, 0,
         "96 10 00 00 63 6C 69 70 00 01 00 00 C0 40 07 32 00 00 00 23 00"},
        {"#initclip 3\nstop();\n#endinitclip", 6, 4, 0x100, "07 00"},
        {"#initclip 3\nstop();\n#endinitclip", 6, 1, 0x100, "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " at player " + std::to_string(c.player));
        CompileResult result = CompileUTF8(c.script, c.player, c.type, c.options);
        EXPECT_FALSE(result.errors) << ReportList(result);
        EXPECT_EQ(result.hex, c.hex);
    }
}

TEST(QuillscriptCompilerTest, ReportsClipFlagsAndInitClipOrder) {
    CompileResult clip = CompileUTF8("onClipEvent (load) { }\nonClipEvent (data) { }", 6, 3);
    EXPECT_EQ(clip.clipFlags, 0x101u);
    CompileResult init = CompileUTF8("#initclip 3\nstop();\n#endinitclip", 6, 4, 0x100);
    EXPECT_EQ(init.initClipOrder, 3);
    CompileResult open = CompileUTF8("#initclip 3\nstop();", 6, 4, 0x100);
    EXPECT_EQ(ReportList(open), "1216@2");
}

TEST(QuillscriptCompilerTest, ButtonConditionsBelowPlayer3Warn) {
    CompileResult result = CompileUTF8("on (press) { play(); }", 2, 2);
    EXPECT_EQ(result.hex, "00 00 04 00 06 00");
    EXPECT_EQ(result.warnings, std::vector<int>{4});
}

} // namespace

namespace {

TEST(QuillscriptCompilerTest, DumpsReadableListings) {
    RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    char script[] = "function f(a) { return a + 1; }\nx = f(2);";
    compiler.CompileScript(script, QuillscriptCompiler::kUTF8, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ActionDump::DumpActionList(bytes.get(), static_cast<size_t>(compiler.GetQsBytesLength())),
              "0000 DefineFunction 66 00 01 00 61 00 11 00\n"
              "0011 Push 00 61 00\n"
              "0017 GetVariable\n"
              "0018 Push 07 01 00 00 00\n"
              "0026 Add2\n"
              "0027 Return\n"
              "0028 Push 00 78 00 07 02 00 00 00 07 01 00 00 00 00 66 00\n"
              "0047 CallFunction\n"
              "0048 SetVariable\n"
              "0049 End\n");
}

} // namespace

namespace {

// Debug information asks for one Push per value and functions without register frames.
TEST(QuillscriptCompilerTest, DebugCompilesKeepValuesApart) {
    QsActionsContainerInfo info;
    info.debugFlag = 1;
    RecordingCompiler compiler(7, &info, QuillscriptCompiler::kFrame, 0, 1);
    char script[] = "x = 1;\nfunction f(a) { return a; }";
    compiler.CompileScript(script, QuillscriptCompiler::kUTF8, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Hex(bytes.get(), compiler.GetQsBytesLength()),
              "9B 08 00 66 00 01 00 61 00 08 00 96 03 00 00 61 00 1C 3E 96 03 00 00 78 00 96 05 00 07 01 00 "
              "00 00 1D "
              "00");
}

} // namespace
