#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using movie::Bytes;

TEST(TextTest, StaticTextDrawsItsGlyphs) {
    for (bool font2 : {false, true}) {
        SCOPED_TRACE(font2);
        const Bytes file = movie::Movie(
            movie::Concat({movie::DefineFontSquares(1, font2), movie::DefineTextGlyphs(2, 1, {0, 0, 255}),
                           movie::PlaceObject2(1, 2), movie::ShowFrame(), movie::End()}));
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
    const Bytes file = movie::Movie(
        movie::Concat({movie::DefineFontSquares(1, false, true), movie::DefineTextGlyphs(2, 1, {0, 0, 255}),
                       movie::PlaceObject2(1, 2), movie::ShowFrame(), movie::End()}));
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
        const Bytes file =
            movie::Movie(movie::Concat({font, movie::DefineTextGlyphs(2, 1, {0, 0, 255}),
                                        movie::PlaceObject2(1, 2), movie::ShowFrame(), movie::End()}));
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, file));
        movie::Canvas canvas(player, 200, 60);
        canvas.Render(0, 2, 0x53);
        EXPECT_EQ(canvas.Pixel(20, 30), 0xFFFFFFFFu);
    }
}

} // namespace
