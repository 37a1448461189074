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
