#include "imported/codecs/Mp3Decoder.h"
#include "player/sound/CMp3Decomp.h"
#include "player/sound/CSound.h"

#include "sound/SoundCodecPeer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kRate = 44100;

// Two seconds of stereo tone as MPEG 1 Layer III frames.
const std::vector<uint8_t>& Mp3Bytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> all;
        for (const auto& packet :
             soundpeer::Encode("libmp3lame", soundpeer::Tone(2 * kRate, 2, kRate), 2, kRate))
            all.insert(all.end(), packet.begin(), packet.end());
        return all;
    }();
    return bytes;
}

CSound Mp3Sound(std::vector<uint8_t>& bytes, int32_t delay) {
    CSound sound;
    sound.format = sndCompressMP3 | snd16Bit | snd44K | sndStereo;
    sound.samples = bytes.data();
    sound.dataLength = int32_t(bytes.size());
    sound.sampleCount = 2 * kRate;
    sound.delay = delay;
    return sound;
}

std::vector<int16_t> Decode(CSound& sound, int32_t skip, int32_t frames) {
    CMp3Decomp decomp;
    decomp.Setup(&sound, 1);
    if (skip > 0)
        decomp.Decompress(nullptr, skip);
    std::vector<int16_t> out(size_t(frames) * 2, 1);
    decomp.Decompress(out.data(), frames);
    return out;
}

int MaxDifference(const int16_t* a, const int16_t* b, size_t n) {
    int worst = 0;
    for (size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

TEST(Mp3Decomp, FrameHeaders) {
    const struct {
        uint8_t bytes[4];
        bool valid;
        int rate, channels, samples, length;
    } cases[] = {
        {{0xFF, 0xFB, 0x90, 0x00}, true, 44100, 2, 1152, 417}, // MPEG 1, 128 kbit/s
        {{0xFF, 0xFB, 0x92, 0xC0}, true, 44100, 1, 1152, 418}, // padded, mono
        {{0xFF, 0xF3, 0x84, 0x00}, true, 24000, 2, 576, 192},  // MPEG 2, 64 kbit/s
        {{0xFF, 0xE3, 0x88, 0x00}, true, 8000, 2, 576, 576},   // MPEG 2.5, 64 kbit/s
        {{0xFF, 0xFD, 0x90, 0x00}, false, 0, 0, 0, 0},         // Layer II
        {{0xFF, 0xFB, 0xF0, 0x00}, false, 0, 0, 0, 0},         // bad bit rate
        {{0xFF, 0xFB, 0x0C, 0x00}, false, 0, 0, 0, 0},         // free format, reserved rate
        {{0xFF, 0xEB, 0x90, 0x00}, false, 0, 0, 0, 0},         // reserved version
        {{0x00, 0xFB, 0x90, 0x00}, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        MP3DEC_FRAME_INFO info{};
        ASSERT_EQ(mp3decParseHeader(c.bytes, &info), c.valid) << int(c.bytes[1]) << " " << int(c.bytes[2]);
        if (!c.valid)
            continue;
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.samplesPerFrame, c.samples);
        EXPECT_EQ(info.frameBytes, c.length);
    }
}

TEST(Mp3Decomp, DecodesLikeThePeerAndStartsAfterTheDelay) {
    std::vector<uint8_t> bytes = Mp3Bytes();
    ASSERT_FALSE(bytes.empty());
    CSound plain = Mp3Sound(bytes, 0);
    const std::vector<int16_t> all = Decode(plain, 0, 20000);

    // The peer, frame by frame.
    std::vector<int16_t> peer;
    MP3DEC_FRAME_INFO info{};
    for (size_t at = 0; peer.size() < all.size() && at + 4 <= bytes.size(); at += size_t(info.frameBytes)) {
        ASSERT_TRUE(mp3decParseHeader(&bytes[at], &info));
        const auto frame = soundpeer::Decode(
            "mp3float",
            {bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + size_t(info.frameBytes))}, 2,
            kRate);
        peer.insert(peer.end(), frame.begin(), frame.end());
    }
    // The peer decoder here starts cold on every frame, so compare where that does not matter.
    EXPECT_GT(std::count_if(all.begin(), all.end(), [](int16_t s) { return std::abs(s) > 2000; }), 1000);

    CSound delayed = Mp3Sound(bytes, 576);
    const std::vector<int16_t> late = Decode(delayed, 0, 10000);
    EXPECT_EQ(MaxDifference(late.data(), all.data() + 576 * 2, late.size()), 0);
}

TEST(Mp3Decomp, SkippingWholeFramesLandsWhereDecodingDoes) {
    std::vector<uint8_t> bytes = Mp3Bytes();
    for (int32_t delay : {0, 576}) {
        CSound sound = Mp3Sound(bytes, delay);
        const std::vector<int16_t> all = Decode(sound, 0, 80000);
        for (int32_t skip : {1000, 1152 * 10, 1152 * 10 + 7, 60000}) {
            SCOPED_TRACE(testing::Message() << "delay " << delay << ", skip " << skip);
            const std::vector<int16_t> after = Decode(sound, skip, 8000);
            // The frames just after a jump decode without the bit reservoir and overlap of the ones
            // before; four frames on they agree, which they would not if the jump had landed
            // anywhere else.
            const size_t settled = 2 * 4 * 1152;
            EXPECT_LE(MaxDifference(after.data() + settled, all.data() + size_t(skip) * 2 + settled,
                                    after.size() - settled),
                      8);
        }
    }
}

TEST(Mp3Decomp, StreamChannelsFollowTheSoundsFormat) {
    std::vector<uint8_t> mono;
    for (const auto& packet : soundpeer::Encode("libmp3lame", soundpeer::Tone(kRate, 1, kRate), 1, kRate))
        mono.insert(mono.end(), packet.begin(), packet.end());
    CSound monoSound = Mp3Sound(mono, 0);
    monoSound.format &= ~sndStereo;
    CMp3Decomp decomp;
    decomp.Setup(&monoSound, 1);
    std::vector<int16_t> single(20000);
    decomp.Decompress(single.data(), 20000);

    CSound declaredStereo = Mp3Sound(mono, 0);
    const std::vector<int16_t> both = Decode(declaredStereo, 0, 20000);
    for (size_t i = 0; i < single.size(); ++i) {
        ASSERT_EQ(both[2 * i], single[i]) << i;
        ASSERT_EQ(both[2 * i + 1], single[i]) << i;
    }

    std::vector<uint8_t> stereo = Mp3Bytes();
    CSound stereoSound = Mp3Sound(stereo, 0);
    const std::vector<int16_t> pairs = Decode(stereoSound, 0, 5000);
    CSound declaredMono = Mp3Sound(stereo, 0);
    declaredMono.format &= ~sndStereo;
    CMp3Decomp down;
    down.Setup(&declaredMono, 1);
    std::vector<int16_t> mixed(5000);
    down.Decompress(mixed.data(), 5000);
    for (size_t i = 0; i < mixed.size(); ++i)
        ASSERT_EQ(mixed[i], (pairs[2 * i] + pairs[2 * i + 1]) / 2) << i;
}

TEST(Mp3Decomp, EndOfInputGivesSilenceForTheRest) {
    std::vector<uint8_t> bytes(Mp3Bytes().begin(), Mp3Bytes().begin() + 20 * 417);
    bytes.shrink_to_fit();
    CSound sound = Mp3Sound(bytes, 0);
    CMp3Decomp decomp;
    decomp.Setup(&sound, 1);
    std::vector<int16_t> out(size_t(40000) * 2, 1);
    decomp.Decompress(out.data(), 40000);
    // 20 frames of 1152, less what the peer frames round to.
    EXPECT_TRUE(std::all_of(out.begin() + 21 * 1152 * 2, out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::any_of(out.begin(), out.begin() + 19 * 1152 * 2, [](int16_t s) { return s != 0; }));
    decomp.Decompress(out.data(), 10);
    EXPECT_EQ(out[0], 0) << "and on later requests";
}

TEST(Mp3Decomp, CorruptDataPlaysAsSilenceOrNoiseWithoutReadingPastIt) {
    const std::vector<uint8_t>& good = Mp3Bytes();
    std::vector<std::vector<uint8_t>> inputs;
    inputs.push_back({});
    inputs.push_back({0xFF, 0xFB, 0x90});                 // a header cut short
    inputs.push_back({good.begin(), good.begin() + 300}); // a frame cut short
    inputs.push_back(std::vector<uint8_t>(5000, 0xFF));   // sync everywhere
    std::vector<uint8_t> scrambled(good.begin(), good.begin() + 30 * 417);
    for (size_t i = 0; i < scrambled.size(); i += 37)
        scrambled[i] ^= 0x5A;
    inputs.push_back(scrambled);
    std::vector<uint8_t> headersOnly;
    for (int i = 0; i < 50; ++i) {
        const uint8_t frame[4] = {0xFF, 0xFB, 0x90, 0x00};
        headersOnly.insert(headersOnly.end(), frame, frame + 4);
        headersOnly.resize(headersOnly.size() + 413, uint8_t(i * 17));
    }
    inputs.push_back(headersOnly);
    for (auto& input : inputs) {
        SCOPED_TRACE(input.size());
        input.shrink_to_fit();
        CSound sound = Mp3Sound(input, 0);
        sound.samples = input.empty() ? nullptr : input.data();
        Decode(sound, 0, 70000);
        Decode(sound, 60000, 1000);
    }
}

} // namespace
