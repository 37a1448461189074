// Stored bitmaps: the chunked zlib stream against plain zlib on the same bytes, the stored-order
// conversion, and inverse colour tables.

#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "raster/SBitmap.h"
#include "raster/SColorInfo.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 4096;

// Smooth shading with fine grain, as a photograph compresses: neither flat nor noise.
const std::vector<uint8_t>& PhotoPixels() {
    static std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> p(size_t(kSide) * kSide * 4);
        std::mt19937 rng(42);
        for (int y = 0; y < kSide; y++) {
            for (int x = 0; x < kSide; x++) {
                double u = x / double(kSide), v = y / double(kSide);
                int grain = int(rng() % 9) - 4;
                auto channel = [&](double f) { return uint8_t(std::clamp(int(f * 255) + grain, 0, 255)); };
                uint8_t* q = &p[(size_t(y) * kSide + x) * 4];
                q[0] = channel(0.5 + 0.5 * std::sin(6 * u + 2 * v));
                q[1] = channel(0.5 + 0.4 * std::cos(4 * v - 3 * u * v));
                q[2] = channel(u * 0.7 + v * 0.3);
                q[3] = 255;
            }
        }
        return p;
    }();
    return pixels;
}

void BM_Compress(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = PhotoPixels();
    size_t stored = 0;
    for (auto _ : state) {
        CMemFile file(1 << 24);
        {
            CArchive ar(&file, CArchive::store);
            Compress(ar, pixels.data(), pixels.size());
        }
        stored = file.GetLength();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
    state.counters["ratio"] = double(stored) / double(pixels.size());
}

void BM_Expand(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = PhotoPixels();
    CMemFile stored(1 << 24);
    {
        CArchive ar(&stored, CArchive::store);
        Compress(ar, pixels.data(), pixels.size());
    }
    std::vector<uint8_t> bytes(stored.GetLength());
    stored.Seek(0, CFile::begin);
    stored.Read(bytes.data(), UINT(bytes.size()));
    std::vector<uint8_t> out(pixels.size());
    for (auto _ : state) {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        Expand(ar, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

void BM_ZlibCompress2Level1(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = PhotoPixels();
    std::vector<uint8_t> out(compressBound(uLong(pixels.size())));
    uLongf size = 0;
    for (auto _ : state) {
        size = uLongf(out.size());
        compress2(out.data(), &size, pixels.data(), uLong(pixels.size()), 1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
    state.counters["ratio"] = double(size) / double(pixels.size());
}

void BM_ZlibUncompress(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = PhotoPixels();
    std::vector<uint8_t> z(compressBound(uLong(pixels.size())));
    uLongf zsize = uLongf(z.size());
    compress2(z.data(), &zsize, pixels.data(), uLong(pixels.size()), 1);
    std::vector<uint8_t> out(pixels.size());
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, z.data(), zsize);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

void BM_SwapBits(benchmark::State& state) {
    std::vector<uint8_t> pixels = PhotoPixels();
    int format = int(state.range(0));
    for (auto _ : state) {
        SBitmapSwapBits(pixels.data(), pixels.size(), format);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

void BM_BuildInverseTable(benchmark::State& state) {
    std::mt19937 rng(7);
    SColorTable t{};
    t.count = 256;
    for (auto& c : t.colors) {
        c = RGB8{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255};
    }
    uint8_t table[4096];
    for (auto _ : state) {
        BuildInverseTable(&t, table);
        benchmark::DoNotOptimize(table);
    }
}

} // namespace

BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress2Level1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapBits)->Arg(bm16Bit)->Arg(bm32Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildInverseTable)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
