// Frames of the rasteriser against cairo on the same paths: solid, transparent, gradient and
// bitmap scenes at 1920x1080, without anti-aliasing and with factor 4, then the solid scene
// across the other target formats, then frames of hundreds of thousands of edges.

#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"
#include "raster/SBitmap.h"
#include "raster/SColorInfo.h"
#include "scenes/RasterScene.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Scene {
    std::vector<rscene::Shape> shapes;
    bool smoothing = false;
};

SBitmap& TileBitmap() {
    static SBitmap bm;
    static const bool made = rscene::MakeTestBitmap(bm, 256);
    (void)made;
    return bm;
}

const std::map<std::string, Scene>& Scenes() {
    static const std::map<std::string, Scene> scenes = [] {
        std::map<std::string, Scene> s;
        s["R-solid"] = {rscene::ShapesScene(kWidth, kHeight, 2000, 200, 255, 255, 1)};
        s["R-alpha"] = {rscene::ShapesScene(kWidth, kHeight, 2000, 200, 50, 200, 1)};
        s["R-grad"] = {rscene::GradientScene(kWidth, kHeight, 100, 100, 2)};
        s["R-bitmap"] = {rscene::BitmapScene(kWidth, kHeight, 100, &TileBitmap(), true, 3), false};
        s["R-bitmap-smooth"] = {rscene::BitmapScene(kWidth, kHeight, 100, &TileBitmap(), true, 3), true};
        return s;
    }();
    return scenes;
}

// A target of the given raster format. Formats without a world of their own reuse a wider one:
// 565 the 16-bit layout, 24-bit a 32-bit block read three bytes a pixel.
struct Target {
    CBitBuffer bits;
    SColorInfo* info = nullptr;

    explicit Target(int format) {
        int depth = 32;
        if (format == 3) {
            SColorTable t{};
            SetStandardColors(&t);
            info = GetColorInfo(&t);
            depth = 8;
        } else if (format == 4 || format == 5) {
            depth = 16;
        }
        bits.CreateBits(depth, info, kWidth, kHeight);
        bits.pixelFormat = format;
        bits.LockBits();
    }
    ~Target() {
        bits.UnlockBits();
        ReleaseColorInfo(info);
    }
};

void RasterFrame(benchmark::State& state, const std::string& scene, int format, int factor, int dither) {
    const Scene& s = Scenes().at(scene);
    Target target(format);
    CRaster raster;
    raster.m_ditherMode = dither;
    raster.Attach(&target.bits, nullptr, factor);
    raster.m_bitmapSmoothing = s.smoothing ? 1 : 0;
    rscene::RasterPainter painter;
    for (auto _ : state) {
        painter.Paint(raster, s.shapes);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void CairoFrame(benchmark::State& state, const std::string& scene, int factor) {
    const Scene& s = Scenes().at(scene);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    rscene::CairoPainter painter(surface);
    for (auto _ : state) {
        painter.Paint(s.shapes, factor, s.smoothing);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    cairo_surface_destroy(surface);
}

// Edge-heavy frames: one-pixel rectangles, many starting on each scanline (the cost of adding
// edges), and thin quads that all cross one another (the cost of keeping the edges in x order).
struct EdgeFrame {
    CBitBuffer bits;
    std::vector<REdge> edges;
    RColor color{};

    bool ready = false;

    EdgeFrame(int width, int height) {
        ready = bits.CreateBits(32, nullptr, width, height) && bits.LockBits();
    }
    ~EdgeFrame() {
        if (ready)
            bits.UnlockBits();
    }

    void Add(int x1, int y1, int x2, int y2) {
        REdge e{};
        e.anchor1x = static_cast<int16_t>(x1);
        e.anchor1y = static_cast<int16_t>(y1);
        e.anchor2x = static_cast<int16_t>(x2);
        e.anchor2y = static_cast<int16_t>(y2);
        e.controlx = static_cast<int16_t>((x1 + x2) / 2);
        e.controly = static_cast<int16_t>((y1 + y2) / 2);
        e.isLine = 1;
        e.fillRule = kEvenOddRule;
        e.dir = 1;
        e.color1 = &color;
        edges.push_back(e);
    }

    void Paint(CRaster& raster) {
        for (size_t i = 0; i + 1 < edges.size(); i++)
            edges[i].next = &edges[i + 1];
        raster.FillBackground(SRGB{255, 255, 255, 255});
        raster.AddEdges(edges.data(), &color, nullptr, nullptr);
        raster.PaintBits();
    }
};

void EdgesFrame(benchmark::State& state, bool crossing) {
    const int count = static_cast<int>(state.range(0));
    // 4000: the widest 32-bit target a world's row bytes allow.
    const int width = crossing ? 512 : 4000, height = 64;
    EdgeFrame frame(width, height);
    if (!frame.ready) {
        state.SkipWithError("no target");
        return;
    }
    std::mt19937 rng(5);
    for (int i = 0; i < count; i++) {
        if (crossing) {
            const int top = static_cast<int>(rng() % (width - 2)),
                      bottom = static_cast<int>(rng() % (width - 2));
            frame.Add(top, 0, bottom, height);
            frame.Add(top + 1, 0, bottom + 1, height);
        } else {
            const int x = static_cast<int>(rng() % width), y = static_cast<int>(rng() % height);
            frame.Add(x, y, x, y + 1);
            frame.Add(x + 1, y, x + 1, y + 1);
        }
    }
    CRaster raster;
    raster.Attach(&frame.bits, nullptr, 1);
    frame.color.SetUp(&raster);
    frame.color.color = RGBI::FromChannels(255, 0, 0, 255);
    frame.color.BuildCache();
    for (auto _ : state) {
        frame.Paint(raster);
        benchmark::ClobberMemory();
    }
    frame.color.FreeCache();
    state.SetComplexityN(count);
}

// Collects the frame times so that each raster run can be printed beside cairo's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            // The fastest repetition: the machine may be busy with other work.
            const double ms = r.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string name = r.run_name.function_name;
            const auto it = m_ms.find(name);
            m_ms[name] = it == m_ms.end() ? ms : std::min(it->second, ms);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Summary() const {
        std::printf("\n%-24s %6s %10s %10s %10s %8s\n", "scene", "factor", "raster ms", "cairo ms",
                    "Mpixel/s", "ratio");
        for (const auto& [name, ms] : m_ms) {
            if (name.rfind("raster/", 0) != 0 || name.find("/fmt7") == std::string::npos)
                continue;
            std::string peer = "cairo/" + name.substr(7);
            peer.erase(peer.find("/fmt7"), 5);
            const auto it = m_ms.find(peer);
            const std::string scene = name.substr(7, name.find('/', 7) - 7);
            const char* factor = name.find("/x4") != std::string::npos ? "4" : "1";
            if (it == m_ms.end())
                continue;
            std::printf("%-24s %6s %10.2f %10.2f %10.1f %8.2f\n", scene.c_str(), factor, ms, it->second,
                        double(kWidth) * kHeight / 1e3 / ms, ms / it->second);
        }
        std::printf("\n%-24s %10s %10s\n", "R-solid by format", "raster ms", "Mpixel/s");
        for (const auto& [name, ms] : m_ms) {
            if (name.rfind("raster/R-solid/", 0) == 0 && name.find("/fmt7") == std::string::npos)
                std::printf("%-24s %10.2f %10.1f\n", name.substr(15).c_str(), ms,
                            double(kWidth) * kHeight / 1e3 / ms);
        }
    }

private:
    std::map<std::string, double> m_ms;
};

void Register() {
    for (const char* scene : {"R-solid", "R-alpha", "R-grad", "R-bitmap", "R-bitmap-smooth"}) {
        for (int factor : {1, 4}) {
            const std::string suffix = std::string(scene) + (factor == 4 ? "/x4" : "/x1");
            benchmark::RegisterBenchmark(("raster/" + suffix + "/fmt7").c_str(), RasterFrame, scene, 7,
                                         factor, 1)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(false);
            benchmark::RegisterBenchmark(("cairo/" + suffix).c_str(), CairoFrame, scene, factor)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(false);
        }
    }
    for (bool crossing : {false, true}) {
        benchmark::RegisterBenchmark(crossing ? "edges/crossing-quads" : "edges/pixel-rects", EdgesFrame,
                                     crossing)
            ->Unit(benchmark::kMillisecond)
            ->RangeMultiplier(4)
            ->Range(1 << 14, 1 << 19)
            ->Complexity();
    }
    struct Sweep {
        const char* name;
        int format, dither;
    };
    for (const Sweep& s : {Sweep{"fmt3-ordered", 3, 1}, Sweep{"fmt3-diffusion", 3, 2}, Sweep{"fmt4", 4, 1},
                           Sweep{"fmt5", 5, 1}, Sweep{"fmt6", 6, 1}}) {
        for (int factor : {1, 4}) {
            const std::string name = std::string("raster/R-solid/") + s.name + (factor == 4 ? "/x4" : "/x1");
            benchmark::RegisterBenchmark(name.c_str(), RasterFrame, "R-solid", s.format, factor, s.dither)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(false);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
