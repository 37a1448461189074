#include "CompileHelpers.h"
#include "framework/TempFolder.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QsUniqueCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

TEST(QsParserChecksTest, FunctionHeadsAndParameters) {
    struct Case {
        const char* script;
        int scriptVersion;
        const char* reports;
    } cases[] = {
        {"f = function g() { };", 1, "1010@1"},   {"function 1() { }", 1, "1008@1"},
        {"function f(a, 1) { }", 1, "1009@1"},    {"function f(a, A) { }", 1, "1042@1"},
        {"function f(a, b, a) { }", 1, "1042@1"}, {"function f(a, b) { }", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CompileResult result = CompileUTF8(c.script, 7, 1, 0, c.scriptVersion);
        EXPECT_EQ(ReportList(result), c.reports);
    }
    // The named function value is still parsed: errors after it are found.
    EXPECT_EQ(ReportList(CompileUTF8("f = function g() {\n x = ;\n};", 7)), "1010@1, 1004@2");
    std::string typed = ReportList(CompileUTF8("function f(a:Void) { }", 7, 1, 0, 2));
    EXPECT_NE(typed.find("1157@1"), std::string::npos) << typed;
}

TEST(QsParserChecksTest, ParameterListMode) {
    struct Case {
        const char16_t* text;
        int scriptVersion;
        const char* names;
        int error;
    } cases[] = {
        {u"", 1, "", 0},        {u"a, b", 1, "a b", 0}, {u"a:Number, s:String", 2, "a:Number s:String", 0},
        {u"a, A", 1, "", 1042}, {u"a b", 1, "", 1033},  {u"a, 1", 1, "", 1009},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        QsCompiler driver;
        QsNode* tree = nullptr;
        driver.ParseString(1, char16_units(c.text), 2 | 0x200000, &tree, 7, c.scriptVersion);
        EXPECT_EQ(driver.GetLastError() ? static_cast<int>(driver.GetLastError()->GetErrorNumber()) : 0,
                  c.error);
        if (c.error)
            continue;
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->kind, kQsList);
        std::string names;
        for (QsNode* param : tree->Kids()) {
            names += (names.empty() ? "" : " ") + std::string(param->text.begin(), param->text.end());
            if (!param->GetTypeName().empty())
                names += ":" + std::string(param->GetTypeName().begin(), param->GetTypeName().end());
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST(QsParserChecksTest, DuplicateNamesFollowTheCaseOption) {
    QsUniqueCheck folded(0);
    EXPECT_TRUE(folded.Insert(QsWide("a")));
    EXPECT_FALSE(folded.Insert(QsWide("A")));
    QsUniqueCheck exact(1);
    EXPECT_TRUE(exact.Insert(QsWide("a")));
    EXPECT_TRUE(exact.Insert(QsWide("A")));
    EXPECT_FALSE(exact.Insert(QsWide("a")));
}

TEST(QsParserChecksTest, KnownObjectNamesInTheWrongCaseWarnOnce) {
    ArgumentMessages messages("<m><object id=\"String\"/><object id=\"MovieClip\"/>"
                              "<error id=\"1082\" text=\"%1|%2\"/><error id=\"1195\" text=\"%1|%2\"/></m>");
    struct Case {
        const char* script;
        int player;
        unsigned long options;
        const char* reports;
    } cases[] = {
        {"x = movieclip(1);\ny = movieclip(2);", 6, 0, "1082@1"},
        {"x = movieClip(1);", 7, 0, "1195@1"},
        {"x = movieclip(1);", 6, 0x80, "1195@1"},
        // A built-in conversion keeps its own case rules.
        {"x = string(1);", 6, 0, ""},
        {"var movieclip = 1;", 6, 0, "1082@1"},
        {"movieclip = 1;\nMovieclip = 2;", 6, 0, "1082@1"},
        // Assignments are checked up to player 6 only, and not inside with.
        {"movieclip = 1;", 7, 0, ""},
        {"with (a) { movieclip = 1; }", 6, 0, ""},
        {"x = String(1); y = MovieClip;", 6, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CompileResult result = CompileUTF8(c.script, c.player, 1, c.options);
        EXPECT_EQ(ReportList(result), c.reports);
        EXPECT_FALSE(result.errors);
        if (!result.reports.empty()) {
            EXPECT_TRUE(result.reports[0].warning);
            EXPECT_NE(Narrow(result.reports[0].message).find("|MovieClip"), std::string::npos);
        }
    }
}

TEST(QsParserChecksTest, ClassFilesAreNamedAfterTheirClass) {
    ArgumentMessages messages("<error id=\"1196\" text=\"%1|%2\"/>");
    TempFolder folder;
    struct Case {
        const char* path;
        const char* script;
        const char* message; // empty when the file fits its class
    } cases[] = {
        {"cp/a/b/C.qs", "class a.b.C { }", ""},
        {"cp/a/b/D.qs", "class a.b.C { }", "a.b.C|a/b/C.qs"},
        {"cp/x/b/C.qs", "class a.b.C { }", "a.b.C|a/b/C.qs"},
        {"cp/C.qs", "class a.C { }", "a.C|a/C.qs"},
        {"cp/I.qs", "interface I { }", ""},
        {"cp/J.qs", "interface I { }", "I|I.qs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        folder.Write(c.path, c.script);
        RecordingCompiler compiler(7, nullptr, QuillscriptCompiler::kClassFile, 0, 2);
        CString path = folder.Text(c.path);
        compiler.Compile(const_cast<unsigned short*>(path.GetAsUniCharStr()), true,
                         QuillscriptCompiler::kUTF8, false);
        std::string messagesSeen;
        for (const auto& report : compiler.reports) {
            if (report.number == 1196)
                messagesSeen += Narrow(report.message);
        }
        EXPECT_EQ(messagesSeen, c.message);
    }

    // A path without folders names only the class.
    folder.Write("C.qs", "class a.C {\n var x = ;\n}");
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    RecordingCompiler compiler(7, nullptr, QuillscriptCompiler::kClassFile, 0, 2);
    const char16_t bare[] = u"C.qs";
    compiler.Compile(const_cast<char16_t*>(bare), true, QuillscriptCompiler::kUTF8, false);
    std::filesystem::current_path(saved);
    std::vector<unsigned> numbers;
    for (const auto& report : compiler.reports)
        numbers.push_back(report.number);
    // The file was read (its syntax error is there) and its name fits.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 1029u), numbers.end());
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), 1196u), numbers.end());
}

} // namespace
