// The shape engine's noding: random straight strokes added one by one to a shape, each split where it
// crosses what is there, then the faces built. The peer finds the same crossings with an R*-tree and
// segment intersection; it neither splits nor builds faces, so it is the floor we are measured against.
#include "model/geometry/ShapeAreas.h"
#include "model/geometry/ShapeContours.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeStyles.h"
#include "scenes/PolygonFixtures.h"

#include <benchmark/benchmark.h>

// Boost.Geometry's rescale policy, instantiated in the peer below, trips GCC's flow analysis.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/polygon/polygon.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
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

// Two simple polygons of 5,000 vertices: a star and a polygon of random radii.
void AddFilled(edgegraph::SHAPE* shape, const std::vector<SPOINT>& pts, uint8_t red) {
    edgegraph::SHAPE_FILL fill{};
    fill.color = {red, 0, uint8_t(255 - red), 255};
    const auto index = uint16_t(edgegraph::ShapeFindFill(shape, &fill));
    PATH path;
    for (const SPOINT& p : pts)
        PathAddPoint(&path, &p, 0, 0, int32_t(pts.size()) + 1);
    PathAddPoint(&path, &pts[0], 0, 0, 0);
    // With y growing downward the polygons run clockwise on screen: their inside is half 1's side.
    edgegraph::ShapeAddPath(shape, &path, 0, 0, index);
}

// The area [square twips] of each fill, from the halves that carry it.
std::vector<double> FillAreas(edgegraph::SHAPE* shape) {
    std::vector<double> areas(shape->fillCount + 1u, 0.0);
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (edgegraph::SHAPE_EDGE* e = edgegraph::ShapeEdgeIterNext(&it)) {
        const CURVE& c = e->curve;
        const double cross =
            (double(c.anchor1.x) * c.anchor2.y - double(c.anchor2.x) * c.anchor1.y) / 65536.0;
        areas[e->half[0].fill & 0x7FFF] += cross / 2;
        areas[e->half[1].fill & 0x7FFF] -= cross / 2;
    }
    for (double& a : areas)
        a = std::fabs(a);
    return areas;
}

void BM_ShapeMergeFills(benchmark::State& state) {
    const auto star = StarPolygon(5000, 10);
    const auto random = RandomRadiusPolygon(5000, 10);
    std::vector<double> areas;
    for (auto _ : state) {
        edgegraph::SHAPE target;
        edgegraph::SHAPE top;
        edgegraph::ShapeInit(&target, nullptr);
        edgegraph::ShapeInit(&top, nullptr);
        AddFilled(&target, random, 0);
        AddFilled(&top, star, 255);
        edgegraph::ShapeMerge(&top, &target, 3);
        areas = FillAreas(&target);
    }
    for (size_t i = 1; i < areas.size(); ++i)
        state.counters["area" + std::to_string(i)] = areas[i];
}

template <typename Polygon> Polygon ToBoostPolygon(const std::vector<SPOINT>& pts) {
    Polygon poly;
    for (const SPOINT& p : pts)
        bg::append(poly.outer(), typename Polygon::point_type(p.x, p.y));
    bg::append(poly.outer(), typename Polygon::point_type(pts[0].x, pts[0].y));
    bg::correct(poly);
    return poly;
}

void BM_PeerGeometryDifferenceUnion(benchmark::State& state) {
    using Point = bg::model::d2::point_xy<double>;
    using Polygon = bg::model::polygon<Point>;
    const auto star = ToBoostPolygon<Polygon>(StarPolygon(5000, 10));
    const auto random = ToBoostPolygon<Polygon>(RandomRadiusPolygon(5000, 10));
    double difference = 0;
    double united = 0;
    for (auto _ : state) {
        bg::model::multi_polygon<Polygon> d;
        bg::model::multi_polygon<Polygon> u;
        bg::difference(random, star, d);
        bg::union_(random, star, u);
        difference = bg::area(d);
        united = bg::area(u);
    }
    state.counters["difference"] = difference;
    state.counters["union"] = united;
}

void BM_PeerPolygonSetDifferenceUnion(benchmark::State& state) {
    namespace gtl = boost::polygon;
    using Point = gtl::point_data<int>;
    auto make = [](const std::vector<SPOINT>& pts) {
        std::vector<Point> points;
        for (const SPOINT& p : pts)
            points.emplace_back(p.x, p.y);
        gtl::polygon_data<int> poly;
        poly.set(points.begin(), points.end());
        gtl::polygon_set_data<int> set;
        set.insert(poly);
        return set;
    };
    const auto star = make(StarPolygon(5000, 10));
    const auto random = make(RandomRadiusPolygon(5000, 10));
    double difference = 0;
    double united = 0;
    for (auto _ : state) {
        using namespace gtl::operators;
        gtl::polygon_set_data<int> d = random - star;
        gtl::polygon_set_data<int> u = random | star;
        difference = double(gtl::area(d));
        united = double(gtl::area(u));
    }
    state.counters["difference"] = difference;
    state.counters["union"] = united;
}

BENCHMARK(BM_ShapeMergeFills)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeerGeometryDifferenceUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPolygonSetDifferenceUnion)->Unit(benchmark::kMillisecond);

// Without crossings merged twice, each segment ends as one edge and each crossing adds two edges and
// a vertex: edges = segments + 2 * crossings, within the half-twip snapping.
// FIXME: 10,000 segments (some 8 million crossings) are left out until long edges stop piling up in
// the upper tree nodes, which every query walks.
BENCHMARK(BM_ShapeNoding)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeerRtreeCrossings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
