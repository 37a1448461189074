// The document object tree's hot paths: keyframe lookup on every draw, hit test and export; bounds of a
// keyframe full of shapes, cold and cached; one edit cycle of invalidation and update over many shapes;
// hit testing, merging small shapes, and the binary records of a keyframe. Each is measured beside the
// plain loop or the bare archive that does the same amount of work.
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "model/geometry/Shape.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CPicShape.h"
#include "raster/Curve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kLayers = 100;
constexpr int kKeyframesPerLayer = 200;

// Spans of 1 to 4 frames, the same on every run.
std::vector<int> Durations(int layer) {
    std::mt19937 random(uint32_t(layer) + 1);
    std::vector<int> durations(kKeyframesPerLayer);
    for (int& d : durations)
        d = 1 + int(random() % 4);
    return durations;
}

std::unique_ptr<CPicPage> MakeTimeline() {
    auto page = std::make_unique<CPicPage>();
    for (int l = 0; l < kLayers; ++l) {
        CPicLayer* layer = page->AddLayer(1, 0);
        while (CPicObj* frame = layer->GetFirstChild()) {
            frame->Orphan();
            delete frame;
        }
        for (int d : Durations(l)) {
            auto* frame = new CPicFrame;
            frame->SetDuration(d, 0);
            layer->AddChild(frame, CPicObj::kAddTop);
        }
    }
    return page;
}

void BM_FindFrame_EveryFrameOfAPage(benchmark::State& state) {
    std::unique_ptr<CPicPage> page = MakeTimeline();
    std::vector<CPicLayer*> layers;
    for (int i = 0; i < kLayers; ++i)
        layers.push_back(page->GetLayerFromIndex(i));
    int64_t lookups = 0;
    for (auto _ : state) {
        for (CPicLayer* layer : layers) {
            const int frames = layer->GetNumFrames();
            for (int f = 0; f < frames; ++f) {
                int offset = 0;
                benchmark::DoNotOptimize(layer->FindFrame(f, &offset));
                ++lookups;
            }
        }
    }
    state.SetItemsProcessed(lookups);
}
BENCHMARK(BM_FindFrame_EveryFrameOfAPage);

// Floor: binary search over the same start frames kept in plain arrays.
void BM_FindFrame_UpperBoundFloor(benchmark::State& state) {
    std::vector<std::vector<int>> ends(kLayers);
    for (int l = 0; l < kLayers; ++l) {
        int running = 0;
        for (int d : Durations(l))
            ends[size_t(l)].push_back(running += d);
    }
    int64_t lookups = 0;
    for (auto _ : state) {
        for (const std::vector<int>& layer : ends) {
            for (int f = 0; f < layer.back(); ++f) {
                benchmark::DoNotOptimize(std::upper_bound(layer.begin(), layer.end(), f));
                ++lookups;
            }
        }
    }
    state.SetItemsProcessed(lookups);
}
BENCHMARK(BM_FindFrame_UpperBoundFloor);

// A closed square of four straight edges with a fill and a stroke.
void AddSquare(CPicShape& shape, int32_t x, int32_t y, int32_t size) {
    SHAPE_LINE line;
    line.width = 20;
    SHAPE_FILL fill;
    fill.color = SRGB{200, 40, 40, 255};
    const int l = ShapeFindLine(shape.GetShape(), line);
    const int f = ShapeFindFill(shape.GetShape(), fill);
    const SPOINT p[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    for (int i = 0; i < 4; ++i) {
        CURVE c;
        CurveSetLine(&p[i], &p[(i + 1) % 4], &c);
        ShapeAddEdge(shape.GetShape(), c, l, f, 0);
    }
}

// A keyframe holding the given number of small shapes on a grid.
std::unique_ptr<CPicFrame> MakeKeyframe(int shapes) {
    auto frame = std::make_unique<CPicFrame>();
    for (int i = 0; i < shapes; ++i) {
        auto* shape = new CPicShape(0);
        AddSquare(*shape, (i % 100) * 200, (i / 100) * 200, 150);
        frame->AddChild(shape, CPicObj::kAddTop);
    }
    // Every edit ends with the update pass.
    frame->CalcUpdate(nullptr);
    return frame;
}

void BM_GetBounds_Cold(benchmark::State& state) {
    std::unique_ptr<CPicFrame> frame = MakeKeyframe(10000);
    for (auto _ : state) {
        state.PauseTiming();
        for (CPicObj* child = frame->GetFirstChild(); child != nullptr; child = child->GetNext())
            static_cast<CPicShape*>(child)->ShapeChanged();
        state.ResumeTiming();
        CPicBounds bounds;
        frame->GetBounds(&bounds, 0, 1);
        benchmark::DoNotOptimize(bounds.rect);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GetBounds_Cold)->Unit(benchmark::kMicrosecond);

void BM_GetBounds_Warm(benchmark::State& state) {
    std::unique_ptr<CPicFrame> frame = MakeKeyframe(10000);
    CPicBounds first;
    frame->GetBounds(&first, 0, 1);
    for (auto _ : state) {
        CPicBounds bounds;
        frame->GetBounds(&bounds, 0, 1);
        benchmark::DoNotOptimize(bounds.rect);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GetBounds_Warm)->Unit(benchmark::kMicrosecond);

// Floor: uniting 10,000 stored rectangles.
void BM_GetBounds_RectUnionFloor(benchmark::State& state) {
    std::vector<SRECT> rects;
    for (int i = 0; i < 10000; ++i) {
        const int32_t x = (i % 100) * 200;
        const int32_t y = (i / 100) * 200;
        rects.push_back(SRECT{x - 10, x + 160, y - 10, y + 160});
    }
    for (auto _ : state) {
        SRECT all{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
        for (const SRECT& r : rects) {
            all.xmin = std::min(all.xmin, r.xmin);
            all.xmax = std::max(all.xmax, r.xmax);
            all.ymin = std::min(all.ymin, r.ymin);
            all.ymax = std::max(all.ymax, r.ymax);
        }
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GetBounds_RectUnionFloor)->Unit(benchmark::kMicrosecond);

// One edit cycle: every shape changes once, then one update pass from the timeline.
void BM_InvalidateAndCalcUpdate(benchmark::State& state) {
    const int shapes = int(state.range(0));
    CPicPage page;
    CPicLayer* layer = page.AddLayer(1, 0);
    CPicFrame* frame = layer->FirstFrameInTime();
    for (int i = 0; i < shapes; ++i) {
        auto* shape = new CPicShape(0);
        AddSquare(*shape, (i % 300) * 200, (i / 300) * 200, 150);
        frame->AddChild(shape, CPicObj::kAddTop);
    }
    page.CalcUpdate(nullptr);
    for (auto _ : state) {
        for (CPicObj* child = frame->GetFirstChild(); child != nullptr; child = child->GetNext())
            child->Invalidate(CPicObj::kInvalSelf);
        CPicUpdate update;
        page.CalcUpdate(&update);
        benchmark::DoNotOptimize(update.rect);
    }
    state.SetItemsProcessed(state.iterations() * shapes);
}
BENCHMARK(BM_InvalidateAndCalcUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HitTest_1000Points(benchmark::State& state) {
    std::unique_ptr<CPicFrame> frame = MakeKeyframe(10000);
    std::mt19937 random(7);
    std::vector<SPOINT> points(1000);
    for (SPOINT& p : points)
        p = SPOINT{int32_t(random() % 20000), int32_t(random() % 20000)};
    int hits = 0;
    for (auto _ : state) {
        for (const SPOINT& p : points) {
            CPicHitTest test(p, 20, 20);
            hits += frame->HitTest(&test) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HitTest_1000Points)->Unit(benchmark::kMillisecond);

void BM_MergeChildren_5000SmallShapes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CPicShape target(0);
        for (int i = 0; i < 50; ++i)
            AddSquare(target, i * 400, -1000, 300);
        for (int i = 0; i < 5000; ++i) {
            auto* shape = new CPicShape(0);
            AddSquare(*shape, (i % 100) * 200, (i / 100) * 200, 150);
            shape->SetFloater(1);
            target.AddChild(shape, CPicObj::kAddTop);
        }
        state.ResumeTiming();
        target.MergeChildren(true);
        benchmark::DoNotOptimize(target.EdgeCount());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_MergeChildren_5000SmallShapes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The keyframe's records: every shape's class tag, base record and geometry.
void BM_KeyframeRecords_WriteRead(benchmark::State& state) {
    std::unique_ptr<CPicFrame> frame = MakeKeyframe(10000);
    int64_t bytes = 0;
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            out.WriteObject(frame.get());
            out.Close();
        }
        bytes = int64_t(file.GetLength());
        file.Seek(0, CFile::begin);
        CArchive in(&file, CArchive::load);
        CPicObj* copy = nullptr;
        in >> copy;
        in.Close();
        CPicObj::FreeLostList(0);
        delete copy;
    }
    state.SetBytesProcessed(state.iterations() * bytes * 2);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_KeyframeRecords_WriteRead)->Unit(benchmark::kMillisecond);

// Floor: the bare archive writing and reading as many 32-bit values as that record has bytes / 4.
void BM_KeyframeRecords_BareArchiveFloor(benchmark::State& state) {
    int64_t values = 0;
    {
        std::unique_ptr<CPicFrame> frame = MakeKeyframe(10000);
        CMemFile file;
        CArchive out(&file, CArchive::store);
        out.WriteObject(frame.get());
        out.Close();
        values = int64_t(file.GetLength()) / 4;
    }
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            for (int64_t i = 0; i < values; ++i)
                out << int(i);
            out.Close();
        }
        file.Seek(0, CFile::begin);
        CArchive in(&file, CArchive::load);
        int sum = 0;
        for (int64_t i = 0; i < values; ++i) {
            int v = 0;
            in >> v;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * values * 8);
}
BENCHMARK(BM_KeyframeRecords_BareArchiveFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
