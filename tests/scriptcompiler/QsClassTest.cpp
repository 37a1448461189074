#include "CompileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

struct ClassCompile {
    CompileResult result;
    std::vector<unsigned char> bytes;
};

ClassCompile CompileClassFile(const std::string& script, int player, int type = 5,
                              unsigned long options = 0) {
    RecordingCompiler compiler(player, nullptr, static_cast<QuillscriptCompiler::ACTIONTYPE>(type), options,
                               2);
    ClassCompile out;
    out.result.returned =
        compiler.CompileScript(const_cast<char*>(script.c_str()), QuillscriptCompiler::kUTF8, true);
    out.result.errors = compiler.ErrorsExist();
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    if (bytes) {
        out.result.hex = Hex(bytes.get(), compiler.GetQsBytesLength());
        out.bytes.assign(bytes.get(), bytes.get() + compiler.GetQsBytesLength());
    }
    out.result.reports = compiler.reports;
    return out;
}

// The numbers reported besides the warning that no top-level declarations were found.
std::string Reports(const CompileResult& result) {
    std::string out;
    for (const auto& r : result.reports) {
        if (r.number == 1202)
            continue;
        if (!out.empty())
            out += ", ";
        out += std::to_string(r.number) + "@" + std::to_string(r.line);
    }
    return out;
}

// Walks a plain action list: every record fits, every branch lands on an action. Answers the
// action start positions and, through `branches`, each branch's (position, target).
std::set<size_t> WalkActions(const std::vector<unsigned char>& bytes,
                             std::vector<std::pair<size_t, size_t>>& branches) {
    std::set<size_t> starts;
    size_t pos = 0;
    while (pos < bytes.size()) {
        starts.insert(pos);
        unsigned char code = bytes[pos];
        size_t next = pos + 1;
        if (code >= 0x80) {
            EXPECT_LE(pos + 3, bytes.size());
            size_t length = bytes[pos + 1] | (bytes[pos + 2] << 8);
            next = pos + 3 + length;
            if (code == 0x99 || code == 0x9D) {
                auto offset = static_cast<int16_t>(bytes[pos + 3] | (bytes[pos + 4] << 8));
                branches.emplace_back(pos, static_cast<size_t>(static_cast<long>(next) + offset));
            }
        }
        EXPECT_LE(next, bytes.size());
        pos = next;
    }
    for (const auto& [at, target] : branches)
        EXPECT_TRUE(starts.count(target)) << "branch at " << at << " lands inside an action";
    return starts;
}

TEST(QsClassTest, EmptyClassIsGuardedConstructorPrototypeAndFlags) {
    // Pool: _global A prototype QSSetPropFlags. if (!_global.A) { _global.A = function () {};
    // r2 = A.prototype; QSSetPropFlags(_global.A.prototype, null, 1) }.
    const char* expected =
        "88 25 00 04 00 5F 67 6C 6F 62 61 6C 00 41 00 70 72 6F 74 6F 74 79 70 65 00 51 53 53 65 74 50 72 6F "
        "70 46 6C 61 67 73 00 96 02 00 08 00 1C 96 02 00 08 01 4E 12 12 9D 02 00 48 00 96 02 00 08 00 1C 96 "
        "02 00 08 01 9B 05 00 00 00 00 00 00 87 01 00 01 4F 96 04 00 04 01 08 02 4E 87 01 00 02 17 96 08 00 "
        "07 01 00 00 00 02 08 00 1C 96 02 00 08 01 4E 96 02 00 08 02 4E 96 07 00 07 03 00 00 00 08 03 3D 00";
    for (int player : {6, 7}) {
        ClassCompile c = CompileClassFile("class A { }", player);
        EXPECT_FALSE(c.result.errors);
        EXPECT_EQ(c.result.hex, expected) << "p" << player;
    }
}

TEST(QsClassTest, InheritanceByPlayer) {
    const std::string script = "class A extends B { var x = 1; function f() { return 1; } }";
    ClassCompile p6 = CompileClassFile(script, 6);
    EXPECT_FALSE(p6.result.errors);
    // A new B becomes the prototype (register 2); the implicit constructor calls super.
    EXPECT_NE(p6.result.hex.find("40 87 01 00 02 4F"), std::string::npos);
    EXPECT_NE(p6.result.hex.find("3D 17 87 01 00 01 4F"), std::string::npos);
    EXPECT_EQ(p6.result.hex.find(" 69 "), std::string::npos);
    // The instance variable goes to the prototype: push r2, "x", 1; SetMember.
    EXPECT_NE(p6.result.hex.find("96 09 00 04 02 08 06 07 01 00 00 00 4F"), std::string::npos);
    ClassCompile p7 = CompileClassFile(script, 7);
    EXPECT_FALSE(p7.result.errors);
    // _global.A, B, ActionExtends, then the prototype read into register 2.
    EXPECT_NE(p7.result.hex.find("1C 69 96 04 00 04 01 08 03 4E 87 01 00 02 17"), std::string::npos);
}

TEST(QsClassTest, ImplementsAndInterfacesNeedPlayer7) {
    ClassCompile p7 = CompileClassFile("class A implements I, J { }", 7);
    EXPECT_FALSE(p7.result.errors);
    // I and J fetched from _global, the count 2, the class, ActionImplementsOp.
    EXPECT_NE(p7.result.hex.find("07 02 00 00 00"), std::string::npos);
    EXPECT_NE(p7.result.hex.find(" 2C "), std::string::npos);
    ClassCompile p6 = CompileClassFile("class A implements I, J { }", 6);
    EXPECT_EQ(p6.result.hex.find(" 2C "), std::string::npos);

    ClassCompile i6 = CompileClassFile("interface I { function f(); }", 6);
    EXPECT_FALSE(i6.result.errors);
    EXPECT_EQ(i6.result.hex.find("9B"), std::string::npos); // only the guard
    ClassCompile i7 = CompileClassFile("interface I extends J { function f(); }", 7);
    EXPECT_FALSE(i7.result.errors);
    EXPECT_NE(i7.result.hex.find("9B 05 00 00 00 00 00 00 4F"), std::string::npos);
    EXPECT_NE(i7.result.hex.find(" 2C "), std::string::npos);
}

TEST(QsClassTest, GettersSettersAndStaticMembers) {
    ClassCompile c = CompileClassFile("class A {\n function get x() { return 1; }\n function set x(v) { }\n "
                                      "function get a() { return 2; }\n"
                                      " static var n = 2;\n}",
                                      6);
    EXPECT_FALSE(c.result.errors) << Reports(c.result);
    std::vector<std::pair<size_t, size_t>> branches;
    WalkActions(c.bytes, branches);
    // Two addProperty calls, a before x; the static n goes to register 1.
    const std::string& hex = c.result.hex;
    size_t first = hex.find(" 52 ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(hex.find("96 09 00 04 01"), std::string::npos);
    // The setter ends by returning the getter's value: this.__get__x().
    EXPECT_NE(hex.find("1C 96 02 00 08"), std::string::npos);
}

TEST(QsClassTest, PackagesGetTheirObjectsFirst) {
    ClassCompile c = CompileClassFile("class a.b.C { function f() { } }", 6);
    EXPECT_FALSE(c.result.errors) << Reports(c.result);
    std::vector<std::pair<size_t, size_t>> branches;
    WalkActions(c.bytes, branches);
    // Guards for _global.a, _global.a.b and the class, two stores of new Object().
    EXPECT_EQ(std::count_if(branches.begin(), branches.end(),
                            [&](const auto& b) { return c.bytes[b.first] == 0x9D; }),
              3);
    EXPECT_EQ(std::count(c.bytes.begin(), c.bytes.end(), 0x40), 2);
}

TEST(QsClassTest, ParserErrors) {
    struct Case {
        const char* script;
        int type;
        const char* reports;
    } const cases[] = {
        {"class A { }", 1, "1139@1"},
        {"interface I { }", 1, "1143@1"},
        {"class A { }\nclass B { }", 5, "1165@2"},
        {"class A extends A { }", 5, "1112@1"},
        {"interface I extends I { }", 5, "1113@1"},
        {"class A implements I, I { }", 5, "1121@1"},
        {"class A implements I, i { }", 5, "1121@1"},
        {"class A {\n import a.b.C;\n function f() { }\n}", 5, "1188@2"},
        {"class A {\n function get x() { return 1; }\n function get x() { return 2; }\n}", 5, "1096@3"},
        {"class A {\n function get x() { }\n function set x(v) { }\n}", 5, ""},
        {"class A {\n var x;\n var x;\n}", 5, "1096@3"},
        {"class A {\n function get() { }\n function set(v) { }\n}", 5, ""},
        {"class A {\n function set x(a, b) { }\n}", 5, "1137@2"},
        {"class A {\n function get x(a) { }\n}", 5, "1138@2"},
        {"class A {\n function set x(v) { return v; }\n}", 5, "1200@2"},
        {"class A {\n function A():Number { }\n}", 5, "1155@2"},
        {"class A {\n function A() { return 1; }\n}", 5, "1154@2"},
        {"class A {\n static function A() { }\n}", 5, "1201@2"},
        {"class A {\n function A() { }\n function A() { }\n}", 5, "1153@3"},
        {"class Foo {\n function foo() { }\n}", 5, "1198@2"},
        {"class A {\n trace(1);\n}", 5, "1099@2"},
        {"class A {\n public private var x;\n}", 5, "1095@2"},
        {"class A {\n public trace(1);\n}", 5, "1095@2"},
        {"public var x;", 1, "1128@1"},
        {"function get x() { }", 1, "1128@1"},
        // Interface members are checked when the body has been read.
        {"interface I {\n var x;\n}", 5, "1107@3"},
        {"interface I {\n function get f();\n}", 5, "1109@3"},
        {"interface I {\n function f();\n function f();\n}", 5, "1096@4"},
        {"interface I {\n private function f();\n}", 5, "1148@2"},
        {"interface I {\n function f() { }\n}", 5, "1111@2, 1136@3"},
        {"class a.b.C {\n function a() { }\n}", 5, "1210@2"},
        {"dynamic dynamic class A { }", 5, "1176@1"},
        {"dynamic var x;", 5, "1177@1"},
        {"class A {\n class B { }\n}", 5, "1145@2"},
        {"class A {\n [Inspectable(name=\"n\")]\n var x;\n [Event(\"e\")] function f() { }\n}", 5, ""},
        {"class A {\n [Inspectable\n var x;\n}", 5, "1164@2"},
        {"class A {\n [Inspectable]\n trace(1);\n}", 5, "1095@3"},
    };
    for (const auto& c : cases) {
        ClassCompile r = CompileClassFile(c.script, 7, c.type);
        EXPECT_EQ(Reports(r.result), c.reports) << c.script;
    }
}

TEST(QsClassTest, TextAfterTheClassIsReportedOnlyWhenStatementsAreAccepted) {
    EXPECT_EQ(Reports(CompileClassFile("class A { }\ntrace(1);", 7, 5, 0x80000).result), "1140@2");
    EXPECT_EQ(Reports(CompileClassFile("class A { }\n// done\n", 7, 5, 0x80000).result), "");
    EXPECT_EQ(Reports(CompileClassFile("class A { };", 7, 5, 0x80000).result), "");
}

TEST(QsClassTest, UnfinishedClassesReportAndStop) {
    for (const char* script :
         {"class A {", "class A extends {", "class", "class A implements", "class A { function",
          "intrinsic class A { function f() }", "class A { static static var x; }"}) {
        ClassCompile r = CompileClassFile(script, 7);
        EXPECT_TRUE(r.result.errors || script[0] == 'i') << script;
    }
    // Nested definitions and attribute chains recurse; they stop at the nesting limit.
    std::string nested, prefixes;
    for (int i = 0; i < 100000; ++i) {
        nested += "class A {";
        prefixes += "public ";
    }
    for (const std::string& script : {nested, "class A {\n" + prefixes + "var x;\n}"}) {
        ClassCompile r = CompileClassFile(script, 7);
        EXPECT_TRUE(r.result.errors);
        EXPECT_EQ(r.result.hex, "00");
    }
}

std::string BigCall() {
    std::string call = "g(";
    for (int i = 0; i < 199; ++i)
        call += "1.5,";
    return call + "1.5);";
}

TEST(QsClassTest, FarClassGuardIsRoutedThroughJumps) {
    std::string script = "class A {\n";
    for (int i = 0; i < 30; ++i)
        script += " function m" + std::to_string(i) + "() { " + BigCall() + " }\n";
    script += "}";
    ClassCompile c = CompileClassFile(script, 6);
    ASSERT_FALSE(c.result.errors) << Reports(c.result);
    ASSERT_GT(c.bytes.size(), 50000u);
    std::vector<std::pair<size_t, size_t>> branches;
    WalkActions(c.bytes, branches);
    // The guard's branch, followed through the jumps it was routed to, skips the whole class.
    auto guard = std::find_if(branches.begin(), branches.end(),
                              [&](const auto& b) { return c.bytes[b.first] == 0x9D; });
    ASSERT_NE(guard, branches.end());
    size_t target = guard->second;
    int hops = 0;
    for (;;) {
        auto jump =
            std::find_if(branches.begin(), branches.end(), [&](const auto& b) { return b.first == target; });
        if (jump == branches.end())
            break;
        target = jump->second;
        ++hops;
    }
    EXPECT_GE(hops, 1);
    EXPECT_EQ(target, c.bytes.size() - 1);
}

TEST(QsClassTest, MemberTooLongToJumpOverFailsTheCompile) {
    std::string body;
    for (int i = 0; i < 20; ++i)
        body += BigCall();
    ClassCompile c = CompileClassFile("class A {\n function big() { " + body + " }\n}", 6);
    EXPECT_TRUE(c.result.errors);
    std::string reports = Reports(c.result);
    EXPECT_NE(reports.find("1206"), std::string::npos) << reports;
    EXPECT_NE(reports.find("1203"), std::string::npos) << reports;
    EXPECT_EQ(c.result.hex, "00");
}

} // namespace

namespace {

TEST(QsCustomEventTest, NamedClipEventBecomesLoadHandlerWithListener) {
    ClassCompile c = CompileClassFile("on (onFoo) {\n  trace(1);\n}", 6, 3);
    EXPECT_FALSE(c.result.errors) << Reports(c.result);
    // A load event record whose actions define __f_onFoo(eventObj) and register it.
    EXPECT_EQ(c.result.hex.substr(0, 29), "00 00 01 00 00 00 01 00 00 00");
    EXPECT_EQ(c.result.hex.find(" 00 00 40 00"), std::string::npos); // no custom flag leaks out
    for (const char* text : {"__f_onFoo", "eventObj", "addEventListener", "onFoo"}) {
        std::string needle(text);
        EXPECT_NE(std::search(c.bytes.begin(), c.bytes.end(), needle.begin(), needle.end()), c.bytes.end())
            << text;
    }
    // Script version 1 knows no such events.
    CompileResult v1 = CompileUTF8("on (onFoo) {\n  trace(1);\n}", 6, 3);
    EXPECT_EQ(ReportList(v1), "1039@1");
    // Only as the only event of its handler.
    ClassCompile mixed = CompileClassFile("on (press, onFoo) { }", 6, 3);
    EXPECT_EQ(Reports(mixed.result), "1039@1");
}

} // namespace

namespace {

TEST(QsClassTest, DebugOffsetsFollowMembersMovedPastTheirJumps) {
    std::string script = "class A {\n";
    for (int i = 0; i < 30; ++i)
        script += " function m" + std::to_string(i) + "() { " + BigCall() + " }\n";
    script += "}";
    QsActionsContainerInfo info;
    info.moduleNumber = 3;
    info.debugFlag = 1;
    RecordingCompiler compiler(6, &info, QuillscriptCompiler::kClassFile, 0, 2);
    compiler.CompileScript(const_cast<char*>(script.c_str()), QuillscriptCompiler::kUTF8, true);
    ASSERT_FALSE(compiler.ErrorsExist());
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    std::vector<unsigned char> code(bytes.get(), bytes.get() + compiler.GetQsBytesLength());
    std::vector<std::pair<size_t, size_t>> branches;
    std::set<size_t> starts = WalkActions(code, branches);
    std::unique_ptr<unsigned char[]> data(compiler.GetDebugData(0, false));
    ASSERT_TRUE(data);
    // Offset records (tag 1: module, line, offset) after the script record.
    int size = compiler.GetDebugSize();
    std::string needle = "\x01" + std::string("\x00\x00\x00\x03\x00\x00\x00", 7);
    int members = 0;
    for (int i = 0; i + 16 <= size; ++i) {
        if (!std::equal(needle.begin(), needle.end(), data.get() + i))
            continue;
        auto dword = [&](int at) {
            return static_cast<size_t>(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                                       (data[at + 3] << 24));
        };
        size_t line = dword(i + 8);
        size_t offset = dword(i + 12);
        if (line >= 2 && line <= 31) {
            ++members;
            EXPECT_TRUE(starts.count(offset)) << "line " << line;
            EXPECT_EQ(code[offset], 0x96) << "line " << line;
        }
        i += 15;
    }
    EXPECT_EQ(members, 60); // each member and the statement of its body
    delete[] info.moduleName;
}

} // namespace
