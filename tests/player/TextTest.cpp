#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using movie::Bytes;

// A font of two glyphs: 0 a square, 1 a square with a square hole; 1024 units tall above the
// baseline. Glyphs fill by the winding rule.
Bytes Font(int id, bool font2, bool overlapping = false) {
    movie::BitWriter glyphs[2];
    movie::ShapeSpec square;
    square.paths = {movie::RectPath(0, -1024, 1024, 0)};
    movie::WriteRecords(glyphs[0], square);
    movie::ShapeSpec ring = square;
    // The hole runs the other way round, as font outlines do.
    ring.paths.push_back(overlapping ? movie::RectPath(256, -768, 768, -256)
                                     : movie::RectPath(768, -768, 256, -256));
    movie::WriteRecords(glyphs[1], ring);
    movie::BitWriter w;
    w.U16(id);
    if (font2) {
        w.U8(0x00); // narrow offsets
        w.U8(0);
        w.U8(4);
        for (char c : std::string("Test"))
            w.U8(c);
        w.U16(2);
    }
    w.U16(4);
    w.U16(static_cast<int>(4 + glyphs[0].out.size()));
    w.Append(glyphs[0].out);
    w.Append(glyphs[1].out);
    return movie::Tag(font2 ? 48 : 10, w.out);
}

// Text of the glyphs 0, 1, 0 at height 400 twips from (200, 800), each advancing 500 twips.
Bytes Text(int id, int fontId, movie::Color color) {
    movie::BitWriter w;
    w.U16(id);
    w.Rect(0, 4000, 0, 1000);
    w.Matrix(0, 0);
    w.U8(2);  // glyph bits
    w.U8(10); // advance bits
    w.U8(0x80 | 0x08 | 0x04 | 0x01 | 0x02);
    w.U16(fontId);
    w.U8(color.r);
    w.U8(color.g);
    w.U8(color.b);
    w.U16(200);
    w.U16(800);
    w.U16(400);
    w.U8(3);
    for (int g : {0, 1, 0}) {
        w.Bits(static_cast<uint32_t>(g), 2);
        w.SBits(500, 10);
    }
    w.Align();
    w.U8(0);
    return movie::Tag(11, w.out);
}

TEST(TextTest, StaticTextDrawsItsGlyphs) {
    for (bool font2 : {false, true}) {
        SCOPED_TRACE(font2);
        const Bytes file =
            movie::Movie(movie::Concat({Font(1, font2), Text(2, 1, {0, 0, 255}), movie::PlaceObject2(1, 2),
                                        movie::ShowFrame(), movie::End()}));
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, file));
        movie::Canvas canvas(player, 200, 60);
        canvas.Render(0, 0, 0x53);
        // Glyph boxes in pixels: x 10..30, 35..55, 60..80; rows 20..40.
        EXPECT_EQ(canvas.Pixel(20, 30), 0xFF0000FFu);
        EXPECT_EQ(canvas.Pixel(37, 22), 0xFF0000FFu) << "the ring's edge";
        EXPECT_EQ(canvas.Pixel(45, 30), 0xFFFFFFFFu) << "the ring's hole";
        EXPECT_EQ(canvas.Pixel(70, 30), 0xFF0000FFu);
        EXPECT_EQ(canvas.Pixel(32, 30), 0xFFFFFFFFu) << "between glyphs";
        EXPECT_EQ(canvas.Pixel(20, 45), 0xFFFFFFFFu) << "below the baseline";
    }
}

TEST(TextTest, OverlappingContoursOfAGlyphFillAndHit) {
    const Bytes file =
        movie::Movie(movie::Concat({Font(1, false, true), Text(2, 1, {0, 0, 255}), movie::PlaceObject2(1, 2),
                                    movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    movie::Canvas canvas(player, 200, 60);
    canvas.Render(0, 0, 0x53);
    EXPECT_EQ(canvas.Pixel(45, 30), 0xFF0000FFu);
    const SPOINT inside{45, 30}, between{32, 30};
    EXPECT_EQ(player.display.HitTest(&inside), player.rootObject->bottomChild);
    EXPECT_EQ(player.display.HitTest(&between), nullptr);
}

TEST(TextTest, TextWithoutItsFontOrWithBadGlyphsDrawsNothing) {
    for (const Bytes& font : {Bytes{}, movie::Tag(10, {1, 0, 0xFF, 0xFF})}) {
        const Bytes file = movie::Movie(movie::Concat(
            {font, Text(2, 1, {0, 0, 255}), movie::PlaceObject2(1, 2), movie::ShowFrame(), movie::End()}));
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, file));
        movie::Canvas canvas(player, 200, 60);
        canvas.Render(0, 2, 0x53);
        EXPECT_EQ(canvas.Pixel(20, 30), 0xFFFFFFFFu);
    }
}

} // namespace
