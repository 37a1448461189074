#include "model/geometry/Path.h"

#include "raster/CurveSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Pt {
    int32_t x, y;
    int control;
    int mark;
};

void Build(PATH* path, const std::vector<Pt>& pts) {
    for (const Pt& p : pts) {
        const SPOINT q{p.x, p.y};
        ASSERT_EQ(PathAddPoint(path, &q, p.control, p.mark, 0), 0);
    }
}

std::vector<CURVE> Pieces(const PATH* path) {
    std::vector<CURVE> out;
    PATH_STEPPER s;
    PathInitStepper(path, &s);
    CURVE c;
    while (PathStep(&s, &c))
        out.push_back(c);
    EXPECT_EQ(s.pieces, int32_t(out.size()));
    return out;
}

bool Same(const SPOINT& a, const SPOINT& b) {
    return a.x == b.x && a.y == b.y;
}

// A closed polygonal outline through the corners.
void Polyline(PATH* path, const std::vector<SPOINT>& corners) {
    for (const SPOINT& p : corners)
        ASSERT_EQ(PathAddPoint(path, &p, 0, 0, 0), 0);
    ASSERT_EQ(PathAddPoint(path, &corners[0], 0, 0, 0), 0);
}

void Square(PATH* path, int32_t x, int32_t y, int32_t size) {
    Polyline(path, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
}

} // namespace

TEST(PathTest, PointListsStepAsTheirPieces) {
    PATH single;
    Build(&single, {{5, 5, 0, 0}});
    EXPECT_TRUE(Pieces(&single).empty());
    EXPECT_EQ(PathLength(&single), 0);

    // Equal on-outline points collapse; a control point at the same place is kept.
    PATH dup;
    Build(&dup, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {100, 0, 0, 0}});
    EXPECT_EQ(dup.count, 3);
    ASSERT_EQ(Pieces(&dup).size(), 1u);
    EXPECT_FALSE(Pieces(&dup)[0].isLine);

    // Five control points between two anchors: five quadratics joined at the implied midpoints.
    PATH arc;
    Build(&arc, {{0, 0, 0, 0},
                 {100, 0, 1, 0},
                 {200, 100, 1, 0},
                 {300, 0, 1, 0},
                 {400, 100, 1, 0},
                 {500, 0, 1, 0},
                 {600, 0, 0, 0}});
    const auto pieces = Pieces(&arc);
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_TRUE(Same(pieces[0].anchor1, {0, 0}));
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const PATH_POINT& c = arc.points[i + 1];
        EXPECT_TRUE(Same(pieces[i].control, {c.x, c.y}));
        if (i > 0) {
            EXPECT_TRUE(Same(pieces[i].anchor1, pieces[i - 1].anchor2));
            const PATH_POINT& prev = arc.points[i];
            EXPECT_TRUE(Same(pieces[i].anchor1, {(prev.x + c.x) / 2, (prev.y + c.y) / 2}));
        }
    }
    EXPECT_TRUE(Same(pieces[4].anchor2, {600, 0}));

    // A trailing pair of control points ends at their midpoint.
    PATH trailing;
    Build(&trailing, {{0, 0, 0, 0}, {100, 0, 0, 0}, {200, 100, 1, 0}, {300, 100, 1, 0}});
    const auto t = Pieces(&trailing);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0].isLine);
    EXPECT_TRUE(Same(t[1].anchor2, {250, 100}));
}

TEST(PathTest, MarksTravelThroughCurvesBothWays) {
    PATH path;
    CURVE marked;
    const SPOINT a{0, 0}, c{50, 80}, b{100, 0}, d{200, 0};
    CurveSet(&a, &c, &b, &marked);
    marked.endFlags = 3;
    ASSERT_EQ(PathAddCurve(&path, &marked, 0), 0);
    CURVE plain;
    CurveSetLine(&b, &d, &plain);
    plain.endFlags = 0;
    ASSERT_EQ(PathAddCurve(&path, &plain, 0), 0);
    EXPECT_EQ(path.count, 4); // the shared anchor is stored once
    const auto pieces = Pieces(&path);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].endFlags, 3);
    EXPECT_EQ(pieces[1].endFlags, 1); // starts at the marked anchor
    EXPECT_TRUE(pieces[1].isLine);
}

TEST(PathTest, MidpointsNearTheCoordinateLimitsDoNotOverflow) {
    struct Case {
        int32_t a, b, mid;
    } cases[] = {
        {INT32_MAX, INT32_MAX, (INT32_MAX >> 1) * 2},
        {INT32_MIN, INT32_MIN, INT32_MIN},
        {INT32_MAX, 0x20000000, int32_t((int64_t(INT32_MAX) + 0x20000000) >> 1)},
        {INT32_MIN, -0x20000000, int32_t((int64_t(INT32_MIN) - 0x20000000) >> 1)},
        {INT32_MAX, INT32_MIN, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.a);
        PATH path;
        Build(&path, {{0, 0, 0, 0}, {k.a, k.a, 1, 0}, {k.b, k.b, 1, 0}, {0, 7, 0, 0}});
        const auto pieces = Pieces(&path);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].anchor2.x, k.mid);
        EXPECT_EQ(pieces[0].anchor2.y, k.mid);
    }
}

TEST(PathTest, ContainmentAgreesWithAndWithoutTheCache) {
    // An outline with a notch, so that rays cross it several times.
    PATH outline;
    Polyline(&outline,
             {{0, 0}, {1000, 0}, {1000, 1000}, {600, 1000}, {600, 300}, {400, 300}, {400, 1000}, {0, 1000}});
    struct Case {
        SPOINT p;
        int inside;
    } cases[] = {{{200, 500}, 1}, {{500, 500}, 0}, {{500, 100}, 1},
                 {{800, 900}, 1}, {{-5, 500}, 0},  {{1200, 5}, 0}};
    for (int cached = 0; cached < 2; ++cached) {
        if (cached) {
            ASSERT_EQ(PathCacheTree(&outline), 0);
        }
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y << " cached " << cached);
            EXPECT_EQ(PathPointIn(&outline, &k.p), k.inside);
        }
    }
    // Open outlines are closed by the implied segment.
    PATH open;
    Build(&open, {{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}, {0, 100, 0, 0}});
    const SPOINT centre{50, 50};
    EXPECT_EQ(PathPointIn(&open, &centre), 1);
    PATH empty;
    EXPECT_EQ(PathPointIn(&empty, &centre), 0);
}

TEST(PathTest, CurvesAndPathsAreClassifiedAgainstAnOutline) {
    PATH big;
    Square(&big, 0, 0, 1000);
    ASSERT_EQ(PathCacheTree(&big), 0);
    CURVE c;
    const SPOINT in1{100, 100}, in2{900, 500}, out1{1200, 100}, out2{1500, 900}, cross{-100, 500};
    CurveSetLine(&in1, &in2, &c);
    EXPECT_EQ(PathCurveIn(&big, &c), 2);
    CurveSetLine(&out1, &out2, &c);
    EXPECT_EQ(PathCurveIn(&big, &c), 1);
    CurveSetLine(&in1, &cross, &c);
    EXPECT_EQ(PathCurveIn(&big, &c), 3);

    PATH small, far, overlapping, around;
    Square(&small, 200, 200, 100);
    Square(&far, 5000, 5000, 100);
    Square(&overlapping, 900, 900, 300);
    Square(&around, -100, -100, 1500);
    EXPECT_EQ(PathPathIn(&big, &small), 2);
    EXPECT_EQ(PathPathIn(&big, &far), 1);
    EXPECT_EQ(PathPathIn(&big, &overlapping), 3);
    EXPECT_EQ(PathPathIn(&big, &around), 3); // a lies inside b
    EXPECT_EQ(PathPathIn(&small, &big), 3);  // a lies inside b
    EXPECT_EQ(PathPathIn(&far, &small), 1);
    PATH empty;
    EXPECT_EQ(PathPathIn(&big, &empty), 1);
}

TEST(PathTest, FitPointFindsTheNearestPieceNumberedFromOne) {
    PATH path;
    Build(&path, {{0, 0, 0, 0}, {1000, 0, 0, 0}, {1000, 1000, 0, 0}, {0, 1000, 0, 0}});
    const SPOINT q{990, 500};
    EXPECT_EQ(PathFitPoint(&path, &q, 20, nullptr, nullptr), 1);
    SPOINT nearest{};
    int32_t position = 0;
    // The first piece lies outside the tolerance; the second is nearest.
    ASSERT_EQ(PathFitPoint(&path, &q, 2000, &nearest, &position), 1);
    EXPECT_EQ(position >> 17, 2);
    EXPECT_NEAR(nearest.x, 1000, 1);
    EXPECT_NEAR(nearest.y, 500, 1);
    EXPECT_NEAR(position & 0x1FFFF, 0x8000, 0x100);
    const SPOINT away{5000, 5000};
    EXPECT_EQ(PathFitPoint(&path, &away, 20, &nearest, &position), 0);
}

TEST(PathTest, FlattenFollowsTheCurveAndSkipsPiecesOutsideTheClip) {
    PATH path;
    CURVE arc;
    const SPOINT a{0, 0}, c{500, 1000}, b{1000, 0}, far{10000, 0};
    CurveSet(&a, &c, &b, &arc);
    ASSERT_EQ(PathAddCurve(&path, &arc, 0), 0);
    ASSERT_EQ(PathAddPoint(&path, &far, 0, 0, 0), 0);

    POLYGON poly;
    ASSERT_EQ(PathFlatten(&path, 2, 0, nullptr, &poly), 0);
    EXPECT_GT(poly.count, 8);
    EXPECT_TRUE(Same(poly.points[0], a));
    EXPECT_TRUE(Same(poly.points[poly.count - 1], far));
    // On this arc x = 1000 t and y = 2000 t (1 - t).
    for (int32_t i = 0; i + 1 < poly.count; ++i) {
        const double t = poly.points[i].x / 1000.0;
        const double slope = 2 * (1 - 2 * t);
        EXPECT_NEAR((poly.points[i].y - 2000 * t * (1 - t)) / std::sqrt(1 + slope * slope), 0, 3)
            << poly.points[i].x;
    }

    const SRECT clip{5000, 20000, -10, 10};
    POLYGON clipped;
    ASSERT_EQ(PathFlatten(&path, 2, 0, &clip, &clipped), 0);
    ASSERT_EQ(clipped.count, 3);
    EXPECT_TRUE(Same(clipped.points[1], b));

    // A chord limit splits even a flat enough curve.
    POLYGON chords;
    ASSERT_EQ(PathFlatten(&path, 100000, 200, nullptr, &chords), 0);
    EXPECT_GE(chords.count, 8);
}

TEST(PathTest, CubicsBecomeQuadraticsThatKeepTheEnds) {
    PATH path;
    const SPOINT cubic[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
    ASSERT_EQ(PathAddCubic(&path, cubic), 0);
    const auto pieces = Pieces(&path);
    ASSERT_GE(pieces.size(), 1u);
    ASSERT_LE(pieces.size(), 12u);
    EXPECT_TRUE(Same(pieces.front().anchor1, cubic[0]));
    EXPECT_TRUE(Same(pieces.back().anchor2, cubic[3]));
    for (const CURVE& piece : pieces) {
        SPOINT mid;
        CurveCalcPoint(&piece, 0x8000, &mid);
        const int32_t t = CubicNearestPoint(cubic, &mid);
        ASSERT_NE(t, kNotFound);
    }
}

TEST(PathTest, StorageGrowsKeepsAndConverts) {
    PATH path;
    const SPOINT first{1, 1};
    ASSERT_EQ(PathAddPoint(&path, &first, 0, 0, 500), 0);
    EXPECT_EQ(path.capacity, 500);
    for (int32_t i = 0; i < 1000; ++i) {
        const SPOINT p{i, i * 2};
        ASSERT_EQ(PathAddPoint(&path, &p, i % 3 == 0, 0, 0), 0);
    }
    // A point taken from the path itself survives the growth it causes.
    while (path.count < path.capacity) {
        const SPOINT p{-path.count, 0};
        ASSERT_EQ(PathAddPoint(&path, &p, 1, 0, 0), 0);
    }
    const int32_t before = path.count;
    const PATH_POINT* self = &path.points[3];
    ASSERT_EQ(PathAddPoint(&path, reinterpret_cast<const SPOINT*>(self), 1, 0, 0), 0);
    EXPECT_EQ(path.points[before].x, path.points[3].x);

    PATH copy;
    ASSERT_EQ(PathCopy(&path, &copy), 0);
    ASSERT_EQ(PathAppend(&copy, &path), 0);
    EXPECT_EQ(copy.count, 2 * path.count);
    POLYGON poly;
    ASSERT_EQ(PathToPolygon(&copy, &poly), 0);
    EXPECT_EQ(poly.count, copy.count);
    ASSERT_EQ(PathAlloc(&copy, 10), 0);
    EXPECT_EQ(copy.count, 10);
    PathFree(&copy);
    EXPECT_EQ(copy.points, nullptr);

    POLYGON stroke;
    const SPOINT p{3, 4};
    ASSERT_EQ(PolyAddPoint(&stroke, &p), 0);
    ASSERT_EQ(PolyAddPoint(&stroke, &p), 0);
    EXPECT_EQ(stroke.count, 1);
}
