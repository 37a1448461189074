// Fixed-point geometry and curve searches. The double-precision library calls
// beside PointLength and _VOVTan2 are the floating-point peers for scale.
#include "raster/Curve.h"
#include "raster/CurveSearch.h"
#include "raster/Geometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr size_t kCount = 4096; // inputs cycled through, a power of two
constexpr size_t kPairs = 10000;

std::vector<int32_t> RandomValues(uint32_t seed, int32_t extent) {
    std::mt19937 rng(seed);
    std::vector<int32_t> v(kCount);
    for (int32_t& x : v)
        x = static_cast<int32_t>(rng() % (2 * static_cast<uint32_t>(extent) + 1)) - extent;
    return v;
}

std::vector<SPOINT> RandomPoints(uint32_t seed, int32_t extent) {
    const std::vector<int32_t> x = RandomValues(seed, extent);
    const std::vector<int32_t> y = RandomValues(seed + 1, extent);
    std::vector<SPOINT> p(kCount);
    for (size_t i = 0; i < kCount; ++i)
        p[i] = {x[i], y[i]};
    return p;
}

std::vector<MATRIX> RandomMatrices(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<MATRIX> m(kCount);
    for (MATRIX& x : m) {
        MatrixRotate(static_cast<int32_t>(rng() % (360 << 16)), &x);
        x.a = FixedMul(x.a, 0x18000);
        x.tx = static_cast<int32_t>(rng() % 20000);
        x.ty = static_cast<int32_t>(rng() % 20000);
    }
    return m;
}

// Pairs of curves in a 20,000-twip square, so that many pairs cross.
std::vector<CURVE> RandomCurves(uint32_t seed) {
    std::mt19937 rng(seed);
    const auto coord = [&rng] { return static_cast<int32_t>(rng() % 20001) - 10000; };
    std::vector<CURVE> curves(2 * kPairs);
    for (CURVE& c : curves) {
        const SPOINT a = {coord(), coord()}, ctl = {coord(), coord()}, b = {coord(), coord()};
        CurveSet(&a, &ctl, &b, &c);
    }
    return curves;
}

// Runs op on input index i, cycling through the inputs.
template <typename Op> void Cycle(benchmark::State& state, size_t stride, Op op) {
    size_t i = 0;
    for (auto _ : state) {
        op(i);
        i = (i + stride) & (kCount - 1);
    }
}

void BM_FixedMul(benchmark::State& state) {
    const std::vector<int32_t> x = RandomValues(1, 0x7FFFFFFF), y = RandomValues(2, 0x40000);
    Cycle(state, 1, [&](size_t i) { benchmark::DoNotOptimize(FixedMul(x[i], y[i])); });
}
BENCHMARK(BM_FixedMul);

void BM_FixedDiv(benchmark::State& state) {
    // Quotients mostly within range, so the division itself is measured.
    const std::vector<int32_t> x = RandomValues(3, 1 << 23), y = RandomValues(4, 1 << 20);
    Cycle(state, 1, [&](size_t i) { benchmark::DoNotOptimize(FixedDiv(x[i], y[i])); });
}
BENCHMARK(BM_FixedDiv);

void BM_MatrixTransformPoint(benchmark::State& state) {
    const std::vector<MATRIX> m = RandomMatrices(5);
    const std::vector<SPOINT> p = RandomPoints(6, 100000);
    Cycle(state, 1, [&](size_t i) {
        SPOINT out;
        MatrixTransformPoint(&m[i], &p[i], &out);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_MatrixTransformPoint);

void BM_MatrixConcat(benchmark::State& state) {
    const std::vector<MATRIX> m = RandomMatrices(7), n = RandomMatrices(8);
    Cycle(state, 1, [&](size_t i) {
        MATRIX out;
        MatrixConcat(&m[i], &n[i], &out);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_MatrixConcat);

void BM_PointLength(benchmark::State& state) {
    const std::vector<SPOINT> p = RandomPoints(9, 1000000);
    Cycle(state, 1, [&](size_t i) { benchmark::DoNotOptimize(PointLength(&p[i])); });
}
BENCHMARK(BM_PointLength);

void BM_Peer_hypot(benchmark::State& state) {
    const std::vector<SPOINT> p = RandomPoints(9, 1000000);
    Cycle(state, 1, [&](size_t i) {
        benchmark::DoNotOptimize(std::lrint(std::hypot(double(p[i].x), double(p[i].y))));
    });
}
BENCHMARK(BM_Peer_hypot);

void BM_VOVTan2(benchmark::State& state) {
    const std::vector<SPOINT> p = RandomPoints(10, 1000000);
    Cycle(state, 1, [&](size_t i) { benchmark::DoNotOptimize(_VOVTan2(p[i].y, p[i].x, 16, 16)); });
}
BENCHMARK(BM_VOVTan2);

void BM_Peer_atan2(benchmark::State& state) {
    const std::vector<SPOINT> p = RandomPoints(10, 1000000);
    Cycle(state, 1, [&](size_t i) {
        benchmark::DoNotOptimize(
            std::lrint(std::atan2(double(p[i].y), double(p[i].x)) * (180 / M_PI) * 65536));
    });
}
BENCHMARK(BM_Peer_atan2);

// One iteration handles all 10,000 pairs; the counter reports the time per pair.
void BM_CurveNearestPoint(benchmark::State& state) {
    const std::vector<CURVE> c = RandomCurves(11);
    const std::vector<SPOINT> q = RandomPoints(12, 12000);
    for (auto _ : state) {
        for (size_t i = 0; i < kPairs; ++i) {
            SPOINT out;
            benchmark::DoNotOptimize(CurveNearestPoint(&c[2 * i], &q[i & (kCount - 1)], 0x7FFFFFFF, &out));
        }
    }
    state.counters["ns/pair"] = benchmark::Counter(
        double(kPairs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CurveNearestPoint)->Unit(benchmark::kMillisecond);

void BM_CurveIntersectionPoints(benchmark::State& state) {
    const std::vector<CURVE> c = RandomCurves(13);
    int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (size_t i = 0; i < kPairs; ++i) {
            CURVE_SECT_LIST list;
            hits += CurveIntersectionPoints(&c[2 * i], &c[2 * i + 1], &list, 8);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["ns/pair"] = benchmark::Counter(
        double(kPairs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_CurveIntersectionPoints)->Unit(benchmark::kMillisecond);

void BM_CubicToQuadratic(benchmark::State& state) {
    const std::vector<SPOINT> p = RandomPoints(14, 20000);
    int64_t pieces = 0;
    int64_t calls = 0;
    Cycle(state, 4, [&](size_t i) {
        CURVE out[8];
        pieces += CubicToQuadratic(&p[i], out, 8, 10);
        ++calls;
        benchmark::DoNotOptimize(out);
    });
    state.counters["curves/cubic"] = calls ? double(pieces) / double(calls) : 0;
}
BENCHMARK(BM_CubicToQuadratic);

} // namespace

BENCHMARK_MAIN();
