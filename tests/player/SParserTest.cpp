#include "player/core/SParser.h"
#include "scenes/MovieBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(SParserTest, BitsAreReadMostSignificantFirstAndSignExtended) {
    const uint8_t data[] = {0xE5, 0x80}; // 111 00101 1...
    SParser p;
    p.Attach(data, 0, 2);
    EXPECT_EQ(p.GetBits(0), 0u);
    EXPECT_EQ(p.GetSBits(3), -1);
    EXPECT_EQ(p.GetBits(5), 5u);
    EXPECT_EQ(p.GetSBits(2), -2) << "10 as two signed bits";
    EXPECT_FALSE(p.exhausted);
}

TEST(SParserTest, ReadingPastTheEndGivesZerosAndMarksTheReader) {
    const uint8_t data[] = {0x34, 0x12, 0xFF};
    SParser p;
    p.Attach(data, 0, 2);
    EXPECT_EQ(p.GetWord(), 0x1234);
    EXPECT_FALSE(p.exhausted);
    EXPECT_EQ(p.GetByte(), 0) << "the byte after the end is not read";
    EXPECT_TRUE(p.exhausted);
    EXPECT_EQ(p.GetBits(7), 0u);
}

TEST(SParserTest, TagHeadersShortAndLong) {
    const movie::Bytes shortTag = movie::Tag(9, {1, 2, 3});
    const movie::Bytes longTag = movie::Tag(39, {7}, true);
    const movie::Bytes both = movie::Concat({shortTag, longTag});
    SParser p;
    p.Attach(both.data(), 0, static_cast<int>(both.size()));
    EXPECT_EQ(p.GetTag(static_cast<int>(both.size())), 9);
    EXPECT_EQ(p.tagEnd, 5);
    p.pos = p.tagEnd;
    EXPECT_EQ(p.GetTag(static_cast<int>(both.size())), 39);
    EXPECT_EQ(p.tagEnd, static_cast<int>(both.size()));
}

TEST(SParserTest, IncompleteTagsAnswerMinusOneAndKeepThePosition) {
    const movie::Bytes longTag = movie::Tag(39, {1, 2, 3, 4}, true);
    struct Case {
        int limit;
    };
    // One byte, the code without its long length, three length bytes, the data cut short.
    for (const Case& k : {Case{1}, Case{2}, Case{5}, Case{8}}) {
        SCOPED_TRACE(k.limit);
        SParser p;
        p.Attach(longTag.data(), 0, static_cast<int>(longTag.size()));
        EXPECT_EQ(p.GetTag(k.limit), -1);
        EXPECT_EQ(p.pos, 0);
    }
}

TEST(SParserTest, RecordsRoundTripThroughTheTestWriter) {
    movie::BitWriter w;
    w.Rect(-20, 4000, 7, 300);
    w.Matrix(-123, 4567, 0x18000, 0x8000);
    w.Str("frame");
    SParser p;
    p.Attach(w.out.data(), 0, static_cast<int>(w.out.size()));
    SRECT r;
    p.GetRect(&r);
    EXPECT_EQ(r.xmin, -20);
    EXPECT_EQ(r.xmax, 4000);
    EXPECT_EQ(r.ymin, 7);
    EXPECT_EQ(r.ymax, 300);
    MATRIX m;
    p.GetMatrix(&m);
    EXPECT_EQ(m.a, 0x18000);
    EXPECT_EQ(m.d, 0x8000);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.tx, -123);
    EXPECT_EQ(m.ty, 4567);
    EXPECT_STREQ(p.GetStringP(), "frame");
    EXPECT_EQ(p.GetStringP(), nullptr) << "no string left";
}

TEST(SParserTest, AStringWithoutItsNulInsideTheDataIsRefused) {
    const uint8_t data[] = {'a', 'b', 'c', 0};
    SParser p;
    p.Attach(data, 0, 3);
    EXPECT_EQ(p.GetStringP(), nullptr);
    EXPECT_TRUE(p.exhausted);
}

TEST(SParserTest, ColorTransformTermsDefaultWhenAbsent) {
    movie::BitWriter w;
    w.Bits(2, 2); // offsets only
    w.Bits(9, 4);
    for (int v : {-255, 10, 255})
        w.SBits(v, 9);
    w.Align();
    SParser p;
    p.Attach(w.out.data(), 0, static_cast<int>(w.out.size()));
    ColorTransform cx;
    p.GetColorTransform(&cx, 0);
    EXPECT_EQ(cx.redMul, 256);
    EXPECT_EQ(cx.alphaMul, 256);
    EXPECT_EQ(cx.redAdd, -255);
    EXPECT_EQ(cx.greenAdd, 10);
    EXPECT_EQ(cx.blueAdd, 255);
    EXPECT_EQ(cx.alphaAdd, 0);
}

TEST(SParserTest, ToIntAAndStripPrefixA) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& k : {Case{"12", 12}, Case{"-3x", -3}, Case{"", 0}, Case{"x1", 0}, Case{"2.5", 2},
                          Case{"99999999999", INT32_MAX}}) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(ToIntA(k.text), k.value);
    }
    EXPECT_STREQ(StripPrefixA("_LeVel3", "_level"), "3");
    EXPECT_EQ(StripPrefixA("_lev", "_level"), nullptr);
    EXPECT_TRUE(StrEqualNoCaseA("INTRO", "intro"));
    EXPECT_FALSE(StrEqualNoCaseA("INTRO", "intr"));
}

} // namespace
