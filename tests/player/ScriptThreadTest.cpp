#include "PlayerTestSupport.h"
#include "player/display/DisplayList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using movie::Bytes;

constexpr int kSquare = 1;
constexpr int kSprite = 2;

Bytes Square() {
    return movie::DefineShape(kSquare, movie::RectShape(0, 0, 400, 400, {255, 0, 0}));
}

// Frame i places the square at depth i + 1; frame 4 carries the label INTRO.
Bytes SixFrames() {
    std::vector<Bytes> tags{Square()};
    for (int i = 0; i < 6; i++) {
        if (i == 4)
            tags.push_back(movie::FrameLabel("INTRO"));
        tags.push_back(movie::PlaceObject2(i + 1, kSquare, i * 400, 0));
        tags.push_back(movie::ShowFrame());
    }
    tags.push_back(movie::End());
    movie::Header h;
    h.frames = 6;
    return movie::Movie(movie::Concat(tags), h);
}

// Depths of the main timeline's objects, bottom first.
std::vector<int> Depths(SPlayer& player) {
    std::vector<int> out;
    for (SObject* o = player.rootObject ? player.rootObject->bottomChild : nullptr; o; o = o->above)
        out.push_back(o->depth);
    return out;
}

TEST(ScriptThreadTest, FirstDrawPlacesTheMovieRoot) {
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, SixFrames()));
    EXPECT_EQ(player.rootObject, nullptr);
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    ASSERT_NE(player.rootObject, nullptr);
    EXPECT_EQ(player.rootObject->character->tag, 0xFFFE);
    EXPECT_EQ(player.rootObject->character->type, rootChar);
    EXPECT_EQ(player.rootObject->thread, &player);
    EXPECT_EQ(player.rootObject->parent, &player.display.root);
    EXPECT_EQ(Depths(player), (std::vector<int>{1}));
    player.DrawFrame(-1, 1);
    EXPECT_EQ(player.curFrame, -1);
    EXPECT_TRUE(Depths(player).empty()) << "the timeline's objects are removed";
}

TEST(ScriptThreadTest, SeekingBackwardsReplaysAndForwardsOnlyMoves) {
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, SixFrames()));
    ASSERT_EQ(player.DrawFrame(1, 1), 0);
    SObject* first = player.rootObject->bottomChild;
    ASSERT_EQ(player.DrawFrame(3, 1), 0);
    EXPECT_EQ(player.curFrame, 3);
    EXPECT_EQ(player.rootObject->bottomChild, first) << "forward: nothing is rebuilt";
    ASSERT_EQ(player.DrawFrame(5, 1), 0);
    ASSERT_EQ(player.DrawFrame(3, 1), 0);
    EXPECT_EQ(player.curFrame, 3);
    EXPECT_EQ(Depths(player), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(player.seeking);
}

TEST(ScriptThreadTest, SeekClampsAndStops) {
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, SixFrames()));
    player.DrawFrame(4, 1);
    player.Seek(-4);
    EXPECT_EQ(player.curFrame, 0);
    EXPECT_FALSE(player.playing);
    player.Play(0);
    EXPECT_TRUE(player.playing);
    player.StopPlay();
    EXPECT_FALSE(player.playing);
}

TEST(ScriptThreadTest, LoopingAtTheEnd) {
    struct Case {
        int frames;
        int after;
        bool playing;
    };
    for (const Case& k : {Case{1, 0, false}, Case{3, 0, true}}) {
        SCOPED_TRACE(k.frames);
        std::vector<Bytes> tags{Square(), movie::PlaceObject2(1, kSquare)};
        for (int i = 0; i < k.frames; i++)
            tags.push_back(movie::ShowFrame());
        tags.push_back(movie::End());
        movie::Header h;
        h.frames = k.frames;
        SPlayer player;
        ASSERT_TRUE(movie::Load(player, movie::Movie(movie::Concat(tags), h)));
        player.DrawFrame(0, 1);
        for (int i = 0; i < k.frames; i++)
            player.DoFrame(1, 0);
        EXPECT_EQ(player.curFrame, k.after);
        EXPECT_EQ(player.playing, k.playing);
    }
}

TEST(ScriptThreadTest, TimelineWaitsForDataThatHasNotArrived) {
    const Bytes file = SixFrames();
    // Cut inside frame 2: after the ShowFrame of frame 1 and part of the next PlaceObject2.
    SPlayer player;
    player.started = true;
    size_t cut = 0;
    {
        ScriptPlayer probe;
        for (size_t i = 0; i < file.size(); i++) {
            probe.PushData(&file[i], 1);
            if (probe.framesLoaded == 1) {
                cut = i + 4;
                break;
            }
        }
    }
    player.PushData(file.data(), static_cast<int>(cut));
    EXPECT_EQ(player.framesLoaded, 1);
    player.DrawFrame(0, 1);
    for (int i = 0; i < 4; i++)
        player.DoFrame(1, 0);
    EXPECT_EQ(player.curFrame, 1);
    EXPECT_TRUE(player.playing);
    player.PushData(file.data() + cut, static_cast<int>(file.size() - cut));
    player.DoFrame(1, 0);
    EXPECT_EQ(player.curFrame, 2);
}

TEST(ScriptThreadTest, FindLabelIgnoresCaseAndStartFrame) {
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, SixFrames()));
    EXPECT_EQ(player.FindLabel("intro", 0), 4);
    EXPECT_EQ(player.FindLabel("INTRO", 4), 4);
    EXPECT_EQ(player.FindLabel("intro", 5), -1);
    EXPECT_EQ(player.FindLabel("outro", 0), -1);
    EXPECT_EQ(player.FindLabel(nullptr, 0), -1);
    EXPECT_EQ(player.pos, player.startPos) << "nothing was executed";
}

TEST(ScriptThreadTest, MoveAtAnEmptyDepthDoesNothing) {
    const Bytes file = movie::Movie(movie::Concat(
        {Square(), movie::PlaceObject2(3, 0, 100, 100, nullptr, 0, true), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    EXPECT_TRUE(Depths(player).empty());
}

TEST(ScriptThreadTest, SpritesRunTheirOwnTimeline) {
    const Bytes sprite =
        movie::DefineSprite(kSprite,
                            {movie::PlaceObject2(1, kSquare), movie::ShowFrame(),
                             movie::PlaceObject2(2, kSquare, 400, 0), movie::ShowFrame(), movie::End()},
                            2);
    const Bytes file = movie::Movie(
        movie::Concat({Square(), sprite, movie::PlaceObject2(1, kSprite), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    SObject* clip = player.rootObject->bottomChild;
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->thread, nullptr);
    EXPECT_STREQ(clip->name, "instance1");
    EXPECT_EQ(clip->thread->curFrame, 0);
    ASSERT_NE(clip->bottomChild, nullptr);
    EXPECT_EQ(clip->bottomChild->above, nullptr);
    clip->thread->DoFrame(1, 0);
    EXPECT_EQ(clip->thread->curFrame, 1);
    ASSERT_NE(clip->bottomChild->above, nullptr);
}

TEST(ScriptThreadTest, ASpriteThatPlacesItselfStopsNesting) {
    const Bytes sprite =
        movie::DefineSprite(kSprite, {movie::PlaceObject2(1, kSprite), movie::ShowFrame(), movie::End()}, 1);
    const Bytes file = movie::Movie(
        movie::Concat({sprite, movie::PlaceObject2(1, kSprite), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    int nesting = 0;
    for (SObject* o = player.rootObject; o; o = o->bottomChild)
        nesting++;
    EXPECT_LE(nesting, 257);
    EXPECT_GT(nesting, 200);
}

TEST(ScriptThreadTest, ASpriteThatPlacesItselfTwiceStopsAtThePoolLimit) {
    const Bytes sprite = movie::DefineSprite(
        kSprite,
        {movie::PlaceObject2(1, kSprite), movie::PlaceObject2(2, kSprite), movie::ShowFrame(), movie::End()},
        1);
    const Bytes file = movie::Movie(
        movie::Concat({sprite, movie::PlaceObject2(1, kSprite), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    ASSERT_EQ(player.DrawFrame(0, 1), 0);
    player.DrawFrame(-1, 1);
    EXPECT_EQ(player.rootObject->bottomChild, nullptr);
}

TEST(ScriptThreadTest, BackgroundColourOfTheFirstTagWins) {
    const Bytes file =
        movie::Movie(movie::Concat({movie::SetBackgroundColor({0x33, 0x66, 0x99}),
                                    movie::SetBackgroundColor({1, 2, 3}), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    EXPECT_EQ(player.display.backgroundColor.red, 0x33);
    EXPECT_EQ(player.display.backgroundColor.blue, 0x99);
    player.display.Reset();
    EXPECT_EQ(player.display.backgroundColor.red, 255);
    EXPECT_EQ(player.display.backgroundLevel, 0);
}

TEST(SPlayerTest, LevelNames) {
    struct Case {
        const char* name;
        int strict, lenient;
    };
    const Case cases[] = {{"_level", 0, 0},    {"_Level12/", 12, 12}, {"_level1/x", -1, 1},
                          {"_orvex7", 7, 7},   {"level1", -1, -1},    {"_level-3", -3, -3},
                          {"_level2.5", 2, 2}, {"_level3x", -1, 3},   {"_level1.2.3", -1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(SPlayer::LayerNum(k.name, 0), k.strict);
        EXPECT_EQ(SPlayer::LayerNum(k.name, 1), k.lenient);
    }
}

TEST(SPlayerTest, QualityByName) {
    SPlayer player;
    player.SetQualityStr("best");
    EXPECT_EQ(player.quality, 2);
    EXPECT_TRUE(player.bestQuality);
    player.SetQualityStr("AutoLow");
    EXPECT_EQ(player.quality, 0);
    EXPECT_TRUE(player.autoQuality);
    EXPECT_FALSE(player.bestQuality);
    player.SetQualityStr("ultra");
    EXPECT_EQ(player.quality, 0);
}

TEST(SPlayerTest, LevelsOpenInOneChain) {
    SPlayer player;
    ScriptPlayer* five = player.OpenLayer(5, 0);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(player.OpenLayer(5, 0), five);
    ScriptPlayer* two = player.OpenLayer(2, 0);
    std::vector<int> depths;
    for (ScriptPlayer* l = &player; l; l = l->nextLayer)
        depths.push_back(l->depth);
    EXPECT_EQ(depths, (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(two->splayer, &player);
    player.ClearLayer(7);
    player.ClearLayer(2);
    EXPECT_EQ(player.nextLayer, five);

    ASSERT_TRUE(movie::Load(player, SixFrames()));
    EXPECT_EQ(player.OpenLayer(0, 1), &player);
    EXPECT_NE(player.Buffer(), nullptr) << "kept";
    player.OpenLayer(0, 0);
    EXPECT_EQ(player.Buffer(), nullptr);
    EXPECT_EQ(player.nextLayer, nullptr) << "clearing level 0 clears the player";
}

} // namespace

namespace {

TEST(ScriptThreadTest, AssetLibrariesDefineButPlaceAndQueueNothing) {
    const Bytes file =
        movie::Movie(movie::Concat({Square(), movie::PlaceObject2(1, kSquare), movie::DoAction({0x07, 0}),
                                    movie::ShowFrame(), movie::End()}));
    SPlayer player;
    player.isAssetPlayer = true;
    ASSERT_TRUE(movie::Load(player, file));
    EXPECT_NE(player.FindCharacter(kSquare), nullptr) << "defined as the data completed";
    EXPECT_EQ(player.DrawFrame(0, 1), 0);
    EXPECT_EQ(player.rootObject, nullptr);
    EXPECT_EQ(player.display.actionList.Pending(), 0u);
}

TEST(ScriptThreadTest, ButtonsKeepTheirFirstSoundAndColourTransform) {
    const auto extra = [](int code, uint8_t marker) {
        movie::BitWriter w;
        w.U16(9);
        w.U8(marker);
        return movie::Tag(code, w.out);
    };
    movie::BitWriter button;
    button.U16(9);
    button.U8(0);
    const Bytes file =
        movie::Movie(movie::Concat({movie::Tag(7, button.out), extra(17, 0xA1), extra(17, 0xA2),
                                    extra(23, 0xB1), extra(23, 0xB2), movie::ShowFrame(), movie::End()}));
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, file));
    player.DrawFrame(0, 1);
    SCharacter* ch = player.FindCharacter(9);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->type, buttonChar);
    ASSERT_NE(ch->soundData, nullptr);
    EXPECT_EQ(ch->soundData[0], 0xA1);
    ASSERT_NE(ch->cxformData, nullptr);
    EXPECT_EQ(ch->cxformData[0], 0xB1);
}

} // namespace
