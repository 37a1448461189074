#include "CompileHelpers.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsOptimizer.h"
#include "scriptcompiler/QscText.h"
#include "utility/strings/OrvexNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The folded expression as text: "n:<%.15g>", "s:<text>", "b:true"/"b:false", "undefined",
// "comment", or "kind <k>" for a node that stayed.
std::string FoldWith(QsCompiler& driver, const char* expression, int player, unsigned long mode = 3) {
    std::u16string wide;
    for (const char* p = expression; *p; ++p)
        wide.push_back(static_cast<unsigned char>(*p));
    QsNode* tree = nullptr;
    driver.ParseString(1, reinterpret_cast<const unsigned short*>(wide.c_str()), mode, &tree, player, 1);
    if (!tree)
        return "parse error";
    if (mode == 1)
        tree = tree->Kid(0);
    QsOptimizer optimizer(&driver);
    QsNode* folded = optimizer.Optimize(tree);
    switch (folded->kind) {
    case kQsNumber: {
        char16string text = QsOptimizer::FormatNumber(folded->value);
        return "n:" + std::string(text.begin(), text.end());
    }
    case kQsString:
        return "s:" + std::string(folded->text.begin(), folded->text.end());
    case kQsConstant:
        return folded->code == 0 ? "b:true" : folded->code == 1 ? "b:false" : "undefined";
    case kQsComment:
        return "comment";
    default:
        return "kind " + std::to_string(folded->kind);
    }
}

std::string Fold(const char* expression, int player, unsigned long mode = 3) {
    QsCompiler driver;
    return FoldWith(driver, expression, player, mode);
}

// A host whose player computes the Number limits at run time.
class RuntimeMinMaxDriver : public QsCompiler {
public:
    int GetFeatureSupport(const unsigned short* name) override {
        return char16string(name) == QsWide("runtimeNumberMinMax") ? 1 : 2;
    }
};

TEST(QsOptimizerTest, NumberLimitsStayForAPlayerThatComputesThem) {
    struct Case {
        const char* expression;
        const char* folded;
        const char* runtime;
    } const cases[] = {
        {"Number.MAX_VALUE", "n:1.79769313486232e+308", "kind 6"},
        {"Number.MIN_VALUE", "n:4.94065645841247e-324", "kind 6"},
        {"Number.POSITIVE_INFINITY", "n:Infinity", "n:Infinity"},
        {"Number.NaN", "n:NaN", "n:NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Fold(c.expression, 8), c.folded);
        RuntimeMinMaxDriver driver;
        EXPECT_EQ(FoldWith(driver, c.expression, 8), c.runtime);
        EXPECT_EQ(driver.GetFeatures(), 1);
    }
    // Without the host's word the feature needs a player that cannot exist.
    QsCompiler plain;
    EXPECT_EQ(FoldWith(plain, "1", 998), "n:1");
    EXPECT_EQ(plain.GetFeatures(), 0);
    EXPECT_EQ(FoldWith(plain, "1", 999), "n:1");
    EXPECT_EQ(plain.GetFeatures(), 1);
}

TEST(QsOptimizerTest, FoldsOperatorsWithThePlayersSemantics) {
    struct Case {
        const char* expression;
        int player;
        const char* expected;
    } const cases[] = {
        {"1 + 2", 6, "n:3"},
        {"\"a\" + 1", 5, "s:a1"},
        {"\"a\" + 1", 4, "n:NaN"},
        {"\"5\" == 5", 6, "b:true"},
        {"\"5\" != 5", 6, "b:false"},
        {"1 < Number.NaN", 5, "undefined"},
        {"1 < Number.NaN", 4, "b:false"},
        {"\"b\" > \"a\"", 6, "b:true"},
        {"7 >>> 1", 6, "n:3"},
        {"-1 >>> 0", 6, "n:4294967295"},
        {"-1 >> 28", 6, "n:-1"},
        {"1 << 33", 6, "n:2"},
        {"~0", 6, "n:-1"},
        {"5 & 3 | 8 ^ 1", 6, "n:9"},
        {"int(3.9)", 6, "n:3"},
        {"int(-3.9)", 6, "n:-3"},
        {"int(1e10)", 6, "n:-2147483648"},
        {"0 / 0", 6, "n:NaN"},
        {"1 / 0", 6, "n:Infinity"},
        {"5 % 0", 6, "n:NaN"},
        {"\"0x1F\" + 0", 6, "s:0x1F0"},
        {"\"0x1F\" - 0", 6, "n:31"},
        {"\"017\" - 0", 6, "n:15"},
        {"\"017\" - 0", 5, "n:17"},
        {"\"a\" add 2", 6, "s:a2"},
        {"\"a\" lt \"b\"", 6, "b:true"},
        {"true and 0", 6, "b:false"},
        {"0 || 5", 6, "n:5"},
        {"2 && 0", 6, "n:0"},
        {"0 || x", 6, "kind 0"},
        {"!\"abc\"", 6, "kind 0"},
        {"not not x", 6, "kind 5"},
        {"- -x", 6, "kind 5"},
        {"!!x", 6, "kind 0"},
        {"(((4)))", 6, "n:4"},
        {"\"{a}\" + 1", 6, "kind 0"},
        {"newline + \"\"", 6, "s:\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " at player " + std::to_string(c.player));
        EXPECT_EQ(Fold(c.expression, c.player), c.expected);
    }
}

TEST(QsOptimizerTest, FoldsMathNumberKeyAndStringBuiltIns) {
    struct Case {
        const char* expression;
        const char* expected;
    } const cases[] = {
        {"Math.PI", "n:3.14159265358979"},
        {"MATH.PI", "n:3.14159265358979"},
        {"Math.pi", "kind 6"},
        {"Math.max(1, 5, 9)", "n:5"},
        {"Math.sqrt(16)", "n:4"},
        {"Math.floor(-1.5)", "n:-2"},
        {"Math.pow(2)", "kind 47"},
        {"Math.sqrt(x)", "kind 47"},
        {"new Math.abs(1)", "kind 47"},
        {"Number.MAX_VALUE", "n:1.79769313486232e+308"},
        {"Number.NEGATIVE_INFINITY", "n:-Infinity"},
        {"Key.DELETEKEY", "n:46"},
        {"key.SPACE", "n:32"},
        {"Key.space", "kind 6"},
        {"length(\"abc\")", "n:3"},
        {"mblength(\"abc\")", "kind 8"},
        {"ord(\"A\")", "n:65"},
        {"chr(65601)", "s:A"},
        {"substring(\"hello\", 2, 3)", "s:ell"},
        {"substring(\"hello\", -5, 2)", "s:he"},
        {"substring(\"hello\", 4, 99)", "s:lo"},
        {"substring(\"hello\", 1e300, 1)", "s:h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Fold(c.expression, 6), c.expected);
    }
}

TEST(QsOptimizerTest, ConstantConditions) {
    struct Case {
        const char* statement;
        const char* expected;
    } const cases[] = {
        {"if (0) { stop(); }", "comment"},          {"if (1) stop(); else play();", "kind 22"},
        {"if (0) stop(); else play();", "kind 21"}, {"if (Number.NaN) stop(); else play();", "kind 21"},
        {"if (\"abc\") stop();", "kind 23"},        {"while (0) { stop(); }", "comment"},
        {"while (1) { stop(); }", "kind 15"},       {"while (\"\") { stop(); }", "kind 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(Fold(c.statement, 6, 1), c.expected);
    }
}

TEST(QsOptimizerTest, NumberFormsAndDWords) {
    QsCompiler driver;
    QsOptimizer optimizer(&driver);
    QsOptimizer::Constant c;
    const struct {
        double number;
        uint32_t dword;
    } cases[] = {{-1, 0xFFFFFFFFu}, {4294967296.0 + 5, 5}, {-4294967296.0 * 3 - 2, 0xFFFFFFFEu}, {1e300, 0}};
    for (const auto& d : cases) {
        c.number = d.number;
        EXPECT_EQ(c.ToDWord(), d.dword) << d.number;
    }
    c.number = OrvexNaN();
    EXPECT_EQ(c.ToDWord(), 0u);

    const char16_t* hex[] = {u"0x1F", u"+0x1F", u"-0x1"};
    for (const char16_t* text : hex)
        EXPECT_TRUE(IsHexNumberW(reinterpret_cast<const unsigned short*>(text)));
    EXPECT_FALSE(IsHexNumberW(reinterpret_cast<const unsigned short*>(u"0X1F")));
    for (const char16_t* text : {u"0", u"017", u"-07"})
        EXPECT_TRUE(IsOctalNumberW(reinterpret_cast<const unsigned short*>(text)));
    for (const char16_t* text : {u"08", u"0x7", u"7"})
        EXPECT_FALSE(IsOctalNumberW(reinterpret_cast<const unsigned short*>(text)));
}

// Folded values reach the bytes.
TEST(QsOptimizerTest, FoldedValuesAreGenerated) {
    EXPECT_EQ(CompileUTF8("x = Key.LEFT + 1;", 6).hex, "96 08 00 00 78 00 07 26 00 00 00 1D 00");
    EXPECT_EQ(CompileUTF8("if (Math.PI > 3) { stop(); }", 6).hex, "07 00");
}

} // namespace
