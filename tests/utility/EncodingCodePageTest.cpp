#include "platform/toolbox/text/TextEncodingConverter.h"
#include "platform/toolbox/text/UnicodeConverter.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/GranitStringConversions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Units = std::u16string;

const unsigned short* U(const Units& text) {
    return reinterpret_cast<const unsigned short*>(text.c_str());
}

std::string ToCodePage(const Units& text, int codePage) {
    int needed = CUTFConversion::WideCharToMBChar(U(text), int(text.size()), nullptr, 0, codePage);
    std::vector<char> bytes(size_t(needed) + 1, '\x55');
    EXPECT_EQ(CUTFConversion::WideCharToMBChar(U(text), int(text.size()), bytes.data(), int(bytes.size()),
                                               codePage),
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
    EXPECT_EQ(CUTFConversion::WideCharToMBChar(U(u"x"), 0, out, 4, 0), 0);
    EXPECT_EQ(out[0], 0);
    unsigned short units[2] = {1, 1};
    EXPECT_EQ(CUTFConversion::MBCharToWideChar("", 1, units, 2, 0), 1);
    EXPECT_EQ(units[0], 0);
    // No converter for the code page: nothing.
    EXPECT_EQ(CUTFConversion::WideCharToMBChar(U(u"abc"), 3, out, 4, 0x7777), 0);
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
    CUTFConversion::WideCharToMBChar(U(u"abcdefgh"), 8, bytes, 3, 0);
    EXPECT_EQ(bytes[3], 0x55);
}

TEST(EncodingCodePageTest, HtmlEncodingWritesWindowsBytesForMacRoman) {
    char* out = nullptr;
    EXPECT_EQ(WideStrToHtmlEncoding(0, out, U(u"é")), 1);
    EXPECT_EQ(std::string(out), "\xE9");
    delete[] out;
    out = nullptr;
    EXPECT_EQ(WideStrToHtmlEncoding(0xA01, out, U(u"日本")), 4);
    delete[] out;
    out = nullptr;
    EXPECT_EQ(WideStrToHtmlEncoding(0, out, U(u"")), 0);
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
    EXPECT_EQ(GranitStringOps::ConvertWideStrToMBStr(packed, U(u"ab"), 4, 0, nullptr), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packed.GetAsUniCharStr()), 2), "ab");
    bool fallbacks = false;
    EXPECT_EQ(GranitStringOps::ConvertWideStrToMBStr(packed, U(u"日é"), 4, 0, &fallbacks), 2);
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
    EXPECT_EQ(GranitStringOps::ConvertWideStrToUTF8Str(utf8, U(u"é"), 2), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(utf8.GetAsUniCharStr()), 2), "\xC3\xA9");

    char out[4];
    EXPECT_EQ(_wcstombsz(out, U(u"abcdef"), 4), 3);
    EXPECT_STREQ(out, "abc");
}

} // namespace
