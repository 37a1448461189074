#include "platform/toolbox/text/ScriptManager.h"
#include "utility/strings/DocEncoding.h"
#include "utility/strings/ibIntl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(EncodingIntlTest, CharacterClasses) {
    struct Case {
        unsigned short unit;
        bool hyphen;
        uint32_t expected;
    } cases[] = {
        {'A', false, 0x11},    {'a', false, 0x01},     {'7', false, 0x02}, {0x3042, false, 0xA1},
        {0x30A2, false, 0x61}, {0x4E00, false, 0x121}, {'_', false, 0x09}, {'-', true, 0x09},
        {'-', false, 0x08},    {0x0301, false, 0x01},  {' ', false, 0x04}, {'\n', false, 0x04},
        {0xE000, false, 0x20}, {0xFF21, false, 0x31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ibIntl::GetCharInfo(c.unit, 0, c.hyphen), c.expected) << std::hex << c.unit;
    }
}

TEST(EncodingIntlTest, WordSelectionBreaks) {
    uint32_t state = 0;
    const char16_t text[] = u"ab1 c";
    const bool expected[] = {false, false, false, true, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ibIntl::IsWordSelBreak(text[i], 0, state, true, false), expected[i]) << i;
    }
    state = 0;
    ibIntl::IsWordSelBreak(0x30A2, 0, state, true, false);
    EXPECT_TRUE(ibIntl::IsWordSelBreak(0x3042, 0, state, true, false));
    state = 0;
    ibIntl::IsWordSelBreak(0x4E00, 0, state, true, false);
    EXPECT_FALSE(ibIntl::IsWordSelBreak(0x4E8C, 0, state, true, false));
    // Without a separator class a space always breaks and resets.
    EXPECT_TRUE(ibIntl::IsWordSelBreak(' ', 0, state, false, false));
    EXPECT_EQ(state, 0u);
}

TEST(EncodingIntlTest, ByteOrderMarks) {
    uint8_t buffer[4] = {1, 1, 1, 1};
    EXPECT_EQ(ibIntl::GetBOMForEncoding(buffer, 4, 0x08000100), 3);
    EXPECT_EQ(buffer[0], 0xEF);
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(ibIntl::GetBOMForEncoding(buffer, 4, 0x100), 0);
    EXPECT_EQ(buffer[0], 0);
    uint32_t encoding = 7;
    const uint8_t utf32[] = {0, 0, 0xFE, 0xFF};
    EXPECT_EQ(ibIntl::GetEncodingFromBOM(utf32, encoding), 4);
    EXPECT_EQ(encoding, 0x103u);
    const uint8_t reversed[] = {0, 0, 0xFF, 0xFE};
    encoding = 7;
    EXPECT_EQ(ibIntl::GetEncodingFromBOM(reversed, encoding), 0);
    EXPECT_EQ(encoding, 7u);
    const uint8_t utf8[] = {0xEF, 0xBB, 0xBF, 0};
    EXPECT_EQ(ibIntl::GetEncodingFromBOM(utf8, encoding), 3);
    EXPECT_EQ(encoding, 0x08000104u);
}

TEST(EncodingIntlTest, ScriptsAndTheEmptyEncodingTable) {
    for (int16_t script : {1, 2, 3, 25}) {
        EXPECT_TRUE(IntlIsDoubleByteScript(script));
    }
    for (int16_t script : {0, 4, 26}) {
        EXPECT_FALSE(IntlIsDoubleByteScript(script));
    }
    EXPECT_EQ(IntlCharSetToEncoding(0) == 0x201, GetApplicationScript() == 0);
    EXPECT_EQ(encodingInfo.GetCharSet(0x201), 0);
    POSITION position = BEFORE_START_POSITION;
    EXPECT_EQ(encodingInfo.GetNextEncodingInfo(position), nullptr);
    EXPECT_EQ(position, nullptr);

    DocEncoding table;
    table.AddEncodingInfo(0x201, new CCharSetDoc(0, 0x201));
    table.AddEncodingInfo(0xA01, new CCharSetDoc(128, 0xA01));
    EXPECT_EQ(table.GetCharSet(0xA01), 128);
    EXPECT_EQ(table.LookupCharset(0xA01)->GetCharSet(), 128);
    position = BEFORE_START_POSITION;
    int seen = 0;
    while (table.GetNextEncodingInfo(position) != nullptr) {
        ++seen;
    }
    EXPECT_EQ(seen, 2);
    const unsigned short latin[] = {'a', 0xFF, 0};
    const unsigned short wide[] = {'a', 0x100, 0};
    EXPECT_FALSE(IntlContainsMoreThanHiAscii(latin));
    EXPECT_TRUE(IntlContainsMoreThanHiAscii(wide));
}

// The script, region and double-byte structure follow the locale.
TEST(EncodingIntlTest, ScriptManagerFollowsTheLocale) {
    const char* saved = std::getenv("LC_ALL");
    std::string previous = saved != nullptr ? saved : "";
    struct Case {
        const char* locale;
        long script;
        long region;
    } cases[] = {{"ja_JP.UTF-8", 1, 14}, {"zh_TW", 2, 53}, {"zh_CN", 25, 52}, {"cs_CZ", 29, 56},
                 {"tr_TR", 35, 24},      {"fr_CA", 0, 11}, {"C", 0, 0}};
    for (const Case& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        ResetScriptManagerForTesting();
        EXPECT_EQ(GetScriptManagerVariable(smSysScript), c.script) << c.locale;
        EXPECT_EQ(GetScriptManagerVariable(smRegionCode), c.region) << c.locale;
    }
    // 日 in Shift-JIS: a lead byte and its trail.
    setenv("LC_ALL", "ja_JP", 1);
    ResetScriptManagerForTesting();
    EXPECT_EQ(CharacterByteType("a\x93\xFA", 1, 1), smFirstByte);
    EXPECT_EQ(CharacterByteType("a\x93\xFA", 2, 1), smLastByte);
    EXPECT_EQ(CharacterByteType("a\x93\xFA", 0, 1), smSingleByte);
    if (saved != nullptr) {
        setenv("LC_ALL", previous.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    ResetScriptManagerForTesting();
}

} // namespace
