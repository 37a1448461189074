// The sound hot paths beside libavcodec and libswresample: mixing eight channels offline, ADPCM
// coding both ways, and seeking in MP3 data without decoding.
#include "player/sound/CAdpcmDecomp.h"
#include "player/sound/CMp3Decomp.h"
#include "player/sound/CSoundChannel.h"
#include "player/sound/CSoundComp.h"
#include "player/sound/CSoundMix.h"

#include "sound/SoundCodecPeer.h"

#include <benchmark/benchmark.h>

#ifdef ORVEX_HAVE_SWRESAMPLE
extern "C" {
#include <libswresample/swresample.h>
}
#endif

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kSeconds = 60;

std::vector<uint8_t> CompressAdpcm(const std::vector<int16_t>& samples, bool stereo) {
    CSound format;
    format.format = snd16Bit | (stereo ? sndStereo : 0);
    CSoundComp comp(&format, 4);
    std::vector<uint8_t> out(samples.size() + 64);
    comp.buffer = out.data();
    comp.Compress16(samples.data(), int32_t(samples.size() / (stereo ? 2 : 1)));
    comp.Flush();
    out.resize(size_t(comp.bufferLength));
    return out;
}

// The three kinds of source: 22,050 Hz 8-bit mono, 11,025 Hz 16-bit stereo ADPCM, 44,100 Hz
// 16-bit stereo, as decoded data for the peer and as sounds for the mixer.
struct Sources {
    Sources() {
        const int frames22 = kSeconds * 22050;
        narrow.resize(size_t(frames22));
        const std::vector<int16_t> tone22 = soundpeer::Tone(frames22, 1, 22050);
        for (size_t i = 0; i < narrow.size(); ++i)
            narrow[i] = uint8_t((tone22[i] >> 8) + 128);
        adpcmPcm = soundpeer::Tone(kSeconds * 11025, 2, 11025);
        adpcm = CompressAdpcm(adpcmPcm, true);
        wide = soundpeer::Tone(kSeconds * 44100, 2, 44100);

        sounds[0].format = snd22K;
        sounds[0].samples = narrow.data();
        sounds[0].sampleCount = frames22;
        sounds[1].format = sndCompressADPCM | snd11K | snd16Bit | sndStereo;
        sounds[1].samples = adpcm.data();
        sounds[1].dataLength = int32_t(adpcm.size());
        sounds[1].sampleCount = kSeconds * 11025;
        sounds[2].format = snd44K | snd16Bit | sndStereo;
        sounds[2].samples = reinterpret_cast<uint8_t*>(wide.data());
        sounds[2].sampleCount = kSeconds * 44100;
    }
    std::vector<uint8_t> narrow;
    std::vector<int16_t> adpcmPcm;
    std::vector<uint8_t> adpcm;
    std::vector<int16_t> wide;
    CSound sounds[3];
};

const Sources& TheSources() {
    static const Sources sources;
    return sources;
}

void BM_MixEightChannels(benchmark::State& state) {
    const Sources& sources = TheSources();
    for (auto _ : state) {
        CSoundMix mix;
        mix.OpenMixer(2048);
        for (int i = 0; i < 8; ++i) {
            auto* channel = new CSoundChannel;
            channel->sound = const_cast<CSound*>(&sources.sounds[i % 3]);
            if (i % 2) {
                channel->envelope.count = 3;
                channel->envelope.points[0] = {0, 0, 32768};
                channel->envelope.points[1] = {44100 * 20, 32768, 0};
                channel->envelope.points[2] = {44100 * 40, 16384, 16384};
            }
            mix.AddSound(channel);
            channel->Release();
        }
        for (int b = 0; b < kSeconds * 44100 / 2048; ++b)
            mix.MixBuffer();
        benchmark::DoNotOptimize(mix.buffers[0][0]);
    }
    state.counters["realtime_x"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixEightChannels)->Unit(benchmark::kMillisecond);

#ifdef ORVEX_HAVE_SWRESAMPLE
// The same eight sources already decoded, resampled by libswresample and summed with clamping.
void BM_MixEightChannelsSwresample(benchmark::State& state) {
    const Sources& sources = TheSources();
    struct Input {
        const uint8_t* data;
        int rate, channels;
        AVSampleFormat format;
        int bytesPerFrame;
    };
    const Input inputs[3] = {
        {sources.narrow.data(), 22050, 1, AV_SAMPLE_FMT_U8, 1},
        {reinterpret_cast<const uint8_t*>(sources.adpcmPcm.data()), 11025, 2, AV_SAMPLE_FMT_S16, 4},
        {reinterpret_cast<const uint8_t*>(sources.wide.data()), 44100, 2, AV_SAMPLE_FMT_S16, 4},
    };
    for (auto _ : state) {
        SwrContext* contexts[8] = {};
        for (int i = 0; i < 8; ++i) {
            const Input& in = inputs[i % 3];
            AVChannelLayout inLayout, outLayout;
            av_channel_layout_default(&inLayout, in.channels);
            av_channel_layout_default(&outLayout, 2);
            swr_alloc_set_opts2(&contexts[i], &outLayout, AV_SAMPLE_FMT_S16, 44100, &inLayout, in.format,
                                in.rate, 0, nullptr);
            swr_init(contexts[i]);
        }
        std::vector<int16_t> scratch(2048 * 2 * 8);
        std::vector<int16_t> out(2048 * 2);
        for (int b = 0; b < kSeconds * 44100 / 2048; ++b) {
            for (int i = 0; i < 8; ++i) {
                const Input& in = inputs[i % 3];
                const int inFrames = 2048 * in.rate / 44100;
                const uint8_t* src = in.data + size_t(b) * size_t(inFrames) * size_t(in.bytesPerFrame);
                uint8_t* dst = reinterpret_cast<uint8_t*>(scratch.data() + i * 2048 * 2);
                swr_convert(contexts[i], &dst, 2048, &src, inFrames);
            }
            for (int s = 0; s < 2048 * 2; ++s) {
                int sum = 0;
                for (int i = 0; i < 8; ++i)
                    sum += scratch[size_t(i * 2048 * 2 + s)];
                out[size_t(s)] = int16_t(std::clamp(sum, -32768, 32767));
            }
        }
        for (SwrContext*& context : contexts)
            swr_free(&context);
        benchmark::DoNotOptimize(out[0]);
    }
    state.counters["realtime_x"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixEightChannelsSwresample)->Unit(benchmark::kMillisecond);
#endif

const std::vector<int16_t>& StereoTone44() {
    static const std::vector<int16_t> tone = soundpeer::Tone(kSeconds * 44100, 2, 44100);
    return tone;
}

void BM_AdpcmEncode(benchmark::State& state) {
    const std::vector<int16_t>& tone = StereoTone44();
    for (auto _ : state)
        benchmark::DoNotOptimize(CompressAdpcm(tone, true).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tone.size() * 2));
}
BENCHMARK(BM_AdpcmEncode)->Unit(benchmark::kMillisecond);

void BM_AdpcmEncodeLibavcodec(benchmark::State& state) {
    const std::vector<int16_t>& tone = StereoTone44();
    for (auto _ : state)
        benchmark::DoNotOptimize(soundpeer::Encode("adpcm_swf", tone, 2, 44100).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tone.size() * 2));
}
BENCHMARK(BM_AdpcmEncodeLibavcodec)->Unit(benchmark::kMillisecond);

void BM_AdpcmDecode(benchmark::State& state) {
    const std::vector<int16_t>& tone = StereoTone44();
    std::vector<uint8_t> bytes = CompressAdpcm(tone, true);
    CSound sound;
    sound.format = sndCompressADPCM | snd16Bit | sndStereo | snd44K;
    sound.samples = bytes.data();
    sound.dataLength = int32_t(bytes.size());
    sound.sampleCount = int32_t(tone.size() / 2);
    std::vector<int16_t> out(tone.size());
    for (auto _ : state) {
        CAdpcmDecomp decomp;
        decomp.Setup(&sound, 1);
        decomp.Decompress(out.data(), sound.sampleCount);
        benchmark::DoNotOptimize(out[1000]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tone.size() * 2));
}
BENCHMARK(BM_AdpcmDecode)->Unit(benchmark::kMillisecond);

void BM_AdpcmDecodeLibavcodec(benchmark::State& state) {
    const std::vector<int16_t>& tone = StereoTone44();
    const std::vector<uint8_t> bytes = CompressAdpcm(tone, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(soundpeer::Decode("adpcm_swf", bytes, 2, 44100).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tone.size() * 2));
}
BENCHMARK(BM_AdpcmDecodeLibavcodec)->Unit(benchmark::kMillisecond);

struct Mp3Fixture {
    Mp3Fixture() {
        for (const auto& packet : soundpeer::Encode("libmp3lame", StereoTone44(), 2, 44100))
            bytes.insert(bytes.end(), packet.begin(), packet.end());
        sound.format = sndCompressMP3 | snd16Bit | sndStereo | snd44K;
        sound.samples = bytes.data();
        sound.dataLength = int32_t(bytes.size());
        sound.sampleCount = kSeconds * 44100;
    }
    std::vector<uint8_t> bytes;
    CSound sound;
};

Mp3Fixture& TheMp3() {
    static Mp3Fixture fixture;
    return fixture;
}

// Fifty of the sixty seconds, skipped (null destination) or decoded.
void BM_Mp3Seek50s(benchmark::State& state) {
    Mp3Fixture& mp3 = TheMp3();
    const bool decode = state.range(0) != 0;
    std::vector<int16_t> out(size_t(50) * 44100 * 2);
    for (auto _ : state) {
        CMp3Decomp decomp;
        decomp.Setup(&mp3.sound, 1);
        decomp.Decompress(decode ? out.data() : nullptr, 50 * 44100);
        std::vector<int16_t> next(2048);
        decomp.Decompress(next.data(), 1024);
        benchmark::DoNotOptimize(next[100]);
    }
    state.SetLabel(decode ? "decoding" : "skipping by frame headers");
}
BENCHMARK(BM_Mp3Seek50s)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
