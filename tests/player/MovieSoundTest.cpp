#include "platform/host/HostAudio.h"
#include "platform/host/HostClock.h"
#include "player/core/SPlayer.h"
#include "player/sound/CSoundChannel.h"
#include "player/sound/CSoundMix.h"
#include "scenes/MovieBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using movie::Bytes;

constexpr int kMono16At44 = 0x3E; // little-endian uncompressed, 44,100 Hz, 16-bit, mono
constexpr int kBlock = 3675;      // one frame at 12 fps

// Moves the virtual clock by that many output frames and lets the device catch up.
void Play(int frames) {
    HostClock::AdvanceTo(HostClock::Nanoseconds() + uint64_t(frames) * 1000000000u / 44100u + 1);
    HeadlessAudio::Settle();
}

// The left channel of what the device played.
std::vector<int16_t> PlayedLeft() {
    const std::vector<uint8_t> bytes = HeadlessAudio::TakePlayed();
    std::vector<int16_t> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); i++)
        std::memcpy(&left[i], bytes.data() + 4 * i, 2);
    return left;
}

std::vector<CSoundChannel*> Listed() {
    CSoundMix& mix = theSoundMix();
    CSoundMix::Lock lock(mix.section);
    std::vector<CSoundChannel*> out;
    for (CSoundChannel* c = mix.channels; c; c = c->next) {
        if (!c->remove)
            out.push_back(c);
    }
    return out;
}

// Runs of equal values: (value, count).
std::vector<std::pair<int, int>> Runs(const std::vector<int16_t>& samples, size_t from) {
    std::vector<std::pair<int, int>> runs;
    for (size_t i = from; i < samples.size(); i++) {
        if (runs.empty() || runs.back().first != samples[i])
            runs.emplace_back(samples[i], 0);
        runs.back().second++;
    }
    return runs;
}

Bytes Export(int id, const char* name) {
    movie::BitWriter w;
    w.U16(1);
    w.U16(id);
    w.Str(name);
    return movie::Tag(56, w.out);
}

Bytes FreeCharacter(int id) {
    movie::BitWriter w;
    w.U16(id);
    return movie::Tag(3, w.out);
}

Bytes WithFrames(const Bytes& tags, int frames) {
    movie::Header h;
    h.frames = frames;
    return movie::Movie(tags, h);
}

class MovieSound : public ::testing::Test {
protected:
    void SetUp() override { HeadlessAudio::TakePlayed(); }
    void TearDown() override {
        // The shared device keeps playing silence; a change of format without channels closes it.
        CSoundMix& mix = theSoundMix();
        const int format = mix.sound.format;
        mix.RemoveAll();
        mix.SetFormat(format ^ snd16Bit);
        mix.SetFormat(format);
        HeadlessAudio::TakePlayed();
    }
    static void Load(SPlayer& player, const Bytes& file) {
        player.started = true;
        player.PushData(file.data(), static_cast<int>(file.size()));
        player.SetDataComplete(1);
    }
};

TEST(SoundInfo, FieldsGoToTheChannelAndTheEnvelopeKeepsEightPoints) {
    movie::BitWriter w;
    w.U8(0x20 | 0x0F); // stop; in, out, loops, envelope
    w.U32(100);
    w.U32(5000);
    w.U16(3);
    w.U8(10);
    for (int i = 0; i < 10; i++) {
        w.U32(uint32_t(i * 1000));
        w.U16(i);
        w.U16(32768 - i);
    }
    w.U8(0xAB); // what follows the record
    const Bytes& record = w.out;

    SParser reader;
    reader.Attach(record.data(), 0, static_cast<int>(record.size()));
    CSoundChannel channel;
    reader.GetSoundInfo(&channel);
    EXPECT_FALSE(reader.exhausted);
    EXPECT_EQ(reader.GetByte(), 0xAB) << "the reader ends after all ten points";
    EXPECT_EQ(channel.syncFlags, CSoundChannel::syncStop);
    EXPECT_EQ(channel.inPoint, 100);
    EXPECT_EQ(channel.outPoint, 5000);
    EXPECT_EQ(channel.loops, 3);
    ASSERT_EQ(channel.envelope.count, 8);
    EXPECT_EQ(channel.envelope.points[7], (SoundEnvelope::Point{7000, 7, 32761}));

    reader.Attach(record.data(), 0, static_cast<int>(record.size()));
    reader.GetSoundInfo(nullptr);
    EXPECT_EQ(reader.GetByte(), 0xAB) << "without a channel the record is read past";

    // Cut inside the fourth point: the points read whole stay, nothing runs past the end.
    reader.Attach(record.data(), 0, 1 + 4 + 4 + 2 + 1 + 3 * 8 + 5);
    CSoundChannel cut;
    reader.GetSoundInfo(&cut);
    EXPECT_TRUE(reader.exhausted);
    EXPECT_EQ(cut.envelope.count, 3);
}

TEST_F(MovieSound, EventSoundStartsWithItsInfoUnlessSeekingOrSilenced) {
    const Bytes tags =
        movie::Concat({movie::DefineSound(1, kMono16At44, 4410, movie::ConstantSamples16(4410, 1000)),
                       movie::StartSound(1, {0x04, 2, 0}), movie::ShowFrame(), movie::ShowFrame(),
                       FreeCharacter(1), movie::ShowFrame(), movie::End()});
    const Bytes file = WithFrames(tags, 3);
    {
        SPlayer player;
        Load(player, file);
        ASSERT_EQ(player.DrawFrame(0, 0), 0);
        const std::vector<CSoundChannel*> listed = Listed();
        ASSERT_EQ(listed.size(), 1u);
        SCharacter* ch = player.FindCharacter(1);
        EXPECT_EQ(listed[0]->sound, &ch->sound);
        EXPECT_EQ(listed[0]->character, ch);
        EXPECT_EQ(listed[0]->tag, reinterpret_cast<intptr_t>(static_cast<ScriptThread*>(&player)));
        EXPECT_EQ(listed[0]->loops, 2);
        EXPECT_EQ(ch->sound.dataLength, 4410 * 2);
        // Freeing the sound's character stops what plays from its data.
        ASSERT_EQ(player.DrawFrame(2, 0), 0);
        EXPECT_TRUE(Listed().empty());
    }
    {
        SPlayer player;
        Load(player, file);
        player.Seek(1);
        EXPECT_TRUE(Listed().empty()) << "frames replayed on the way are silent";
        player.Seek(0);
        EXPECT_EQ(Listed().size(), 1u) << "the target frame sounds";
        player.ClearScript();
        EXPECT_TRUE(Listed().empty()) << "clearing the movie stops its sounds";
    }
    {
        SPlayer player;
        player.noSound = true;
        Load(player, file);
        player.DrawFrame(0, 0);
        EXPECT_TRUE(Listed().empty());
    }
}

TEST_F(MovieSound, ChannelsAreFoundByLinkageNameAndTakeTheirClipsTransforms) {
    const Bytes sprite = movie::DefineSprite(5, {movie::StartSound(2), movie::ShowFrame(), movie::End()}, 1);
    const Bytes tags =
        movie::Concat({movie::DefineSound(1, kMono16At44, 44100, movie::ConstantSamples16(44100, 1)),
                       movie::DefineSound(2, kMono16At44, 44100, movie::ConstantSamples16(44100, 2)),
                       Export(1, "one"), Export(2, "two"), sprite, movie::StartSound(1),
                       movie::PlaceObject2(1, 5), movie::ShowFrame(), movie::End()});
    SPlayer player;
    Load(player, WithFrames(tags, 1));
    ASSERT_EQ(player.DrawFrame(0, 0), 0);
    std::vector<CSoundChannel*> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    CSoundChannel* clipSound = listed[0]->transformThread == &player ? listed[1] : listed[0];
    ScriptThread* clip = clipSound->transformThread;
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip, &player);

    player.soundXform.volume = 80;
    clip->soundXform.volume = 50;
    clip->soundXform.rr = 60;
    SoundXform x;
    CSoundMix::links.threadXform(clip, &x);
    EXPECT_EQ(x.volume, 40);
    EXPECT_EQ(x.rr, 60);
    CSoundMix::links.threadXform(&player, &x);
    EXPECT_EQ(x.volume, 80);
    EXPECT_EQ(CSoundMix::links.rootThread(clip), &player);

    // Only the named sound of the timeline that started it stops.
    theSoundMix().RemoveTagged(reinterpret_cast<intptr_t>(clip), "one");
    EXPECT_EQ(Listed().size(), 2u);
    theSoundMix().RemoveTagged(reinterpret_cast<intptr_t>(static_cast<ScriptThread*>(&player)), "one");
    listed = Listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], clipSound);
}

Bytes StreamMovie(int samplesPerBlock, bool longBlocks, int lead = 1) {
    return movie::StreamMovie(kMono16At44, samplesPerBlock, longBlocks, lead);
}

// The stream's last blocks in order, then silence; the device may still play what it held before.
void ExpectStreamEnding(const std::vector<int16_t>& left, int samplesPerBlock) {
    const auto runs = Runs(left, 0);
    const auto at = std::find_if(runs.begin(), runs.end(), [](auto r) { return r.first == 2000; });
    ASSERT_NE(at, runs.end());
    ASSERT_NE(at, runs.begin());
    ASSERT_GE(runs.end() - at, 3);
    EXPECT_EQ(at[-1].first, 1000);
    EXPECT_EQ(at[0].second, samplesPerBlock);
    EXPECT_EQ(at[1], std::make_pair(3000, samplesPerBlock));
    EXPECT_EQ(at[2].first, 0);
}

TEST_F(MovieSound, StreamPlaysItsBlocksFrameByFrameOnTheDevice) {
    SPlayer player;
    Load(player, StreamMovie(kBlock, true));
    ASSERT_EQ(player.DrawFrame(0, 0), 0);
    ASSERT_NE(player.streamChannel, nullptr);
    EXPECT_TRUE(player.StreamPlaying());
    Play(6 * kBlock);
    ExpectStreamEnding(PlayedLeft(), kBlock);
    EXPECT_GE(player.streamChannel->ElapsedFrames(), 3);

    player.StopPlay();
    EXPECT_EQ(player.streamChannel, nullptr);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(MovieSound, StreamDefinesAndStartsSoundsInStepWithItsBlocks) {
    const Bytes block = movie::ConstantSamples16(kBlock, 500);
    const Bytes tags = movie::Concat(
        {movie::SoundStreamHead(kMono16At44, kBlock), movie::SoundStreamBlock(block), movie::ShowFrame(),
         movie::DefineSound(9, kMono16At44, 44100, movie::ConstantSamples16(44100, 9)), movie::StartSound(9),
         movie::SoundStreamBlock(block), movie::ShowFrame(), movie::End()});
    SPlayer player;
    Load(player, WithFrames(tags, 2));
    ASSERT_EQ(player.DrawFrame(0, 0), 0);
    Play(2 * kBlock);
    // The stream has read frame 1 ahead of the timeline: the sound is defined and playing.
    SCharacter* sound = player.FindCharacter(9);
    ASSERT_NE(sound, nullptr);
    auto playingNine = [&] {
        const std::vector<CSoundChannel*> listed = Listed();
        return std::count_if(listed.begin(), listed.end(),
                             [&](CSoundChannel* c) { return c->sound == &sound->sound; });
    };
    EXPECT_EQ(playingNine(), 1);
    // The timeline's own StartSound is passed while the stream plays.
    ASSERT_EQ(player.DrawFrame(1, 0), 0);
    EXPECT_EQ(playingNine(), 1);
}

TEST_F(MovieSound, StreamBlocksWithShortHeadersPlayLikeLongOnes) {
    for (const bool longBlocks : {false, true}) {
        SCOPED_TRACE(longBlocks ? "long headers" : "short headers");
        SPlayer player;
        // Past the first device buffer, which fades in.
        Load(player, StreamMovie(20, longBlocks, 120));
        ASSERT_EQ(player.DrawFrame(0, 0), 0);
        ASSERT_TRUE(player.StreamPlaying());
        Play(4 * 2048);
        player.ClearScript();
        ExpectStreamEnding(PlayedLeft(), 20);
    }
}

TEST_F(MovieSound, CorruptSoundTagsPlaySilenceOrNothing) {
    struct Case {
        const char* name;
        Bytes tags;
        int missing; // bytes at the end of the file that never arrive
        bool streams;
    };
    const Bytes tiny = movie::ConstantSamples16(2, 500);
    const std::vector<Case> cases = {
        {"stream block size 0",
         movie::Concat({movie::SoundStreamHead(kMono16At44, 0), movie::SoundStreamBlock(tiny),
                        movie::ShowFrame(), movie::End()}),
         0, false},
        {"absurd stream block size",
         movie::Concat({movie::SoundStreamHead(kMono16At44, 65535), movie::SoundStreamBlock(tiny),
                        movie::ShowFrame(), movie::SoundStreamBlock({}), movie::ShowFrame(), movie::End()}),
         0, true},
        {"mp3 block of absurd sample count",
         movie::Concat({movie::SoundStreamHead(0x2E, 576),
                        movie::SoundStreamBlock({0xFF, 0xFF, 0x00, 0x80, 1, 2}), movie::ShowFrame(),
                        movie::End()}),
         0, true},
        {"stream block cut short",
         movie::Concat({movie::SoundStreamHead(kMono16At44, 400),
                        movie::SoundStreamBlock(movie::ConstantSamples16(400, 7)), movie::ShowFrame(),
                        movie::SoundStreamBlock(movie::ConstantSamples16(400, 8)), movie::ShowFrame(),
                        movie::End()}),
         600, true},
        {"stream head cut short",
         movie::Concat({movie::Tag(18, {kMono16At44}), movie::SoundStreamBlock(tiny), movie::ShowFrame(),
                        movie::End()}),
         0, false},
        {"sound of absurd frame count",
         movie::Concat({movie::DefineSound(1, kMono16At44, 0xFFFFFFFF, tiny), movie::StartSound(1),
                        movie::ShowFrame(), movie::End()}),
         0, false},
        {"sound tag cut short",
         movie::Concat(
             {movie::Tag(14, {1, 0, kMono16At44}), movie::StartSound(1), movie::ShowFrame(), movie::End()}),
         0, false},
        {"start of a shape",
         movie::Concat({movie::DefineShape(1, movie::RectShape(0, 0, 20, 20, {1, 2, 3})),
                        movie::StartSound(1), movie::ShowFrame(), movie::End()}),
         0, false},
        {"sound info cut short",
         movie::Concat({movie::DefineSound(1, kMono16At44, 2, tiny), movie::StartSound(1, {0x0F, 1, 2}),
                        movie::ShowFrame(), movie::End()}),
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes whole = WithFrames(c.tags, 2);
        const Bytes file(whole.begin(), whole.end() - c.missing);
        SPlayer player;
        Load(player, file);
        player.DoFrame(1, 0);
        EXPECT_EQ(player.StreamPlaying(), c.streams);
        Play(6 * 2048);
        player.DoFrame(1, 0);
        player.DoFrame(1, 0);
        Play(2 * 2048);
        player.ClearScript();
        EXPECT_TRUE(Listed().empty());
    }
}

// Run under the thread sanitizer: the device thread runs the stream procedure while the main
// thread seeks, clears and reloads the movie.
TEST_F(MovieSound, MainThreadSeeksAndClearsWhileTheDeviceStreams) {
    const Bytes file = StreamMovie(kBlock / 8, true, 40);
    SPlayer player;
    for (int round = 0; round < 30; round++) {
        Load(player, file);
        for (int step = 0; step < 24; step++) {
            HostClock::AdvanceTo(HostClock::Nanoseconds() + 4000000);
            // Real time for the device thread, which looks at the virtual clock once a millisecond.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            player.DoFrame(1, 0);
            if (step % 8 == 5) {
                player.Seek((round + step) % 4);
                player.Play(1);
            }
        }
        if (round % 2)
            player.FreeAll();
        player.ClearScript();
    }
    HeadlessAudio::Settle();
    EXPECT_TRUE(Listed().empty());
}

} // namespace
