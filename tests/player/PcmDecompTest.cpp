#include "player/sound/CPCMDecomp.h"
#include "player/sound/CSound.h"
#include "player/sound/CSoundDecomp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(PcmDecomp, FactoryKnowsTheCompressions) {
    const struct {
        int compression;
        bool known;
    } cases[] = {{0x00, true}, {0x10, true}, {0x20, true},  {0x30, true},  {0x40, false},
                 {0x50, true}, {0x60, true}, {0x70, false}, {0x80, false}, {0xF0, false}};
    for (const auto& c : cases) {
        std::unique_ptr<CSoundDecomp> decomp(CreateDecompressor(c.compression));
        EXPECT_EQ(decomp != nullptr, c.known) << c.compression;
    }
}

TEST(PcmDecomp, CopiesInItsOwnSizeAndGivesSilencePastTheData) {
    std::vector<uint8_t> bytes = {10, 20, 30, 40, 50};
    bytes.shrink_to_fit();
    const struct {
        const char* name;
        int format;
        int32_t frames;
        int32_t dataLength;
        bool hasData;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"8-bit mono", snd11K, 5, 0, true, {10, 20, 30, 40, 50, 128, 128}},
        {"tag shorter than its frame count", snd11K, 7, 3, true, {10, 20, 30, 128, 128, 128, 128}},
        {"16-bit stereo, half a frame left over",
         sndStereo | snd16Bit,
         2,
         5,
         true,
         {10, 20, 30, 40, 0, 0, 0}},
        {"no data", snd16Bit, 3, 0, false, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSound sound;
        sound.format = c.format;
        sound.sampleCount = c.frames;
        sound.dataLength = c.dataLength;
        sound.samples = c.hasData ? bytes.data() : nullptr;
        CPCMDecomp decomp;
        decomp.Setup(&sound, 1);
        const int bpb = sound.BytesPerBlock();
        std::vector<uint8_t> out(size_t(8) * bpb, 0xEE);
        decomp.Decompress(out.data(), 7 / bpb);
        out.resize(7 / bpb * bpb);
        EXPECT_EQ(out, std::vector<uint8_t>(c.expected.begin(), c.expected.begin() + ptrdiff_t(out.size())));
    }
}

} // namespace
