#include "utility/strings/CUTFConversion.h"
#include "utility/strings/MapCharsForString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unicode/ustring.h>
#include <vector>

namespace {

using Units = std::vector<unsigned short>;
using Bytes = std::vector<uint8_t>;

Bytes ToUTF8(const Units& text) {
    Units terminated = text;
    terminated.push_back(0);
    int size = CUTFConversion::WideCharToUTF8(terminated.data(), nullptr, 0);
    std::vector<char> out(size_t(size), '\x55');
    EXPECT_EQ(CUTFConversion::WideCharToUTF8(terminated.data(), out.data(), size), size);
    EXPECT_EQ(out.back(), 0);
    return Bytes(out.begin(), out.end() - 1);
}

Units FromUTF8(const Bytes& bytes) {
    const char* data = bytes.empty() ? "" : reinterpret_cast<const char*>(bytes.data());
    int size = CUTFConversion::UTF8ToWideChar(data, int(bytes.size()), nullptr, 0);
    Units out(size_t(size), 0x5555);
    EXPECT_EQ(CUTFConversion::UTF8ToWideChar(data, int(bytes.size()), out.data(), size), size);
    EXPECT_EQ(out.back(), 0);
    out.pop_back();
    return out;
}

TEST(UtfConversionTest, EncodesEachUnitKind) {
    struct Case {
        Units text;
        Bytes utf8;
    } cases[] = {
        {{0x41}, {0x41}},
        {{0xE9}, {0xC3, 0xA9}},
        {{0x20AC}, {0xE2, 0x82, 0xAC}},
        {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {{0xD800, 0xDC00}, {0xF0, 0x90, 0x80, 0x80}},
        {{0xD800}, {0xED, 0xA0, 0x80}},
        {{0xDC00, 0x41}, {0xED, 0xB0, 0x80, 0x41}},
        {{0x20AC, 0xDC00}, {0xE2, 0x82, 0xAC, 0xED, 0xB0, 0x80}},
        {{0xDBFF, 0xDBFF, 0xDFFF}, {0xED, 0xAF, 0xBF, 0xF4, 0x8F, 0xBF, 0xBF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(ToUTF8(c.text), c.utf8);
        // Every form the encoder writes, lone surrogates included, reads back unchanged.
        EXPECT_EQ(FromUTF8(c.utf8), c.text);
    }
}

TEST(UtfConversionTest, SizesCountTheTerminatorAndTooSmallGivesZero) {
    const unsigned short text[] = {0xE9, 0};
    char out[4] = {1, 1, 1, 1};
    EXPECT_EQ(CUTFConversion::WideCharToUTF8(text, out, 0), 3);
    EXPECT_EQ(CUTFConversion::WideCharToUTF8(text, out, 2), 0);
    EXPECT_EQ(CUTFConversion::WideCharToUTF8(text, out, 3), 3);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0xC3, 0xA9, 0}));
    EXPECT_EQ(CUTFConversion::WideCharToUTF8(nullptr, out, 4), 0);

    unsigned short units[3];
    EXPECT_EQ(CUTFConversion::UTF8ToWideChar("ab", 2, units, 0), 3);
    EXPECT_EQ(CUTFConversion::UTF8ToWideChar("ab", 2, units, 2), 0); // no room for the terminator
    EXPECT_EQ(CUTFConversion::UTF8ToWideChar("ab", 2, units, 3), 3);
    // A surrogate pair is never split.
    EXPECT_EQ(CUTFConversion::UTF8ToWideChar("\xF0\x9F\x98\x80", 4, units, 2), 0);
    EXPECT_EQ(CUTFConversion::UTF8ToWideChar(nullptr, 2, units, 3), 0);
}

TEST(UtfConversionTest, InvalidBytesReadAsLatin1) {
    struct Case {
        Bytes utf8;
        Units text;
        bool valid;
    } cases[] = {
        {{0x41, 0xFF, 0x42}, {0x41, 0xFF, 0x42}, false},
        {{0xC0, 0x80}, {0xC0, 0x80}, false},
        {{0xE0, 0x80, 0x80}, {0xE0, 0x80, 0x80}, false},
        {{0xED, 0xA0, 0x80}, {0xD800}, true},
        {{0xE2, 0x82}, {0xE2, 0x82}, false},
        // Beyond U+10FFFF: each byte stands alone.
        {{0xF4, 0x90, 0x80, 0x80}, {0xF4, 0x90, 0x80, 0x80}, false},
        {{0xF4, 0x8F, 0xBF, 0xBF}, {0xDBFF, 0xDFFF}, true},
        {{0xF0, 0x8F, 0xBF, 0xBF}, {0xF0, 0x8F, 0xBF, 0xBF}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(FromUTF8(c.utf8), c.text);
        EXPECT_EQ(
            CUTFConversion::IsValidUTF8(reinterpret_cast<const char*>(c.utf8.data()), int(c.utf8.size())),
            c.valid);
    }
}

// On well-formed text both directions give what ICU gives.
TEST(UtfConversionTest, MatchesIcuOnWellFormedText) {
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> pick(1, 0x10FFFF);
    Units text;
    while (text.size() < 20000) {
        uint32_t cp = pick(random) % (random() % 3 == 0 ? 0x80 : 0x110000);
        if (cp == 0 || (cp >= 0xD800 && cp < 0xE000)) {
            continue;
        }
        if (cp >= 0x10000) {
            text.push_back((unsigned short)(0xD800 + ((cp - 0x10000) >> 10)));
            text.push_back((unsigned short)(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            text.push_back((unsigned short)cp);
        }
    }
    Bytes ours = ToUTF8(text);
    std::string icu(ours.size() + 8, 0);
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8(icu.data(), int32_t(icu.size()), &length, reinterpret_cast<const UChar*>(text.data()),
                int32_t(text.size()), &error);
    ASSERT_TRUE(U_SUCCESS(error));
    icu.resize(size_t(length));
    EXPECT_EQ(std::string(ours.begin(), ours.end()), icu);
    EXPECT_EQ(FromUTF8(ours), text);
    text.push_back(0);
    EXPECT_EQ(ConvertCStringToUTF8(CString(text.data())), icu) << "the CString form gives the same bytes";
    EXPECT_TRUE(ConvertCStringToUTF8(CString()).empty());
}

// On any bytes the measured size is what the conversion writes, and valid input round-trips.
TEST(UtfConversionTest, RandomBytesMeasureWhatTheyWrite) {
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes(random() % 24);
        for (uint8_t& b : bytes) {
            const uint8_t interesting[] = {0x41, 0x80, 0xBF, 0xC2, 0xDF, 0xE0,
                                           0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
            b = random() % 2 ? uint8_t(random()) : interesting[random() % sizeof interesting];
        }
        Units text = FromUTF8(bytes);
        if (CUTFConversion::IsValidUTF8(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())) &&
            std::find(bytes.begin(), bytes.end(), 0) == bytes.end()) {
            EXPECT_EQ(ToUTF8(text), bytes);
        }
    }
}

TEST(MapCharsForStringTest, PairsWindowsAndMacBytesBothWays) {
    char text[] = "caf\xE9";
    MapCharsForString(text, 0);
    EXPECT_EQ(uint8_t(text[3]), 0x8E);
    MapCharsForString(text, 1);
    EXPECT_EQ(uint8_t(text[3]), 0xE9);
    // Every high byte survives the round trip.
    for (int b = 0x80; b < 0x100; ++b) {
        char one[2] = {char(b), 0};
        MapCharsForString(one, 0);
        MapCharsForString(one, 1);
        EXPECT_EQ(uint8_t(one[0]), b);
    }
    char counted[] = {'\xE9', 'a'};
    gSuppressMapping = 1;
    MapCharsForString(counted, 2L);
    EXPECT_EQ(uint8_t(counted[0]), 0xE9);
    gSuppressMapping = 0;
    MapCharsForString(counted, 2L);
    EXPECT_EQ(uint8_t(counted[0]), 0x8E);
    EXPECT_EQ(counted[1], 'a');
}

TEST(UtfConversionTest, MakeChar16StopsAfterTheFirstZeroLowHalf) {
    const wchar_t text[] = {L'a', L'b', wchar_t(0x10000), L'c', 0};
    unsigned short* units = MakeChar16(text);
    EXPECT_EQ(Units(units, units + 3), (Units{0x61, 0x62, 0}));
    delete[] units;
}

} // namespace
