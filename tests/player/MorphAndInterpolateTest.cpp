#include "PlayerTestSupport.h"
#include "player/display/Interpolate.h"

#include <gtest/gtest.h>

namespace {

using movie::Bytes;

TEST(InterpolateTest, ColoursHitTheEndsExactlyAndRoundTheMiddle) {
    const SRGB a{0, 10, 255, 255}, b{255, 11, 0, 0};
    SRGB out;
    Interpolate(&a, &b, 65536, &out);
    EXPECT_EQ(out.red, 255);
    EXPECT_EQ(out.green, 11);
    EXPECT_EQ(out.alpha, 0);
    Interpolate(&a, &b, 0, &out);
    EXPECT_EQ(out.blue, 255);
    Interpolate(&a, &b, 32768, &out);
    EXPECT_EQ(out.red, 128);
    EXPECT_EQ(out.green, 11) << "10.5 rounds up";
    EXPECT_EQ(out.blue, 128);
    EXPECT_EQ(out.alpha, 128);
}

TEST(InterpolateTest, GeometrySaturatesInsteadOfOverflowing) {
    const SPOINT a{INT32_MIN, 0}, b{INT32_MAX, 100};
    SPOINT p;
    Interpolate(&a, &b, 65536, &p);
    EXPECT_EQ(p.x, INT32_MAX);
    EXPECT_EQ(p.y, 100);
    Interpolate(&a, &b, 2 * 65536, &p);
    EXPECT_EQ(p.x, INT32_MAX);
    const MATRIX m0{0x10000, 0, 0, 0x10000, 0, 0}, m1{0x20000, 0x100, -0x100, 0x30000, 200, -200};
    MATRIX m;
    Interpolate(&m0, &m1, 16384, &m);
    EXPECT_EQ(m.a, 0x14000);
    EXPECT_EQ(m.b, 0x40);
    EXPECT_EQ(m.c, -0x40);
    EXPECT_EQ(m.d, 0x18000);
    EXPECT_EQ(m.tx, 50);
    EXPECT_EQ(m.ty, -50);
    const SRECT r0{0, 100, 0, 100}, r1{100, 300, 100, 200};
    SRECT r;
    Interpolate(&r0, &r1, 32768, &r);
    EXPECT_EQ(r.xmin, 50);
    EXPECT_EQ(r.xmax, 200);
    EXPECT_EQ(r.ymax, 150);
}

TEST(MorphTest, RatioChoosesBetweenStartAndEndShapes) {
    // From a red square at the left to a blue one at the right.
    const Bytes morph =
        movie::DefineMorphRect(1, 0, 0, 1000, 1000, {255, 0, 0, 255}, 3000, 0, 4000, 1000, {0, 0, 255, 255});
    struct Case {
        int ratio;
        uint32_t left, right, middle;
    };
    const Case cases[] = {{0, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF},
                          {65535, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFFFF},
                          {32768, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF800080}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ratio);
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, movie::Movie(movie::Concat({morph, movie::PlaceMorph(1, 1, k.ratio),
                                                                    movie::ShowFrame(), movie::End()}))));
        movie::Canvas canvas(player, 200, 200);
        canvas.Render(0, 0);
        EXPECT_EQ(canvas.Pixel(25, 25), k.left);
        EXPECT_EQ(canvas.Pixel(175, 25), k.right);
        const uint32_t middle = canvas.Pixel(100, 25);
        if (k.middle == 0xFF800080u) {
            EXPECT_NEAR(static_cast<int>(middle >> 16 & 0xFF), 0x80, 1);
            EXPECT_NEAR(static_cast<int>(middle & 0xFF), 0x80, 1);
        } else {
            EXPECT_EQ(middle, k.middle);
        }
    }
}

TEST(MorphTest, EndShapeThatRunsOutOfEdgesKeepsTheEdgesMade) {
    Bytes morph =
        movie::DefineMorphRect(1, 0, 0, 1000, 1000, {255, 0, 0, 255}, 0, 0, 1000, 1000, {255, 0, 0, 255});
    // Cut the end shape to its first bytes: the tag length shrinks with it.
    movie::BitWriter body;
    const int headerSize = 6;
    body.Append(Bytes(morph.begin() + headerSize, morph.end() - 4));
    const Bytes cut = movie::Tag(46, body.out);
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, movie::Movie(movie::Concat({cut, movie::PlaceMorph(1, 1, 100),
                                                                movie::ShowFrame(), movie::End()}))));
    movie::Canvas canvas(player, 200, 200);
    canvas.Render(0, 2);
    const SPOINT pt{25, 25};
    player.display.HitTest(&pt);
    EXPECT_EQ(canvas.Pixel(150, 150), 0xFFFFFFFFu);
}

} // namespace
