// getGifInfo on a 50 MB animated GIF (scanning every frame's blocks) against reading the same
// file plainly, and the HTML-styled renderer over 10,000 tree cells.
#include "utility/images/GifInfo.h"
#include "utility/strings/MacHtmlTextRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string& AnimatedGif() {
    static std::string path;
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() / "orvex-bench-animated.gif").string();
        std::string frame = std::string(",\0\0\0\0\x40\0\x40\0\0\x08", 11);
        for (int block = 0; block < 16; ++block)
            frame += '\xFF' + std::string(255, 'x');
        frame += '\0';
        std::ofstream out(path, std::ios::binary);
        out << std::string("GIF89a\x40\0\x40\0\xF7\0\0", 13) << std::string(768, '\0');
        size_t size = 13 + 768;
        while (size < (50u << 20)) {
            out << frame;
            size += frame.size();
        }
        out << ';';
    }
    return path;
}

void BM_GetGifInfoScanAll(benchmark::State& state) {
    FSRef ref{};
    FSPathMakeRef(AnimatedGif().c_str(), &ref, nullptr);
    GifData data{};
    for (auto _ : state)
        benchmark::DoNotOptimize(getGifInfo(&ref, &data, 1));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(AnimatedGif())));
}
BENCHMARK(BM_GetGifInfoScanAll)->Unit(benchmark::kMillisecond);

void BM_PlainReadSameFile(benchmark::State& state) {
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        FILE* file = std::fopen(AnimatedGif().c_str(), "rb");
        while (std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size()) {
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(AnimatedGif())));
}
BENCHMARK(BM_PlainReadSameFile)->Unit(benchmark::kMillisecond);

void BM_HtmlTextRenderer10000Cells(benchmark::State& state) {
    CGrafPtr port = NewPort(400, 20);
    SetPort(port);
    const std::u16string cell =
        u"<b>Layer</b> &lt;3&gt; <font color=#ff0000>frame</font> <u type=squiggle>nme</u>";
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            MacHtmlTextRenderer renderer(kThemeCurrentPortFont, kThemeStateActive, Rect{0, 0, 18, 400},
                                         teFlushLeft, 32, true);
            renderer.Render(std::u16string_view(cell));
        }
    }
    SetPort(nullptr);
    DisposePort(port);
}
BENCHMARK(BM_HtmlTextRenderer10000Cells)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
