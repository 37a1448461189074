#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "player/sound/CAdpcmDecomp.h"
#include "player/sound/CSound.h"
#include "player/sound/CSoundComp.h"
#include "player/sound/RecorderByteSink.h"

#include "sound/SoundCodecPeer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Compressed {
    std::vector<uint8_t> bytes;
    int32_t byteCount = 0;
};

class ByteVectorSink : public RecorderByteSink {
public:
    void PutByte(uint8_t byte) override { bytes.push_back(byte); }
    std::vector<uint8_t> bytes;
};

Compressed Compress(const std::vector<int16_t>& samples, bool stereo, int codeBits) {
    CSound format;
    format.format = snd16Bit | snd44K | (stereo ? sndStereo : 0);
    CSoundComp comp(&format, codeBits);
    ByteVectorSink sink;
    comp.recorder = &sink;
    comp.Compress(samples.data(), int32_t(samples.size() / (stereo ? 2 : 1)));
    comp.Flush();
    return {sink.bytes, comp.byteCount};
}

// An ADPCM sound over the bytes, as the movie's sound tags describe one.
CSound AdpcmSound(std::vector<uint8_t>& bytes, int32_t frames, bool stereo) {
    CSound sound;
    sound.format = sndCompressADPCM | snd16Bit | snd44K | (stereo ? sndStereo : 0);
    sound.sampleCount = frames;
    sound.samples = bytes.data();
    sound.dataLength = int32_t(bytes.size());
    return sound;
}

std::vector<int16_t> DecodeAll(CSound& sound, int32_t frames, int channels) {
    CAdpcmDecomp decomp;
    decomp.Setup(&sound, 1);
    std::vector<int16_t> out(size_t(frames) * channels);
    decomp.Decompress(out.data(), frames);
    return out;
}

TEST(AdpcmDecomp, StreamOpensWithCodeSizeThenBlockHeader) {
    // 2 bits of code size (4-bit codes: 2), the first sample in 16 bits, its index in 6.
    const std::vector<int16_t> samples = {0x1234, 0x1234, 0x1300};
    const Compressed out = Compress(samples, false, 4);
    ASSERT_GE(out.bytes.size(), 3u);
    EXPECT_EQ(out.bytes[0] >> 6, 2);
    const uint32_t first24 = (uint32_t(out.bytes[0]) << 16) | (uint32_t(out.bytes[1]) << 8) | out.bytes[2];
    EXPECT_EQ((first24 >> 6) & 0xFFFF, 0x1234u);
    EXPECT_EQ(first24 & 0x3F, 0u); // equal first two samples start at index 0
    // 24 header bits and two 4-bit codes: 32 bits.
    EXPECT_EQ(out.bytes.size(), 4u);
}

TEST(AdpcmDecomp, BlockStartIndexCoversTheFirstMove) {
    const Compressed apart = Compress({-20000, 20000, 0}, false, 4);
    EXPECT_EQ(((uint32_t(apart.bytes[1]) << 8 | apart.bytes[2]) & 0x3F), 63u);
}

TEST(AdpcmDecomp, FlushPadsPendingBitsAndCountsWithoutSink) {
    CSound format;
    format.format = snd16Bit;
    CSoundComp comp(&format, 4);
    comp.WriteBits(0x7, 3);
    std::vector<uint8_t> buffer(4);
    comp.buffer = buffer.data();
    comp.Flush();
    EXPECT_EQ(comp.bufferLength, 1);
    EXPECT_EQ(buffer[0], 0xE0); // the low 5 bits are the padding
    comp.Flush();
    EXPECT_EQ(comp.bufferLength, 1) << "nothing pending, nothing written";

    CSoundComp counting(&format, 3);
    const std::vector<int16_t> tone = soundpeer::Tone(5000, 1, 44100);
    counting.Compress16(tone.data(), 5000);
    counting.Flush();
    EXPECT_EQ(counting.byteCount, Compress(tone, false, 3).byteCount);
    EXPECT_EQ(counting.byteCount, (2 + 2 * 22 + (5000 - 2) * 3 + 7) / 8);
}

TEST(AdpcmDecomp, ArchiveAndBufferSinksGetTheRecordersBytes) {
    const std::vector<int16_t> tone = soundpeer::Tone(5000, 2, 44100);
    const Compressed recorded = Compress(tone, true, 5);
    CSound format;
    format.format = snd16Bit | sndStereo;

    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        CSoundComp comp(&format, 5);
        comp.archive = &archive;
        comp.Compress(tone.data(), 5000);
        comp.Flush();
        archive.Close();
    }
    std::vector<uint8_t> archived(file.GetLength());
    file.Seek(0, CFile::begin);
    file.Read(archived.data(), UINT(archived.size()));
    EXPECT_EQ(archived, recorded.bytes);

    std::vector<uint8_t> buffer(recorded.bytes.size());
    CSoundComp comp(&format, 5);
    comp.buffer = buffer.data();
    comp.Compress(tone.data(), 5000);
    comp.Flush();
    EXPECT_EQ(comp.bufferLength, int32_t(buffer.size()));
    EXPECT_EQ(buffer, recorded.bytes);
}

TEST(AdpcmDecomp, EightBitInputIsWidenedBeforeCompression) {
    std::vector<uint8_t> narrow(9000);
    std::vector<int16_t> wide(9000);
    for (size_t i = 0; i < narrow.size(); ++i) {
        narrow[i] = uint8_t(128 + 100 * std::sin(i * 0.05));
        wide[i] = int16_t((narrow[i] - 128) * 256);
    }
    CSound format;
    format.format = sndStereo;
    CSoundComp comp(&format, 5);
    ByteVectorSink sink;
    comp.recorder = &sink;
    comp.Compress(narrow.data(), 4500);
    comp.Flush();
    EXPECT_EQ(sink.bytes, Compress(wide, true, 5).bytes);
}

TEST(AdpcmDecomp, MatchesThePeerDecoderAtEveryCodeSize) {
    for (int channels : {1, 2}) {
        const int frames = 9000; // three blocks, the last one partial
        const std::vector<int16_t> tone = soundpeer::Tone(frames, channels, 22050);
        for (int bits = 2; bits <= 5; ++bits) {
            SCOPED_TRACE(testing::Message() << channels << " channels, " << bits << " bits");
            Compressed out = Compress(tone, channels == 2, bits);
            const std::vector<int16_t> peer = soundpeer::Decode("adpcm_swf", out.bytes, channels, 22050);
            ASSERT_GE(peer.size(), size_t(frames) * channels);
            CSound sound = AdpcmSound(out.bytes, frames, channels == 2);
            const std::vector<int16_t> ours = DecodeAll(sound, frames, channels);
            EXPECT_TRUE(std::equal(ours.begin(), ours.end(), peer.begin()));
            // Lossy, yet it follows the input.
            double error = 0;
            for (size_t i = 0; i < ours.size(); ++i)
                error += std::abs(ours[i] - tone[i]);
            EXPECT_LT(error / double(ours.size()), bits >= 4 ? 400 : 3000);
        }
    }
}

TEST(AdpcmDecomp, DecodesThePeerEncodersPackets) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::vector<int16_t> tone = soundpeer::Tone(3 * 4096, channels, 44100);
        auto packets = soundpeer::Encode("adpcm_swf", tone, channels, 44100);
        ASSERT_FALSE(packets.empty());
        for (auto& packet : packets) {
            const std::vector<int16_t> peer = soundpeer::Decode("adpcm_swf", packet, channels, 44100);
            const int32_t frames = int32_t(peer.size()) / channels;
            CSound sound = AdpcmSound(packet, frames, channels == 2);
            EXPECT_EQ(DecodeAll(sound, frames, channels), peer);
        }
    }
}

TEST(AdpcmDecomp, SkippingLandsWhereDecodingDoes) {
    const int frames = 4097 * 3;
    for (int channels : {1, 2}) {
        Compressed out = Compress(soundpeer::Tone(frames, channels, 44100), channels == 2, 3);
        CSound sound = AdpcmSound(out.bytes, frames, channels == 2);
        const std::vector<int16_t> all = DecodeAll(sound, frames, channels);
        for (int32_t start : {0, 1, 100, 4095, 4096, 5000}) {
            for (int32_t skip : {4096, 4097, 1, 1500}) {
                SCOPED_TRACE(testing::Message() << channels << " ch, start " << start << ", skip " << skip);
                CAdpcmDecomp decomp;
                decomp.Setup(&sound, 1);
                std::vector<int16_t> head(size_t(start) * channels + 1);
                decomp.Decompress(head.data(), start);
                decomp.Decompress(nullptr, skip);
                std::vector<int16_t> next(size_t(100) * channels);
                decomp.Decompress(next.data(), 100);
                EXPECT_TRUE(
                    std::equal(next.begin(), next.end(), all.begin() + size_t(start + skip) * channels));
            }
        }
    }
}

TEST(AdpcmDecomp, TwoBlockHeadersIn4097Frames) {
    const std::vector<int16_t> tone = soundpeer::Tone(4097, 1, 44100);
    const Compressed out = Compress(tone, false, 4);
    // Code size, two headers and 4095 codes.
    EXPECT_EQ(out.byteCount, (2 + 2 * 22 + 4095 * 4 + 7) / 8);
    std::vector<uint8_t> bytes = out.bytes;
    CSound sound = AdpcmSound(bytes, 4097, false);
    EXPECT_EQ(DecodeAll(sound, 4097, 1)[4096], tone[4096]) << "a block header carries its sample exactly";
}

TEST(AdpcmDecomp, CorruptOrShortDataEndsInSilence) {
    const int frames = 6000;
    Compressed out = Compress(soundpeer::Tone(frames, 2, 44100), true, 4);
    const std::vector<int16_t> whole = [&] {
        CSound sound = AdpcmSound(out.bytes, frames, true);
        return DecodeAll(sound, frames, 2);
    }();
    struct Case {
        const char* name;
        size_t keep;
    } cases[] = {{"no data", 0}, {"inside the code size", 1}, {"inside the header", 4}, {"mid stream", 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly as long as the data, so the sanitizers see any read past it.
        std::vector<uint8_t> cut(out.bytes.begin(), out.bytes.begin() + ptrdiff_t(c.keep));
        cut.shrink_to_fit();
        CSound sound = AdpcmSound(cut, frames, true);
        sound.samples = cut.empty() ? nullptr : cut.data();
        const std::vector<int16_t> got = DecodeAll(sound, frames, 2);
        size_t firstSilent = got.size();
        while (firstSilent > 0 && got[firstSilent - 1] == 0)
            --firstSilent;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + ptrdiff_t(firstSilent), whole.begin()));
        // No more frames than the bits kept can hold: 8 bits per stereo frame of 4-bit codes.
        EXPECT_LE(firstSilent / 2, c.keep + 1);
        CAdpcmDecomp skipper;
        skipper.Setup(&sound, 1);
        skipper.Decompress(nullptr, frames); // must neither hang nor read past the data
    }
    // Random bytes decode to something, never outside the data.
    std::vector<uint8_t> noise(777);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 131 + 7);
    CSound sound = AdpcmSound(noise, 100000, false);
    DecodeAll(sound, 100000, 1);
}

} // namespace
