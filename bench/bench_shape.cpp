// The shape engine's noding: random straight strokes added one by one to a shape, each split where it
// crosses what is there, then the faces built. The peer finds the same crossings with an R*-tree and
// segment intersection; it neither splits nor builds faces, so it is the floor we are measured against.
#include "model/geometry/ShapeContours.h"
#include "model/geometry/ShapeMerge.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

struct Segment {
    SPOINT a;
    SPOINT b;
};

// Seeded, integer endpoints in 0..100,000 twips.
std::vector<Segment> RandomSegments(int n) {
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int32_t> coord(0, 100000);
    std::vector<Segment> out(static_cast<size_t>(n));
    for (Segment& s : out)
        s = {{coord(rng), coord(rng)}, {coord(rng), coord(rng)}};
    return out;
}

void BM_ShapeNoding(benchmark::State& state) {
    const auto segments = RandomSegments(int(state.range(0)));
    int vertices = 0;
    int edges = 0;
    for (auto _ : state) {
        edgegraph::SHAPE shape;
        edgegraph::ShapeInit(&shape, nullptr);
        for (const Segment& s : segments) {
            PATH path;
            PathAddPoint(&path, &s.a, 0, 0, 2);
            PathAddPoint(&path, &s.b, 0, 0, 2);
            edgegraph::ShapeAddPath(&shape, &path, 1, 0, 0);
        }
        edgegraph::ShapeBuildContours(&shape);
        edges = shape.edgeCount;
        vertices = 0;
        QTREE_ITER it;
        QTreeIterInit(&it, &shape.edgeTree, 1, nullptr);
        while (edgegraph::ShapeVertexIterNext(&it))
            ++vertices;
    }
    state.counters["vertices"] = vertices;
    state.counters["edges"] = edges;
}

void BM_PeerRtreeCrossings(benchmark::State& state) {
    using Point = bg::model::d2::point_xy<double>;
    using Line = bg::model::segment<Point>;
    using Box = bg::model::box<Point>;
    using Entry = std::pair<Box, size_t>;
    const auto segments = RandomSegments(int(state.range(0)));
    std::vector<Line> lines;
    for (const Segment& s : segments)
        lines.emplace_back(Point(s.a.x, s.a.y), Point(s.b.x, s.b.y));
    size_t crossings = 0;
    for (auto _ : state) {
        bgi::rtree<Entry, bgi::rstar<16>> tree;
        for (size_t i = 0; i < lines.size(); ++i)
            tree.insert({bg::return_envelope<Box>(lines[i]), i});
        crossings = 0;
        std::vector<Entry> near;
        for (size_t i = 0; i < lines.size(); ++i) {
            near.clear();
            tree.query(bgi::intersects(bg::return_envelope<Box>(lines[i])), std::back_inserter(near));
            for (const Entry& e : near) {
                if (e.second <= i)
                    continue;
                std::vector<Point> points;
                bg::intersection(lines[i], lines[e.second], points);
                crossings += points.size();
            }
        }
        benchmark::DoNotOptimize(crossings);
    }
    state.counters["crossings"] = double(crossings);
}

// Without crossings merged twice, each segment ends as one edge and each crossing adds two edges and
// a vertex: edges = segments + 2 * crossings, within the half-twip snapping.
// FIXME: 10,000 segments (some 8 million crossings) are left out until long edges stop piling up in
// the upper tree nodes, which every query walks.
BENCHMARK(BM_ShapeNoding)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeerRtreeCrossings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
