#include "SwfClipBuilder.h"
#include "publish/components/CSwfParser.h"
#include "publish/components/ODSwfStream.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>
#include <string_view>
#include <random>

namespace {

using Bytes = SwfClipBuilder::Bytes;

std::vector<unsigned short> Units(std::u16string_view text) {
    std::vector<unsigned short> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

// A rectangle and a matrix read back with the clip reader's parser, which must end on the last byte.
std::pair<SRECT, MATRIX> ReadBack(Bytes& bytes) {
    CSwfParser parser(bytes.data(), uint32_t(bytes.size()));
    SRECT r;
    MATRIX m;
    parser.GetRect(&r);
    parser.GetMatrix(&m);
    EXPECT_FALSE(parser.RanOut());
    EXPECT_EQ(parser.GetPos(), bytes.size());
    return {r, m};
}

Bytes Written(const std::function<void(ODSwfStream&)>& write) {
    ODSwfStream s;
    write(s);
    return SwfClipBuilder::BytesOf(s);
}

} // namespace

TEST(FSWFStream, WritesFieldsAndTagHeaders) {
    ODSwfStream tenBytes;
    for (int i = 0; i < 10; ++i) {
        tenBytes.WriteByte(uint32_t(i));
    }
    ODSwfStream sixtyTwo;
    ODSwfStream sixtyThree;
    for (int i = 0; i < 63; ++i) {
        (i < 62 ? sixtyTwo : sixtyThree).WriteByte(0xAA);
        if (i < 62) {
            sixtyThree.WriteByte(0xAA);
        }
    }
    MATRIX identity{0x10000, 0, 0, 0x10000, 0, 0};
    MATRIX shift{0x10000, 0, 0, 0x10000, 20, 0};
    struct Case {
        const char* name;
        std::function<void(ODSwfStream&)> write;
        Bytes expected;
    };
    const Case cases[] = {
        {"bits", [](ODSwfStream& s) { s.WriteBits(5, 3), s.WriteBits(1, 1), s.FlushBits(); }, {0xB0}},
        {"word", [](ODSwfStream& s) { s.WriteWord(0x1234); }, {0x34, 0x12}},
        {"dword", [](ODSwfStream& s) { s.WriteDWord(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"word after 4 bits",
         [](ODSwfStream& s) { s.WriteBits(0xF, 4), s.WriteWord(0x1234), s.FlushBits(); },
         {0xF3, 0x41, 0x20}},
        {"32 bits", [](ODSwfStream& s) { s.WriteBits(0x80000001, 32); }, {0x80, 0, 0, 0x01}},
        {"nothing", [](ODSwfStream& s) { s.WriteBits(0xFF, 0), s.FlushBits(); }, {}},
        {"ShowFrame", [](ODSwfStream& s) { s.AppendTag(1, 0, nullptr); }, {0x40, 0x00}},
        {"DoAction",
         [&](ODSwfStream& s) { s.AppendTag(12, 10, &tenBytes); },
         {0x3F, 0x03, 0x0A, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"zero rectangle",
         [](ODSwfStream& s) {
             s.WriteRect(SRECT{0, 0, 0, 0});
         },
         {0x08, 0x00}},
        {"null matrix", [](ODSwfStream& s) { s.WriteMatrix(nullptr); }, {0x00}},
        {"identity", [&](ODSwfStream& s) { s.WriteMatrix(&identity); }, {0x00}},
        // 0, 0, width 6, x 20, y 0.
        {"translation", [&](ODSwfStream& s) { s.WriteMatrix(&shift); }, {0x0C, 0xA0, 0x00}},
        {"ASCII string", [](ODSwfStream& s) { s.WriteString(Units(u"Ab").data()); }, {'A', 'b', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.write), c.expected);
    }
    const Bytes shortForm = Written([&](ODSwfStream& s) { s.AppendTag(26, 62, &sixtyTwo); });
    const Bytes longForm = Written([&](ODSwfStream& s) { s.AppendTag(26, 63, &sixtyThree); });
    EXPECT_EQ(Bytes(shortForm.begin(), shortForm.begin() + 2), (Bytes{0xBE, 0x06}));
    EXPECT_EQ(shortForm.size(), 64u);
    EXPECT_EQ(Bytes(longForm.begin(), longForm.begin() + 6), (Bytes{0xBF, 0x06, 63, 0, 0, 0}));
    EXPECT_EQ(longForm.size(), 69u);
}

TEST(FSWFStream, CountsFinishedBytesOnly) {
    ODSwfStream s;
    s.WriteBits(1, 1);
    EXPECT_EQ(s.Size(), 0u);
    s.WriteBits(0x7F, 7);
    EXPECT_EQ(s.Size(), 1u);
    s.FlushBits();
    EXPECT_EQ(s.Size(), 1u);
    s.WriteBits(1, 3);
    ODSwfStream target;
    target.WriteBits(0x5, 4);
    target.Append(s); // the pending bits of the source stay behind
    target.FlushBits();
    EXPECT_EQ(SwfClipBuilder::BytesOf(target), (Bytes{0x5F, 0xF0}));
    target.Append(target);
    EXPECT_EQ(SwfClipBuilder::BytesOf(target), (Bytes{0x5F, 0xF0, 0x5F, 0xF0}));
}

TEST(ODSwfStream, RectanglesAndMatricesReadBackWithFewestBits) {
    std::mt19937 random(7);
    auto value = [&](int bits) {
        const int32_t limit = (1 << bits) - 1;
        return int32_t(random() % uint32_t(2 * limit + 1)) - limit;
    };
    for (int round = 0; round < 500; ++round) {
        const int bits = 1 + round % 30;
        const SRECT rect{value(bits), value(bits), value(bits), value(bits)};
        MATRIX matrix{value(bits), value(bits), value(bits), value(bits), value(bits), value(bits)};
        if (round % 3 == 0) {
            matrix.a = matrix.d = 0x10000;
        }
        if (round % 5 == 0) {
            matrix.b = matrix.c = 0;
        }
        ODSwfStream s;
        s.WriteRect(rect);
        s.WriteMatrix(&matrix);
        Bytes bytes = SwfClipBuilder::BytesOf(s);
        const auto [r, m] = ReadBack(bytes);
        EXPECT_EQ(std::tie(r.xmin, r.xmax, r.ymin, r.ymax),
                  std::tie(rect.xmin, rect.xmax, rect.ymin, rect.ymax));
        EXPECT_EQ(std::tie(m.a, m.b, m.c, m.d, m.tx, m.ty),
                  std::tie(matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty));
        // The width field is the fewest bits: one less would not hold the largest value.
        const uint32_t width = bytes[0] >> 3;
        const int32_t largest =
            std::max({std::abs(rect.xmin), std::abs(rect.xmax), std::abs(rect.ymin), std::abs(rect.ymax)});
        EXPECT_EQ(width, uint32_t(std::bit_width(uint32_t(largest))) + 1);
    }
}

TEST(ODSwfStream, ClampsValuesBeyondTheWidthField) {
    const int32_t limit = (1 << 30) - 1;
    ODSwfStream s;
    s.WriteRect(SRECT{INT32_MIN, INT32_MAX, -(1 << 30), 1 << 30});
    MATRIX matrix{INT32_MAX, INT32_MIN, 5, -5, INT32_MIN, INT32_MAX};
    s.WriteMatrix(&matrix);
    Bytes bytes = SwfClipBuilder::BytesOf(s);
    const auto [r, m] = ReadBack(bytes);
    EXPECT_EQ(bytes[0] >> 3, 31);
    EXPECT_EQ(std::tie(r.xmin, r.xmax, r.ymin, r.ymax), std::make_tuple(-limit, limit, -limit, limit));
    EXPECT_EQ(std::tie(m.a, m.b, m.c, m.d, m.tx, m.ty), std::make_tuple(limit, -limit, 5, -5, -limit, limit));
}

TEST(ODSwfStream, GradientsReadBack) {
    GRADIENT gradient{};
    gradient.count = 3;
    gradient.hasAlpha = true;
    gradient.modes = 0x5;
    gradient.focalPoint = -0x80;
    for (int i = 0; i < 3; ++i) {
        gradient.records[i] = {uint8_t(i * 100), uint8_t(i), uint8_t(i + 1), uint8_t(i + 2),
                               uint8_t(200 + i)};
    }
    for (bool focal : {false, true}) {
        ODSwfStream s;
        s.WriteGradient(gradient, focal);
        Bytes bytes = SwfClipBuilder::BytesOf(s);
        EXPECT_EQ(bytes.size(), 1u + 3 * 5 + (focal ? 2 : 0));
        CSwfParser parser(bytes.data(), uint32_t(bytes.size()));
        GRADIENT read{};
        parser.GetGradient(&read, true, focal);
        EXPECT_EQ(read.count, 3);
        EXPECT_EQ(read.modes, 0x5);
        EXPECT_EQ(read.focalPoint, focal ? -0x80 : 0);
        EXPECT_EQ(read.records[2].alpha, 202);
        EXPECT_EQ(read.records[1].ratio, 100);
    }
    // A focal point of 0 is still written when asked for.
    gradient.focalPoint = 0;
    ODSwfStream s;
    s.WriteGradient(gradient, true);
    EXPECT_EQ(s.Size(), 18u);
}

TEST(ODSwfStream, StringsAreUtf8AsIcuWritesThem) {
    const std::u16string_view texts[] = {u"", u"Button", u"Gr\u00FC\u00DFe", u"\u65E5\u672C",
                                         u"\U0001F600 x"};
    for (std::u16string_view text : texts) {
        ODSwfStream s;
        s.WriteString(Units(text).data());
        char expected[64];
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8(expected, sizeof expected, &length, reinterpret_cast<const UChar*>(text.data()),
                    int32_t(text.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        Bytes want(expected, expected + length);
        want.push_back(0);
        EXPECT_EQ(SwfClipBuilder::BytesOf(s), want);
    }
}
