#include "PlayerTestSupport.h"
#include "player/display/DisplayList.h"

#include <gtest/gtest.h>

namespace {

using movie::Bytes;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

Bytes OneFrame(const std::vector<Bytes>& tags) {
    std::vector<Bytes> all = tags;
    all.push_back(movie::ShowFrame());
    all.push_back(movie::End());
    return movie::Movie(movie::Concat(all));
}

// A red 100 x 100 pixel square at (20, 20) of a 200 x 200 stage, offset by twips.
Bytes RedSquare(int offset) {
    return OneFrame({movie::DefineShape(1, movie::RectShape(400 + offset, 400 + offset, 2400 + offset,
                                                            2400 + offset, {255, 0, 0})),
                     movie::PlaceObject2(1, 1)});
}

TEST(RenderTest, SolidSquareAtEveryQuality) {
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, RedSquare(0)));
        movie::Canvas canvas(player, 200, 200);
        const SRECT dirty = canvas.Render(0, quality);
        EXPECT_EQ(canvas.Pixel(70, 70), kRed);
        EXPECT_EQ(canvas.Pixel(10, 10), kWhite);
        EXPECT_EQ(canvas.Pixel(20, 20), kRed);
        EXPECT_EQ(canvas.Pixel(119, 119), kRed);
        EXPECT_EQ(canvas.Pixel(120, 120), kWhite);
        EXPECT_EQ(canvas.Pixel(19, 70), kWhite);
        EXPECT_LE(dirty.xmin, 0);
        EXPECT_GE(dirty.xmax, 200) << "the first frame repaints the whole view";
    }
}

TEST(RenderTest, HitTestingBeforeABitmapIsAttachedLeavesNothingStale) {
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, RedSquare(0)));
    player.DrawFrame(0, 1);
    const SRECT view{0, 200, 0, 200};
    player.display.SetCamera(&player.frameRect, &view, DisplayList::qualityLow, 0);
    player.display.CalcUpdate();
    const SPOINT pt{70, 70};
    EXPECT_NE(player.display.HitTest(&pt), nullptr) << "edges built without a target";
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 0);
    EXPECT_EQ(canvas.Pixel(70, 70), kRed);
    EXPECT_EQ(canvas.Pixel(10, 10), kWhite);
}

TEST(RenderTest, EdgesOffTheGridBlendAtHighQuality) {
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, RedSquare(10))); // half a pixel
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 2);
    const uint32_t edge = canvas.Pixel(20, 70);
    EXPECT_NE(edge, kRed);
    EXPECT_NE(edge, kWhite);
    EXPECT_EQ(edge >> 16 & 0xFF, 0xFF) << "red over white keeps the red channel";
    EXPECT_NEAR(static_cast<int>(edge & 0xFF), 128, 40);
    EXPECT_EQ(canvas.Pixel(70, 70), kRed);
}

TEST(RenderTest, BackgroundColourFillsTheStage) {
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, OneFrame({movie::SetBackgroundColor({0x33, 0x66, 0x99})})));
    movie::Canvas canvas(player, 50, 50);
    canvas.Render(0, 0);
    EXPECT_EQ(canvas.Pixel(10, 10), 0xFF336699u);
}

TEST(RenderTest, MovingAnObjectRepaintsOnlyAroundIt) {
    const Bytes file = movie::Movie(movie::Concat(
        {movie::DefineShape(1, movie::RectShape(0, 0, 200, 200, {255, 0, 0})), movie::PlaceObject2(1, 1),
         movie::ShowFrame(), movie::PlaceObject2(1, 0, 400, 0, nullptr, 0, true), movie::ShowFrame(),
         movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 0);
    EXPECT_EQ(canvas.Pixel(5, 5), kRed);
    const SRECT dirty = canvas.Render(1, 0);
    EXPECT_EQ(canvas.Pixel(5, 5), kWhite);
    EXPECT_EQ(canvas.Pixel(25, 5), kRed);
    EXPECT_LE(dirty.xmax, 40);
    EXPECT_LE(dirty.ymax, 20);
}

TEST(RenderTest, ShapeClipLayerMasksUpToItsDepth) {
    // A blue square masked to its left half by the clip layer at depth 1; the square at depth 3 is not
    // masked.
    const Bytes file = OneFrame({movie::DefineShape(1, movie::RectShape(0, 0, 2000, 4000, {0, 255, 0})),
                                 movie::DefineShape(2, movie::RectShape(0, 0, 4000, 4000, {0, 0, 255})),
                                 movie::DefineShape(3, movie::RectShape(2400, 2400, 3600, 3600, {255, 0, 0})),
                                 movie::PlaceObject2(1, 1, 0, 0, nullptr, 2), movie::PlaceObject2(2, 2),
                                 movie::PlaceObject2(3, 3)});
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 0);
    EXPECT_EQ(canvas.Pixel(50, 50), kBlue);
    EXPECT_EQ(canvas.Pixel(150, 50), kWhite) << "outside the mask";
    EXPECT_EQ(canvas.Pixel(150, 150), kRed) << "above the clip depth";
    EXPECT_NE(canvas.Pixel(50, 150), 0xFF00FF00u) << "the mask itself is not painted";
}

TEST(RenderTest, InvisibleClipLayerStillMasksAndASpriteMaskHidesNothing) {
    const Bytes sprite = movie::DefineSprite(4, {movie::ShowFrame(), movie::End()}, 1);
    const Bytes file =
        OneFrame({movie::DefineShape(1, movie::RectShape(0, 0, 2000, 4000, {0, 255, 0})),
                  movie::DefineShape(2, movie::RectShape(0, 0, 4000, 4000, {0, 0, 255})), sprite,
                  movie::PlaceObject2(1, 1, 0, 0, nullptr, 2), movie::PlaceObject2(2, 2),
                  movie::PlaceObject2(3, 4, 0, 0, nullptr, 4), movie::PlaceObject2(4, 2, 0, 0)});
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    player.rootObject->bottomChild->visible = false;
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 0);
    EXPECT_EQ(canvas.Pixel(150, 50), kBlue) << "the unmasked square at depth 4 covers the stage";
}

TEST(RenderTest, OnePixelOutlineHasNoCornerGaps) {
    movie::ShapeRecipe s;
    s.lines = {{20, {0, 0, 0}}};
    s.paths = {movie::RectPath(200, 200, 1000, 1000, 0, 1)};
    s.xmin = s.ymin = 180;
    s.xmax = s.ymax = 1020;
    const Bytes file = OneFrame({movie::DefineShape(1, s), movie::PlaceObject2(1, 1)});
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 0);
    int dark = 0;
    for (int y = 0; y < 80; y++) {
        for (int x = 0; x < 80; x++)
            dark += canvas.Pixel(x, y) != kWhite;
    }
    // A 40 x 40 pixel frame, one pixel wide on each side.
    EXPECT_EQ(dark, 4 * 40);
    for (int i = 10; i <= 50; i += 10) {
        SCOPED_TRACE(i);
        EXPECT_NE(canvas.Pixel(i, 10), kWhite);
        EXPECT_NE(canvas.Pixel(10, i), kWhite);
    }
    EXPECT_EQ(canvas.Pixel(30, 30), kWhite);
}

TEST(RenderTest, HitTestFindsTheTopmostAndMissesHoles) {
    // Shape 1: a square with a square hole (even-odd); shape 2 overlaps its right half.
    movie::ShapeRecipe ring = movie::RectShape(0, 0, 2000, 2000, {255, 0, 0});
    ring.paths.push_back(movie::RectPath(500, 500, 1500, 1500));
    ring.paths.back().segments.front().kind = movie::Segment::move;
    const Bytes file = OneFrame({movie::DefineShape(1, ring),
                                 movie::DefineShape(2, movie::RectShape(1200, 0, 3000, 2000, {0, 0, 255})),
                                 movie::PlaceObject2(1, 1), movie::PlaceObject2(2, 2)});
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 0);
    SObject* ringObject = player.rootObject->bottomChild;
    SObject* square = ringObject->above;
    const SPOINT edge{10, 10}, hole{50, 50}, overlap{65, 20}, outside{190, 190};
    EXPECT_EQ(player.display.HitTest(&edge), ringObject);
    EXPECT_EQ(player.display.HitTest(&hole), nullptr);
    EXPECT_EQ(player.display.HitTest(&overlap), square);
    EXPECT_EQ(player.display.HitTest(&outside), nullptr);
    EXPECT_EQ(canvas.Pixel(50, 50), kWhite);
}

TEST(RenderTest, CurvesTallerThanTheRasterStepAreCut) {
    // A circle-like shape of quadratic curves 3000 twips (150 px, 600 units at quality 2) tall.
    movie::ShapeRecipe s;
    s.fills = {{0, 0, 255}};
    movie::ShapeRecipe::Path p;
    p.segments = {{movie::Segment::move, 2000, 500, 0, 0},
                  {movie::Segment::curve, 3500, 2000, 3500, 500},
                  {movie::Segment::curve, 2000, 3500, 3500, 3500},
                  {movie::Segment::curve, 500, 2000, 500, 3500},
                  {movie::Segment::curve, 2000, 500, 500, 500}};
    s.paths = {p};
    s.xmin = s.ymin = 500;
    s.xmax = s.ymax = 3500;
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, OneFrame({movie::DefineShape(1, s), movie::PlaceObject2(1, 1)})));
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 2);
    EXPECT_EQ(canvas.Pixel(100, 100), kBlue);
    EXPECT_EQ(canvas.Pixel(100, 30), kBlue);
    EXPECT_EQ(canvas.Pixel(30, 30), kWhite);
    EXPECT_EQ(canvas.Pixel(100, 20), kWhite);
}

} // namespace
