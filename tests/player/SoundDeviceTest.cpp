#include "platform/host/HeadlessAudio.h"
#include "platform/host/HostClock.h"
#include "player/sound/CSoundChannel.h"
#include "player/sound/CSoundDecomp.h"
#include "player/sound/CSoundMix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kOut = sndStereo | snd16Bit | snd44K;

// Moves the virtual clock by that many output frames and lets the device catch up.
void Play(int frames, int rate = 44100) {
    HostClock::AdvanceTo(HostClock::Nanoseconds() + uint64_t(frames) * 1000000000u / uint64_t(rate) + 1);
    HeadlessAudio::Settle();
}

std::vector<int16_t> Played() {
    const std::vector<uint8_t> bytes = HeadlessAudio::TakePlayed();
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Frame i holds i on the left and -i on the right.
struct CountingSound {
    explicit CountingSound(int frames) : data(size_t(frames) * 2) {
        for (int i = 0; i < frames; ++i) {
            data[2 * size_t(i)] = int16_t(i);
            data[2 * size_t(i) + 1] = int16_t(-i);
        }
        sound.format = kOut;
        sound.samples = reinterpret_cast<uint8_t*>(data.data());
        sound.sampleCount = frames;
    }
    std::vector<int16_t> data;
    CSound sound;
};

TEST(SoundDevice, FirstSoundOpensTheDeviceAndBuffersAlternate) {
    HeadlessAudio::TakePlayed();
    const int opened = HeadlessAudio::OpenCount();
    CountingSound counting(3 * 2048 + 100);
    CSoundMix mix;
    EXPECT_EQ(mix.deviceOpen, 0);
    auto* channel = new CSoundChannel;
    channel->sound = &counting.sound;
    mix.AddSound(channel);
    channel->Release();
    EXPECT_EQ(mix.deviceOpen, 1);
    EXPECT_NE(mix.sndChannel, nullptr);
    EXPECT_EQ(mix.bufferCount, 2);
    EXPECT_EQ(mix.bufferFrames, 2048);
    EXPECT_EQ(mix.headers[1].numFrames, 2048u);
    EXPECT_EQ(mix.headers[0].sampleRate, 44100u << 16);
    EXPECT_EQ(mix.headers[0].sampleSize, 16);

    // Each finished buffer is rebuilt on the device's thread with the next part of the sound.
    Play(3 * 2048);
    Play(2048);
    const std::vector<int16_t> played = Played();
    ASSERT_EQ(played.size(), size_t(4 * 2048 * 2));
    for (int i = 0; i < 3 * 2048 + 100; i += 97)
        ASSERT_EQ(played[2 * size_t(i)], i) << i;
    EXPECT_EQ(played[2 * size_t(3 * 2048 + 100)], 0);
    EXPECT_EQ(HeadlessAudio::OpenCount(), opened + 1);
    mix.PurgeList();
    EXPECT_EQ(mix.channels, nullptr) << "ended on the device thread, dropped on the main thread";
}

TEST(SoundDevice, NewFormatReopensTheDeviceWhileChannelsPlay) {
    CountingSound counting(100000);
    CSoundMix mix;
    auto* channel = new CSoundChannel;
    channel->sound = &counting.sound;
    mix.AddSound(channel);
    const int opened = HeadlessAudio::OpenCount();
    mix.SetFormat(kOut);
    EXPECT_EQ(HeadlessAudio::OpenCount(), opened) << "unchanged format";
    mix.SetFormat(snd16Bit | snd22K);
    EXPECT_EQ(HeadlessAudio::OpenCount(), opened + 1);
    EXPECT_EQ(mix.bufferFrames, 1024);
    EXPECT_EQ(mix.headers[0].numChannels, 1u);
    HeadlessAudio::TakePlayed();
    Play(1024, 22050);
    EXPECT_EQ(Played().size(), size_t(1024));
    mix.RemoveAll();
    mix.SetFormat(kOut);
    EXPECT_EQ(mix.deviceOpen, 0) << "nothing listed: stays closed";
    channel->Release();
}

struct Stream {
    int blocks;
};

int StreamProc(CSoundChannel* channel) {
    auto* stream = static_cast<Stream*>(channel->streamRef);
    if (stream->blocks-- <= 0)
        return 0;
    channel->decomp->Setup(channel->sound, 0);
    channel->blockRemaining = channel->sound->sampleCount;
    return 1;
}

TEST(SoundDevice, ElapsedFramesCountsPlayedStreamBlocks) {
    CountingSound block(1470); // one movie frame at 30 fps
    CSoundMix mix;
    Stream stream{1000};
    auto* channel = new CSoundChannel;
    channel->sound = &block.sound;
    channel->streamProc = &StreamProc;
    channel->streamRef = &stream;
    mix.AddSound(channel);
    EXPECT_EQ(channel->ElapsedFrames(), 0);
    Play(2 * 2048);
    EXPECT_EQ(channel->playedFrames, 2 * 2048);
    EXPECT_EQ(channel->ElapsedFrames(), (2 * 2048 + 735) / 1470);
    // Between callbacks the clock since the last one adds its share, up to 63 units.
    HostClock::AdvanceTo(HostClock::Nanoseconds() + 500000000);
    EXPECT_EQ(channel->ElapsedFrames(), (2 * 2048 + 63 * 44 + 735) / 1470);
    channel->Stop();
    EXPECT_EQ(channel->ElapsedFrames(), 0);
    EXPECT_EQ(channel->Release(), 0);
}

TEST(SoundDevice, SharedMixerIsBuiltOnceOnFirstUse) {
    CSoundMix& mix = theSoundMix();
    EXPECT_EQ(&mix, &theSoundMix());
    EXPECT_EQ(mix.sound.format, kOut);
    EXPECT_EQ(mix.bufferLength44, 2048);
}

TEST(SoundDevice, MainThreadChangesChannelsWhileTheDeviceMixes) {
    CountingSound counting(5000);
    CountingSound block(735);
    CSoundMix mix;
    Stream stream{1 << 30};
    for (int round = 0; round < 200; ++round) {
        auto* event = new CSoundChannel;
        event->sound = &counting.sound;
        event->loops = 2;
        mix.AddSound(event);
        auto* streaming = new CSoundChannel;
        streaming->sound = &block.sound;
        streaming->streamProc = &StreamProc;
        streaming->streamRef = &stream;
        mix.AddSound(streaming);
        HostClock::AdvanceTo(HostClock::Nanoseconds() + 20000000);
        event->Release(); // the list's reference keeps it while the device mixes it
        streaming->ElapsedFrames();
        if (round % 3 == 0)
            mix.RemoveAll();
        else if (round % 3 == 1)
            mix.FreeSound(&block.sound);
        streaming->Stop();
        streaming->Release();
    }
    HeadlessAudio::Settle();
    mix.RemoveAll();
    EXPECT_EQ(mix.channels, nullptr);
}

} // namespace

namespace {

// SDL's dummy driver consumes audio on a thread of its own at the real rate.
TEST(SoundDevice, SdlOutputRunsTheCompletionRoutineOnItsThread) {
    setenv("ORVEX_HOST", "sdl2", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CountingSound block(1470);
    Stream stream{1 << 30};
    {
        CSoundMix mix;
        auto* channel = new CSoundChannel;
        channel->sound = &block.sound;
        channel->streamProc = &StreamProc;
        channel->streamRef = &stream;
        mix.AddSound(channel);
        ASSERT_NE(mix.sndChannel, nullptr);
        int32_t played = 0;
        for (int wait = 0; wait < 500 && played < 3 * 2048; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            CSoundMix::Lock lock(mix.section);
            played = channel->playedFrames;
        }
        EXPECT_GE(played, 3 * 2048) << "buffers went on being refilled";
        channel->Release();
    }
    setenv("ORVEX_HOST", "headless", 1);
}

} // namespace
