#include "utility/strings/CPelmUnicodeConverter.h"
#include "utility/strings/EncodingDetector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr TextEncoding kDefault = 0x201;
constexpr TextEncoding kNone = 0xFFFF;

// The encoding found, or kNone when detection answers false.
TextEncoding Detect(const std::string& text, TextEncoding defaultEncoding = kDefault,
                    bool xmlMeansUTF8 = false) {
    TextEncoding encoding = kNone;
    bool found = CPelmUnicodeConverter::GetBuffersEncoding(
        reinterpret_cast<const uint8_t*>(text.data()), text.size(), encoding, defaultEncoding, xmlMeansUTF8);
    return found ? encoding : kNone;
}

TEST(EncodingDetectionTest, StepsAndTheirEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        TextEncoding expected;
        TextEncoding defaultEncoding = kDefault;
        bool xmlMeansUTF8 = false;
    } cases[] = {
        {"utf-8 mark wins", std::string("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"big5\"?>"),
         kTextEncodingUTF8},
        {"utf-16 marks", std::string("\xFE\xFF\0a", 4), 0x100},
        {"utf-32 style mark", std::string("\0\0\xFE\xFFx", 5), 0x103},
        {"FF FE is no mark",
         std::string("\xFF\xFE"
                     "a",
                     3),
         kNone},
        {"xml declaration", "  <?xml version=\"1.0\" encoding='Shift_JIS'?><a/>", kTextEncodingShiftJIS},
        {"xml without encoding, flag set", "<?xml version=\"1.0\"?><a/>", kTextEncodingUTF8, kNone, true},
        {"xml without encoding, flag clear", "<?xml version=\"1.0\"?><a/>", kNone, kNone, false},
        {"css charset after spaces", "  \n@charset \"iso-8859-2\";\nbody{}", 0x202},
        {"css charset in capitals is not seen", "@CHARSET \"iso-8859-2\";", kDefault},
        {"meta in content",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
         kTextEncodingShiftJIS},
        {"meta utf-8 then >", "<head><meta charset=utf-8></head>", kTextEncodingUTF8},
        {"meta after the head is not seen", "<head></head>\n<meta charset=big5>", kDefault},
        {"comment does not hide", "<head><!-- <meta charset=big5> --></head>", kTextEncodingBig5},
        {"plain ascii keeps the default", "hello world", kDefault},
        {"latin-1 bytes tell nothing", "\xE9t\xE9", kNone},
        {"utf-8 bytes", "caf\xC3\xA9", kTextEncodingUTF8},
        {"four-byte utf-8 is not recognised", "\xF0\x9F\x98\x80", kNone},
        {"unknown charset falls through", "<meta charset=klingon>", kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Detect(c.text, c.defaultEncoding, c.xmlMeansUTF8), c.expected);
    }
}

TEST(EncodingDetectionTest, CharsetNamesAndDeclarations) {
    struct Case {
        std::u16string text;
        TextEncoding expected;
    } cases[] = {
        {u"text/html; charset=ISO-8859-1", 0x201},
        {u"encoding=\"shift_jis\"", 0xA01},
        {u"iso-x-sjis", 0xA01},
        {u"EUC-KR", 0x940},
        {u"koi8-r", 0xA02},
        {u"macintosh", 0},
        {u"windows-1252", 0x500},
        {u"", kNone},
        {u"charset", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        TextEncoding encoding = kNone;
        bool found = CPelmUnicodeConverter::GetEncodingFromCharsetName(
            reinterpret_cast<const unsigned short*>(c.text.data()), c.text.size(), encoding);
        EXPECT_EQ(found ? encoding : kNone, c.expected);
    }
    const std::string xml = "\xEF\xBB\xBF <?xml version=\"1.0\"?>rest";
    char declaration[64];
    EXPECT_EQ(CPelmUnicodeConverter::GetXMLDecl(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(),
                                                declaration, sizeof declaration),
              21u);
    EXPECT_STREQ(declaration, "<?xml version=\"1.0\"?>");
    char small[6];
    EXPECT_EQ(
        CPelmUnicodeConverter::GetXMLDecl(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), small, 6),
        5u);
    const std::string open = "<?xml version=";
    EXPECT_EQ(CPelmUnicodeConverter::GetXMLDecl(reinterpret_cast<const uint8_t*>(open.data()), open.size(),
                                                small, 6),
              0u);
}

TEST(EncodingDetectionTest, JapaneseDetectorTellsTheThreeEncodingsApart) {
    struct Case {
        std::string bytes;
        TextEncoding expected;
    } cases[] = {
        {"\x1B$B", kTextEncodingISO_2022_JP}, {"\x93\xFA", kTextEncodingShiftJIS},
        {"\xA4\xF0", kTextEncodingEUC_JP},    {"\xA4\xE0\xFD", kTextEncodingEUC_JP},
        {"abc", EncodingDetector::kUnknown},
    };
    for (const Case& c : cases) {
        JapaneseDetector detector;
        for (char byte : c.bytes) {
            EXPECT_TRUE(detector.ScanByte(uint8_t(byte)));
        }
        EXPECT_EQ(detector.GetVerdict(), c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST(EncodingDetectionTest, ScriptTextConversions) {
    using namespace CPelmUnicodeConverter;
    EXPECT_EQ(GetMaxBufSizeToConvertToScript(kTextEncodingUTF8, 5), 32u);
    EXPECT_EQ(GetMaxBufSizeToConvertToScript(kTextEncodingUTF8, 8), 33u);
    EXPECT_EQ(GetMaxBufSizeToConvertToScript(0, 20), 41u);
    EXPECT_TRUE(EncodingIsUTF8(0x08000100));
    EXPECT_TRUE(EncodingIsUTF8(0x08000104));
    EXPECT_FALSE(EncodingIsUTF8(0x100));

    OSStatus status = 0;
    unsigned short units[16];
    const std::string sjis = "a\x93\xFA";
    EXPECT_EQ(ConvertScriptTextToUTF16(kTextEncodingShiftJIS, reinterpret_cast<const uint8_t*>(sjis.data()),
                                       sjis.size(), units, 16, status),
              2u);
    EXPECT_EQ(units[1], 0x65E5);
    EXPECT_EQ(units[2], 0);
    const std::string utf8 = "x\xC3\xA9\xFFy";
    size_t n = ConvertScriptTextToUTF16(kTextEncodingUTF8, reinterpret_cast<const uint8_t*>(utf8.data()),
                                        utf8.size(), units, 16, status);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(units), n), u"xéy"); // the bad byte is skipped
    EXPECT_NE(status, 0);

    uint8_t bytes[16];
    const unsigned short privateUse[] = {'a', 0xE000, 0xF900, 'b'};
    n = ConvertUTF16ToScriptText(kTextEncodingUTF8, privateUse, 4, bytes, 16, status, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), n), "a\xEF\xA4\x80"
                                                              "b");
    const unsigned short yen[] = {'a', 0xA5, 'b'};
    n = ConvertUTF16ToScriptText(kTextEncodingDOSJapanese, yen, 3, bytes, 16, status);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), n), "a\\b");
    EXPECT_EQ(ConvertUTF16ToScriptText(kTextEncodingMacRoman, yen, 0, bytes, 16, status), 0u);
    EXPECT_EQ(bytes[0], 0);
}

} // namespace
