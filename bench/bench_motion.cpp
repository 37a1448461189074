// The motion model's hot paths: eases and Bezier curves read at every frame, keyframe searches, and
// motion XML written and read for every save, undo step and paste.
#include "motion/AnimationCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

} // namespace

BENCHMARK_MAIN();
