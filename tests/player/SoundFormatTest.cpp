#include "player/sound/CSampleBuffer.h"
#include "player/sound/CSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// An AIFF common chunk's 80-bit rate.
void PutExtended(uint8_t out[10], double value) {
    int exponent = 0;
    const double mantissa =
        std::frexp(value, &exponent); // value = mantissa * 2^exponent, 0.5 <= mantissa < 1
    const uint64_t bits = uint64_t(std::ldexp(mantissa, 64));
    const int stored = exponent - 1 + 16383;
    out[0] = uint8_t(stored >> 8);
    out[1] = uint8_t(stored);
    for (int i = 0; i < 8; ++i)
        out[2 + i] = uint8_t(bits >> (56 - 8 * i));
}

TEST(SoundFormat, MaxAndMinCombineFlagsAndPickTheRate) {
    EXPECT_EQ(MaxSoundFormat(-1, 5), 5);
    EXPECT_EQ(MaxSoundFormat(5, -1), 5);
    EXPECT_EQ(MaxSoundFormat(0x02, 0x09), 0x0B);
    EXPECT_EQ(MaxSoundFormat(0x0C, 0x04), 0x0C);
    EXPECT_EQ(MinSoundFormat(0x0F, 0x06), 0x06);
    EXPECT_EQ(MinSoundFormat(-1, 5), -1);
    EXPECT_EQ(MinSoundFormat(0x0B, 0x0D), 0x09);
}

TEST(SoundFormat, CommonChunkRates) {
    const struct {
        double rate;
        int code;
    } cases[] = {{8000, 0},  {5512.5, 0}, {11025, 1}, {16000, 2},
                 {22050, 2}, {32000, 3},  {44100, 3}, {48000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        ExtCommonChunk chunk{};
        chunk.numChannels = 2;
        chunk.sampleSize = 16;
        chunk.numSampleFrames = 1234;
        PutExtended(chunk.sampleRate, c.rate);
        CSound sound;
        ASSERT_EQ(sound.InitFrom(&chunk), 1);
        EXPECT_EQ(sound.format, (c.code << 2) | snd16Bit | sndStereo);
        EXPECT_EQ(sound.sampleCount, 1234);
    }
    CommonChunk odd{};
    odd.numChannels = 3;
    odd.sampleSize = 16;
    CSound sound;
    EXPECT_EQ(sound.InitFrom(&odd), 0);
    odd.numChannels = 1;
    odd.sampleSize = 12;
    EXPECT_EQ(sound.InitFrom(&odd), 0);
}

TEST(SoundFormat, InitFromRateAcceptsOnlyTheFourRates) {
    const struct {
        uint32_t rate;
        int channels, bits, format;
    } cases[] = {
        {0x15888000u, 1, 8, 0x00},  {11025u << 16, 2, 16, 0x07}, {22050u << 16, 1, 16, 0x0A},
        {44100u << 16, 2, 8, 0x0D}, {8000u << 16, 1, 8, -1},     {(22050u << 16) + 1, 1, 8, -1},
        {44100u << 16, 3, 16, -1},  {44100u << 16, 1, 12, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.channels << " " << c.bits);
        CSound sound;
        sound.sampleCount = 99;
        sound.delay = 7;
        const int ok = sound.InitFrom(c.rate, c.channels, c.bits);
        EXPECT_EQ(ok, c.format >= 0 ? 1 : 0);
        EXPECT_EQ(sound.format, c.format >= 0 ? c.format : 0);
        EXPECT_EQ(sound.sampleCount, 0);
        EXPECT_EQ(sound.delay, c.format >= 0 ? 7 : 0);
    }
}

TEST(SoundFormat, SizeBytesAndReadSamples) {
    CSound sound;
    sound.format = snd16Bit | sndStereo;
    sound.sampleCount = 10;
    EXPECT_EQ(sound.SizeBytes(), 40);
    sound.format |= sndCompressADPCM;
    sound.dataLength = 17;
    EXPECT_EQ(sound.SizeBytes(), 17);
    sound.dataLength = 0;
    EXPECT_EQ(sound.SizeBytes(), 40);

    // Reading is bounded by the frame count and by the data the tag gave.
    CSound pcm;
    pcm.format = snd16Bit;
    pcm.sampleCount = 8;
    pcm.SetSampleBuffer(new CSampleBuffer(6 * 2));
    pcm.dataLength = 12;
    int16_t out[8] = {};
    EXPECT_EQ(pcm.ReadSamples(out, 16, 0), 6);
    EXPECT_EQ(pcm.ReadSamples(out, 4, 5), 1);
    EXPECT_EQ(pcm.ReadSamples(out, 16, 9), 0);
    pcm.dataLength = 0; // a sound the program made: all frames are there
    pcm.sampleCount = 6;
    EXPECT_EQ(pcm.ReadSamples(out, 16, 2), 4);
    pcm.noCopy = 1;
    EXPECT_EQ(pcm.ReadSamples(nullptr, 16, 0), 6);
    EXPECT_TRUE(pcm.IsLoaded());
    pcm.FreeSamples();
    EXPECT_FALSE(pcm.IsLoaded());
}

} // namespace
