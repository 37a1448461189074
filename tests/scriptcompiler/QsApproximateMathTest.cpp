#include "CompileHelpers.h"

#include "scriptcompiler/QsApproximateMath.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

char16string W(const char16_t* text) {
    return char16string(char16_units(text));
}

std::string Narrow(const char16string& text) {
    return std::string(text.begin(), text.end());
}

// A compiler whose host supplies the given math definitions.
class MathCompiler : public RecordingCompiler {
public:
    MathCompiler(int player, std::string definitions)
        : RecordingCompiler(player, nullptr, kFrame, 0, 1), m_definitions(std::move(definitions)) {}

    bool GetMathXML(char16string& xml) override {
        ++requests;
        xml = QsWide(m_definitions.c_str());
        return !m_definitions.empty();
    }

    std::string Compile(const char* script) {
        CompileScript(const_cast<char*>(script), kUTF8, true);
        std::unique_ptr<unsigned char[]> bytes(GetQsBytesCopy());
        return bytes ? Hex(bytes.get(), GetQsBytesLength()) : std::string();
    }

    int requests = 0;

private:
    std::string m_definitions;
};

std::string ShippedDefinitions() {
    std::ifstream in(std::string(ORVEX_SOURCE_DIR) + "/resources/scriptcompiler/Quillscript/QsMath.xml",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(QsApproximateMathTest, ExpandsTheMacros) {
    struct Case {
        const char16_t* text;
        const char* expanded;
    } cases[] = {
        {u"RF3", "(1/6)"},
        {u"RF12", "(1/479001600)"},
        // 13! no longer fits in 32 bits and wraps.
        {u"RF13", "(1/1932053504)"},
        {u"RF", "(1/1)"},
        {u"2PI", "6.28318530717958"},
        {u"PI", "3.1415926535897923"},
        {u"P+2", "P+2"},
        {u"12PI", "16.28318530717958"},
        {u"X1*X1", "eval(\"/:$X1\")*eval(\"/:$X1\")"},
        {u"set(x, X)", "set(\"/:$X\", eval(\"/:$X\"))"},
        {u"x9", "\"/:$X9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expanded);
        EXPECT_EQ(Narrow(QsApproximateMath::ExpandExpr(char16_units(c.text))), c.expanded);
    }
    // A run of digits too long for any factorial still ends.
    char16string longRun = W(u"RF") + char16string(100000, '9');
    EXPECT_EQ(Narrow(QsApproximateMath::ExpandExpr(longRun.c_str())), "(1/0)");
}

TEST(QsApproximateMathTest, ExpandsACallForPlayer4) {
    MathCompiler compiler(4, "<math><function name=\"sin\">X</function></math>");
    EXPECT_EQ(
        compiler.Compile("y = Math.sin(a);"),
        "96 03 00 00 79 00 96 06 00 00 2F 3A 24 58 00 96 03 00 00 61 00 1C 1D 96 06 00 00 2F 3A 24 58 00 1C "
        "1D 00");
    EXPECT_TRUE(compiler.warnings.empty());
    // Player 5 has the Math object: an ordinary method call.
    MathCompiler player5(5, "<math><function name=\"sin\">X</function></math>");
    EXPECT_EQ(player5.Compile("y = Math.sin(a);").find("2F 3A 24 58"), std::string::npos);
}

TEST(QsApproximateMathTest, FirstDefinitionThatParsesWinsAndNamesAreExact) {
    MathCompiler compiler(4, "<math><function name=\"Sin\">X2</function>"
                             "<function name=\"sin\">)(</function>"
                             "<function name=\"sin\"><![CDATA[X1]]></function>"
                             "<function name=\"sin\">X3</function></math>");
    MathCompiler reference(4, "<math><function name=\"sin\">X1</function></math>");
    EXPECT_EQ(compiler.Compile("y = Math.sin(a);"), reference.Compile("y = Math.sin(a);"));
    EXPECT_NE(compiler.Compile("y = Math.sin(a);").find("2F 3A 24 58 31"), std::string::npos);
    EXPECT_TRUE(compiler.reports.empty());
}

// Without a definition nothing of the call is emitted but a placeholder value: storing the
// argument first would leave the stack a value short.
TEST(QsApproximateMathTest, MissingDefinitionsFallBackToAPlaceholder) {
    const char* documents[] = {"", "<math><function name=\"cos\">X</function></math>",
                               "<math><function name=", "<math><function name=\"sqrt\">)(</function></math>",
                               // A definition must leave a value.
                               "<math><function name=\"sqrt\"/></math>",
                               "<math><function name=\"sqrt\">set(x1, X1);</function></math>"};
    MathCompiler placeholder(4, "");
    std::string expected = placeholder.Compile("y = \"\";");
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        MathCompiler compiler(4, document);
        EXPECT_EQ(compiler.Compile("y = Math.sqrt(a);"), expected);
        EXPECT_EQ(compiler.warnings, std::vector<int>{28});
    }
    // A host without definitions is asked again on the next call.
    MathCompiler none(4, "");
    none.Compile("y = Math.sqrt(a) + Math.exp(b);");
    EXPECT_EQ(none.requests, 2);
}

TEST(QsApproximateMathTest, CallShapesThatConvert) {
    MathCompiler compiler(4, ShippedDefinitions());
    struct Case {
        const char* script;
        bool warned;
    } cases[] = {
        {"y = MATH.round(a);", false}, {"y = Math.max(a);", true},  {"y = Math.hypot(a, b);", true},
        {"y = Math.random();", false}, {"y = Math.sqrt();", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        compiler.warnings.clear();
        compiler.Compile(c.script);
        EXPECT_EQ(!compiler.warnings.empty(), c.warned);
        EXPECT_TRUE(compiler.reports.empty());
    }
    // round needs no definition: the argument plus a half, made whole.
    MathCompiler bare(4, "");
    EXPECT_EQ(bare.Compile("y = Math.round(a);"),
              "96 03 00 00 79 00 96 03 00 00 61 00 1C 96 05 00 00 30 2E 35 00 0A 18 1D 00");
    // An absent argument gives the placeholder without storing anything.
    MathCompiler placeholder(4, "");
    EXPECT_EQ(compiler.Compile("y = Math.sqrt();"), placeholder.Compile("y = \"\";"));
}

TEST(QsApproximateMathTest, ShippedDefinitionsAllParseAndExpand) {
    QsApproximateMath math;
    std::string document = ShippedDefinitions();
    ASSERT_FALSE(document.empty());
    MathCompiler compiler(4, document);
    for (const auto* f = QsApproximateMath::s_funcs; f->name; ++f) {
        SCOPED_TRACE(f->name);
        ASSERT_EQ(math.LookupMathFunc(QsWide(f->name)), f);
        if (f->id == kMathRound)
            continue;
        std::string script = std::string("y = Math.") + f->name +
                             (f->argumentCount == 0   ? "()"
                              : f->argumentCount == 1 ? "(a)"
                                                      : "(a, b)") +
                             ";";
        compiler.warnings.clear();
        std::string bytes = compiler.Compile(script.c_str());
        EXPECT_TRUE(compiler.warnings.empty());
        EXPECT_TRUE(compiler.reports.empty());
        // The result is assigned: the expansion ends with the store of y.
        ASSERT_GE(bytes.size(), 5u);
        EXPECT_EQ(bytes.substr(bytes.size() - 5), "1D 00");
    }
    EXPECT_EQ(math.LookupMathFunc(QsWide("Sin")), nullptr);
}

} // namespace
