#include "framework/archive/Win32File.h"
#include "framework/objects/ArrayClasses.h"
#include "framework/objects/CTime.h"
#include "utility/collections/GUID.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/CStringComparer.h"
#include "utility/strings/FStringBuffer.h"
#include "utility/strings/StringUtilities.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <memory>
#include <set>
#include <string>

namespace {
CString S(const char16_t* text) {
    return CString(text);
}
std::u16string Text(const CString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()), size_t(s.GetLength()));
}
} // namespace

TEST(StringUtilitiesTest, StringBufferGrowsBy512AndKeepsRoomForTheTerminator) {
    FStringBuffer buffer;
    for (int i = 0; i < 511; ++i) {
        buffer.Append('a');
    }
    EXPECT_EQ(buffer.GetCapacity(), 512);
    buffer.Append('b');
    EXPECT_EQ(buffer.GetCapacity(), 1024);
    EXPECT_EQ(Text(buffer.ToString()).size(), 512u);
    std::unique_ptr<unsigned short[]> text(buffer.Detach());
    EXPECT_EQ(text[511], 'b');
    EXPECT_EQ(text[512], 0);
    EXPECT_EQ(buffer.GetCount(), 0);
    std::unique_ptr<unsigned short[]> empty(FStringBuffer().Detach());
    EXPECT_EQ(empty[0], 0);
}

TEST(StringUtilitiesTest, NaturalOrderComparesNumbersByValue) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    } cases[] = {
        {u"file2", u"file10", -1}, {u"a1", u"a01", -1}, {u"a01", u"a1", 1},     {u"abc", u"abd", -1},
        {u"x", u"x", 0},           {u"", u"a", -1},     {u"a10b", u"a10c", -1}, {u"a007", u"a7", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a)));
        int r = NaturalOrderStringCompare(S(c.a), S(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        int back = NaturalOrderStringCompare(S(c.b), S(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(StringUtilitiesTest, SortStringArrayOrdersNamesNaturally) {
    CStringArray names;
    for (const char16_t* n : {u"Layer 10", u"layer 3", u"Layer 2", u"Layer 1", u"Layer 10"}) {
        names.Add(S(n));
    }
    SortStringArray(names);
    for (int i = 0; i + 1 < names.GetSize(); ++i) {
        EXPECT_LE(NaturalOrderStringCompare(names[i], names[i + 1]), 0);
    }
    EXPECT_EQ(Text(names[0]), u"Layer 1");
    EXPECT_EQ(Text(names[1]), u"Layer 2");
}

TEST(StringUtilitiesTest, ComparerIgnoresCaseInItsLocale) {
    for (const char* locale : {"de_DE", "", "xx_nowhere"}) {
        SCOPED_TRACE(locale);
        CStringComparer compare(locale);
        CStringComparer copy(compare);
        EXPECT_TRUE(copy(S(u"apple"), S(u"Banana")));
        EXPECT_FALSE(copy(S(u"Apple"), S(u"apple")));
        EXPECT_FALSE(copy(S(u"apple"), S(u"APPLE")));
    }
    EXPECT_TRUE(CStringComparer("de_DE").HasLocale());
}

TEST(StringUtilitiesTest, TextConversions) {
    EXPECT_EQ(Text(TabsToSpaces(S(u"a\tb"), 4)), u"a   b");
    // The column runs on across the line break: the tab stands at column 5.
    EXPECT_EQ(Text(TabsToSpaces(S(u"ab\ncd\te"), 4)), u"ab\ncd   e");
    CString breaks = S(u"1\r2\r\n3\n4");
    ReplaceLineFeeds(breaks);
    EXPECT_EQ(Text(breaks), u"1/n/r2/n/r3\n4");
    RebuildLineFeeds(breaks);
    EXPECT_EQ(Text(breaks), u"1\r2\r3\n4");
    EXPECT_EQ(Text(ConvertToIdentifier(S(u"2 fast-cars"))), u"_2fast");
    EXPECT_EQ(Text(ConvertToIdentifier(S(u"my var"))), u"myvar");
    CString url = S(u"  a b,c ");
    MakeURLString(url, ' ', reinterpret_cast<const unsigned short*>(u"%20"));
    EXPECT_EQ(Text(url), u"a%20b,c");
    EXPECT_TRUE(ZadozuUtilities::StringIsNumeric(S(u"  -1,5 ")));
    EXPECT_FALSE(ZadozuUtilities::StringIsNumeric(S(u"1e5")));
    EXPECT_FALSE(ZadozuUtilities::StringIsNumeric(S(u"  ")));
    EXPECT_FALSE(ZadozuUtilities::IsPlainASCII(S(u"caf\u00E9")));
    EXPECT_EQ(Text(ZadozuUtilities::ExtractLangCode(S(u"en_US (English)"))), u"en_US");
    CString package = S(u"kept");
    CString name;
    ZadozuUtilities::GetPackageAndClassNames(S(u"Plain"), package, name);
    EXPECT_EQ(Text(package), u"kept");
    ZadozuUtilities::GetPackageAndClassNames(S(u"a.b.C"), package, name);
    EXPECT_EQ(Text(package), u"a.b");
    EXPECT_EQ(Text(name), u"C");
}

TEST(StringUtilitiesTest, UnitsUseTheStoredPi) {
    EXPECT_EQ(PixelToTwips(3), 60);
    EXPECT_EQ(TwipsToPixel(59), 2);
    EXPECT_DOUBLE_EQ(DegreesToRadians(180), 3.1415927410125732);
    EXPECT_NEAR(RadiansToDegrees(DegreesToRadians(37.5)), 37.5, 1e-12);
}

TEST(StringUtilitiesTest, GuidTextRoundTrips) {
    GUID guid = {0x01A2B3C4, 0xD5E6, 0x0F07, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
    std::unique_ptr<char[]> text(ZadozuUtilities::ConvertGUIDToString(guid));
    EXPECT_STREQ(text.get(), "01A2B3C4-D5E6-0F07-8091-A2B3C4D5E6F7");
    GUID back = {};
    ZadozuUtilities::ConvertStringToGUID(text.get(), back);
    EXPECT_EQ(std::memcmp(&guid, &back, sizeof(GUID)), 0);
    ZadozuUtilities::ConvertStringToGUID("12zz", back);
    EXPECT_EQ(back.Data1, 0x12u);
}

TEST(StringUtilitiesTest, TimeHexTextRoundTrips) {
    CTime time = CTime::FromMacSeconds(0xBEEF0123u);
    CString text;
    ZadozuUtilities::CTimeToHexString(time, text);
    EXPECT_EQ(Text(text), u"beef0123");
    CTime back;
    ZadozuUtilities::HexStringToCTime(text, back);
    EXPECT_EQ(back.GetMacSeconds(), 0xBEEF0123u);
}

TEST(StringUtilitiesTest, MD5TextIs22CharactersOfTheCryptAlphabet) {
    const std::string alphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::set<std::u16string> seen;
    for (const char* input : {"", "a", "abc", "message digest"}) {
        std::u16string text = Text(ZadozuUtilities::MD5HashData(input, std::strlen(input)));
        EXPECT_EQ(text.size(), 22u);
        for (char16_t c : text) {
            EXPECT_NE(alphabet.find(char(c)), std::string::npos);
        }
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 4u);
    // MD5("") = d41d8cd98f00b204e9800998ecf8427e; the first group (d0, d6, d12) = (d4, b2, ec).
    std::u16string empty = Text(ZadozuUtilities::MD5HashData("", 0));
    uint32_t v = 0xD4B2EC;
    std::u16string first;
    for (int i = 0; i < 4; ++i, v >>= 6) {
        first += char16_t(alphabet[v & 0x3F]);
    }
    EXPECT_EQ(empty.substr(0, 4), first);
}

TEST(StringUtilitiesTest, NumbersTakeTheLocalesDecimalSeparator) {
    const std::string saved = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    struct Case {
        const char* locale;
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {"de_DE", u"14.4 (1.2 KB/s)", u"14,4 (1,2 KB/s)"},
        {"de_DE", u"v1. .5 a.b 3.", u"v1. .5 a.b 3."}, // only a point between two digits
        {"en_US", u"2.00", u"2.00"},
        {"fr_FR", u"0.25", u"0,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        uloc_setDefault(c.locale, &status);
        CString text = S(c.text);
        ZadozuUtilities::I18nNumStr(text);
        EXPECT_EQ(Text(text), c.expected);
    }
    uloc_setDefault(saved.c_str(), &status);
}

TEST(StringUtilitiesTest, TimeTextIsTheLongDateTwoSpacesAndTheTime) {
    EXPECT_TRUE(ZadozuUtilities::CalcTimeText(CTime()).IsEmpty());
    const CTime time(2024, 3, 5, 14, 7, 9, -1);
    const std::u16string text = Text(ZadozuUtilities::CalcTimeText(time));
    SYSTEMTIME st{};
    ASSERT_TRUE(time.GetAsSystemTime(st));
    unsigned short date[256] = {};
    unsigned short clock[256] = {};
    GetDateFormat(0, 2, &st, nullptr, date, 256);
    GetTimeFormat(0, 0, &st, nullptr, clock, 256);
    EXPECT_FALSE(Text(CString(date)).empty());
    EXPECT_EQ(text, Text(CString(date)) + u"  " + Text(CString(clock)));
    EXPECT_NE(text.find(u"2024"), std::u16string::npos);
}
