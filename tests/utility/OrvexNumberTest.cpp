#include "imported/kpa/kpa_wcstod.h"
#include "utility/strings/OrvexNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

double Read(const char16_t* text, size_t* consumed = nullptr) {
    const auto* start = reinterpret_cast<const unsigned short*>(text);
    const unsigned short* end = start;
    double value = kpa_wcstod(start, &end);
    if (consumed)
        *consumed = static_cast<size_t>(end - start);
    return value;
}

TEST(OrvexNumberTest, DecimalReadingIgnoresTheLocale) {
    struct Case {
        const char16_t* text;
        double value;
        size_t consumed;
    } const cases[] = {
        {u"  3.5x", 3.5, 5}, {u"-2e3", -2000.0, 4}, {u"1.", 1.0, 2}, {u"1e", 1.0, 1},
        {u".25", 0.25, 3},   {u"abc", 0.0, 0},      {u".", 0.0, 0},  {u"1e-400", 0.0, 6},
    };
    for (const auto& c : cases) {
        size_t consumed = 0;
        EXPECT_EQ(Read(c.text, &consumed), c.value);
        EXPECT_EQ(consumed, c.consumed);
    }
    EXPECT_TRUE(std::isinf(Read(u"1e400")));
    EXPECT_TRUE(std::isinf(Read(u"-1e400")) && Read(u"-1e400") < 0);
}

TEST(OrvexNumberTest, IntConversionSaturatesToTheMinimum) {
    EXPECT_EQ(OrvexToInt32(3.9), 3);
    EXPECT_EQ(OrvexToInt32(-3.9), -3);
    EXPECT_EQ(OrvexToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(OrvexToInt32(2147483648.0), INT32_MIN);
    EXPECT_EQ(OrvexToInt32(1e300), INT32_MIN);
    EXPECT_EQ(OrvexToInt32(OrvexNaN()), INT32_MIN);
    EXPECT_EQ(OrvexToInt32(-OrvexInf()), INT32_MIN);
}

TEST(OrvexNumberTest, ArithmeticFollowsThePlayer) {
    EXPECT_TRUE(OrvexIsNaN(OrvexDiv(0, 0)));
    EXPECT_EQ(OrvexDiv(-1, 0), -OrvexInf());
    EXPECT_EQ(OrvexDiv(1, -0.0), OrvexInf());
    EXPECT_TRUE(OrvexIsNaN(OrvexMod(5, 0)));
    EXPECT_TRUE(std::signbit(OrvexMin(0.0, -0.0)));
    EXPECT_EQ(OrvexIsInf(-OrvexInf()), -1);
    EXPECT_EQ(OrvexToInteger(-2.7), -2.0);
    EXPECT_EQ(OrvexToInteger(16777217.0), 16777217.0);
    EXPECT_TRUE(OrvexIsNaN(OrvexMod(1, 0)));
    EXPECT_EQ(OrvexMod(-7, 3), -1.0);
    EXPECT_FALSE(OrvexNumEquals(OrvexNaN(), OrvexNaN()));
    EXPECT_EQ(OrvexRound(-2.5), -2.0);
    EXPECT_TRUE(OrvexIsNaN(OrvexMax(1, OrvexNaN())));
    double value = 0;
    const char16_t text[] = u" 12abc";
    EXPECT_TRUE(ConvertStringToDoubleW(reinterpret_cast<const unsigned short*>(text), &value));
    EXPECT_EQ(value, 12.0);
}

TEST(OrvexNumberTest, StrictReadingAndInfinitySigns) {
    struct Case {
        const char16_t* text;
        int strict;
        bool ok;
        double value;
    } const cases[] = {
        {u"\t\r\n 12", 1, true, 12.0}, {u" 12 ", 1, false, 0.0}, {u" 12 ", 0, true, 12.0},
        {u"\v12", 0, false, 0.0},      {u"", 0, false, 0.0},     {u"-1.5e1", 1, true, -15.0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_EQ(ConvertStringToDoubleW(reinterpret_cast<const unsigned short*>(c.text), &value, c.strict),
                  c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -99.0);
    }
    EXPECT_EQ(OrvexIsInf(OrvexInf()), 1);
    EXPECT_EQ(OrvexIsInf(-OrvexInf()), -1);
    EXPECT_EQ(OrvexIsInf(OrvexNaN()), 0);
    EXPECT_EQ(OrvexPow(2, 10), 1024.0);
    EXPECT_EQ(OrvexAtan2(0, -1), OrvexAcos(-1));
}

TEST(OrvexNumberTest, StringCopies) {
    const char16_t text[] = u"abc";
    const auto* units = reinterpret_cast<const unsigned short*>(text);
    unsigned short* whole = CreateStrW(units);
    unsigned short* part = CreateStrW(units, 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(whole)), u"abc");
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(part)), u"ab");
    EXPECT_EQ(CreateStrW(nullptr), nullptr);
    FreeStrW(whole);
    FreeStrW(part);
}

} // namespace

namespace {

std::string Format(double value) {
    char* text = ConvertDoubleToStringA(value);
    std::string result = text;
    FreeStrA(text);
    return result;
}

} // namespace

TEST(OrvexNumberTest, FormatsWithFifteenDigitsByRepeatedScaling) {
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e14, "100000000000000"},
        {1e15, "1e+15"},
        {1125899906842625.0, "1.12589990684262e+15"},
        {0.00001, "0.00001"},
        {0.000001, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {99.99999999999999, "100"},
        {9007199254740992.0, "9.00719925474099e+15"},
        {1e100, "1e+100"},
        {1e200, "9.99999999999999e+199"},
        {5e-324, "4.94065645841247e-324"},
        {-0.0, "0"},
        {0.0, "0"},
        {-2.5, "-2.5"},
        {-0.05, "-0.05"},
        {123456, "123456"},
        {0.9999999999999999, "1"},
        {9.999999999999999e-7, "1e-6"},
        {9.9999999999999999e22, "1e+23"},
        {OrvexNaN(), "NaN"},
        {OrvexInf(), "Infinity"},
        {-OrvexInf(), "-Infinity"},
        {1.7976931348623157e308, "1.79769313486231e+308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value), c.text) << c.value;
}

TEST(OrvexNumberTest, ReadsDecimalTextStrictlyOrLeniently) {
    struct Case {
        const char* text;
        int strict;
        bool ok;
        double value;
    } const cases[] = {
        {" ", 1, false, 0},           {" \t\r\n7", 1, true, 7},  {"7 ", 1, false, 0},
        {"-", 1, false, 0},           {".", 1, false, 0},        {"0x1A", 1, false, 0},
        {"0x1A", 0, true, 0},         {"010", 1, true, 10},      {".5", 1, true, 0.5},
        {"5.", 1, true, 5},           {"1e3", 1, true, 1000},    {"1e", 1, true, 1},
        {"-1.5E-2", 1, true, -0.015}, {"12abc", 0, true, 12},    {"1.2.3", 0, true, 1.23},
        {"1.2.3", 1, false, 0},       {"Infinity", 0, false, 0}, {"\v1", 0, false, 0},
        {"0e400", 1, true, 0},        {"1e-400", 1, true, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(ConvertStringToDoubleA(c.text, &value, c.strict), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    double value = 0;
    EXPECT_TRUE(ConvertStringToDoubleA("1e99999999999999999999", &value, 1));
    EXPECT_EQ(value, OrvexInf());
    const char16_t wide[] = u" 1.2.3";
    EXPECT_TRUE(ConvertStringToDoubleW(reinterpret_cast<const unsigned short*>(wide), &value));
    EXPECT_EQ(value, 1.23);
}

TEST(OrvexNumberTest, FormattedNumbersReadBackClose) {
    for (double x : {0.1, 1.0 / 3, 12345.678, 6.02214076e23, 1.6e-19, -42.0}) {
        double back = 0;
        ASSERT_TRUE(ConvertStringToDoubleA(Format(x).c_str(), &back, 1)) << x;
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-14) << x;
    }
}

TEST(OrvexNumberTest, ReadsIntegersInARadix) {
    struct Case {
        const char* text;
        int radix;
        bool strict;
        bool ok;
        int value;
    } const cases[] = {
        {"ff", 16, true, true, 255},
        {"FF", 16, true, true, 255},
        {"12x", 10, true, false, -99},
        {"12x", 10, false, true, 12},
        {"-", 10, false, false, -99},
        {"abc", 10, false, false, 0},
        {" -42", 10, true, true, -42},
        {"1", 37, false, false, -99},
        {"1", 1, false, false, -99},
        {"4294967297", 10, true, true, 1},
        {"-2147483648", 10, true, true, INT32_MIN},
    };
    for (const auto& c : cases) {
        int value = -99;
        EXPECT_EQ(ConvertStringToIntegerA(c.text, &value, c.radix, c.strict), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(ParseInt(" -ff9", 16), -4089.0);
    EXPECT_EQ(ParseInt("99999999999", 10), 99999999999.0);
    EXPECT_TRUE(OrvexIsNaN(ParseInt("z", 10)));
    EXPECT_TRUE(OrvexIsNaN(ParseInt("1", 37)));
}

TEST(OrvexNumberTest, WritesIntegersInARadix) {
    struct Case {
        int value;
        int radix;
        const char* text;
    } const cases[] = {
        {255, 16, "ff"}, {-7, 2, "-111"},
        {0, 10, "0"},    {INT32_MIN, 10, "-2147483648"},
        {35, 36, "z"},   {INT32_MIN, 2, "-10000000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        char* text = ConvertIntegerToStringA(c.value, c.radix);
        EXPECT_STREQ(text, c.text);
        FreeStrA(text);
    }
    EXPECT_EQ(ConvertIntegerToStringA(1, 37), nullptr);
    EXPECT_EQ(ConvertIntegerToStringA(1, 1), nullptr);
    unsigned short* wide = ConvertIntegerToStringW(-255, 16);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide)), u"-ff");
    FreeStrW(wide);
}
