// The tween property set's hot paths: orient to path rewriting rotation every frame, new paths with their
// roving keyframes, the motion XML that the undo system writes and reads on every edit of a tween, and
// keyframe commands across every property group.
#include "model/tweens/COrvexAnimationCore.h"
#include "motion/animation-core/AnimationMaths.h"
#include "motion/animation-core/CubicBezierProperty.h"
#include "utility/xml/XercesInit.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/XMLString.hpp>

#if __has_include(<boost/math/quadrature/gauss_kronrod.hpp>)
#include <boost/math/quadrature/gauss_kronrod.hpp>
#define ORVEX_HAVE_BOOST_QUADRATURE 1
#endif

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using OrvexMotion::COrvexAnimationCore;
using OrvexMotion::Orvex2DPathPoint;
using Time = COrvexAnimationCore::Time;

constexpr std::uint32_t kScale = 24000;

Time Frame(std::int64_t frame) {
    return Time(static_cast<std::int32_t>(frame * 1000), kScale);
}

void MakeTween(COrvexAnimationCore& core, std::int64_t frames) {
    core.SetFrameRate(24.0);
    core.InitializePropertyTree();
    core.SetDuration(Frame(frames), false);
}

// A wave of `count` points with smooth handles, 40 pixels apart.
std::vector<Orvex2DPathPoint> Wave(std::size_t count) {
    std::vector<Orvex2DPathPoint> points;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = 40.0 * static_cast<double>(i);
        const double y = 120.0 * std::sin(static_cast<double>(i) * 0.9);
        const double slope = 120.0 * 0.9 * std::cos(static_cast<double>(i) * 0.9) / 40.0 * 13.0;
        points.push_back({x - 13.0, y - slope, x, y, x + 13.0, y + slope});
    }
    return points;
}

// A tween with a 10-point curved path and an ease on X and Y.
void MakeCurvedEasedTween(COrvexAnimationCore& core, std::int64_t frames) {
    MakeTween(core, frames);
    core.SetNew2DBezierPath(Wave(10));
    core.AddSimpleTimeMap(0);
    core.GetXProperty()->SetTimeMapIndex(0);
    core.GetYProperty()->SetTimeMapIndex(0);
}

void BM_OrientToPath(benchmark::State& state) {
    COrvexAnimationCore core;
    MakeCurvedEasedTween(core, state.range(0));
    core.SetOrientToPath(true);
    for (auto _ : state)
        core.CalculateRotationForOrientToPath();
    state.counters["keyframes"] = core.GetRotationZProperty()->GetTotalKeyframes();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrientToPath)->Arg(240)->Arg(16000)->Unit(benchmark::kMicrosecond);

// Floor: the direction of every frame from positions sampled beforehand, with no keyframes written.
void BM_OrientToPath_Atan2Floor(benchmark::State& state) {
    COrvexAnimationCore core;
    MakeCurvedEasedTween(core, state.range(0));
    std::vector<double> xs, ys;
    for (std::int64_t f = 0; f < state.range(0); ++f)
        for (std::int64_t t : {f * 1000 - 20, f * 1000}) {
            double x = 0, y = 0;
            core.Get2DPosition(Time(static_cast<std::int32_t>(t), kScale), x, y);
            xs.push_back(x);
            ys.push_back(y);
        }
    std::vector<double> angles(xs.size() / 2);
    for (auto _ : state) {
        for (std::size_t i = 0; i < angles.size(); ++i)
            angles[i] = std::atan2(ys[2 * i + 1] - ys[2 * i], xs[2 * i + 1] - xs[2 * i]) * 180.0 /
                        AnimationCore::Utilities::kAnimationPi;
        benchmark::DoNotOptimize(angles.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrientToPath_Atan2Floor)->Arg(240)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_SetNew2DBezierPath(benchmark::State& state) {
    COrvexAnimationCore core;
    MakeTween(core, 240);
    const std::vector<Orvex2DPathPoint> points = Wave(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        core.SetNew2DBezierPath(points);
    state.counters["points"] = core.GetTotalPathBezierPoints();
}
BENCHMARK(BM_SetNew2DBezierPath)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// One point edit of a long roving path: the write runs the whole roving recalculation.
void BM_RovingRecalcAfterPointEdit(benchmark::State& state) {
    COrvexAnimationCore core;
    MakeTween(core, 240);
    core.SetNew2DBezierPath(Wave(static_cast<std::size_t>(state.range(0))));
    const std::uint32_t middle = core.GetTotalPathBezierPoints() / 2;
    double px, py, ax, ay, nx, ny;
    core.Get2DBezierPointData(middle, px, py, ax, ay, nx, ny);
    double lift = 0.0;
    for (auto _ : state) {
        lift = lift == 0.0 ? 25.0 : 0.0;
        core.Set2DBezierPointData(middle, px, py + lift, ax, ay + lift, nx, ny + lift);
    }
}
BENCHMARK(BM_RovingRecalcAfterPointEdit)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The chord lengths the roving pass uses, for every segment of the path. The rule fixes the samples (one
// chord per unit of control polygon, up to 100: 80 to 100 a segment here) and roving times depend on the
// exact sum, so this does five times the square roots of the 15-point Gauss-Kronrod peer below; the square
// roots are nearly all of its time.
double ChordLengths(const COrvexAnimationCore& core) {
    double total = 0.0;
    for (std::uint32_t i = 0; i + 1 < core.GetTotalPathBezierPoints(); ++i) {
        double p0[6], p1[6], length = 0.0;
        core.Get2DBezierPointData(i, p0[0], p0[1], p0[2], p0[3], p0[4], p0[5]);
        core.Get2DBezierPointData(i + 1, p1[0], p1[1], p1[2], p1[3], p1[4], p1[5]);
        AnimationCore::Utilities::CalculateSplineLength(p0[2], p0[3], p0[4], p0[5], p1[0], p1[1], p1[2],
                                                        p1[3], length);
        total += length;
    }
    return total;
}

void BM_ArcLength_Chords(benchmark::State& state) {
    COrvexAnimationCore core;
    MakeTween(core, 240);
    core.SetNew2DBezierPath(Wave(static_cast<std::size_t>(state.range(0))));
    double total = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = ChordLengths(core));
    state.counters["length"] = total;
}
BENCHMARK(BM_ArcLength_Chords)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

#ifdef ORVEX_HAVE_BOOST_QUADRATURE
// Peer: the same arc lengths integrated with Gauss-Kronrod; "rel_diff" is how far the chords are from it.
void BM_ArcLength_BoostGaussKronrod(benchmark::State& state) {
    COrvexAnimationCore core;
    MakeTween(core, 240);
    core.SetNew2DBezierPath(Wave(static_cast<std::size_t>(state.range(0))));
    const auto lengths = [&] {
        double total = 0.0;
        for (std::uint32_t i = 0; i + 1 < core.GetTotalPathBezierPoints(); ++i) {
            double a[6], b[6];
            core.Get2DBezierPointData(i, a[0], a[1], a[2], a[3], a[4], a[5]);
            core.Get2DBezierPointData(i + 1, b[0], b[1], b[2], b[3], b[4], b[5]);
            const double x0 = a[2], y0 = a[3], x1 = a[4], y1 = a[5], x2 = b[0], y2 = b[1], x3 = b[2],
                         y3 = b[3];
            const auto speed = [&](double t) {
                const double u = 1.0 - t;
                const double dx = 3 * u * u * (x1 - x0) + 6 * u * t * (x2 - x1) + 3 * t * t * (x3 - x2);
                const double dy = 3 * u * u * (y1 - y0) + 6 * u * t * (y2 - y1) + 3 * t * t * (y3 - y2);
                return std::sqrt(dx * dx + dy * dy);
            };
            total += boost::math::quadrature::gauss_kronrod<double, 15>::integrate(speed, 0.0, 1.0, 5, 1e-9);
        }
        return total;
    };
    double total = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = lengths());
    state.counters["length"] = total;
    state.counters["rel_diff"] = std::fabs(ChordLengths(core) - total) / total;
}
BENCHMARK(BM_ArcLength_BoostGaussKronrod)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
#endif

// A 3D tween with an advanced colour transform and all seven filters, about 60 properties.
// Xerces stays initialised for the application's lifetime, as it does after start-up.
const std::u16string& FullTweenXml() {
    static const std::u16string text = [] {
        XercesInit::Initialize();
        COrvexAnimationCore core;
        MakeTween(core, 48);
        core.Add3DProperties();
        core.SetNew2DBezierPath(Wave(6));
        core.SetColorTransform(u"Advanced_ColorXform");
        std::uint32_t index = 0;
        for (const char16_t* id : {u"DropShadow_Filter", u"Blur_Filter", u"Glow_Filter", u"Bevel_Filter",
                                   u"GradientGlow_Filter", u"GradientBevel_Filter", u"AdjustColor_Filter"})
            core.AddFilter(id, index);
        for (std::int64_t f = 0; f < 48; f += 6) {
            core.SetScaleX(Frame(f), 100.0 + static_cast<double>(f));
            core.SetAdvancedColorValues(Frame(f), 50, 10, 60, 20, 70, 30, 80, static_cast<double>(f));
            core.SetBlurFilterValues(1, Frame(f), 5.0 + static_cast<double>(f), 5, 2);
        }
        core.SetOrientToPath(true);
        std::u16string xml;
        core.GetXmlDescription(xml);
        return xml;
    }();
    return text;
}

void BM_TweenXml_Get(benchmark::State& state) {
    COrvexAnimationCore core;
    const std::u16string& text = FullTweenXml();
    core.SetXmlDescription(text, true);
    std::u16string written;
    for (auto _ : state) {
        written.clear();
        core.GetXmlDescription(written);
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_TweenXml_Get)->Unit(benchmark::kMicrosecond);

void BM_TweenXml_Set(benchmark::State& state) {
    COrvexAnimationCore core;
    const std::u16string& text = FullTweenXml();
    for (auto _ : state)
        benchmark::DoNotOptimize(core.SetXmlDescription(text, true));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_TweenXml_Set)->Unit(benchmark::kMicrosecond);

// Peer: bare Xerces-C parse of the same text followed by serialising it again.
void BM_TweenXml_BareXercesParseAndSerialize(benchmark::State& state) {
    const std::u16string& text = FullTweenXml();
    xercesc::DOMImplementation* impl = xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    for (auto _ : state) {
        xercesc::XercesDOMParser parser;
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.c_str()), text.size() * 2,
                                          u"tween", false);
        source.setEncoding(u"utf-16");
        parser.parse(source);
        xercesc::DOMLSSerializer* serializer = impl->createLSSerializer();
        XMLCh* written = serializer->writeToString(parser.getDocument());
        benchmark::DoNotOptimize(written);
        xercesc::XMLString::release(&written);
        serializer->release();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_TweenXml_BareXercesParseAndSerialize)->Unit(benchmark::kMicrosecond);

// Keyframe commands of the timeline across every property group of a full tween: a 3D tween with an
// advanced colour transform and one filter of each kind (about 60 properties). No peer; the figure to
// read is the time per call.
constexpr std::int32_t kTimes = 1000;
constexpr std::uint32_t kAllGroups = 0xFFFFFFFF;

void BuildFullTween(COrvexAnimationCore& core) {
    core.SetFrameRate(24.0);
    core.InitializePropertyTree();
    core.SetDuration(Frame(kTimes + 1), false);
    core.Add3DProperties();
    core.SetPosition(Frame(kTimes), 400, 300, 50);
    core.SetColorTransform(u"Advanced_ColorXform");
    std::uint32_t index = 0;
    for (const char16_t* id : {u"DropShadow_Filter", u"Blur_Filter", u"Glow_Filter", u"Bevel_Filter",
                               u"GradientGlow_Filter", u"GradientBevel_Filter", u"AdjustColor_Filter"})
        core.AddFilter(id, index);
}

void BM_InsertKeyframeAtTime(benchmark::State& state) {
    const auto mask = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        COrvexAnimationCore core;
        BuildFullTween(core);
        state.ResumeTiming();
        for (std::int32_t f = 1; f < kTimes; ++f)
            benchmark::DoNotOptimize(core.InsertKeyframeAtTime(mask, Frame(f)));
    }
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (kTimes - 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// All groups, and all but the path: every path insert revalidates and retimes the whole path.
BENCHMARK(BM_InsertKeyframeAtTime)->Arg(0xFFFFFFFF)->Arg(0xFFFFFFF8)->Unit(benchmark::kMillisecond);

void BM_PropertiesHaveKeyframeAtTime(benchmark::State& state) {
    COrvexAnimationCore core;
    BuildFullTween(core);
    // A keyframe on every group every tenth frame; the other times miss everywhere.
    for (std::int32_t f = 10; f < kTimes; f += 10)
        core.InsertKeyframeAtTime(kAllGroups, Frame(f));
    const auto mask = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state)
        for (std::int32_t f = 0; f < kTimes; ++f)
            benchmark::DoNotOptimize(core.PropertiesHaveKeyframeAtTime(mask, Frame(f)));
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTimes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// All groups, and the filters alone (the query's longest walk when nothing is found).
BENCHMARK(BM_PropertiesHaveKeyframeAtTime)->Arg(0xFFFFFFFF)->Arg(0x1FC000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
