#include "CompileHelpers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* script;
    int player;
    const char* listing;
};

void ExpectListings(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->script) + " at player " + std::to_string(c->player));
        CompileResult result = CompileUTF8(c->script, c->player);
        EXPECT_FALSE(result.errors) << ReportList(result);
        EXPECT_EQ(result.listing, c->listing);
    }
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(QsCodeGenTest, ValuesAndOperators) {
    const Case cases[] = {
        // Zero is a double so that -0 keeps its sign.
        {"x = 0;", 6, "0000 Push 00 78 00 06 00 00 00 00 00 00 00 00\n0015 SetVariable\n0016 End\n"},
        {"x = -1;", 6, "0000 Push 00 78 00 07 FF FF FF FF\n0011 SetVariable\n0012 End\n"},
        {"x = 1e21;", 4, "0000 Push 00 78 00\n0006 Push 00 31 65 2B 32 31 00\n0016 SetVariable\n0017 End\n"},
        {"x = 1/0;", 4,
         "0000 Push 00 78 00\n0006 Push 00 49 6E 66 69 6E 69 74 79 00\n0019 SetVariable\n0020 End\n"},
        {"x = 010;", 6, "0000 Push 00 78 00 07 08 00 00 00\n0011 SetVariable\n0012 End\n"},
        {"x = true;", 6, "0000 Push 00 78 00 05 01\n0008 SetVariable\n0009 End\n"},
        {"x = a.b;", 6,
         "0000 Push 00 78 00 00 61 00\n0009 GetVariable\n0010 Push 00 62 00\n0016 GetMember\n"
         "0017 SetVariable\n0018 End\n"},
        {"a.b = 1;", 6,
         "0000 Push 00 61 00\n0006 GetVariable\n0007 Push 00 62 00 07 01 00 00 00\n0018 SetMember\n0019 "
         "End\n"},
        {"x = _root.clip.y;", 4,
         "0000 Push 00 78 00\n0006 Push 00 2F 63 6C 69 70 3A 79 00\n0018 GetVariable\n0019 SetVariable\n"
         "0020 End\n"},
        {"x = clip._x;", 4,
         "0000 Push 00 78 00\n0006 Push 00 63 6C 69 70 00\n0015 Push 00 30 00\n0021 GetProperty\n"
         "0022 SetVariable\n0023 End\n"},
        {"y = i++;", 6,
         "0000 ConstantPool 02 00 79 00 69 00\n0009 Push 08 00 08 01\n0016 GetVariable\n"
         "0017 Push 08 01 08 01\n0024 GetVariable\n0025 Increment\n0026 SetVariable\n0027 SetVariable\n"
         "0028 End\n"},
        {"x = ~a;", 6,
         "0000 Push 00 78 00 00 61 00\n0009 GetVariable\n0010 Push 06 FF FF EF 41 00 00 E0 FF\n0022 BitXor\n"
         "0023 SetVariable\n0024 End\n"},
        {"f(1, 2);", 6,
         "0000 Push 07 02 00 00 00 07 01 00 00 00 07 02 00 00 00 00 66 00\n0021 CallFunction\n0022 Pop\n"
         "0023 End\n"},
        {"o.m(1);", 6,
         "0000 Push 07 01 00 00 00 07 01 00 00 00 00 6F 00\n0016 GetVariable\n0017 Push 00 6D 00\n"
         "0023 CallMethod\n0024 Pop\n0025 End\n"},
        {"x = [1, 2];", 6,
         "0000 Push 00 78 00 07 02 00 00 00 07 01 00 00 00 07 02 00 00 00\n0021 InitArray\n0022 SetVariable\n"
         "0023 End\n"},
        {"if (\"abc\") { stop(); }", 6,
         "0000 Push 00 61 62 63 00\n0008 Not\n0009 If 01 00\n0014 Stop\n0015 End\n"},
        {"if (0) { stop(); } else { play(); }", 6, "0000 Play\n0001 End\n"},
        // An action used as a value leaves one placeholder: "" for player 4, undefined later.
        {"y = play();", 4, "0000 Push 00 79 00\n0006 Play\n0007 Push 00 00\n0012 SetVariable\n0013 End\n"},
        {"y = play();", 5, "0000 Push 00 79 00\n0006 Play\n0007 Push 03\n0011 SetVariable\n0012 End\n"},
        {"duplicateMovieClip(a, \"b\", 1);", 6,
         "0000 Push 00 61 00\n0006 GetVariable\n0007 Push 00 62 00 07 01 40 00 00\n0018 CloneSprite\n"
         "0019 End\n"},
        {"trace(\"x\");", 6, "0000 Push 00 78 00\n0006 Trace\n0007 End\n"},
        // The conversion built-ins have actions of their own.
        {"x = String(a);", 6,
         "0000 Push 00 78 00 00 61 00\n0009 GetVariable\n0010 ToString\n0011 SetVariable\n0012 End\n"},
        {"y = int(z);", 6,
         "0000 Push 00 79 00 00 7A 00\n0009 GetVariable\n0010 ToInteger\n0011 SetVariable\n0012 End\n"},
        // The value of a call is used as it is: no variable fetch follows it.
        {"x = f()[1];", 6,
         "0000 Push 00 78 00 06 00 00 00 00 00 00 00 00 00 66 00\n0018 CallFunction\n"
         "0019 Push 07 01 00 00 00\n0027 GetMember\n0028 SetVariable\n0029 End\n"},
    };
    ExpectListings(std::begin(cases), std::end(cases));
}

TEST(QsCodeGenTest, BuiltInActions) {
    const Case cases[] = {
        // Unconstrained (0), the lock flag (1), then the target.
        {"startDrag(\"a\", true);", 6,
         "0000 Push 06 00 00 00 00 00 00 00 00 07 01 00 00 00 00 61 00\n0020 StartDrag\n0021 End\n"},
        // A command known only at run time is joined to the prefix by the player.
        {"fscommand(c, \"b\");", 6,
         "0000 Push 00 46 53 43 6F 6D 6D 61 6E 64 3A 00 00 63 00\n0018 GetVariable\n0019 StringAdd\n"
         "0020 Push 00 62 00\n0026 GetURL2 00\n0030 End\n"},
    };
    ExpectListings(std::begin(cases), std::end(cases));
}

TEST(QsCodeGenTest, Loops) {
    const Case cases[] = {
        // The initialiser is a statement of its own; the jump back lands after it.
        {"for (i = 0; i < 3; i++) {}", 6,
         "0000 ConstantPool 01 00 69 00\n0007 Push 08 00 06 00 00 00 00 00 00 00 00\n0021 SetVariable\n"
         "0022 Push 08 00\n0027 GetVariable\n0028 Push 07 03 00 00 00\n0036 Less2\n0037 Not\n0038 If 0F 00\n"
         "0043 Push 08 00 08 00\n0050 GetVariable\n0051 Increment\n0052 SetVariable\n0053 Jump DC FF\n"
         "0058 End\n"},
        // continue re-enters a while loop at its test.
        {"while (a) { continue; }", 6,
         "0000 Push 00 61 00\n0006 GetVariable\n0007 Not\n0008 If 0A 00\n0013 Jump EE FF\n0018 Jump E9 FF\n"
         "0023 End\n"},
        // The terminating null leaves the loop past its end.
        {"for (k in o) { trace(k); }", 6,
         "0000 ConstantPool 02 00 6F 00 6B 00\n0009 Push 08 00\n0014 GetVariable\n0015 Enumerate2\n"
         "0016 StoreRegister 00\n0020 Push 02\n0024 Equals2\n0025 If 14 00\n0030 Push 08 01 04 00\n"
         "0037 SetVariable\n0038 Push 08 01\n0043 GetVariable\n0044 Trace\n0045 Jump DE FF\n0050 End\n"},
        // A break leaves through a loop that drains the names left on the stack.
        {"for (k in o) { break; }", 6,
         "0000 Push 00 6F 00\n0006 GetVariable\n0007 Enumerate2\n0008 StoreRegister 00\n0012 Push 02\n"
         "0016 Equals2\n0017 If 1E 00\n0022 Push 00 6B 00 04 00\n0030 SetVariable\n0031 Jump 05 00\n"
         "0036 Jump DF FF\n0041 Push 02\n0045 Equals2\n0046 Not\n0047 If F5 FF\n0052 End\n"},
        // Below player 6 the object is named by its path.
        {"for (k in a.b) {}", 5,
         "0000 Push 00 61 2E 62 00\n0008 Enumerate\n0009 StoreRegister 00\n0013 Push 02\n0017 Equals2\n"
         "0018 If 0E 00\n0023 Push 00 6B 00 04 00\n0031 SetVariable\n0032 Jump E4 FF\n0037 End\n"},
        {"for (k in f()) {}", 6,
         "0000 Push 06 00 00 00 00 00 00 00 00 00 66 00\n0015 CallFunction\n0016 Enumerate2\n"
         "0017 StoreRegister 00\n0021 Push 02\n0025 Equals2\n0026 If 0E 00\n0031 Push 00 6B 00 04 00\n"
         "0039 SetVariable\n0040 Jump E4 FF\n0045 End\n"},
    };
    ExpectListings(std::begin(cases), std::end(cases));
}

TEST(QsCodeGenTest, OmitTraceGeneratesNothing) {
    EXPECT_EQ(CompileUTF8("trace(f());", 6, 1, 0x2000).listing, "0000 End\n");
}

// Player 5 has no strict equality: both operands are evaluated before the scratch registers
// are written, so a nested comparison cannot overwrite the outer one's left value.
TEST(QsCodeGenTest, StrictEqualityAtPlayer5KeepsOperandOrder) {
    EXPECT_EQ(CompileUTF8("x = a === b;", 5).listing,
              "0000 Push 00 78 00 00 61 00\n0009 GetVariable\n0010 Push 00 62 00\n0016 GetVariable\n"
              "0017 StoreRegister 02\n0021 Pop\n0022 StoreRegister 01\n0026 TypeOf\n0027 Push 04 02\n"
              "0032 TypeOf\n0033 Equals2\n0034 If 0A 00\n0039 Push 05 00\n0044 Jump 08 00\n"
              "0049 Push 04 01 04 02\n0056 Equals2\n0057 SetVariable\n0058 End\n");
}

// A function declared inside a block is defined like one at the top level.
TEST(QsCodeGenTest, NamedFunctionsInBlocksAreDefined) {
    for (int player : {5, 6}) {
        CompileResult result = CompileUTF8("if (c) { function g() {} }", player);
        EXPECT_EQ(result.listing.substr(0, 19), "0000 DefineFunction") << player;
    }
}

// Without registers a local variable is defined by name in the function's activation.
TEST(QsCodeGenTest, FunctionLocalsAreDefinedByName) {
    for (int player : {5, 6}) {
        EXPECT_EQ(CompileUTF8("function f() { var v = 1; }", player).listing,
                  "0000 DefineFunction 66 00 00 00 0C 00\n0009 Push 00 76 00 07 01 00 00 00\n"
                  "0020 DefineLocal\n0021 End\n")
            << player;
    }
}

TEST(QsCodeGenTest, SwitchComparesStrictlyFromPlayer6) {
    CompileResult result = CompileUTF8("switch (x) { case 1: stop(); break; default: play(); }", 6);
    EXPECT_FALSE(result.errors) << ReportList(result);
    EXPECT_EQ(result.listing, "0000 Push 00 78 00\n0006 GetVariable\n0007 StoreRegister 00\n"
                              "0011 Push 07 01 00 00 00\n0019 StrictEquals\n0020 If 05 00\n0025 Jump 06 00\n"
                              "0030 Stop\n0031 Jump 01 00\n0036 Play\n0037 End\n");
}

// The value is evaluated once into register 0; later cases compare the register.
TEST(QsCodeGenTest, SwitchEvaluatesItsValueOnce) {
    CompileResult result = CompileUTF8("switch (f()) { case 1: stop(); case 2: play(); }", 6);
    EXPECT_EQ(result.listing, "0000 Push 06 00 00 00 00 00 00 00 00 00 66 00\n0015 CallFunction\n"
                              "0016 StoreRegister 00\n0020 Push 07 01 00 00 00\n0028 StrictEquals\n"
                              "0029 If 15 00\n0034 Push 04 00 07 02 00 00 00\n0044 StrictEquals\n"
                              "0045 If 06 00\n0050 Jump 02 00\n0055 Stop\n0056 Play\n0057 End\n");
    EXPECT_EQ(Count(CompileUTF8("switch (f()) { case 1: case 2: case 3: }", 5).listing, "CallFunction"), 1u);
}

TEST(QsCodeGenTest, PlayerGatesOfStatementsAndOperators) {
    EXPECT_EQ(ReportList(CompileUTF8("for (;;) {}", 3)), "1019@1");
    EXPECT_EQ(ReportList(CompileUTF8("x++;", 3)), "1020@1");
}

TEST(QsCodeGenTest, InitClipOrderAllowsTrailingBlanks) {
    CompileResult result =
        CompileUTF8("#initclip 3 \t \nstop();\n#endinitclip\n", 6, QuillscriptCompiler::kInitClip, 0x100);
    EXPECT_EQ(ReportList(result), "");
    EXPECT_EQ(result.initClipOrder, 3);
    EXPECT_EQ(result.listing, "0000 Stop\n0001 End\n");
}

// The constructor's definition inside the class guard of a class file.
std::string ClassListing(const char* script) {
    CompileResult result = CompileUTF8(script, 7, QuillscriptCompiler::kClassFile, 0, 2);
    EXPECT_FALSE(result.errors) << script << ": " << ReportList(result);
    return result.listing;
}

TEST(QsCodeGenTest, ConstructorsCallTheirBaseOnce) {
    // No base: the constructor stays empty.
    std::string plain = ClassListing("class C { function C() { } }");
    EXPECT_NE(plain.find("0070 DefineFunction 00 00 00 00 00\n0078 StoreRegister 01\n"), std::string::npos)
        << plain;
    EXPECT_EQ(Count(plain, "CallMethod"), 0u);
    // A base: super() is called first, whether written or not, and only once.
    std::string implicit = ClassListing("class C extends B { function C() { } }");
    EXPECT_NE(implicit.find("0072 DefineFunction2 00 00 00 02 1A 00 11 00\n"
                            "0083 Push 06 00 00 00 00 00 00 00 00 04 01 03\n0098 CallMethod\n0099 Pop\n"),
              std::string::npos)
        << implicit;
    EXPECT_EQ(ClassListing("class C extends B { function C() { super(); } }"), implicit);
}

TEST(QsCodeGenTest, ClassesDeclareTheirInterfacesAtPlayer7) {
    std::string listing = ClassListing("class C implements a.I {}");
    // _global.a.I, the count 1, _global.C, ImplementsOp.
    EXPECT_NE(listing.find("0100 Push 08 00\n0105 GetVariable\n0106 Push 08 03\n0111 GetMember\n"
                           "0112 Push 08 04\n0117 GetMember\n0118 Push 07 01 00 00 00 08 00\n"
                           "0128 GetVariable\n0129 Push 08 01\n0134 GetMember\n0135 ImplementsOp\n"),
              std::string::npos)
        << listing;
}

TEST(QsCodeGenTest, PoolIndicesAbove255UseTwoBytes) {
    std::string script;
    for (int i = 0; i < 257; ++i)
        script += "trace(\"s" + std::to_string(i) + "\");\n";
    script += "trace(\"s256\");\ntrace(\"s255\");\n";
    CompileResult result = CompileUTF8(script, 6);
    ASSERT_FALSE(result.errors);
    const std::string expected = "Push 09 00 01\n2729 Trace\n2730 Push 08 FF\n2735 Trace\n2736 End\n";
    ASSERT_GT(result.listing.size(), expected.size());
    EXPECT_EQ(result.listing.substr(result.listing.size() - expected.size()), expected);
}

TEST(QsCodeGenTest, Utf16TextCompilesLikeUtf8) {
    RecordingCompiler compiler(6, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    char16_t text[] = u"trace(\"\u00E9\");";
    compiler.CompileScript(text, QuillscriptCompiler::kUTF16, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Hex(bytes.get(), compiler.GetQsBytesLength()), CompileUTF8("trace(\"\xC3\xA9\");", 6).hex);
}

// Locals in registers are never pushed by name, so they do not enter the constant pool.
TEST(QsCodeGenTest, RegisterLocalsStayOutOfThePool) {
    CompileResult result = CompileUTF8("function g() { var s = 1; return s + s; }", 7);
    EXPECT_FALSE(result.errors) << ReportList(result);
    EXPECT_EQ(result.listing, "0000 DefineFunction2 67 00 00 00 02 2A 00 16 00\n0012 Push 07 01 00 00 00\n"
                              "0020 StoreRegister 01\n0024 Pop\n0025 Push 04 01 04 01\n0032 Add2\n"
                              "0033 Return\n0034 End\n");
}

} // namespace
