#include "PlayerTestSupport.h"
#include "player/display/ActionList.h"
#include "player/display/DisplayList.h"

#include <gtest/gtest.h>

namespace {

using movie::Bytes;

constexpr int kSprite = 2;

// The actions of each queued entry, as the first byte of each handler, in queue order.
std::vector<int> Queued(SPlayer& player, ScriptThread* only = nullptr) {
    std::vector<int> out;
    ActionList& q = player.display.actionList;
    for (uint32_t i = q.head; i != q.tail; i++) {
        if (q.actions[i & q.mask] && (!only || q.timelines[i & q.mask] == only))
            out.push_back(q.actions[i & q.mask][0]);
    }
    return out;
}

Bytes SpriteDef(std::vector<Bytes> inner = {}) {
    inner.push_back(movie::ShowFrame());
    inner.push_back(movie::End());
    return movie::DefineSprite(kSprite, inner, 1);
}

TEST(ActionQueueTest, QueueDoublesAndStopsAt4096) {
    ActionList q;
    const uint8_t code[] = {1};
    for (int i = 0; i < 33; i++)
        q.PushAction(code, nullptr);
    EXPECT_EQ(q.capacity, 64u);
    EXPECT_EQ(q.Pending(), 33u);
    q.head += 10; // entries run by the interpreter
    for (int i = 0; i < 5000; i++)
        q.PushAction(code, nullptr);
    EXPECT_EQ(q.capacity, 4096u);
    EXPECT_EQ(q.Pending(), 4096u) << "further entries are dropped";
}

TEST(ActionQueueTest, FrameActionsAreQueuedExceptWhileSeeking) {
    std::vector<Bytes> tags;
    for (int i = 0; i < 6; i++) {
        tags.push_back(movie::DoAction({static_cast<uint8_t>(0x10 + i), 0}));
        tags.push_back(movie::ShowFrame());
    }
    tags.push_back(movie::End());
    movie::Header h;
    h.frames = 6;
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, movie::Movie(movie::Concat(tags), h)));
    player.DrawFrame(5, 1);
    EXPECT_EQ(Queued(player), (std::vector<int>{0x15})) << "frames before the target run silently";
    player.display.actionList.head = player.display.actionList.tail;
    player.DrawFrame(3, 1);
    EXPECT_EQ(Queued(player), (std::vector<int>{0x13}));
    player.display.actionList.head = player.display.actionList.tail;
    player.DrawFrame(5, 0);
    EXPECT_EQ(Queued(player), (std::vector<int>{0x14, 0x15})) << "playing forward runs every frame";
}

TEST(ActionQueueTest, ClipEventsRespectTheirPerFrameLimits) {
    const Bytes file = movie::Movie(movie::Concat(
        {SpriteDef(), movie::PlaceWithClipActions(1, kSprite, 6, {{0x1, {0xA1, 0}}, {0x2, {0xA2, 0}}}),
         movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    ScriptThread* clip = player.rootObject->bottomChild->thread;
    EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xA1})) << "the load handler runs on placement";
    EXPECT_EQ(clip->behaviors.DoEvent(clipEventLoad, 0), 0) << "a second load in the same frame is refused";
    EXPECT_EQ(clip->behaviors.DoEvent(clipEventEnterFrame, 0), 1);
    EXPECT_EQ(clip->behaviors.DoEvent(clipEventLoad, 0), 1) << "accepted again after the next enter-frame";
    EXPECT_EQ(clip->behaviors.DoEvent(clipEventMouseDown, 0), 0) << "no handler";
    EXPECT_EQ(clip->behaviors.DoEvent(0x40000, 0), 0) << "not a clip event";
    EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xA1, 0xA2, 0xA1}));
}

TEST(ActionQueueTest, KeyPressRecordsMatchTheirKeyCode) {
    const Bytes file = movie::Movie(
        movie::Concat({SpriteDef(),
                       movie::PlaceWithClipActions(1, kSprite, 6,
                                                   {{clipEventKeyPress, {0xB1, 0}, 13},
                                                    {clipEventKeyPress | clipEventMouseDown, {0xB2, 0}, 27}}),
                       movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    ScriptThread* clip = player.rootObject->bottomChild->thread;
    clip->behaviors.DoEvent(clipEventKeyPress, 13);
    EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xB1}));
    clip->behaviors.DoEvent(clipEventKeyPress, 65);
    EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xB1}));
    clip->behaviors.DoEvent(clipEventMouseDown, 0);
    EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xB1, 0xB2}));
}

TEST(ActionQueueTest, EventFlagWidthFollowsTheMovieVersion) {
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        movie::Header h;
        h.version = version;
        const Bytes file =
            movie::Movie(movie::Concat({SpriteDef(),
                                        movie::PlaceWithClipActions(1, kSprite, version,
                                                                    {{0x10, {0xC1, 0}}, {0x1, {0xC2, 0}}}),
                                        movie::ShowFrame(), movie::End()}),
                         h);
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, file));
        player.DrawFrame(0, 1);
        ScriptThread* clip = player.rootObject->bottomChild->thread;
        clip->behaviors.DoEvent(clipEventMouseDown, 0);
        EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xC2, 0xC1}));
    }
}

TEST(ActionQueueTest, UnloadHandlersKeepTheirClipUntilTheyHaveRun) {
    // The outer clip holds a shape and an inner sprite with an unload handler.
    const Bytes inner = movie::DefineSprite(3, {movie::ShowFrame(), movie::End()}, 1);
    const Bytes outer = movie::DefineSprite(
        kSprite,
        {movie::PlaceObject2(1, 1), movie::PlaceWithClipActions(2, 3, 6, {{clipEventUnload, {0xD1, 0}}}),
         movie::ShowFrame(), movie::End()},
        1);
    const Bytes file = movie::Movie(
        movie::Concat({movie::DefineShape(1, movie::RectShape(0, 0, 100, 100, {255, 0, 0})), inner, outer,
                       movie::PlaceWithClipActions(
                           5, kSprite, 6, {{clipEventUnload, {0xD2, 0}}, {clipEventLoad, {0xD3, 0}}}),
                       movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    SObject* clip = player.rootObject->bottomChild;
    ScriptThread* clipThread = clip->thread;
    ScriptThread* innerThread = clip->bottomChild->above->thread;
    player.display.RemoveObject(player.rootObject, 5);
    EXPECT_EQ(clip->depth, -6) << "parked below the timeline depths";
    EXPECT_EQ(player.rootObject->bottomChild, clip);
    EXPECT_TRUE(player.display.hasUnloading);
    ASSERT_NE(clip->bottomChild, nullptr);
    EXPECT_EQ(clip->bottomChild->thread, innerThread) << "the shape went at once, the inner sprite waits";
    EXPECT_EQ(clip->bottomChild->above, nullptr);
    EXPECT_EQ(Queued(player, innerThread), (std::vector<int>{0xD1}));
    EXPECT_EQ(Queued(player, clipThread), (std::vector<int>{0xD3, 0xD2}))
        << "load and unload handlers stay queued";

    player.display.RemoveObject(player.rootObject, -6);
    EXPECT_EQ(player.rootObject->bottomChild, clip) << "removing it again meanwhile does nothing";

    player.display.RemoveUnloadedThreads();
    EXPECT_EQ(player.rootObject->bottomChild, nullptr);
    EXPECT_FALSE(player.display.hasUnloading);
    EXPECT_TRUE(Queued(player).empty()) << "entries of deleted timelines are blanked";
}

TEST(ActionQueueTest, RemovingAThreadCanKeepItsLoadHandler) {
    const Bytes file =
        movie::Movie(movie::Concat({SpriteDef({movie::DoAction({0xE2, 0})}),
                                    movie::PlaceWithClipActions(1, kSprite, 6, {{clipEventLoad, {0xE1, 0}}}),
                                    movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    ScriptThread* clip = player.rootObject->bottomChild->thread;
    EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xE1, 0xE2}));
    player.display.actionList.RemoveThread(clip, 1);
    EXPECT_EQ(Queued(player, clip), (std::vector<int>{0xE1}));
    player.display.actionList.RemoveThread(clip, 0);
    EXPECT_TRUE(Queued(player, clip).empty());
}

TEST(ActionQueueTest, ClipActionsRunningPastTheirTagAreCut) {
    // A record whose length claims more bytes than the tag holds is not taken.
    Bytes place = movie::PlaceWithClipActions(1, kSprite, 6, {{clipEventLoad, {0xF1, 0}}});
    place[place.size() - 9] = 0xFF; // the record's length, high byte
    const Bytes file = movie::Movie(movie::Concat({SpriteDef(), place, movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    EXPECT_TRUE(Queued(player).empty());
}

} // namespace
