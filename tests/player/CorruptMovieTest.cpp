#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using movie::Bytes;

// The same tag with its body cut to n bytes (the length field says so too).
Bytes Cut(const Bytes& tag, size_t n) {
    const uint16_t code = static_cast<uint16_t>(tag[0] | tag[1] << 8);
    const size_t header = (code & 0x3F) == 0x3F ? 6 : 2;
    const Bytes body(tag.begin() + static_cast<std::ptrdiff_t>(header),
                     tag.begin() + static_cast<std::ptrdiff_t>(header + std::min(n, tag.size() - header)));
    return movie::Tag(code >> 6, body);
}

size_t BodySize(const Bytes& tag) {
    const uint16_t code = static_cast<uint16_t>(tag[0] | tag[1] << 8);
    return tag.size() - ((code & 0x3F) == 0x3F ? 6 : 2);
}

// Plays every frame at high quality and hit-tests a grid: what a host does with a movie.
void Exercise(const Bytes& file) {
    SPlayer player;
    movie::Load(player, file, 5);
    movie::Canvas canvas(player, 40, 40);
    for (int frame = 0; frame < 3; frame++) {
        canvas.Render(frame, 2);
        for (int y = 0; y < 40; y += 5) {
            for (int x = 0; x < 40; x += 5) {
                const SPOINT pt{x, y};
                player.display.HitTest(&pt);
            }
        }
        player.DoFrame(1, 0);
    }
    player.DrawFrame(-1, 1);
}

struct TagCase {
    const char* name;
    Bytes tag;
};

std::vector<TagCase> TagKinds() {
    movie::ShapeRecipe lined = movie::RectShape(0, 0, 800, 800, {255, 0, 0});
    lined.lines = {{40, {0, 0, 0}}};
    lined.paths[0].line = 1;
    movie::ShapeRecipe shape4 = lined;
    shape4.code = 83;
    shape4.lineFlags = 0x06;
    movie::ShapeRecipe curved = movie::RectShape(0, 0, 800, 800, {0, 255, 0});
    curved.code = 32;
    curved.paths[0].segments[2] = {movie::Segment::curve, 800, 800, 1200, 400};
    movie::BitWriter sound;
    sound.U16(9);
    sound.U8(0x2E);
    sound.U32(1000);
    sound.U16(5);
    movie::BitWriter exportTag;
    exportTag.U16(2);
    exportTag.U16(1);
    exportTag.Str("square");
    exportTag.U16(2);
    exportTag.Str("sprite");
    movie::BitWriter font2;
    font2.U16(7);
    font2.U16(0x0001);
    font2.U8(4);
    for (char c : std::string("Sans"))
        font2.U8(c);
    font2.U16(0);
    return {
        {"shape with line", movie::DefineShape(1, lined)},
        {"shape4", movie::DefineShape(1, shape4)},
        {"shape3 curve", movie::DefineShape(1, curved)},
        {"morph",
         movie::DefineMorphRect(1, 0, 0, 800, 800, {255, 0, 0, 255}, 400, 0, 1200, 800, {0, 0, 255, 128})},
        {"sprite", movie::DefineSprite(2, {movie::PlaceObject2(1, 1), movie::ShowFrame(), movie::End()}, 1)},
        {"place", movie::PlaceObject2(1, 1, 100, 100, "name", 3)},
        {"remove", movie::RemoveObject2(1)},
        {"label", movie::FrameLabel("start")},
        {"background", movie::SetBackgroundColor({1, 2, 3})},
        {"sound", movie::Tag(14, sound.out)},
        {"export", movie::Tag(56, exportTag.out)},
        {"font2", movie::Tag(48, font2.out)},
        {"font", movie::DefineFontSquares(7, false)},
        {"font2 glyphs", movie::DefineFontSquares(7, true)},
        {"text", movie::DefineTextGlyphs(3, 7, {0, 0, 255})},
    };
}

TEST(CorruptMovieTest, EveryTagKindCutAtEveryLengthPlaysWithoutHarm) {
    const Bytes square = movie::DefineShape(1, movie::RectShape(0, 0, 800, 800, {255, 0, 0}));
    const Bytes sprite =
        movie::DefineSprite(2, {movie::PlaceObject2(1, 1), movie::ShowFrame(), movie::End()}, 1);
    for (const TagCase& k : TagKinds()) {
        SCOPED_TRACE(k.name);
        const size_t size = BodySize(k.tag);
        for (size_t n = 0; n < size; n++) {
            const Bytes file = movie::Movie(movie::Concat(
                {Cut(k.tag, n), square, sprite, movie::PlaceObject2(2, 1), movie::PlaceObject2(3, 2),
                 movie::ShowFrame(), Cut(k.tag, n), movie::ShowFrame(), movie::End()}));
            Exercise(file);
        }
    }
}

TEST(CorruptMovieTest, RandomlyDamagedMoviesPlayWithoutHarm) {
    std::vector<Bytes> tags;
    for (const TagCase& k : TagKinds())
        tags.push_back(k.tag);
    tags.push_back(movie::PlaceObject2(4, 1));
    tags.push_back(movie::ShowFrame());
    tags.push_back(movie::PlaceObject2(5, 2, 10, 10));
    tags.push_back(movie::ShowFrame());
    tags.push_back(movie::End());
    movie::Header h;
    h.frames = 2;
    const Bytes plain = movie::Movie(movie::Concat(tags), h);
    std::mt19937 rng(41);
    for (int round = 0; round < 300; round++) {
        Bytes file = plain;
        const int flips = 1 + round % 6;
        for (int i = 0; i < flips; i++) {
            const size_t at = 8 + rng() % (file.size() - 8);
            file[at] = static_cast<uint8_t>(rng());
        }
        Exercise(file);
    }
}

TEST(CorruptMovieTest, LyingBoundsAndHugeCoordinatesStayInRange) {
    // Edges far outside the declared bounds and the 16-bit device range.
    movie::ShapeRecipe s = movie::RectShape(-2000000, -2000000, 2000000, 2000000, {0, 0, 255});
    s.xmin = s.ymin = 0;
    s.xmax = s.ymax = 10;
    const Bytes file = movie::Movie(movie::Concat(
        {movie::DefineShape(1, s), movie::PlaceObject2(1, 1), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    movie::Canvas canvas(player, 40, 40);
    canvas.Render(0, 2);
    SUCCEED();
}

TEST(CorruptMovieTest, FreeingThePlayersOwnCharactersIsRefused) {
    movie::BitWriter freeRoot;
    freeRoot.U16(0xFFFE);
    const Bytes file = movie::Movie(movie::Concat(
        {movie::Tag(3, freeRoot.out), movie::DefineSprite(2, {movie::ShowFrame(), movie::End()}, 1),
         movie::PlaceObject2(1, 2), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    ASSERT_NE(player.rootObject, nullptr);
    EXPECT_NE(player.FindCharacter(0xFFFE), nullptr);
    EXPECT_NE(player.rootObject->bottomChild, nullptr);
}

} // namespace

namespace {

TEST(CorruptMovieTest, ASpriteThatFreesItselfOrItsParent) {
    for (int freed : {2, 1}) {
        SCOPED_TRACE(freed);
        movie::BitWriter freeTag;
        freeTag.U16(freed);
        const Bytes inner = movie::DefineSprite(
            1, {movie::Tag(3, freeTag.out), movie::ShowFrame(), movie::ShowFrame(), movie::End()}, 2);
        const Bytes outer =
            movie::DefineSprite(2, {movie::PlaceObject2(1, 1), movie::ShowFrame(), movie::End()}, 1);
        const Bytes file = movie::Movie(
            movie::Concat({inner, outer, movie::PlaceObject2(1, 2), movie::ShowFrame(), movie::End()}));
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, file));
        player.DrawFrame(0, 1);
        EXPECT_NE(player.FindCharacter(static_cast<uint16_t>(freed)), nullptr) << "a character on the display stays";
        for (ScriptThread* t = player.display.threads; t; t = t->next)
            t->DoFrame(1, 0);
        player.DrawFrame(-1, 1);
    }
}

} // namespace
