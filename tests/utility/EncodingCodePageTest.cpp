#include "framework/ArchiveBytes.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/text/TextEncodingConverter.h"
#include "platform/toolbox/text/UnicodeConverter.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/GranitStringConversions.h"
#include "utility/strings/MBCString.h"
#include "utility/strings/MapCharsForString.h"
#include "utility/strings/UTFMap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>
#include <unicode/ucnv.h>
#include <vector>

namespace {

using Units = std::u16string;

std::string ToCodePage(const Units& text, int codePage) {
    int needed =
        CUTFConversion::WideCharToMBChar(char16_units(text.c_str()), int(text.size()), nullptr, 0, codePage);
    std::vector<char> bytes(size_t(needed) + 1, '\x55');
    EXPECT_EQ(CUTFConversion::WideCharToMBChar(char16_units(text.c_str()), int(text.size()), bytes.data(),
                                               int(bytes.size()), codePage),
              needed);
    return std::string(bytes.data(), size_t(needed));
}

Units FromCodePage(const std::string& bytes, int codePage) {
    int needed = CUTFConversion::MBCharToWideChar(bytes.data(), int(bytes.size()), nullptr, 0, codePage);
    std::vector<unsigned short> units(size_t(needed) + 1, 0x5555);
    EXPECT_EQ(CUTFConversion::MBCharToWideChar(bytes.data(), int(bytes.size()), units.data(),
                                               int(units.size()), codePage),
              needed);
    EXPECT_EQ(units[size_t(needed)], 0);
    return Units(units.begin(), units.begin() + needed);
}

// The reference reading of bytes in a code page by the C library; false when the reference
// refuses them.
bool IconvToUnits(const char* name, const std::string& bytes, Units& units) {
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == iconv_t(-1)) {
        ADD_FAILURE() << "no converter " << name;
        return false;
    }
    std::string out(4 * bytes.size() + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    bool ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1) &&
              iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != size_t(-1);
    iconv_close(cd);
    units.clear();
    for (const char* p = out.data(); p + 1 < outPtr; p += 2) {
        units += char16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
    }
    return ok;
}

// The multibyte code pages with the C library's name for the same table.
struct MultibytePage {
    int codePage;
    const char* iconvName;
};
constexpr MultibytePage kMultibytePages[] = {
    {1, "CP932"},      {2, "BIG5"},       {3, "EUC-KR"},          {25, "EUC-CN"},
    {0x420, "CP932"},  {0x630, "EUC-CN"}, {0x820, "ISO-2022-JP"}, {0x920, "EUC-JP"},
    {0x930, "EUC-CN"}, {0x940, "EUC-KR"}, {0xA01, "CP932"},       {0xA03, "BIG5"},
};

Units ViaBuffer(const std::string& bytes, int codePage) {
    std::vector<unsigned short> units(2 * bytes.size() + 2, 0x5555);
    int produced =
        GranitStringOps::ConvertMBStrToWideStrBuffer(units.data(), bytes.data(), int(bytes.size()), codePage);
    return Units(units.begin(), units.begin() + produced / 2);
}

// Offending bytes are skipped one at a time and the text after them still converts: the
// result equals the reference reading of the text without them.
TEST(EncodingCodePageTest, OffendingBytesAreSkippedOneByOneInEveryMultibytePage) {
    struct Case {
        int codePage;
        std::string before, offending, after;
    } cases[] = {
        {0x630, "", "\xA0", "AB"},
        {0x630, "A", "\xA0\xA0", "B"},
        {0x930, "\xC4\xE3", "\xFF", "\xBA\xC3x"},
        {25, "x", "\xA1", ""},
        {0x203, "A", "\xA5", "B"},
        {0xA01, "A", "\x85",
         "\x40"
         "BC"},
        {0x420, "", "\x81", " \x93\xFA"},
        {1, "\x82\xA0", "\xFD\xFD", "z"},
        {0x920, "a", "\x8E", "b\xA4\xA2"},
        {0x940, "\xC7\xD1", "\xFF", "\xB1\xB9"},
        {3, "", "\xFF\xFF", "ok"},
        {0xA03, "\xA4\xA4", "\xA1", " x"},
        {2, "a", "\xFE", " \xA4\xE5"},
        {0x820, "a", "\x80", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.codePage << " " << testing::PrintToString(c.offending));
        const char* iconvName = c.codePage == 0x203 ? "ISO-8859-3" : nullptr;
        for (const MultibytePage& page : kMultibytePages) {
            if (page.codePage == c.codePage) {
                iconvName = page.iconvName;
            }
        }
        ASSERT_NE(iconvName, nullptr);
        Units expected;
        ASSERT_TRUE(IconvToUnits(iconvName, c.before + c.after, expected));
        Units refused;
        EXPECT_FALSE(IconvToUnits(iconvName, c.before + c.offending + c.after, refused));
        const std::string bytes = c.before + c.offending + c.after;
        EXPECT_EQ(FromCodePage(bytes, c.codePage), expected);
        EXPECT_EQ(ViaBuffer(bytes, c.codePage), expected);
    }
}

// With the force-ASCII-range flag every code page reads and writes 00-7F as themselves, also
// where its table trades control characters.
TEST(EncodingCodePageTest, AsciiRangeMapsToItselfInEveryCodePage) {
    for (const MultibytePage& page : kMultibytePages) {
        SCOPED_TRACE(page.codePage);
        for (int b = 1; b < 0x80; ++b) {
            if (page.codePage == 0x820 && (b == 0x0E || b == 0x0F || b == 0x1B)) {
                continue; // shifts and escapes of the stateful code page
            }
            const char byte = char(b);
            unsigned short unit[2] = {0x5555, 0x5555};
            ASSERT_EQ(CUTFConversion::MBCharToWideChar(&byte, 1, unit, 2, page.codePage), 1) << b;
            EXPECT_EQ(unit[0], b);
            const unsigned short text = (unsigned short)b;
            char out[8] = {};
            ASSERT_EQ(CUTFConversion::WideCharToMBChar(&text, 1, out, 8, page.codePage), 1) << b;
            EXPECT_EQ(uint8_t(out[0]), b);
        }
    }
    EXPECT_EQ(UTFMap::MBWordToWideWord(0x420, 0x1A), 0x1A);
    EXPECT_EQ(UTFMap::WideWordToMBWord(0x420, 0x1A, false, nullptr), 0x1Au);
}

// Every buffer size gets a terminated prefix of whole characters, counted without the
// terminator, and nothing at or past the size.
TEST(EncodingCodePageTest, TooSmallBuffersGetATerminatedPrefixOfWholeCharacters) {
    struct Case {
        int codePage;
        const char* iconvName;
        Units text;
    } cases[] = {
        {0, "MACINTOSH", u"ABCDEFGH"},     {0xA01, "CP932", u"日本語abc"}, {0x820, "ISO-2022-JP", u"aあいb"},
        {0x820, "ISO-2022-JP", u"aあaあ"}, {0x940, "EUC-KR", u"한국어x"},  {0xA03, "BIG5", u"繁體"},
        {0x920, "EUC-JP", u"日本語x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::string full = ToCodePage(c.text, c.codePage);
        Units check;
        ASSERT_TRUE(IconvToUnits(c.iconvName, full, check));
        ASSERT_EQ(check, c.text);
        for (int size = 1; size <= int(full.size()) + 1; ++size) {
            SCOPED_TRACE(size);
            std::vector<char> bytes(size_t(size) + 4, '\x55');
            int written = CUTFConversion::WideCharToMBChar(char16_units(c.text.c_str()), int(c.text.size()),
                                                           bytes.data(), size, c.codePage);
            ASSERT_GE(written, 0);
            ASSERT_LT(written, size);
            EXPECT_EQ(bytes[size_t(written)], 0);
            EXPECT_EQ(std::string(bytes.begin() + size, bytes.end()), std::string(4, '\x55'));
            Units prefix;
            EXPECT_TRUE(IconvToUnits(c.iconvName, std::string(bytes.data(), size_t(written)), prefix));
            EXPECT_EQ(c.text.substr(0, prefix.size()), prefix);
            if (size == int(full.size()) + 1) {
                EXPECT_EQ(prefix, c.text);
            }
        }
        for (int size = 1; size <= int(c.text.size()) + 1; ++size) {
            SCOPED_TRACE(size);
            std::vector<unsigned short> units(size_t(size) + 4, 0x5555);
            int written = CUTFConversion::MBCharToWideChar(full.data(), int(full.size()), units.data(), size,
                                                           c.codePage);
            ASSERT_GE(written, 0);
            ASSERT_LT(written, size);
            EXPECT_EQ(units[size_t(written)], 0);
            EXPECT_EQ(std::vector<unsigned short>(units.begin() + size, units.end()),
                      std::vector<unsigned short>(4, 0x5555));
            const Units prefix(units.begin(), units.begin() + written);
            EXPECT_EQ(c.text.substr(0, prefix.size()), prefix);
            if (size == int(c.text.size()) + 1) {
                EXPECT_EQ(prefix, c.text);
            }
        }
    }
}

// Mac Roman and Windows-1252 bytes that stand for the same character map onto each other as
// the reference tables say; en and em dash are among them.
TEST(EncodingCodePageTest, MacRomanAndWindowsBytesOfTheSameCharacterPairUp) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* mac = ucnv_open("macintosh", &error);
    UConverter* windows = ucnv_open("windows-1252", &error);
    ASSERT_TRUE(U_SUCCESS(error));
    int shared = 0;
    for (int m = 0x80; m < 0x100; ++m) {
        const char macByte[2] = {char(m), 0};
        UChar unit[2] = {};
        error = U_ZERO_ERROR;
        ASSERT_EQ(ucnv_toUChars(mac, unit, 2, macByte, 1, &error), 1);
        char windowsByte[4] = {};
        error = U_ZERO_ERROR;
        ucnv_setFromUCallBack(windows, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
        if (ucnv_fromUChars(windows, windowsByte, 4, unit, 1, &error) != 1 || U_FAILURE(error)) {
            continue;
        }
        ++shared;
        char mapped[2] = {char(m), 0};
        MapCharsForString(mapped, 1);
        EXPECT_EQ(uint8_t(mapped[0]), uint8_t(windowsByte[0])) << std::hex << m;
        MapCharsForString(mapped, 0);
        EXPECT_EQ(uint8_t(mapped[0]), m);
    }
    ucnv_close(mac);
    ucnv_close(windows);
    EXPECT_EQ(shared, 103);

    char* out = nullptr;
    EXPECT_EQ(WideStrToHtmlEncoding(0, out, char16_units(u"\u2013\u2014")), 2);
    EXPECT_EQ(std::string(out), "\x96\x97");
    delete[] out;
    MBCString read;
    archive_bytes::LoadCause({0x02, 0x96, 0x97}, [&](CArchive& ar) { ar >> read; });
    EXPECT_EQ(read, "\xD0\xD1");
}

TEST(EncodingCodePageTest, EveryCodePageRoundTripsASample) {
    struct Case {
        int codePage;
        Units text;
    } cases[] = {
        {0, u"café ™ fi"},      {1, u"日本語テキスト"}, {2, u"繁體中文"},     {3, u"한국어"},
        {7, u"Привет"},         {25, u"简体中文"},      {29, u"Łódź český"},  {35, u"İstanbul ğüş"},
        {0x201, u"café ÿ"},     {0x202, u"Łódź"},       {0x203, u"Ħĉĝ"},      {0x204, u"ĀāĒ"},
        {0x205, u"Привет"},     {0x206, u"مرحبا"},      {0x207, u"Ελληνικά"}, {0x208, u"שלום"},
        {0x209, u"İğş"},        {0x420, u"日本語"},     {0x500, u"café €"},   {0x630, u"简体"},
        {0x820, u"日本語 abc"}, {0x920, u"日本語"},     {0x930, u"简体"},     {0x940, u"한국어"},
        {0xA01, u"日本語ｶﾅ"},   {0xA02, u"Привет"},     {0xA03, u"繁體"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        std::string bytes = ToCodePage(c.text, c.codePage);
        EXPECT_FALSE(bytes.empty());
        EXPECT_NE(bytes.find_first_not_of("?"), std::string::npos);
        EXPECT_EQ(FromCodePage(bytes, c.codePage), c.text);
    }
}

TEST(EncodingCodePageTest, SingleBytesAndEmptyInput) {
    EXPECT_EQ(FromCodePage("\x8E", 0), u"é");
    EXPECT_EQ(ToCodePage(u"é", 0), "\x8E");
    char out[4] = {1, 1, 1, 1};
    EXPECT_EQ(CUTFConversion::WideCharToMBChar(char16_units(u"x"), 0, out, 4, 0), 0);
    EXPECT_EQ(out[0], 0);
    unsigned short units[2] = {1, 1};
    EXPECT_EQ(CUTFConversion::MBCharToWideChar("", 1, units, 2, 0), 1);
    EXPECT_EQ(units[0], 0);
    // No converter for the code page: nothing.
    EXPECT_EQ(CUTFConversion::WideCharToMBChar(char16_units(u"abc"), 3, out, 4, 0x7777), 0);
    EXPECT_EQ(CUTFConversion::MBCharToWideChar("abc", 3, units, 2, 0x7777), 0);
}

TEST(EncodingCodePageTest, MalformedBytesAreSkippedOneAtATime) {
    // 0x82 0xA0 is a Shift-JIS lead byte with a trail byte that no character uses... then text.
    std::string bytes = "ab\x81\x20"
                        "cd";
    Units text = FromCodePage(bytes, 0xA01);
    EXPECT_EQ(text.substr(0, 2), u"ab");
    EXPECT_EQ(text.substr(text.size() - 2), u"cd");
}

TEST(EncodingCodePageTest, OutputStaysInsideTheCallersBuffer) {
    unsigned short units[4] = {0, 0, 0, 0x5555};
    int written = CUTFConversion::MBCharToWideChar("abcdefgh", 8, units, 3, 0);
    EXPECT_LE(written, 3);
    EXPECT_EQ(units[3], 0x5555);
    char bytes[4] = {0, 0, 0, 0x55};
    CUTFConversion::WideCharToMBChar(char16_units(u"abcdefgh"), 8, bytes, 3, 0);
    EXPECT_EQ(bytes[3], 0x55);
}

TEST(EncodingCodePageTest, HtmlEncodingWritesWindowsBytesForMacRoman) {
    char* out = nullptr;
    EXPECT_EQ(WideStrToHtmlEncoding(0, out, char16_units(u"é")), 1);
    EXPECT_EQ(std::string(out), "\xE9");
    delete[] out;
    out = nullptr;
    EXPECT_EQ(WideStrToHtmlEncoding(0xA01, out, char16_units(u"日本")), 4);
    delete[] out;
    out = nullptr;
    EXPECT_EQ(WideStrToHtmlEncoding(0, out, char16_units(u"")), 0);
    EXPECT_EQ(out, nullptr);
}

// The converters report what stopped them and how much input the output stands for.
TEST(EncodingCodePageTest, ConvertersReportStatusesAndAmounts) {
    TextToUnicodeInfo toUnicode = nullptr;
    ASSERT_EQ(CreateTextToUnicodeInfoByEncoding(kTextEncodingShiftJIS, &toUnicode), 0);
    UniChar out[8];
    ByteCount read = 0;
    ByteCount produced = 0;
    const char sjis[] = "a\x93\xFA\x96\x7B"; // a, 日, 本
    EXPECT_EQ(ConvertFromTextToUnicode(toUnicode, 5, sjis, 0, 4, &read, &produced, out),
              kTECOutputBufferFullStatus);
    EXPECT_EQ(read, 3u); // a and 日: the two units that fit
    EXPECT_EQ(produced, 4u);
    EXPECT_EQ(ConvertFromTextToUnicode(toUnicode, 2, "a\x93", 0, 16, &read, &produced, out),
              kTECPartialCharErr);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(ConvertFromTextToUnicode(toUnicode, 3, "a\x81\x20", 0, 16, &read, &produced, out),
              kTextMalformedInputErr);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(produced, 2u);
    DisposeTextToUnicodeInfo(&toUnicode);

    UnicodeToTextInfo toText = nullptr;
    ASSERT_EQ(CreateUnicodeToTextInfoByEncoding(kTextEncodingMacRoman, &toText), 0);
    const UniChar text[] = {'a', 0x4E00, 'b'};
    char bytes[8];
    EXPECT_EQ(ConvertFromUnicodeToText(toText, 6, text, 0, 8, &read, &produced, bytes),
              kTECUnmappableElementErr);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(ConvertFromUnicodeToText(toText, 6, text, kUnicodeUseFallbacksMask, 8, &read, &produced, bytes),
              kTECUsedFallbacksStatus);
    EXPECT_EQ(std::string(bytes, produced), "a?b");
    DisposeUnicodeToTextInfo(&toText);
    EXPECT_EQ(CreateUnicodeToTextInfoByEncoding(0x7777, &toText), kTextUnsupportedEncodingErr);
}

TEST(EncodingCodePageTest, GeneralConverterStreamsAcrossCalls) {
    TECObjectRef converter = nullptr;
    ASSERT_EQ(TECCreateConverter(&converter, kTextEncodingUTF8, kTextEncodingUnicodeDefault), 0);
    uint8_t out[16];
    ByteCount read = 0;
    ByteCount written = 0;
    // é split across two inputs.
    EXPECT_EQ(
        TECConvertText(converter, reinterpret_cast<const uint8_t*>("a\xC3"), 2, &read, out, 16, &written), 0);
    ByteCount more = 0;
    EXPECT_EQ(TECConvertText(converter, reinterpret_cast<const uint8_t*>("\xA9"), 1, &read, out + written, 16,
                             &more),
              0);
    written += more;
    EXPECT_EQ(TECFlushText(converter, out + written, 16, &more), 0);
    written += more;
    UniChar units[2];
    std::memcpy(units, out, 4);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(units[0], 'a');
    EXPECT_EQ(units[1], 0xE9);
    TECDisposeConverter(converter);

    TextEncoding encoding = 0;
    const unsigned char big5[] = "\x04"
                                 "BIG5";
    EXPECT_EQ(TECGetTextEncodingFromInternetName(&encoding, big5), 0);
    EXPECT_EQ(encoding, kTextEncodingBig5);
    const unsigned char unknown[] = "\x05"
                                    "nope!";
    EXPECT_NE(TECGetTextEncodingFromInternetName(&encoding, unknown), 0);
}

TEST(EncodingCodePageTest, StringHelpersCarryBytesInAString) {
    CString packed;
    EXPECT_EQ(GranitStringOps::ConvertWideStrToMBStr(packed, char16_units(u"ab"), 4, 0, nullptr), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packed.GetAsUniCharStr()), 2), "ab");
    bool fallbacks = false;
    EXPECT_EQ(GranitStringOps::ConvertWideStrToMBStr(packed, char16_units(u"日é"), 4, 0, &fallbacks), 2);
    EXPECT_TRUE(fallbacks);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packed.GetAsUniCharStr()), 2), "?\x8E");

    CString text;
    EXPECT_EQ(GranitStringOps::ConvertUTF8StrToWideStr("\xEF\xBB\xBF"
                                                       "caf\xC3\xA9",
                                                       8, text),
              8);
    EXPECT_TRUE(text == u"café");
    CString unchanged(u"keep");
    EXPECT_EQ(GranitStringOps::ConvertUTF8StrToWideStr("\xC3", 1, unchanged), 0);
    EXPECT_TRUE(unchanged == u"keep");
    CString utf8;
    EXPECT_EQ(GranitStringOps::ConvertWideStrToUTF8Str(utf8, char16_units(u"é"), 2), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(utf8.GetAsUniCharStr()), 2), "\xC3\xA9");

    char out[4];
    EXPECT_EQ(_wcstombsz(out, char16_units(u"abcdef"), 4), 3);
    EXPECT_STREQ(out, "abc");
}

} // namespace
