#include "PlayerTestSupport.h"
#include "player/bitmaps/BitsPtrRegistry.h"
#include "player/core/SCharacter.h"
#include "scenes/JpegWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

namespace {

using movie::Bytes;
using movie::EncodeJPEG;
using movie::EncodeSplitJPEG;

Bytes JPEG2(int id, const Bytes& jpeg) {
    movie::BitWriter w;
    w.U16(id);
    w.Append(jpeg);
    return movie::Tag(21, w.out, true);
}

Bytes JPEG3(int id, const Bytes& jpeg, const Bytes& alpha) {
    movie::BitWriter w;
    w.U16(id);
    w.U32(static_cast<uint32_t>(jpeg.size()));
    w.Append(jpeg);
    w.Append(movie::Zip(alpha));
    return movie::Tag(35, w.out, true);
}

// A square shape filled with the bitmap at one bitmap pixel per stage pixel.
Bytes BitmapSquare(int shapeId, int bitmapId, int size, int fillType = 0x41) {
    movie::ShapeRecipe s;
    s.rawFills = {movie::BitmapFillStyle(bitmapId, fillType)};
    s.paths = {movie::RectPath(0, 0, size * 20, size * 20)};
    s.xmax = s.ymax = size * 20;
    return movie::DefineShape(shapeId, s);
}

struct Loaded {
    SPlayer player;
    explicit Loaded(const std::vector<Bytes>& tags) {
        std::vector<Bytes> all = tags;
        all.push_back(movie::ShowFrame());
        all.push_back(movie::End());
        loaded = movie::Load(player, movie::Movie(movie::Concat(all)));
        player.DrawFrame(0, 1);
    }
    SCharacter* Built(int id) {
        SCharacter* ch = player.FindCharacter(static_cast<uint16_t>(id));
        if (ch)
            player.BuildBits(ch);
        return ch;
    }
    uint32_t Pixel(SCharacter* ch, int x, int y) {
        ch->bitmap.LockBits();
        uint32_t v;
        std::memcpy(&v, ch->bitmap.baseAddr + y * ch->bitmap.rowBytes + 4 * x, 4);
        ch->bitmap.UnlockBits();
        return v;
    }
    bool loaded = false;
};

TEST(BitmapTest, JPEGDecodesToOpaque32BitPixelsOnce) {
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    const Bytes jpeg = EncodeJPEG(3, 2, rgb, 100);
    std::vector<uint8_t> reference(3 * 2 * 3);
    movie::DecodeJPEG(jpeg, JCS_RGB, reference.data());
    Loaded m({JPEG2(1, jpeg)});
    SCharacter* ch = m.Built(1);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->type, bitmapChar);
    ASSERT_NE(ch->bitmap.bitsHandle, nullptr);
    EXPECT_EQ(ch->bitmap.width, 3);
    EXPECT_EQ(ch->bitmap.height, 2);
    EXPECT_EQ(ch->bitmap.bmFormat, bm32Bit);
    for (int y = 0; y < 2; y++) {
        for (int x = 0; x < 3; x++) {
            const uint32_t px = m.Pixel(ch, x, y);
            EXPECT_EQ(px >> 24, 0xFFu);
            const uint8_t* src = &reference[(y * 3 + x) * 3];
            EXPECT_EQ(px & 0xFFFFFF, static_cast<uint32_t>(src[0] << 16 | src[1] << 8 | src[2]));
        }
    }
    const Handle first = ch->bitmap.bitsHandle;
    m.player.BuildBits(ch);
    EXPECT_EQ(ch->bitmap.bitsHandle, first) << "decoded once";
}

TEST(BitmapTest, DefineBitsUsesTheMovieTables) {
    const std::vector<uint8_t> rgb(8 * 8 * 3, 77);
    const auto [tables, image] = EncodeSplitJPEG(8, 8, rgb);
    movie::BitWriter bits;
    bits.U16(1);
    bits.Append(image);
    movie::BitWriter orphan;
    orphan.U16(2);
    orphan.Append(image);
    {
        Loaded m({movie::Tag(8, tables, true), movie::Tag(6, bits.out, true)});
        SCharacter* ch = m.Built(1);
        ASSERT_NE(ch->bitmap.bitsHandle, nullptr);
        EXPECT_NEAR(static_cast<int>(m.Pixel(ch, 4, 4) & 0xFF), 77, 2);
    }
    {
        Loaded m({movie::Tag(6, orphan.out, true)});
        EXPECT_EQ(m.Built(2)->bitmap.bitsHandle, nullptr) << "no tables in the movie";
    }
}

TEST(BitmapTest, JPEGWithZeroAlphaGivesZeroPixels) {
    const std::vector<uint8_t> rgb(4 * 4 * 3, 200);
    Loaded m({JPEG3(1, EncodeJPEG(4, 4, rgb), Bytes(16, 0))});
    SCharacter* ch = m.Built(1);
    ASSERT_NE(ch->bitmap.bitsHandle, nullptr);
    EXPECT_TRUE(ch->bitmapAlpha);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m.Pixel(ch, i % 4, i / 4), 0u);
}

TEST(BitmapTest, CutJPEGDecodesWhatArrived) {
    std::vector<uint8_t> rgb(64 * 64 * 3);
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = static_cast<uint8_t>(i * 7);
    Bytes jpeg = EncodeJPEG(64, 64, rgb);
    jpeg.resize(jpeg.size() / 2);
    Loaded m({JPEG2(1, jpeg)});
    SCharacter* ch = m.Built(1);
    ASSERT_NE(ch->bitmap.bitsHandle, nullptr);
    EXPECT_EQ(ch->bitmap.height, 64);
}

TEST(BitmapTest, CorruptJPEGLeavesTheBitmapWithoutPixels) {
    Bytes jpeg = EncodeJPEG(8, 8, std::vector<uint8_t>(8 * 8 * 3, 9));
    for (size_t i = 2; i < 40 && i < jpeg.size(); i++)
        jpeg[i] = 0xFF;
    Loaded m({JPEG2(1, jpeg), JPEG2(2, Bytes{1, 2, 3}), JPEG2(3, {})});
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        SCharacter* ch = m.Built(id);
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(ch->bitmap.bitsHandle, nullptr);
    }
}

TEST(BitmapTest, LosslessColourTablesAndDirectPixels) {
    // Format 3 with colour count byte 0: one colour, then a padded row of indexes.
    Loaded m({movie::Lossless(1, 20, 3, 2, 2, 0, Bytes{10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0}),
              movie::Lossless(2, 36, 5, 2, 1, 0, Bytes{255, 255, 0, 0, 128, 0, 0, 128}),
              movie::Lossless(3, 20, 3, 2, 2, 3, Bytes{1, 2})});
    SCharacter* indexed = m.Built(1);
    ASSERT_NE(indexed->bitmap.bitsHandle, nullptr);
    ASSERT_NE(indexed->bitmap.cTab, nullptr);
    EXPECT_EQ(indexed->bitmap.cTab->count, 1);
    EXPECT_EQ(indexed->bitmap.cTab->colors[0].red, 10);
    EXPECT_EQ(indexed->bitmap.cTab->colors[0].blue, 30);
    SCharacter* direct = m.Built(2);
    ASSERT_NE(direct->bitmap.bitsHandle, nullptr);
    EXPECT_EQ(m.Pixel(direct, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(m.Pixel(direct, 1, 0), 0x80000080u);
    EXPECT_TRUE(direct->bitmapAlpha);
    SCharacter* cut = m.Built(3);
    EXPECT_EQ(cut->bitmap.cTab ? cut->bitmap.cTab->count : 4, 4) << "a table cut short still has its entries";
}

TEST(BitmapTest, BitmapFillsPaintTheirPixelsAndMissingOnesPaintRed) {
    // A 2 x 2 bitmap of four colours on a 2 x 2 pixel square, and a square whose bitmap does not exist.
    const Bytes raw = {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255};
    Loaded m({movie::Lossless(1, 20, 5, 2, 2, 0, raw), BitmapSquare(2, 1, 2, 0x43), BitmapSquare(3, 99, 2),
              movie::PlaceObject2(1, 2, 0, 0), movie::PlaceObject2(2, 3, 200, 0)});
    ASSERT_TRUE(m.loaded);
    movie::Canvas canvas(m.player, 20, 20);
    canvas.Render(0, 0, 0x53);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(canvas.Pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(canvas.Pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.Pixel(10, 0), 0xFFFF0000u) << "missing bitmap";
    EXPECT_EQ(canvas.Pixel(12, 0), 0xFFFFFFFFu);
}

TEST(BitmapTest, FreeingABitmapInUseDropsItsFills) {
    const Bytes raw = {255, 0, 0, 255};
    movie::BitWriter freeTag;
    freeTag.U16(1);
    std::vector<Bytes> tags = {movie::Lossless(1, 20, 5, 1, 1, 0, raw),
                               BitmapSquare(2, 1, 4, 0x40),
                               movie::PlaceObject2(1, 2),
                               movie::ShowFrame(),
                               movie::Tag(3, freeTag.out),
                               movie::ShowFrame(),
                               movie::End()};
    movie::Header h;
    h.frames = 2;
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, movie::Movie(movie::Concat(tags), h)));
    movie::Canvas canvas(player, 20, 20);
    canvas.Render(0, 0, 0x53);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF0000FFu);
    canvas.Render(1, 0, 0x53);
    EXPECT_EQ(player.FindCharacter(1), nullptr);
    player.rootObject->bottomChild->Modify();
    canvas.Render(1, 0, 0x53);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFFFF0000u) << "the fill falls back to red";
}

TEST(BitmapTest, BitmapTagsCutAtEveryLengthDecodeWithoutHarm) {
    std::vector<uint8_t> rgb(6 * 5 * 3);
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = static_cast<uint8_t>(i * 13);
    const Bytes jpeg = EncodeJPEG(6, 5, rgb);
    const auto [tables, image] = EncodeSplitJPEG(6, 5, rgb);
    movie::BitWriter bits;
    bits.U16(1);
    bits.Append(image);
    const std::vector<Bytes> kinds = {JPEG2(1, jpeg), JPEG3(1, jpeg, Bytes(30, 0x80)),
                                      movie::Lossless(1, 20, 3, 6, 5, 3, Bytes(4 * 3 + 8 * 5, 2)),
                                      movie::Lossless(1, 36, 5, 6, 5, 0, Bytes(4 * 6 * 5, 0x40)),
                                      movie::Tag(6, bits.out, true)};
    for (size_t k = 0; k < kinds.size(); k++) {
        SCOPED_TRACE(k);
        const Bytes& tag = kinds[k];
        for (size_t n = 0; n + 6 <= tag.size(); n += (n < 64 ? 1 : 7)) {
            movie::BitWriter body;
            body.Append(Bytes(tag.begin() + 6, tag.begin() + 6 + static_cast<std::ptrdiff_t>(n)));
            const int code = (tag[0] | tag[1] << 8) >> 6;
            SPlayer player;
            movie::Load(player, movie::Movie(movie::Concat({movie::Tag(8, tables, true),
                                                            movie::Tag(code, body.out, true),
                                                            BitmapSquare(2, 1, 10), movie::PlaceObject2(1, 2),
                                                            movie::ShowFrame(), movie::End()})));
            movie::Canvas canvas(player, 20, 20);
            canvas.Render(0, 2, 0x53);
        }
    }
}

} // namespace

namespace {

TEST(BitmapTest, InMemoryBitmapsAreShownByKeyOnlyWhenTheHostAllows) {
    SBitmap source;
    ASSERT_EQ(source.Create(bm32Bit, 2, 2, nullptr), 0);
    source.LockBits();
    ASSERT_NE(source.baseAddr, nullptr);
    for (int i = 0; i < 4; i++) {
        const uint32_t blue = 0xFF0000FF;
        std::memcpy(source.baseAddr + (i / 2) * source.rowBytes + 4 * (i % 2), &blue, 4);
    }
    source.UnlockBits();
    const uint32_t key = RegisterBitsPtr(&source);
    ASSERT_NE(key, 0u);
    const auto byKey = [](int id, uint32_t k) {
        movie::BitWriter w;
        w.U16(id);
        w.U32(k);
        return movie::Tag(1023, w.out);
    };
    const Bytes file =
        movie::Movie(movie::Concat({byKey(1, key), byKey(2, key + 1000), BitmapSquare(3, 1, 2, 0x43),
                                    movie::PlaceObject2(1, 3), movie::ShowFrame(), movie::End()}));
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        SPlayer player;
        player.allowBitsPtr = allow;
        ASSERT_TRUE(movie::Load(player, file));
        player.DrawFrame(0, 1);
        EXPECT_EQ(player.FindCharacter(1) != nullptr, allow);
        EXPECT_EQ(player.FindCharacter(2), nullptr) << "an unknown key defines nothing";
        movie::Canvas canvas(player, 20, 20);
        canvas.Render(0, 0, 0x53);
        EXPECT_EQ(canvas.Pixel(1, 1), allow ? 0xFF0000FFu : 0xFFFF0000u);
    }
    UnregisterBitsPtr(key);
    EXPECT_EQ(FindBitsPtr(key), nullptr);
    source.LockBits();
    EXPECT_EQ(source.baseAddr[0], 0xFF) << "the movie never freed the application's pixels";
    source.UnlockBits();
}

} // namespace
