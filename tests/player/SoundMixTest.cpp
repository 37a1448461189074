#include "player/sound/CSoundChannel.h"
#include "player/sound/CSoundDecomp.h"
#include "player/sound/CSoundMix.h"
#include "player/sound/SoundSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kOut = sndStereo | snd16Bit | snd44K;

// An uncompressed sound over caller-held data.
template <typename Sample> CSound PcmSound(std::vector<Sample>& data, int format) {
    CSound sound;
    sound.format = format;
    sound.samples = reinterpret_cast<uint8_t*>(data.data());
    sound.sampleCount = int32_t(data.size() * sizeof(Sample) / BytesPerBlock(format));
    return sound;
}

// A channel released by the test when it goes out of scope; the list keeps its own reference.
struct Channel {
    explicit Channel(CSound* sound) : channel(new CSoundChannel) { channel->sound = sound; }
    ~Channel() { channel->Release(); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    CSoundChannel* operator->() const { return channel; }
    operator CSoundChannel*() const { return channel; }
    CSoundChannel* channel;
};

std::vector<int16_t> Mix(CSoundMix& mix) {
    mix.MixBuffer();
    const int16_t* out = reinterpret_cast<const int16_t*>(mix.buffers[0]);
    return std::vector<int16_t>(out, out + mix.bufferFrames * 2);
}

int ListLength(const CSoundMix& mix) {
    int n = 0;
    for (CSoundChannel* c = mix.channels; c; c = c->next)
        ++n;
    return n;
}

TEST(SoundSamples, HalfRateEightBitMonoIsDoubledWidenedAndDuplicated) {
    uint8_t data[8 * 2] = {138, 148};
    const uint8_t last = 128;
    ConvertSound(data, 4, snd22K, kOut, &last);
    const int16_t* out = reinterpret_cast<const int16_t*>(data);
    const int16_t expected[] = {1280, 1280, 2560, 2560, 3840, 3840, 5120, 5120};
    EXPECT_TRUE(std::equal(expected, expected + 8, out));
}

TEST(SoundSamples, RateSizeAndChannelConversionsInvert) {
    // Down to 11,025 Hz 8-bit mono and back keeps a slow signal within the 8-bit step.
    std::vector<int16_t> data(64 * 2);
    for (int i = 0; i < 64; ++i)
        data[2 * i] = data[2 * i + 1] = int16_t(i * 256);
    const std::vector<int16_t> original = data;
    ConvertSound(data.data(), 64, kOut, snd11K, nullptr);
    const uint8_t* narrow = reinterpret_cast<const uint8_t*>(data.data());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(narrow[i], 128 + 4 * i + 1) << i; // each frame the mean of four, high byte kept
    const uint8_t last = narrow[0];
    ConvertSound(data.data(), 64, snd11K, kOut, &last);
    for (int i = 4; i < 64; ++i)
        EXPECT_NEAR(data[2 * i], original[2 * i], 4 * 256) << i;
    // Stereo to mono averages with signed division.
    int16_t pair[] = {-3, 0, 7, 8};
    ConvertSound(pair, 4, sndStereo | snd16Bit | snd22K, snd16Bit | snd22K, nullptr);
    EXPECT_EQ(pair[0], -1);
    EXPECT_EQ(pair[1], 7);
}

TEST(SoundSamples, EnvelopeRampsToTheBoundaryThenAlongTheNextSegment) {
    SoundEnvelope envelope;
    envelope.count = 3;
    envelope.points[0] = {0, 0, 0};
    envelope.points[1] = {100, 32768, 32768};
    envelope.points[2] = {300, 0, 32768};
    std::vector<int16_t> data(400 * 2, 10000);
    ApplyEnvelope(kOut, data.data(), 400, 0, &envelope);
    EXPECT_EQ(data[0], 0);
    EXPECT_NEAR(data[2 * 50], 5000, 2);
    EXPECT_NEAR(data[2 * 100], 10000, 2);
    EXPECT_NEAR(data[2 * 200], 5000, 2) << "left falls along the second segment";
    EXPECT_EQ(data[2 * 200 + 1], 10000) << "right stays at unity";
    EXPECT_EQ(data[2 * 350], 0) << "after the last point its levels hold";

    // The same envelope applied in two buffers gives the same samples.
    std::vector<int16_t> split(400 * 2, 10000);
    ApplyEnvelope(kOut, split.data(), 150, 0, &envelope);
    ApplyEnvelope(kOut, split.data() + 150 * 2, 250, 150, &envelope);
    EXPECT_EQ(split, data);
}

TEST(SoundSamples, EmptyEnvelopeSegmentsTakeTheirEndLevels) {
    SoundEnvelope envelope;
    envelope.count = 3;
    envelope.points[0] = {0, 32768, 32768};
    envelope.points[1] = {2, 32768, 32768}; // less than one frame at 11,025 Hz
    envelope.points[2] = {2, 0, 16384};     // a segment of no length at all
    std::vector<uint8_t> data(40 * 2, 200);
    ApplyEnvelope(sndStereo | snd11K, data.data(), 160, 0, &envelope);
    // Both segments are shorter than a frame: the walk lands on the last point at once.
    EXPECT_EQ(data[0], 128) << "left silenced";
    EXPECT_EQ(data[2], 128);
    EXPECT_EQ(data[3], 128 + 36) << "right at half";
    EXPECT_EQ(data[79], 128 + 36);
    EXPECT_TRUE(IsStereo(&envelope));
}

TEST(SoundSamples, TransformsScaleOnlySixteenBitStereo) {
    SoundXform xform;
    xform.rr = 60;
    int16_t stereo[] = {10000, 10000, -20000, 30000};
    ApplySoundXform(stereo, 2, kOut, &xform);
    EXPECT_EQ(stereo[0], 10000);
    EXPECT_EQ(stereo[1], 6000);
    EXPECT_EQ(stereo[3], 18000);
    int16_t mono[] = {10000, 10000};
    ApplySoundXform(mono, 2, snd16Bit | snd44K, &xform);
    EXPECT_EQ(mono[1], 10000);

    SoundXform swap{200, 0, 100, 100, 0};
    int16_t loud[] = {30000, -100};
    ApplySoundXform(loud, 1, kOut, &swap);
    EXPECT_EQ(loud[0], -200);
    EXPECT_EQ(loud[1], 32767) << "clamped";

    SoundXform half{50, 100, 0, 0, 100}, out;
    ConcatSoundXform(&out, &half, &swap);
    EXPECT_EQ(out.volume, 100);
    EXPECT_EQ(out.ll, 0);
    EXPECT_EQ(out.lr, 100);
    ConcatSoundXform(&half, &half, &half); // out may be an operand
    EXPECT_EQ(half.volume, 25);
}

TEST(SoundSamples, RampsKeepUnityAndSilenceAndClamp) {
    int16_t wide[] = {1000, -1000, 32000};
    ApplyRamp16(wide, 3, 1, 0x40000000, 0);
    EXPECT_EQ(wide[1], -1000);
    ApplyRamp16(wide, 3, 1, 0x40000000 * 1 + 0x3FFFFFFF, 0); // nearly double
    EXPECT_EQ(wide[2], 32767);
    EXPECT_EQ(wide[1], -2000);
    uint8_t narrow[] = {200, 10};
    ApplyRamp8(narrow, 2, 1, 0, 0);
    EXPECT_EQ(narrow[0], 128);
    EXPECT_EQ(narrow[1], 128);
}

TEST(SoundMix, SourcesSumAndClip) {
    struct Case {
        int outFormat;
        int soundFormat;
        int value;
        int expected;
    } cases[] = {
        {kOut, kOut, 20000, 32767}, {kOut, kOut, -20000, -32768},
        {snd44K, snd44K, 0, 0},     // 8-bit: three times -128 clamps at 0
        {snd44K, snd44K, 200, 255}, // and three times +72 at 255
        {kOut, kOut, 1000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outFormat << " " << c.value);
        CSoundMix mix;
        mix.SetFormat(c.outFormat);
        mix.OpenMixer(64);
        const bool wide = (c.soundFormat & snd16Bit) != 0;
        std::vector<int16_t> words(64 * 2, int16_t(c.value));
        std::vector<uint8_t> bytes(64, uint8_t(c.value));
        CSound sound = wide ? PcmSound(words, c.soundFormat) : PcmSound(bytes, c.soundFormat);
        Channel a(&sound), b(&sound), d(&sound);
        mix.AddSound(a);
        mix.AddSound(b);
        mix.AddSound(d);
        mix.MixBuffer();
        if (c.outFormat & snd16Bit)
            EXPECT_EQ(reinterpret_cast<int16_t*>(mix.buffers[0])[5], c.expected);
        else
            EXPECT_EQ(mix.buffers[0][5], c.expected);
    }
}

TEST(SoundMix, OfflineMixerGivesOneFrameAtTwelveFps) {
    CSoundMix mix;
    uint8_t* buffer = mix.OpenMixer(3675);
    EXPECT_EQ(buffer, mix.buffers[0]);
    EXPECT_EQ(mix.bufferCount, 1);
    EXPECT_EQ(mix.bufferFrames, 3675);
    EXPECT_EQ(mix.sound.sampleCount, 3675);
    EXPECT_EQ(mix.sound.samples, buffer);
    EXPECT_EQ(mix.sndChannel, nullptr);
    std::vector<int16_t> data(3675 * 3 * 2, 7);
    CSound sound = PcmSound(data, kOut);
    Channel channel(&sound);
    mix.AddSound(channel);
    EXPECT_EQ(mix.sndChannel, nullptr) << "an offline mixer never opens the device";
    EXPECT_EQ(Mix(mix)[3674 * 2 + 1], 7);
}

TEST(SoundMix, OddBufferLengthsHoldTheLastConvertedFrame) {
    CSoundMix mix;
    mix.OpenMixer(3675);
    // A first sound leaves its samples in the scratch buffer.
    std::vector<int16_t> loud(3675 * 2, 1000);
    CSound first = PcmSound(loud, kOut);
    Channel a(&first);
    mix.AddSound(a);
    mix.MixBuffer();
    mix.PurgeList();
    // 1837 frames at 22,050 Hz become 3674 at 44,100 Hz: the 3675th repeats the last.
    std::vector<uint8_t> narrow(3675, 200);
    CSound second = PcmSound(narrow, snd22K);
    Channel b(&second);
    mix.AddSound(b);
    const std::vector<int16_t> out = Mix(mix);
    EXPECT_EQ(out[3673 * 2], 72 * 256);
    EXPECT_EQ(out[3674 * 2], 72 * 256);
    EXPECT_EQ(out[3674 * 2 + 1], 72 * 256);
}

TEST(SoundMix, EightBitHalfRateCarriesTheLastFrameAcrossBuffers) {
    CSoundMix mix;
    mix.OpenMixer(4);
    std::vector<uint8_t> data = {128, 128, 138, 148};
    CSound sound = PcmSound(data, snd22K);
    Channel channel(&sound);
    mix.AddSound(channel);
    EXPECT_EQ(Mix(mix)[0], 0);
    const std::vector<int16_t> second = Mix(mix);
    EXPECT_EQ(second, (std::vector<int16_t>{1280, 1280, 2560, 2560, 3840, 3840, 5120, 5120}));
}

TEST(SoundMix, LoopsPlayFromTheInPoint) {
    std::vector<int16_t> data(16 * 2);
    for (int i = 0; i < 16; ++i)
        data[2 * i] = data[2 * i + 1] = int16_t(i + 1);
    CSound sound = PcmSound(data, kOut);
    for (int loops : {0, 1, 3}) {
        SCOPED_TRACE(loops);
        CSoundMix mix;
        mix.OpenMixer(12);
        Channel channel(&sound);
        channel->loops = loops;
        channel->inPoint = 4;
        mix.AddSound(channel);
        std::vector<int16_t> heard;
        for (int b = 0; b < 4; ++b) {
            const std::vector<int16_t> out = Mix(mix);
            for (size_t i = 0; i < out.size(); i += 2)
                heard.push_back(out[i]);
        }
        const int plays = loops > 1 ? loops : 1;
        for (int p = 0; p < plays; ++p) {
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(heard[size_t(p * 12 + i)], i + 5);
        }
        EXPECT_EQ(heard[size_t(plays * 12)], 0);
        mix.PurgeList();
        EXPECT_EQ(mix.channels, nullptr) << "ended and dropped";
    }
}

TEST(SoundMix, StopStartOnceAndEmptyRangesAddNothing) {
    std::vector<int16_t> data(64 * 2, 5);
    CSound sound = PcmSound(data, kOut);
    CSoundMix mix;
    mix.OpenMixer(16);
    Channel first(&sound), second(&sound);
    mix.AddSound(first);
    mix.AddSound(second);
    ASSERT_EQ(ListLength(mix), 2);

    Channel once(&sound);
    once->syncFlags = CSoundChannel::syncNoMultiple;
    mix.AddSound(once);
    EXPECT_EQ(ListLength(mix), 2);

    Channel stop(&sound);
    stop->syncFlags = CSoundChannel::syncStop;
    mix.AddSound(stop);
    EXPECT_EQ(ListLength(mix), 0);
    EXPECT_EQ(first->mixer, nullptr);
    EXPECT_EQ(stop->mixer, nullptr);

    mix.AddSound(once);
    EXPECT_EQ(ListLength(mix), 1) << "start-once plays when the sound is silent";

    const struct { int32_t in, out; } empty[] = {{40, 40}, {50, 10}, {64, INT32_MAX}, {100, 200}};
    for (const auto& range : empty) {
        Channel c(&sound);
        c->inPoint = range.in;
        c->outPoint = range.out;
        mix.AddSound(c);
        EXPECT_EQ(c->mixer, nullptr) << range.in << ".." << range.out;
    }

    CSound unknown = sound;
    for (int compression : {0x40, 0x70, 0xF0}) {
        unknown.format = kOut | compression;
        Channel c(&unknown);
        mix.AddSound(c);
        EXPECT_EQ(c->mixer, nullptr) << compression;
    }
}

TEST(SoundMix, NinthChannelAdvancesUnheardAndEndsOnTime) {
    std::vector<int16_t> data(40 * 2, 1000);
    CSound sound = PcmSound(data, kOut);
    CSoundMix mix;
    mix.OpenMixer(16);
    std::vector<CSoundChannel*> channels;
    for (int i = 0; i < 9; ++i) {
        channels.push_back(new CSoundChannel);
        channels.back()->sound = &sound;
        mix.AddSound(channels.back());
    }
    EXPECT_EQ(Mix(mix)[0], 8000);
    EXPECT_EQ(Mix(mix)[0], 8000);
    const std::vector<int16_t> last = Mix(mix); // frames 32..39, then silence
    EXPECT_EQ(last[7 * 2], 8000);
    EXPECT_EQ(last[8 * 2], 0);
    for (CSoundChannel* c : channels)
        EXPECT_TRUE(c->remove) << "every channel, the unheard one too, ended with the sound";
    mix.PurgeList();
    for (CSoundChannel* c : channels)
        EXPECT_EQ(c->Release(), 0);
}

struct Feed {
    int blocks = 0; // blocks still to give
    int answer = 1; // what the procedure returns when it has none
};

int FeedProc(CSoundChannel* channel) {
    auto* feed = static_cast<Feed*>(channel->streamRef);
    if (feed->blocks == 0)
        return feed->answer;
    --feed->blocks;
    channel->decomp->Setup(channel->sound, 0);
    channel->blockRemaining = channel->sound->sampleCount;
    return 1;
}

TEST(SoundMix, StreamWithoutBlocksPlaysSilenceCountedOnlyWhenNotStalled) {
    std::vector<int16_t> block(32 * 2, 3000);
    CSound sound = PcmSound(block, kOut);
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        CSoundMix mix;
        mix.OpenMixer(32);
        Feed feed{1, answer};
        Channel channel(&sound);
        channel->streamProc = &FeedProc;
        channel->streamRef = &feed;
        mix.AddSound(channel);
        const std::vector<int16_t> first = Mix(mix);
        EXPECT_EQ(first[0], 0) << "faded in";
        EXPECT_NEAR(first[31 * 2], 3000 * 31 / 32, 2) << "over the first buffer";
        EXPECT_EQ(channel->bufferFrames[0], 32);
        const std::vector<int16_t> second = Mix(mix);
        EXPECT_EQ(second[10], 0) << "no block: silence";
        EXPECT_EQ(channel->bufferFrames[0], answer ? 32 : 0);
        EXPECT_EQ(channel->stalled, answer ? 0 : 1);
    }
}

TEST(SoundMix, StreamWithoutFramesIsRefused) {
    std::vector<int16_t> none;
    CSound sound = PcmSound(none, kOut);
    CSoundMix mix;
    mix.OpenMixer(32);
    Feed feed;
    Channel channel(&sound);
    channel->streamProc = &FeedProc;
    channel->streamRef = &feed;
    mix.AddSound(channel);
    EXPECT_EQ(channel->mixer, nullptr);
    EXPECT_EQ(channel->ElapsedFrames(), 0);
}

const char* TestLinkageName(const SCharacter* character) {
    return reinterpret_cast<const char*>(character);
}

TEST(SoundMix, RemoveTaggedMatchesTagAndLinkageName) {
    // The player's own link is put back for the tests that play movies.
    const auto playerLinkageName = CSoundMix::links.linkageName;
    CSoundMix::links.linkageName = &TestLinkageName;
    std::vector<int16_t> data(64 * 2, 5);
    CSound sound = PcmSound(data, kOut);
    CSoundMix mix;
    mix.OpenMixer(16);
    static const char kBeep[] = "beep", kBoop[] = "boop", kBeepUpper[] = "Beep";
    const struct {
        intptr_t tag;
        const char* name;
    } started[] = {{1, kBeep}, {1, kBoop}, {2, kBeep}, {1, nullptr}, {1, kBeepUpper}};
    std::vector<std::unique_ptr<Channel>> channels;
    for (const auto& s : started) {
        channels.push_back(std::make_unique<Channel>(&sound));
        (*channels.back())->tag = s.tag;
        (*channels.back())->character = reinterpret_cast<SCharacter*>(const_cast<char*>(s.name));
        mix.AddSound(*channels.back());
    }
    mix.RemoveTagged(1, "beep");
    EXPECT_EQ((*channels[0])->mixer, nullptr);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ((*channels[size_t(i)])->mixer, &mix) << i;
    mix.RemoveTagged(1, nullptr);
    EXPECT_EQ(ListLength(mix), 1);
    EXPECT_EQ((*channels[2])->mixer, &mix);
    CSoundMix::links.linkageName = playerLinkageName;
}

TEST(SoundMix, DestructionAndStopReleaseTheListsReference) {
    std::vector<int16_t> data(64 * 2, 5);
    CSound sound = PcmSound(data, kOut);
    auto* kept = new CSoundChannel;
    kept->sound = &sound;
    auto* stopped = new CSoundChannel;
    stopped->sound = &sound;
    {
        CSoundMix mix;
        mix.OpenMixer(16);
        mix.AddSound(kept);
        mix.AddSound(stopped);
        EXPECT_EQ(kept->refCount, 2);
        stopped->Stop();
        EXPECT_EQ(stopped->refCount, 1);
        EXPECT_EQ(ListLength(mix), 1);
    }
    EXPECT_EQ(kept->mixer, nullptr);
    EXPECT_EQ(kept->Release(), 0);
    EXPECT_EQ(stopped->Release(), 0);

    // The starter may release at once: the list keeps the channel until it ends.
    CSoundMix mix;
    mix.OpenMixer(64);
    auto* fire = new CSoundChannel;
    fire->sound = &sound;
    mix.AddSound(fire);
    EXPECT_EQ(fire->Release(), 1);
    EXPECT_EQ(Mix(mix)[0], 5);
    mix.MixBuffer();
    mix.PurgeList();
    EXPECT_EQ(mix.channels, nullptr);
}

} // namespace
