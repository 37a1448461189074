// The motion model's hot paths: eases and Bezier curves read at every frame, keyframe searches, and
// motion XML written and read for every save, undo step and paste.
#include "motion/AnimationCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace AnimationCore;
using Utilities::CRationalTime;

class BenchCore : public Core::CAnimationCore {
public:
    BenchCore() { SetTimeScale(24000); }
    void RecalcRovingKeyframeTimes() override {}
    void RecalcSpatialPathTimeMaps() override {}
    void WriteXmlMetadata(XML::CAnimCoreXmlWriter&, xercesc::DOMElement*) const override {}
    void ReadXmlMetadata(XML::CAnimCoreXmlNode&) override {}
};

CRationalTime Frame(std::int32_t i) {
    return CRationalTime(i * 1000, 24000);
}

// One tween of `frames` frames with a curved X property every `step` frames, eased.
void Populate(BenchCore& core, std::int32_t frames, std::int32_t step) {
    core.SetDuration(Frame(frames), false);
    core.AddSimpleTimeMap(5);
    Properties::CPropertyContainer* group = core.GetHeadContainer().AddPropertyContainer(u"Basic_Motion");
    group->AddProperty(u"Motion_X", u"Cubic_Bezier");
    auto* x = group->GetPropertyAsCubicBezier(u"Motion_X");
    x->Reset(0.0);
    std::mt19937 rng(1);
    for (std::int32_t f = step; f < frames; f += step)
        x->SetSimpleValueAtTime(Frame(f), static_cast<double>(rng() % 1000), false);
    for (std::int32_t f = step; f < frames; f += step)
        x->PullKeyframeHandlesOut(Frame(f), true, true);
    x->SetTimeMapIndex(0);
}

void BM_EaseValues(benchmark::State& state) {
    std::vector<Easing::TimeMap> maps;
    for (std::int32_t type = 1; type <= 16; ++type) {
        maps.emplace_back();
        maps.back().SetType(type);
    }
    const CRationalTime duration = Frame(60);
    for (auto _ : state)
        for (const Easing::TimeMap& map : maps)
            for (std::int32_t f = 0; f < 60; ++f) {
                CRationalTime out;
                map.GetPropertyTime(Frame(f), duration, out);
                benchmark::DoNotOptimize(out);
            }
    state.SetItemsProcessed(state.iterations() * 16 * 60);
}
BENCHMARK(BM_EaseValues);

// Every frame of a 240-frame curved, eased property: one cubic solve and split per frame.
void BM_BezierValuePerFrame(benchmark::State& state) {
    BenchCore core;
    Populate(core, 240, 12);
    const auto* x = core.GetHeadContainer().GetChildContainer(0)->GetPropertyAsCubicBezier(u"Motion_X");
    for (auto _ : state)
        for (std::int32_t f = 0; f < 240; ++f) {
            double v = 0;
            x->GetSimpleValueAtTime(Frame(f), v, false);
            benchmark::DoNotOptimize(v);
        }
    state.SetItemsProcessed(state.iterations() * 240);
}
BENCHMARK(BM_BezierValuePerFrame);

// Keyframe look-up by time: the collection's bisection against std::lower_bound over plain times.
void BM_KeyframeSearch(benchmark::State& state) {
    const std::uint32_t count = static_cast<std::uint32_t>(state.range(0));
    Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<double>, double> keyframes;
    for (std::uint32_t i = 0; i < count; ++i)
        keyframes.AddKeyframe(i, Frame(static_cast<std::int32_t>(i)), false);
    std::mt19937 rng(2);
    for (auto _ : state) {
        std::uint32_t index = 0;
        keyframes.SearchForKeyframe(CRationalTime(static_cast<std::int32_t>(rng() % (count * 1000)), 24000),
                                    decltype(keyframes)::kKeyframeBeforeTime, index);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_KeyframeSearch)->Arg(16)->Arg(1024);

void BM_PlainLowerBound(benchmark::State& state) {
    const std::int32_t count = static_cast<std::int32_t>(state.range(0));
    std::vector<std::int32_t> times(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        times[static_cast<std::size_t>(i)] = i * 1000;
    std::mt19937 rng(2);
    for (auto _ : state) {
        const auto t = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(count * 1000));
        benchmark::DoNotOptimize(std::lower_bound(times.begin(), times.end(), t));
    }
}
BENCHMARK(BM_PlainLowerBound)->Arg(16)->Arg(1024);

void BM_DescriptionWrite(benchmark::State& state) {
    BenchCore core;
    Populate(core, 240, 2);
    std::u16string text;
    for (auto _ : state) {
        core.GetXmlDescription(text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_DescriptionWrite);

void BM_DescriptionRead(benchmark::State& state) {
    BenchCore source;
    Populate(source, 240, 2);
    std::u16string text;
    source.GetXmlDescription(text);
    BenchCore core;
    for (auto _ : state)
        benchmark::DoNotOptimize(core.SetXmlDescription(text, true));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_DescriptionRead);

// 10^5 keyframes in one property: reading must stay linear.
void BM_LoadManyKeyframes(benchmark::State& state) {
    std::string narrow = "<AnimationCore TimeScale=\"24000\"><PropertyContainer><Property id=\"x\" "
                         "userProperty=\"1\" type=\"Keyframed_Double\">";
    for (int i = 0; i < 100000; ++i)
        narrow += "<Keyframe roving=\"0\" timevalue=\"" + std::to_string(i * 100) + "\" value=\"1\"/>";
    narrow += "</Property></PropertyContainer></AnimationCore>";
    const std::u16string text(narrow.begin(), narrow.end());
    BenchCore core;
    for (auto _ : state)
        benchmark::DoNotOptimize(core.SetXmlDescription(text, true));
}
BENCHMARK(BM_LoadManyKeyframes)->Unit(benchmark::kMillisecond);

// A path edit's follow-up: roving times and constant-speed time maps of a 10-point curved path with 4
// rovers over 240 frames.
void BM_SpatialPathRecalc(benchmark::State& state) {
    BenchCore core;
    core.SetDuration(Frame(240), false);
    Properties::CubicBezierProperty x, y;
    for (auto* p : {&x, &y})
        p->SetCorePointer(&core);
    for (std::int32_t i = 0; i < 10; ++i) {
        for (auto* p : {&x, &y}) {
            DataTypes::CubicBezierPoint point;
            point.anchor.value = p == &x ? i * 40.0 : (i % 2) * 60.0;
            point.previous.value = point.anchor.value - 15;
            point.next.value = point.anchor.value + 15;
            point.SetTimeScale(24000);
            p->AddKeyframe(Frame(i * 26), point);
            p->GetKeyframePtr(static_cast<std::uint32_t>(i))
                ->SetIsRoving(i == 2 || i == 3 || i == 6 || i == 7);
        }
    }
    SpatialPath::SpatialPathManager path;
    path.SetXProperty(&x);
    path.SetYProperty(&y);
    path.SetAnimationCore(&core);
    for (auto _ : state)
        benchmark::DoNotOptimize(path.RecalcRovingKeyframeTimes());
}
BENCHMARK(BM_SpatialPathRecalc)->Unit(benchmark::kMicrosecond);

// Segment length (at most 100 chords) against a 10^5-chord reference; the worst relative error is a counter.
void BM_SplineLength(benchmark::State& state) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-200, 200);
    std::vector<std::array<double, 8>> curves(256);
    for (auto& c : curves)
        for (double& v : c)
            v = coordinate(random);
    double worst = 0;
    for (const auto& c : curves) {
        double length = 0, reference = 0, px = c[0], py = c[1];
        Utilities::CalculateSplineLength(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], length);
        for (int i = 1; i <= 100000; ++i) {
            const double t = i / 100000.0, u = 1 - t;
            const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            const double qx = b0 * c[0] + b1 * c[2] + b2 * c[4] + b3 * c[6];
            const double qy = b0 * c[1] + b1 * c[3] + b2 * c[5] + b3 * c[7];
            reference += std::hypot(qx - px, qy - py);
            px = qx, py = qy;
        }
        if (reference > 1e-9)
            worst = std::max(worst, std::abs(length - reference) / reference);
    }
    for (auto _ : state)
        for (const auto& c : curves) {
            double length = 0;
            Utilities::CalculateSplineLength(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], length);
            benchmark::DoNotOptimize(length);
        }
    state.counters["max_rel_error"] = worst;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(curves.size()));
}
BENCHMARK(BM_SplineLength);

} // namespace

BENCHMARK_MAIN();
