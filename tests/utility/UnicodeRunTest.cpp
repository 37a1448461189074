#include "utility/collections/Buffer.h"
#include "utility/strings/ASErrException.h"
#include "utility/strings/UnicodeRun.h"
#include "utility/strings/UnicodeUtil.h"
#include "utility/strings/VeyraUMVDisplayStrings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(UnicodeRunTest, RunsShareTheirBytes) {
    const unsigned short units[] = {'h', 'i'};
    auto* first = new UnicodeRun(units, 2);
    UnicodeRun copy = *first;
    EXPECT_EQ(copy.GetData(), first->GetData());
    delete first;
    EXPECT_EQ(copy.GetLength(), 2u);
    EXPECT_EQ(copy.GetData()[1], 'i');
    UnicodeRun a;
    UnicodeRun b;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(UnicodeChar::ByteSwap(0x1234), 0x3412);
}

TEST(UnicodeRunTest, ReferenceCounts) {
    auto* value = ByteRunValue::FindOrMake("ab", 2, true);
    EXPECT_EQ(value->GetReferenceCount(), 0);
    value->AddReference();
    value->AddReference();
    EXPECT_TRUE(value->IsShared());
    EXPECT_EQ(value->RemoveReference(), 1);
    EXPECT_EQ(value->RemoveReference(), 0); // gone
}

TEST(UnicodeRunTest, BuffersGrowByHalf) {
    Buffer<unsigned short> buffer(256);
    buffer.GetData()[0] = 7;
    buffer.SetCount(1);
    buffer.Grow(300);
    EXPECT_EQ(buffer.GetCapacity(), 384u);
    EXPECT_EQ(buffer.GetData()[0], 7);
    Buffer<unsigned char> tiny(1);
    tiny.Grow(3);
    EXPECT_GE(tiny.GetCapacity(), 3u);
}

TEST(UnicodeRunTest, UTF8ConversionsThroughTheHooks) {
    const labkit::EncodingInfo utf8{1};
    // One, two, three and four bytes a character.
    const std::string text = "caf\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(UnicodeUtil::ToUnicodeSize(bytes, uint32_t(text.size()), &utf8), 7u);
    Buffer<unsigned short> buffer(uint32_t(text.size()));
    UnicodeUtil::StringToUnicode(bytes, uint32_t(text.size()), buffer, &utf8);
    ASSERT_EQ(buffer.GetCount(), 7u);
    EXPECT_EQ(buffer.GetData()[3], 0xE9);
    EXPECT_EQ(buffer.GetData()[4], 0x20AC);
    EXPECT_EQ(buffer.GetData()[5], 0xD83D);

    EXPECT_EQ(UnicodeUtil::FromUnicodeSize(buffer.GetData(), 7, &utf8), 13u);
    uint8_t out[13];
    UnicodeUtil::UnicodeToCString(buffer.GetData(), 7, out, 13, &utf8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), text);
    const unsigned short lone[] = {'a', 0xD800};
    EXPECT_EQ(UnicodeUtil::FromUnicodeSize(lone, 2, &utf8), 3u); // "a?" and the terminator

    // One unit too small.
    unsigned short small[6];
    EXPECT_EQ(UnicodeUtil::sConvertToUnicodeProc(bytes, uint32_t(text.size()), small, 6, &utf8),
              ASErrException::kParameter);
    try {
        UnicodeUtil::UnicodeToCString(lone, 2, nullptr, 0, &utf8);
        FAIL();
    } catch (const ASErrException& e) {
        EXPECT_EQ(e.GetError(), ASErrException::kBufferTooSmall);
    }
}

TEST(UnicodeRunTest, SerializedForms) {
    const unsigned short units[] = {'a', '"', '\n', 'b'};
    UnicodeRun run(units, 4);
    std::ostringstream binary;
    EXPECT_EQ(run.Serialize(binary, true, nullptr), 8u);
    EXPECT_EQ(binary.str().size(), 8u);
    const labkit::EncodingInfo utf8{1};
    std::ostringstream encoded;
    EXPECT_EQ(run.Serialize(encoded, true, &utf8), 4u);
    EXPECT_EQ(encoded.str(), "a\"\nb");
    std::ostringstream line;
    run.Serialize(line, false, nullptr);
    const std::string expected[] = {"a", "\\", "\"", "\\", "n", "b", "\"", "\n"};
    ASSERT_EQ(line.str().size(), 16u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(line.str()[2 * i], expected[i][0]) << i;
    }
}

// The opt-in dialog's hook gets no list at all when there are no strings.
TEST(UnicodeRunTest, UsageDataStringsReachTheHook) {
    static int s_kind;
    static std::string s_seen;
    auto hook = [](int32_t kind, const char* const* strings, size_t count) {
        s_kind = kind;
        s_seen = strings == nullptr ? "none" : std::to_string(count) + strings[count - 1];
    };
    veyra::umv::VeyraUMVDisplayStrings display;
    display.PassTo(hook);
    EXPECT_EQ(s_kind, 5);
    EXPECT_EQ(s_seen, "none");
    display.m_strings = {"a", "b"};
    display.PassTo(hook);
    EXPECT_EQ(s_seen, "2b");
}

} // namespace
