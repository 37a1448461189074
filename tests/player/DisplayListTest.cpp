#include "PlayerTestSupport.h"
#include "player/display/DisplayList.h"

#include <gtest/gtest.h>

namespace {

int64_t Area(const SRECT& r) {
    return RectIsEmpty(&r) ? 0 : (int64_t{r.xmax} - r.xmin) * (int64_t{r.ymax} - r.ymin);
}

// Dirty rectangles are grown by 2 units on every side at factor 1; these are given pre-shrunk.
SRECT Dirty(int x0, int y0, int x1, int y1) {
    return SRECT{x0 + 2, x1 - 2, y0 + 2, y1 - 2};
}

TEST(DisplayListTest, DisjointDirtyRectanglesStaySeparateUntilAFourth) {
    DisplayList d;
    for (int i = 0; i < 3; i++) {
        const SRECT r = Dirty(i * 500, 0, i * 500 + 10, 10);
        EXPECT_EQ(d.InvalidateRect(&r), 1);
    }
    EXPECT_EQ(d.dirtyCount, 3);
    const SRECT far = Dirty(1900, 1900, 1910, 1910);
    d.InvalidateRect(&far);
    EXPECT_EQ(d.dirtyCount, 3) << "the fourth forces the cheapest merge";
    // The cheapest pair is the first two: their union adds the least area.
    EXPECT_EQ(d.dirtyRects[0].xmin, 0);
    EXPECT_EQ(d.dirtyRects[0].xmax, 510);
}

TEST(DisplayListTest, OverlappingDirtyRectanglesMergeOrSplitIntoBands) {
    struct Case {
        const char* name;
        SRECT a, b;
        int count;
    };
    const Case cases[] = {
        {"union smaller than both", Dirty(0, 0, 100, 100), Dirty(10, 10, 110, 110), 1},
        {"a cross", Dirty(0, 40, 200, 60), Dirty(90, 0, 110, 200), 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayList d;
        d.InvalidateRect(&k.a);
        d.InvalidateRect(&k.b);
        d.DecomposeDirtyList();
        ASSERT_EQ(d.dirtyCount, k.count);
        SRECT a = k.a, b = k.b;
        RectInset(-2, &a);
        RectInset(-2, &b);
        if (k.count == 2) {
            // Non-overlapping pieces inside the union that cover both rectangles.
            const SRECT& p = d.dirtyRects[0];
            const SRECT& q = d.dirtyRects[1];
            EXPECT_FALSE(p.xmin < q.xmax && q.xmin < p.xmax && p.ymin < q.ymax && q.ymin < p.ymax);
            for (int y = 0; y < 200; y += 3) {
                for (int x = 0; x < 200; x += 3) {
                    const SPOINT pt{x, y};
                    const auto in = [&](const SRECT& r) {
                        return pt.x >= r.xmin && pt.x < r.xmax && pt.y >= r.ymin && pt.y < r.ymax;
                    };
                    if (in(a) || in(b)) {
                        ASSERT_TRUE(in(p) || in(q)) << x << "," << y;
                    }
                }
            }
            EXPECT_LE(Area(p) + Area(q), Area(d.dirtyUnion));
        }
    }
}

TEST(DisplayListTest, InvalidationOutsideTheViewChangesNothing) {
    DisplayList d;
    const SRECT outside{5000, 6000, 5000, 6000};
    EXPECT_EQ(d.InvalidateRect(&outside), 0);
    EXPECT_EQ(d.dirtyCount, 0);
    EXPECT_TRUE(RectIsEmpty(&d.dirtyUnion));
}

TEST(DisplayListTest, CameraScalesAndStaysQuietWhenUnchanged) {
    SPlayer player;
    movie::Canvas canvas(player, 200, 100);
    const SRECT frame{0, 8000, 0, 2000}; // 400 x 100 pixels
    const SRECT view{0, 200, 0, 100};
    struct Case {
        int mode;
        int quality;
        int32_t scale;
    };
    for (const Case& k : {Case{0, 0, 0x10000 / 40}, Case{1, 0, 0x10000 / 20}, Case{3, 2, 4 * 0x10000 / 20}}) {
        SCOPED_TRACE(k.mode);
        player.display.SetCamera(&frame, &view, static_cast<DisplayList::Quality>(k.quality), k.mode);
        EXPECT_NEAR(player.display.camera.matrix.a, k.scale, 2);
        EXPECT_EQ(player.display.camera.matrix.a, player.display.camera.matrix.d);
        EXPECT_EQ(player.display.Factor(), 1 << k.quality);
    }
    player.display.Update();
    player.display.SetCamera(&frame, &view, DisplayList::qualityHigh, 3);
    EXPECT_EQ(player.display.dirtyCount, 0);
    EXPECT_FALSE(player.display.needsCalcUpdate);
}

TEST(DisplayListTest, LaterPlacementAtOneDepthLiesBelow) {
    using movie::Bytes;
    const Bytes file = movie::Movie(movie::Concat(
        {movie::DefineShape(1, movie::RectShape(0, 0, 100, 100, {255, 0, 0})),
         movie::DefineShape(2, movie::RectShape(0, 0, 100, 100, {0, 0, 255})), movie::PlaceObject2(1, 1),
         movie::PlaceObject2(1, 2), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    SObject* bottom = player.rootObject->bottomChild;
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(bottom->above, nullptr);
    EXPECT_EQ(bottom->character->tag, 2);
    EXPECT_EQ(bottom->above->character->tag, 1);
    player.display.RemoveObject(player.rootObject, 1);
    EXPECT_EQ(player.rootObject->bottomChild->character->tag, 1) << "removal takes the first at the depth";
}

TEST(DisplayListTest, RebuildKeepsASpriteAndItsState) {
    using movie::Bytes;
    const Bytes sprite =
        movie::DefineSprite(2, {movie::ShowFrame(), movie::ShowFrame(), movie::ShowFrame(), movie::End()}, 3);
    const Bytes file = movie::Movie(movie::Concat({sprite, movie::PlaceObject2(1, 2), movie::ShowFrame(),
                                                   movie::PlaceObject2(1, 0, 300, 0, nullptr, 0, true),
                                                   movie::ShowFrame(), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(2, 1);
    SObject* clip = player.rootObject->bottomChild;
    ASSERT_NE(clip, nullptr);
    clip->thread->DoFrame(1, 0);
    ASSERT_EQ(clip->thread->curFrame, 1);
    EXPECT_EQ(clip->xform.matrix.tx, 300);
    player.DrawFrame(0, 1);
    ASSERT_EQ(player.rootObject->bottomChild, clip) << "the same object survives the rebuild";
    EXPECT_EQ(clip->thread->curFrame, 1) << "with its timeline state";
    EXPECT_EQ(clip->xform.matrix.tx, 0) << "and takes the new transform";
    EXPECT_EQ(clip->above, nullptr);
}

} // namespace

namespace {

TEST(DisplayListTest, SwapObjectsExchangesOrMoves) {
    using movie::Bytes;
    const Bytes file = movie::Movie(movie::Concat(
        {movie::DefineShape(1, movie::RectShape(0, 0, 100, 100, {255, 0, 0})),
         movie::DefineShape(2, movie::RectShape(0, 0, 100, 100, {0, 0, 255})), movie::PlaceObject2(1, 1),
         movie::PlaceObject2(5, 2), movie::ShowFrame(), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(1, 1);
    SObject* root = player.rootObject;
    const auto order = [&] {
        std::vector<std::pair<int, int>> out;
        for (SObject* o = root->bottomChild; o; o = o->above)
            out.push_back({o->depth, o->character->tag});
        return out;
    };
    player.display.SwapObjects(root, 1, root, 5);
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{1, 2}, {5, 1}}));
    player.display.SwapObjects(root, 5, root, 16384 + 3);
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{1, 2}, {16387, 1}}));
    player.display.SwapObjects(root, 7, root, 1);
    player.display.SwapObjects(nullptr, 1, root, 2);
    player.display.SwapObjects(root, 1, root, 1);
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{1, 2}, {16387, 1}}))
        << "nothing at depth 7, no parent, same depth";
    player.DrawFrame(0, 1);
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{1, 1}, {5, 2}, {16387, 1}}))
        << "a rebuild places the timeline's objects again and keeps the script depth";
}

} // namespace
