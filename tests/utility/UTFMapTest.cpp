#include "utility/strings/UTFMap.h"

#include <gtest/gtest.h>

namespace {

TEST(UTFMapTest, IsoTableLookupsInFourKinds) {
    struct Case {
        int kind;
        const char16_t* key;
        int id;
        const char16_t* out;
    } cases[] = {
        {4, u"ja_JP", 4, u"ja"},         {3, u"zh_tw", 7, u"zh_TW"},
        {1, u"xx_XX", -1, u"unchanged"}, {2, u"", 27, u"NIL"},
        {1, u"sv_SE", 62, u"Swedish"},   {2, u"Vietnamese", 71, u"vi"},
        {5, u"ja_JP", -1, u"unchanged"},
    };
    for (const Case& c : cases) {
        CString out(u"unchanged");
        EXPECT_EQ(UTFMap::GetLangFrISOTable(c.kind, CString(c.key), out), c.id);
        EXPECT_TRUE(out == c.out);
    }
}

TEST(UTFMapTest, EveryLanguageRowRoundTripsThroughItsCodes) {
    for (const UTFMap::LanguageRow& row : UTFMap::isoLanguageLookup) {
        if (row.id < 1 || row.isoCode[0] == 0)
            continue;
        CString locale;
        ASSERT_EQ(UTFMap::GetLangFrISOTable(3, CString(row.isoCode), locale), row.id);
        CString iso;
        EXPECT_EQ(UTFMap::GetLangFrISOTable(4, locale, iso), row.id);
        EXPECT_TRUE(iso == row.isoCode);
    }
}

TEST(UTFMapTest, CharacterSetsAndMovieLanguageCodes) {
    CString name;
    UTFMap::GetCharacterSetStringForLang(59, name);
    EXPECT_TRUE(name == u"iso-8859-2");
    UTFMap::GetCharacterSetStringForLang(1, name);
    EXPECT_TRUE(name == u"iso-8859-1");
    UTFMap::GetCharacterSetString(521, name);
    EXPECT_TRUE(name == u"iso-8859-9");
    EXPECT_EQ(UTFMap::GetCharacterSetCodeForLang(4), 2561);
    EXPECT_EQ(UTFMap::GetLanguageEnum(130), 3);
    EXPECT_EQ(UTFMap::GetLanguageEnum(128), 2);
    EXPECT_EQ(UTFMap::GetLanguageEnum(0), 1);
}

TEST(UTFMapTest, SingleCharacterCodePageConversions) {
    EXPECT_EQ(UTFMap::MBWordToWideWord(0, 0x8E), 0x00E9);
    EXPECT_EQ(UTFMap::MBWordToWideWord(0, 0x10000), 0);
    EXPECT_EQ(UTFMap::WideWordToMBWord(0, 0x00E9, false, nullptr), 0x8Eu);
    const unsigned short kana = UTFMap::MBWordToWideWord(1, 0x82A0); // Shift-JIS hiragana a
    EXPECT_EQ(kana, 0x3042);
    EXPECT_EQ(UTFMap::WideWordToMBWord(1, kana, false, nullptr), 0x82A0u);
    // A character of more than two bytes gives its first two only when allowed.
    bool fallbacks = true;
    EXPECT_EQ(UTFMap::WideWordToMBWord(0x820, 0x3042, true, &fallbacks), 0x1B24u);
    EXPECT_FALSE(fallbacks);
    EXPECT_EQ(UTFMap::WideWordToMBWord(0x820, 0x3042, false, nullptr), 0u);
    EXPECT_EQ(UTFMap::WideWordToMBWord(0, 0x4E00, false, &fallbacks), unsigned('?'));
    EXPECT_TRUE(fallbacks);
}

TEST(UTFMapTest, Utf8CarriedOneBytePerUnitIsDecoded) {
    const unsigned short dot[] = {0xC2, 0xB7, 0};
    const CString result = UTFMap::UTF8StrToMB(0, CString(dot));
    ASSERT_EQ(result.GetLength(), 1);
    EXPECT_EQ(result[0], 0xE1); // Mac Roman middle dot
    const unsigned short broken[] = {0xC2, 0x41, 0};
    EXPECT_TRUE(UTFMap::UTF8StrToMB(0, CString(broken)) == CString(broken));
}

TEST(UTFMapTest, SwapBytes) {
    unsigned short units[] = {0x1234, 0xABCD};
    UTFMap::SwapUTF16Bytes(units, 0);
    EXPECT_EQ(units[0], 0x1234);
    UTFMap::SwapUTF16Bytes(units, 2);
    EXPECT_EQ(units[0], 0x3412);
    EXPECT_EQ(units[1], 0xCDAB);
}

} // namespace
