#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {} // namespace

TEST(Char16Test, CaseInsensitiveCompareFoldsAsciiOnly) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"Hello", u"hELLO", 0}, {u"abc", u"abd", -1}, {u"abd", u"ABC", 1}, {u"ab", u"abc", -1},
        {u"", u"", 0},           {u"É", u"é", -1},     {u"[", u"a", -1}, // '[' sorts after 'A' but before 'a'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a)));
        EXPECT_EQ(char16_wcsicmp(char16_units(c.a), char16_units(c.b)), c.expected);
        EXPECT_EQ(char16_wcsicmp(char16_units(c.b), char16_units(c.a)), -c.expected);
    }
}

TEST(Char16Test, HashPrimeIsTheFirstTablePrimeNotBelowSixFifths) {
    struct Case {
        unsigned long n;
        unsigned long expected;
    } cases[] = {{0, 17},  {14, 17},         {15, 29},         {24, 29},
                 {25, 53}, {655360, 786433}, {655361, 786433}, {10000000, 786433}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(veyra::hash_prime(c.n), c.expected);
    }
}

TEST(Char16Test, DupCopiesIntoAMallocBlock) {
    const unsigned short* text = char16_units(u"copy me");
    unsigned short* copy = char16_wcsdup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_EQ(char16_wcscmp(copy, text), 0);
    std::free(copy);
}

TEST(Char16Test, BoundedFormattingCutsAndTerminates) {
    unsigned short buffer[6];
    EXPECT_EQ(char16_swprintf(buffer, 6, char16_units(u"%d-%d"), 12, 34), 5);
    EXPECT_EQ(char16_wcscmp(buffer, char16_units(u"12-34")), 0);
    EXPECT_EQ(char16_swprintf(buffer, 6, char16_units(u"%s!"), char16_units(u"toolong")), -1);
    EXPECT_EQ(char16_wcscmp(buffer, char16_units(u"toolo")), 0);
}

TEST(Char16Test, ScansNumbersAndRefusesTextConversions) {
    unsigned r = 0, g = 0, b = 0;
    EXPECT_EQ(char16_swscanf(char16_units(u"ff8001"), char16_units(u"%2x%2x%2x"), &r, &g, &b), 3);
    EXPECT_EQ(r, 0xFFu);
    EXPECT_EQ(g, 0x80u);
    EXPECT_EQ(b, 0x01u);
    long l = 0;
    float f = 0;
    EXPECT_EQ(char16_swscanf(char16_units(u"-17 2.5"), char16_units(u"%ld %f"), &l, &f), 2);
    EXPECT_EQ(l, -17);
    EXPECT_FLOAT_EQ(f, 2.5f);
    char text[8];
    EXPECT_EQ(char16_swscanf(char16_units(u"abc"), char16_units(u"%s"), text), -1);

    unsigned short* end = nullptr;
    const unsigned short* number = char16_units(u"  0x1Fz");
    EXPECT_EQ(char16_wcstol(number, &end, 16), 0x1F);
    EXPECT_EQ(*end, 'z');
}

TEST(Char16Test, SystemEncodingRoundTripsEveryByte) {
    char bytes[256];
    for (int i = 1; i < 256; ++i) {
        bytes[i - 1] = char(i);
    }
    bytes[255] = 0;
    unsigned short wide[256];
    EXPECT_EQ(char16_mbstowcs(wide, bytes, 256), 255u);
    EXPECT_EQ(wide[0x8E - 1], 0x00E9); // é
    char back[256];
    EXPECT_EQ(char16_wcstombs(back, wide, 256), 255u);
    EXPECT_EQ(std::string(back), std::string(bytes));
}

TEST(Char16Test, LiteralsAreInternedAndSurrogatesEncoded) {
    const wchar_t* literal = L"x\U0001F600";
    const unsigned short* first = char16_literal(literal);
    EXPECT_EQ(first, char16_literal(literal));
    ASSERT_EQ(char16_wcslen(first), 3u);
    EXPECT_EQ(first[1], 0xD83D);
    EXPECT_EQ(first[2], 0xDE00);
}
