#include "player/script/ConstantPool.h"
#include "player/script/HashTable.h"
#include "player/script/ScriptStrings.h"
#include "player/script/URLBuilder.h"
#include "utility/strings/OrvexNumber.h"
#include "utility/strings/PlayerStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Take(char* text) {
    std::string result = text == nullptr ? "<none>" : text;
    FreeStrA(text);
    return result;
}

} // namespace

TEST(ScriptStringsTest, ExtractClampsStartAndCount) {
    struct Case {
        int start;
        int count;
        const char* text;
    } const cases[] = {{-3, 2, "ab"}, {2, -1, "cde"}, {9, 1, ""}, {1, 99, "bcde"}, {0, 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Take(PlayerStringExtract("abcde", c.start, c.count, false)), c.text) << c.start;
    EXPECT_EQ(PlayerStringExtract(nullptr, 0, 1, false), nullptr);
}

TEST(ScriptStringsTest, MissingOperandsAndByteOrder) {
    EXPECT_EQ(Take(ConcatStrA("ab", "cd")), "abcd");
    EXPECT_EQ(ConcatStrA("ab", nullptr), nullptr);
    EXPECT_FALSE(StrEqualA(nullptr, nullptr));
    EXPECT_TRUE(StrEqualA("Name", "nAME"));
    EXPECT_LT(PlayerStringCompare("10", "9"), 0);
    EXPECT_GT(PlayerStringCompare("\xc3\xa9", "z"), 0);
    EXPECT_EQ(PlayerStringLength("\xc3\xa9", true), 2);
    EXPECT_EQ(StrHashKey("Name"), StrHashKey("NAME"));
    EXPECT_EQ(StrHashKey("ab"), (uint32_t('A') << 4) ^ 'B');
}

TEST(ScriptTablesTest, TablesDoubleAtHalfFull) {
    HashTable objects(127);
    std::vector<int> items(63);
    for (int i = 0; i < 62; ++i)
        objects.InsertItem(&items[size_t(i)], &items[size_t(i)]);
    EXPECT_EQ(objects.BucketCount(), 127);
    objects.InsertItem(&items[62], &items[62]);
    EXPECT_EQ(objects.BucketCount(), 254);
    for (auto& item : items) {
        void* found = nullptr;
        ASSERT_TRUE(objects.LookupItem(&item, &found));
        EXPECT_EQ(found, &item);
    }

    VarHashTable slots;
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g"};
    for (int i = 0; i < 6; ++i)
        slots.InsertItem(const_cast<char*>(names[i]), nullptr);
    EXPECT_EQ(slots.BucketCount(), 15);
    slots.InsertItem(const_cast<char*>(names[6]), nullptr);
    EXPECT_EQ(slots.BucketCount(), 30);
    EXPECT_EQ(slots.ItemCount(), 7);
}

TEST(ScriptTablesTest, NamesFoldCaseUnlessCaseSensitive) {
    VarHashTable slots;
    slots.ownsKeys = true;
    int value = 1;
    slots.InsertItem(CreateStrA("Name"), &value);
    void* found = nullptr;
    EXPECT_TRUE(slots.LookupItem("NAME", &found));
    EXPECT_EQ(found, &value);
    slots.caseSensitive = true;
    EXPECT_FALSE(slots.LookupItem("NAME", &found));
    EXPECT_TRUE(slots.LookupItem("Name", &found));
    EXPECT_FALSE(slots.LookupItem(nullptr, &found));
    // Replacing and removing free the owned keys (the sanitizer checks the leaks).
    slots.InsertItem(CreateStrA("Name"), nullptr);
    EXPECT_EQ(slots.ItemCount(), 1);
    EXPECT_TRUE(slots.RemoveItem("Name"));
    EXPECT_FALSE(slots.RemoveItem("Name"));
    slots.InsertItem(CreateStrA("left"), nullptr);
}

TEST(ScriptTablesTest, ConstantPoolCountsOnlyCompleteStrings) {
    struct Case {
        std::vector<uint8_t> payload;
        int count;
    } const cases[] = {
        {{2, 0, 'a', 0, 'b', 'c', 0}, 2},
        {{9, 0, 'a', 0, 'b', 'c'}, 1}, // lying count, last string cut
        {{0xff, 0xff, 'x', 0}, 1},     // lying count
        {{1, 0, 'a', 0, 'b', 0}, 1},   // extra bytes beyond the count
        {{1}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        auto* pool = new ConstantPool(c.payload.data(), int(c.payload.size()));
        EXPECT_EQ(pool->Count(), c.count);
        EXPECT_EQ(pool->GetAt(c.count), nullptr);
        EXPECT_EQ(pool->GetAt(-1), nullptr);
        pool->Release();
    }
    const uint8_t payload[] = {2, 0, 'a', 0, 'b', 'c', 0};
    auto* pool = new ConstantPool(payload, sizeof payload);
    pool->AddRef();
    pool->Release();
    EXPECT_STREQ(pool->GetAt(1), "bc");
    pool->Release();
}

TEST(URLBuilderTest, EncodesAndGrowsInSteps) {
    URLBuilder builder;
    EXPECT_EQ(builder.buf, nullptr);
    builder.EncodeString("a b&\xc3\xa9~", 1);
    EXPECT_STREQ(builder.buf, "a+b%26%C3%A9%7E");
    builder.AppendChar('|');
    builder.EncodeString(" ", 0);
    builder.AppendChar('|');
    for (auto [value, radix] : {std::pair{255, 16}, {-7, 2}, {0, 10}, {1, 37}, {INT32_MIN, 10}}) {
        builder.AppendInt(value, radix);
        builder.AppendChar(',');
    }
    EXPECT_STREQ(builder.buf, "a+b%26%C3%A9%7E|%20|ff,-111,0,,-2147483648,");
    EXPECT_EQ(builder.capacity, 256);
    std::string longText(600, 'x');
    builder.AppendString(longText.c_str());
    EXPECT_EQ(builder.capacity, 768);
    EXPECT_EQ(builder.len, int(std::strlen(builder.buf)));
}

TEST(ScriptStringsTest, WideConversionsByMovieVersion) {
    const char16_t expected[] = u"a\u00e9\u20ac\U0001F600";
    unsigned short* wide = CreateStrByteToWide("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true, false);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide)), expected);
    EXPECT_EQ(Take(CreateStrWideToByte(wide, true, false)), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    FreeStrW(wide);

    // Older movies: the system code page, here with the Windows bytes mapped first.
    wide = CreateStrByteToWide("ab\xe9", false, true);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide)), u"ab\u00e9");
    EXPECT_EQ(Take(CreateStrWideToByte(wide, false, true)), "ab\xe9");
    FreeStrW(wide);
}
