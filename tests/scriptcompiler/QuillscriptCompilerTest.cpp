#include "ActionDump.h"
#include "CompileHelpers.h"

#include "scriptcompiler/QsCompiler.h"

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

namespace {

std::string Listing(const char* script, int player, unsigned long options = 0, int scriptVersion = 1) {
    return CompileUTF8(script, player, QuillscriptCompiler::kFrame, options, scriptVersion).listing;
}

// Player 6 without register frames borrows the global registers 1 to 3 and saves them.
TEST(QuillscriptCompilerTest, SavingFormKeepsTheCallersRegisters) {
    EXPECT_EQ(Listing("function f(a) { var b = a; b = b * 2; if (b) return b; return; }", 6),
              "0000 DefineFunction 66 00 01 00 61 00 4F 00\n"
              "0011 Push 04 01\n" // save
              "0016 Push 00 61 00\n"
              "0022 GetVariable\n"
              "0023 StoreRegister 01\n"
              "0027 Pop\n"
              "0028 Push 04 01 07 02 00 00 00\n"
              "0038 Multiply\n"
              "0039 StoreRegister 01\n"
              "0043 Pop\n"
              "0044 Push 04 01\n"
              "0049 Not\n"
              "0050 If 0A 00\n"
              "0055 Push 04 01\n"
              "0060 Jump 09 00\n" // return with a value
              "0065 Jump 00 00\n" // plain return
              "0070 Push 03\n"
              "0074 StoreRegister 00\n"
              "0078 Pop\n"
              "0079 StoreRegister 01\n" // restore
              "0083 Pop\n"
              "0084 Push 04 00\n"
              "0089 Return\n"
              "0090 End\n");
    // A parameter used three times is loaded into its register; the body ends with the restores.
    EXPECT_EQ(Listing("function g(a) { trace(a + a + a); }", 6),
              "0000 DefineFunction 67 00 01 00 61 00 25 00\n"
              "0011 Push 04 01\n"
              "0016 Push 00 61 00\n"
              "0022 GetVariable\n"
              "0023 StoreRegister 01\n"
              "0027 Pop\n"
              "0028 Push 04 01 04 01\n"
              "0035 Add2\n"
              "0036 Push 04 01\n"
              "0041 Add2\n"
              "0042 Trace\n"
              "0043 StoreRegister 01\n"
              "0047 Pop\n"
              "0048 End\n");
    // Names a nested function uses stay in the activation object; the option gives a register frame.
    std::string nested = Listing("function h() { var c = 1; c++; c++; function k() { return c; } }", 6);
    EXPECT_NE(nested.find("DefineFunction 68 00 00 00"), std::string::npos) << nested;
    EXPECT_EQ(nested.find("Register"), std::string::npos) << nested;
    EXPECT_EQ(Listing("function g(a) { trace(a + a + a); }", 6, 0x40000).substr(0, 20),
              "0000 DefineFunction2");
}

} // namespace

namespace {

TEST(QuillscriptCompilerTest, TypedCatchesTestTheThrownValue) {
    const char* call = "Push 06 00 00 00 00 00 00 00 00 00";
    auto expand = [&](std::string text) {
        for (size_t at; (at = text.find("CALL")) != std::string::npos;)
            text.replace(at, 4, call);
        return text;
    };
    // The typed clause casts register 0 and passes a failed cast on; the untyped one takes all.
    EXPECT_EQ(Listing("try { a(); } catch (e:Error) { b(); } catch (f) { c(); }", 7, 0, 2),
              expand("0000 Try 05 16 00 5B 00 00 00 00\n"
                     "0011 CALL 61 00\n0026 CallFunction\n0027 Pop\n"
                     "0028 Jump 5B 00\n"
                     "0033 Push 00 45 72 72 6F 72 00\n0043 GetVariable\n0044 Push 04 00\n"
                     "0049 CastOp\n0050 PushDuplicate\n0051 Push 02\n0055 Equals2\n0056 If 1E 00\n"
                     "0061 Push 00 65 00\n0067 StackSwap\n0068 DefineLocal\n"
                     "0069 CALL 62 00\n0084 CallFunction\n0085 Pop\n0086 Jump 21 00\n"
                     "0091 Pop\n0092 Push 04 00 00 66 00\n0100 StackSwap\n0101 DefineLocal\n"
                     "0102 CALL 63 00\n0117 CallFunction\n0118 Pop\n0119 Jump 00 00\n"
                     "0124 End\n"));
    // Without an untyped clause a value no clause takes is thrown again.
    std::string rethrow = Listing("try { a(); } catch (e:Error) { b(); }", 7, 0, 2);
    EXPECT_NE(rethrow.find("0086 Jump 07 00\n0091 Pop\n0092 Push 04 00\n0097 Throw\n0098 End"),
              std::string::npos)
        << rethrow;
    // One untyped clause keeps the simple form: the variable's name in the record.
    EXPECT_EQ(Listing("try { a(); } catch (e) { b(); } finally { c(); }", 7, 0, 2).substr(0, 33),
              "0000 Try 03 16 00 11 00 11 00 65 ");
    // A typed clause after the untyped one is refused.
    EXPECT_EQ(ReportList(CompileUTF8("try { } catch (e) { } catch (f:Error) { }", 7)), "1152@1");
}

} // namespace

namespace {

// Imports name classes for the type checker; they generate nothing.
TEST(QuillscriptCompilerTest, ImportsParseAndGenerateNothing) {
    struct Case {
        const char* script;
        int scriptVersion;
        const char* reports;
        const char* listing;
    } const cases[] = {
        {"import a.b.C;\nimport d.*;\nstop();", 2, "1202@1", "0000 Stop\n0001 End\n"},
        {"import C;", 2, "1202@1, 1093@1", ""},
        {"import a.+;", 2, "1202@1, 1049@1", ""},
        {"var x:a.;", 2, "1202@1, 1131@1", ""},
        {"import = 1;", 1, "",
         "0000 Push 00 69 6D 70 6F 72 74 00 07 01 00 00 00\n0016 SetVariable\n0017 End\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RecordingCompiler compiler(7, nullptr, QuillscriptCompiler::kFrame, 0, c.scriptVersion);
        std::string text = c.script;
        compiler.CompileScript(text.data(), QuillscriptCompiler::kUTF8, true);
        CompileResult result;
        result.reports = compiler.reports;
        EXPECT_EQ(ReportList(result), c.reports);
        if (*c.listing) {
            std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
            ASSERT_TRUE(bytes);
            EXPECT_EQ(
                ActionDump::DumpActionList(bytes.get(), static_cast<size_t>(compiler.GetQsBytesLength())),
                c.listing);
        }
    }
}

} // namespace

namespace {

// A tree parsed by another driver is generated as an action list ending in ActionEnd; a tree
// that cannot be generated leaves the length at -1 and no bytes.
TEST(QuillscriptCompilerTest, GeneratePackageTakesAParsedTree) {
    QsCompiler driver;
    const char16_t text[] = u"x = 1;";
    QsNode* tree = nullptr;
    driver.ParseString(1, reinterpret_cast<const unsigned short*>(text), 1, &tree, 6, 1);
    ASSERT_NE(tree, nullptr);
    RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    EXPECT_TRUE(compiler.GeneratePackage(tree));
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Hex(bytes.get(), compiler.GetQsBytesLength()), "96 08 00 00 78 00 07 01 00 00 00 1D 00");

    std::u16string huge = u"trace(\"" + std::u16string(70000, u'a') + u"\");";
    driver.ParseString(1, reinterpret_cast<const unsigned short*>(huge.c_str()), 1, &tree, 6, 1);
    ASSERT_NE(tree, nullptr);
    RecordingCompiler failing(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    EXPECT_TRUE(failing.GeneratePackage(tree));
    EXPECT_EQ(failing.GetQsBytesLength(), -1);
    EXPECT_EQ(failing.GetQsBytesCopy(), nullptr);
}

} // namespace
