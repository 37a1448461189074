#include "player/core/SPlayer.h"
#include "player/core/ScriptPlayer.h"
#include "scenes/MovieBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using movie::Bytes;

Bytes ThreeFrames() {
    const Bytes shape = movie::DefineShape(1, movie::RectShape(0, 0, 2000, 2000, {255, 0, 0}));
    movie::Header h;
    h.frames = 3;
    return movie::Movie(movie::Concat({shape, movie::PlaceObject2(1, 1), movie::ShowFrame(),
                                       movie::ShowFrame(), movie::ShowFrame(), movie::End()}),
                        h);
}

void PushInPieces(ScriptPlayer& movie, const Bytes& file, size_t piece) {
    for (size_t at = 0; at < file.size(); at += piece)
        movie.PushData(file.data() + at, static_cast<int>(std::min(piece, file.size() - at)));
}

TEST(ScriptPlayerTest, HeaderOfEightBytesIsAMovieWithoutFrameHeader) {
    const uint8_t header[] = {'F', 'W', 'S', 6, 8, 0, 0, 0};
    ScriptPlayer movie;
    movie.PushData(header, 8);
    movie.SetDataComplete(1);
    EXPECT_EQ(movie.status, 0);
    EXPECT_EQ(movie.declaredLength, 8);
    EXPECT_EQ(movie.received, 8);
    EXPECT_FALSE(movie.headerRead);
    EXPECT_EQ(movie.version, 6);
}

TEST(ScriptPlayerTest, BadHeadersAreRefusedAndLaterPushesIgnored) {
    struct Case {
        const char* name;
        uint8_t header[8];
    };
    const Case cases[] = {{"length 7", {'F', 'W', 'S', 6, 7, 0, 0, 0}},
                          {"signature", {'G', 'W', 'S', 6, 100, 0, 0, 0}},
                          {"lower case", {'f', 'w', 's', 6, 100, 0, 0, 0}}};
    const Bytes good = ThreeFrames();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScriptPlayer movie;
        movie.PushData(k.header, 8);
        EXPECT_EQ(movie.status, -1);
        movie.PushData(good.data(), static_cast<int>(good.size()));
        EXPECT_EQ(movie.status, -1);
        EXPECT_EQ(movie.Buffer(), nullptr);
        EXPECT_FALSE(movie.headerRead);
    }
}

TEST(ScriptPlayerTest, ByteByBytePushGivesTheSameBufferAndCountsFrames) {
    const Bytes file = ThreeFrames();
    ScriptPlayer whole;
    whole.PushData(file.data(), static_cast<int>(file.size()));
    ASSERT_TRUE(whole.IsComplete());
    EXPECT_EQ(whole.framesLoaded, 16000);
    EXPECT_EQ(whole.numFrames, 3);

    ScriptPlayer bytes;
    std::vector<int> seen;
    for (size_t i = 0; i < file.size(); i++) {
        bytes.PushData(&file[i], 1);
        if (seen.empty() || seen.back() != bytes.framesLoaded)
            seen.push_back(bytes.framesLoaded);
    }
    ASSERT_TRUE(bytes.IsComplete());
    EXPECT_EQ(std::memcmp(whole.Buffer(), bytes.Buffer(), file.size()), 0);
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 2, 16000})) << "one step per arriving frame";
}

TEST(ScriptPlayerTest, BytesBeyondTheDeclaredLengthAreDropped) {
    Bytes file = ThreeFrames();
    const size_t length = file.size();
    file.resize(length + 100, 0xAB);
    ScriptPlayer movie;
    movie.PushData(file.data(), static_cast<int>(file.size()));
    EXPECT_EQ(movie.received, static_cast<int>(length));
    EXPECT_EQ(movie.declaredLength, static_cast<int>(length));
    EXPECT_TRUE(movie.IsComplete());
}

TEST(ScriptPlayerTest, CompressedMovieInflatesToItsPlainForm) {
    const Bytes plainTags = ThreeFrames();
    movie::Header h;
    h.frames = 3;
    const Bytes shape = movie::DefineShape(1, movie::RectShape(0, 0, 2000, 2000, {255, 0, 0}));
    const Bytes tags = movie::Concat({shape, movie::PlaceObject2(1, 1), movie::ShowFrame(),
                                      movie::ShowFrame(), movie::ShowFrame(), movie::End()});
    const Bytes plain = movie::Movie(tags, h), packed = movie::Movie(tags, h, true);
    for (size_t piece : {size_t{1}, size_t{7}, size_t{1024}}) {
        SCOPED_TRACE(piece);
        ScriptPlayer movie;
        PushInPieces(movie, packed, piece);
        movie.SetDataComplete(1);
        ASSERT_TRUE(movie.IsComplete());
        EXPECT_EQ(std::memcmp(movie.Buffer() + 8, plain.data() + 8, plain.size() - 8), 0);
        EXPECT_EQ(movie.Buffer()[0], 'C');
    }
}

TEST(ScriptPlayerTest, TruncatedOrCorruptCompressedMovieFailsWithInflateStatus) {
    movie::Header h;
    const Bytes shape = movie::DefineShape(1, movie::RectShape(0, 0, 2000, 2000, {255, 0, 0}));
    const Bytes packed = movie::Movie(movie::Concat({shape, movie::ShowFrame(), movie::End()}), h, true);
    {
        ScriptPlayer movie;
        movie.PushData(packed.data(), static_cast<int>(packed.size() / 2));
        EXPECT_EQ(movie.status, 0) << "a short stream is only incomplete while data may come";
        movie.SetDataComplete(1);
        EXPECT_EQ(movie.status, -4);
    }
    {
        Bytes corrupt = packed;
        corrupt[8] ^= 0xFF; // the zlib header
        ScriptPlayer movie;
        movie.PushData(corrupt.data(), static_cast<int>(corrupt.size()));
        EXPECT_EQ(movie.status, -4);
    }
}

TEST(ScriptPlayerTest, TruncatedPlainMovieStaysIncomplete) {
    const Bytes file = ThreeFrames();
    ScriptPlayer movie;
    movie.PushData(file.data(), static_cast<int>(file.size() - 2));
    movie.SetDataComplete(1);
    EXPECT_EQ(movie.status, 0);
    EXPECT_FALSE(movie.IsComplete());
    EXPECT_EQ(movie.framesLoaded, 2) << "the End tag is what is missing";
}

TEST(ScriptPlayerTest, FrameRateGivesTheFrameDelay) {
    struct Case {
        int rate; // 8.8
        int delay;
    };
    for (const Case& k : {Case{0, 0}, Case{12 << 8, 83}, Case{30 << 8, 33}, Case{1, 256000}}) {
        SCOPED_TRACE(k.rate);
        movie::Header h;
        h.rate = k.rate;
        const Bytes file = movie::Movie(movie::Concat({movie::ShowFrame(), movie::End()}), h);
        ScriptPlayer movie;
        movie.PushData(file.data(), static_cast<int>(file.size()));
        EXPECT_EQ(movie.frameRate, k.rate << 8);
        EXPECT_EQ(movie.frameDelay, k.delay);
    }
}

TEST(ScriptPlayerTest, HugeDeclaredLengthIsOutOfMemoryNotACrash) {
    const uint8_t header[] = {'F', 'W', 'S', 6, 0xFF, 0xFF, 0xFF, 0xFF};
    ScriptPlayer movie;
    movie.PushData(header, 8);
    EXPECT_EQ(movie.status, -2);
}

TEST(ScriptPlayerTest, DictionaryKeepsTheFirstDefinition) {
    const Bytes first = movie::DefineShape(5, movie::RectShape(0, 0, 100, 100, {255, 0, 0}));
    const Bytes second = movie::DefineShape(5, movie::RectShape(0, 0, 900, 900, {0, 0, 255}));
    const Bytes sprite = movie::DefineSprite(133, {movie::ShowFrame(), movie::End()}, 1);
    const Bytes file = movie::Movie(movie::Concat({first, second, sprite, movie::ShowFrame(), movie::End()}));
    SPlayer player;
    player.PushData(file.data(), static_cast<int>(file.size()));
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    SCharacter* ch = player.FindCharacter(5);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->bounds.xmax, 100);
    EXPECT_EQ(ch->type, shapeChar);
    EXPECT_EQ(player.FindCharacter(133)->type, spriteChar) << "same chain as id 5";
    EXPECT_EQ(player.FindCharacter(6), nullptr);
    player.FreeCharacters(5);
    EXPECT_EQ(player.FindCharacter(5), nullptr);
    EXPECT_NE(player.FindCharacter(133), nullptr);
}

TEST(ScriptPlayerTest, DefineSoundKeepsOnlyKnownCompressions) {
    const auto sound = [](int id, int format) {
        movie::BitWriter w;
        w.U16(id);
        w.U8(format);
        w.U32(100);
        w.U16(0x0100);
        w.U8(1);
        return movie::Tag(14, w.out);
    };
    const Bytes file = movie::Movie(
        movie::Concat({sound(1, 0x60), sound(2, 0x30), sound(3, 0x2E), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    player.PushData(file.data(), static_cast<int>(file.size()));
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    EXPECT_EQ(player.FindCharacter(1), nullptr);
    ASSERT_NE(player.FindCharacter(2), nullptr);
    EXPECT_EQ(player.FindCharacter(2)->type, soundChar);
    ASSERT_NE(player.FindCharacter(3), nullptr);
    EXPECT_EQ(player.FindCharacter(3)->sound.delay, 0x0100) << "MP3 seek samples";
}

} // namespace
