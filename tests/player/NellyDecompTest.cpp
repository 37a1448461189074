#include "player/sound/CNellyDecomp.h"
#include "player/sound/CSound.h"

#include "sound/SoundCodecPeer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::vector<uint8_t>> NellyPackets(int blocks) {
    return soundpeer::Encode("nellymoser", soundpeer::Tone(256 * blocks, 1, 22050), 1, 22050);
}

CSound NellySound(std::vector<uint8_t>& bytes) {
    CSound sound;
    sound.format = sndCompressNelly | snd16Bit | snd22K;
    sound.samples = bytes.data();
    sound.dataLength = int32_t(bytes.size());
    sound.sampleCount = int32_t(bytes.size() / 64 * 256);
    return sound;
}

TEST(NellyDecomp, EachBlockGives256SamplesLikeThePeer) {
    const auto packets = NellyPackets(10);
    ASSERT_GE(packets.size(), 5u);
    std::vector<uint8_t> bytes;
    for (const auto& packet : packets) {
        ASSERT_EQ(packet.size(), 64u);
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    }
    const std::vector<int16_t> peer = soundpeer::DecodePackets("nellymoser", packets, 1, 22050);
    ASSERT_EQ(peer.size(), packets.size() * 256);
    CSound sound = NellySound(bytes);
    CNellyDecomp decomp;
    decomp.Setup(&sound, 1);
    // Requests that cross block boundaries at odd places.
    std::vector<int16_t> out(peer.size());
    int32_t at = 0;
    for (int32_t piece : {1, 255, 300, 7, 1000}) {
        const int32_t n = std::min(piece, int32_t(out.size()) - at);
        decomp.Decompress(out.data() + at, n);
        at += n;
    }
    decomp.Decompress(out.data() + at, int32_t(out.size()) - at);
    EXPECT_EQ(out, peer);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int16_t s) { return std::abs(s) > 1000; }));

    // Restarted, it begins again at the first block; skipping moves without output.
    decomp.Setup(&sound, 1);
    decomp.Decompress(nullptr, 300);
    std::vector<int16_t> again(10);
    decomp.Decompress(again.data(), 10);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), peer.begin() + 300));
}

TEST(NellyDecomp, StopsAtTheEndOfItsData) {
    const auto packets = NellyPackets(4);
    std::vector<uint8_t> bytes;
    for (const auto& packet : packets)
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    for (size_t keep : {size_t(0), size_t(63), size_t(64 + 10), bytes.size()}) {
        SCOPED_TRACE(keep);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + ptrdiff_t(keep));
        cut.shrink_to_fit();
        CSound sound = NellySound(cut);
        sound.samples = cut.empty() ? nullptr : cut.data();
        sound.sampleCount = 4096; // more than the data holds
        CNellyDecomp decomp;
        decomp.Setup(&sound, 1);
        std::vector<int16_t> out(4096, 1);
        decomp.Decompress(out.data(), 4096);
        const size_t whole = keep / 64 * 256;
        EXPECT_TRUE(std::all_of(out.begin() + ptrdiff_t(whole), out.end(), [](int16_t s) { return s == 0; }));
    }
}

} // namespace
