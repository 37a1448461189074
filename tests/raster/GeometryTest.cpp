#include "GeometryTestSupport.h"
#include "raster/Geometry.h"
#include "raster/OrvexSqrt.h"
#include "raster/Randomizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kDeg = 0x10000;
constexpr SRECT kEmpty = {kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};

std::vector<int32_t> Extremes() {
    return {INT32_MIN, INT32_MIN + 1, -0x40000001, -0x10000,   -1,       0,
            1,         0x10000,       0x3FFFFFFF,  0x40000000, INT32_MAX};
}

// --- Points ---

TEST(PointTest, LengthEdgeCasesAndAccuracy) {
    const SPOINT p345 = {3000, 4000};
    EXPECT_NEAR(PointLength(&p345), 5000, 1);
    const SPOINT zero = {0, 0};
    EXPECT_EQ(PointLength(&zero), 0);
    const SPOINT minus7 = {-7, 0};
    EXPECT_EQ(PointLength(&minus7), 7);
    const SPOINT huge = {INT32_MAX, INT32_MIN};
    EXPECT_EQ(PointLength(&huge), INT32_MAX);

    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) {
        const SPOINT p = {static_cast<int32_t>(rng() % 2000001) - 1000000,
                          static_cast<int32_t>(rng() % 2000001) - 1000000};
        const double exact = std::hypot(p.x, p.y);
        ASSERT_NEAR(PointLength(&p), exact, 1 + exact * 4e-5) << p;
        ASSERT_GE(PointFastLength(&p), exact * 0.85) << p;
        ASSERT_LE(PointFastLength(&p), exact * 1.12 + 1) << p;
    }
}

TEST(PointTest, ShiftRoundsHalfUp) {
    struct Case {
        SPOINT p;
        int k;
        SPOINT expected;
    };
    const Case cases[] = {
        {{3, -3}, 1, {6, -6}},
        {{3, -3}, -1, {2, -1}},
        {{5, -5}, -2, {1, -1}},
        {{6, -6}, -2, {2, -1}},
        {{1, -1}, 40, {0, 0}},
        {{INT32_MAX, INT32_MIN}, -1, {0x40000000, -0x40000000}},
        {{INT32_MAX, INT32_MIN}, -70, {0, 0}},
        {{-1, 1}, 31, {INT32_MIN, INT32_MIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " by " << c.k);
        SPOINT out;
        PointShift(&c.p, c.k, &out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(PointTest, AverageInterpolatesFromTheSecondPoint) {
    const SPOINT p = {100, -40};
    const SPOINT q = {20, 60};
    SPOINT out;
    PointAverage(&p, &q, 0, &out);
    EXPECT_EQ(out, q);
    PointAverage(&p, &q, 0x10000, &out);
    EXPECT_EQ(out, p);
    PointAverage(&p, &q, 0x8000, &out);
    EXPECT_EQ(out, (SPOINT{60, 10}));
    PointAverage(&p, &q, 0x4000, &out); // aliasing an output is allowed
    EXPECT_EQ(out, (SPOINT{40, 35}));
}

TEST(PointTest, PolarAngleAndNormalize) {
    const SPOINT origin = {1000, 2000};
    SPOINT p;
    PointPolar(500, 90 * kDeg, &origin, &p);
    EXPECT_EQ(p, (SPOINT{1000, 2500}));
    EXPECT_EQ(PointAngle(&p, &origin), 90 * kDeg);
    PointPolar(500, -135 * kDeg, nullptr, &p);
    EXPECT_NEAR(PointAngle(&p, nullptr), -135 * kDeg, 64);

    SPOINT v = {3, 4};
    PointNormalize(&v, 1000);
    EXPECT_EQ(v, (SPOINT{600, 800}));
    SPOINT tie = {1, 1};
    PointNormalize(&tie, 1); // 0.7071 each
    EXPECT_EQ(tie, (SPOINT{1, 1}));
    SPOINT zero = {0, 0};
    PointNormalize(&zero, 50);
    EXPECT_EQ(zero, (SPOINT{0, 0}));
    SPOINT big = {INT32_MIN, 0};
    PointNormalize(&big, INT32_MAX);
    EXPECT_EQ(big, (SPOINT{-INT32_MAX, 0}));
    EXPECT_EQ(OrvexSqrt(2.25), 1.5);
}

// The distance from q to the segment, computed in doubles.
double SegmentDistance(SPOINT a, SPOINT b, SPOINT q) {
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((double(q.x) - a.x) * dx + (double(q.y) - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y);
}

TEST(PointTest, NearestLineFindsTheFootOnTheSegment) {
    std::mt19937 rng(5);
    const auto coord = [&rng] { return static_cast<int32_t>(rng() % 40001) - 20000; };
    for (int i = 0; i < 3000; ++i) {
        const SPOINT a = {coord(), coord()};
        SPOINT b = {coord(), coord()};
        if (i % 5 == 0)
            b.y = a.y + static_cast<int32_t>(rng() % 7) - 3; // nearly horizontal
        const SPOINT q = {coord(), coord()};
        SPOINT foot;
        const int32_t d = PointNearestLine(&a, &b, &q, &foot);
        // The foot is found along the perpendicular, whose slope magnifies rounding.
        const double dx = std::abs(double(b.x) - a.x), dy = std::abs(double(b.y) - a.y);
        const double slack = 3 + (std::min(dx, dy) > 0 ? std::max(dx, dy) / std::min(dx, dy) : 0);
        const double exact = SegmentDistance(a, b, q);
        ASSERT_NEAR(d, exact, slack) << a << b << q;
        ASSERT_EQ(d, PointDistance(&foot, &q));
        ASSERT_LE(SegmentDistance(a, b, foot), slack) << a << b << q << foot;
        ASSERT_EQ(PointNearestLine(&a, &b, &q, nullptr), d);
    }
    const SPOINT a = {0, 0};
    const SPOINT b = {0, 0};
    const SPOINT q = {30, 40};
    SPOINT foot;
    EXPECT_EQ(PointNearestLine(&a, &b, &q, &foot), 50);
    EXPECT_EQ(foot, a);
}

TEST(PointTest, LineIntersection) {
    const SPOINT p1 = {0, 0}, p2 = {1000, 1000}, p3 = {0, 1000}, p4 = {1000, 0};
    int32_t t1 = -1, t2 = -1;
    EXPECT_EQ(LineIntersection(&p1, &p2, &p3, &p4, &t1, &t2), 1);
    EXPECT_EQ(t1, 0x8000);
    EXPECT_EQ(t2, 0x8000);
    EXPECT_EQ(LineIntersection(&p1, &p2, &p3, &p4, nullptr, nullptr), 1);

    // Sharing an endpoint meets at the ends of both parameters.
    const SPOINT p5 = {2000, 0};
    EXPECT_EQ(LineIntersection(&p1, &p2, &p2, &p5, &t1, &t2), 1);
    EXPECT_EQ(t1, 0x10000);
    EXPECT_EQ(t2, 0);
    // Collinear overlapping segments are parallel: no answer.
    const SPOINT p6 = {500, 500}, p7 = {1500, 1500};
    EXPECT_EQ(LineIntersection(&p1, &p2, &p6, &p7, &t1, &t2), 0);
    // Lines that cross only beyond the segments.
    const SPOINT p8 = {3000, 0}, p9 = {3000, 1000};
    EXPECT_EQ(LineIntersection(&p1, &p2, &p8, &p9, &t1, &t2), 0);
    // Huge vectors: the test still answers, the parameters would not fit.
    const SPOINT h1 = {-0x20000000, -0x20000000}, h2 = {0x20000000, 0x20000000},
                 h3 = {-0x20000000, 0x20000000}, h4 = {0x20000000, -0x20000000};
    EXPECT_EQ(LineIntersection(&h1, &h2, &h3, &h4, nullptr, nullptr), 1);
    EXPECT_EQ(LineIntersection(&h1, &h2, &h3, &h4, &t1, &t2), 0);
}

// --- Rectangles ---

TEST(RectTest, HandlePointsAndOpposites) {
    const SRECT r = {-100, 300, 20, 61};
    const SPOINT expected[9] = {{-100, 61}, {300, 61}, {300, 20},  {-100, 20}, {100, 61},
                                {300, 40},  {100, 20}, {-100, 40}, {100, 40}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        SPOINT p;
        RectGetPoint(&r, i, &p);
        EXPECT_EQ(p, expected[i]);
        const int opposite = RectOppositePoint(i);
        EXPECT_EQ(RectOppositePoint(opposite), i);
        SPOINT q;
        RectGetPoint(&r, opposite, &q);
        // Opposite handles are symmetric about the centre.
        EXPECT_EQ(p.x + q.x, 200);
        EXPECT_EQ(p.y + q.y, i == 5 || i == 7 || i == 8 ? 80 : 81);
    }
    EXPECT_EQ(RectOppositePoint(-1), 8);
    EXPECT_EQ(RectOppositePoint(99), 8);
    // The halving wraps beyond +-2^30 rather than failing.
    const SRECT huge = {0x7FFFFFF0, 0x7FFFFFFF, 0, 0};
    SPOINT c;
    RectGetPoint(&huge, 8, &c);
    EXPECT_LT(c.x, 0);
}

TEST(RectTest, EmptyRectanglesPassThrough) {
    const SRECT r = {0, 100, 0, 50};
    SRECT out;
    RectUnion(&kEmpty, &r, &out);
    EXPECT_EQ(out, r);
    RectUnion(&r, &kEmpty, &out);
    EXPECT_EQ(out, r);
    RectIntersect(&r, &kEmpty, &out);
    EXPECT_EQ(out, kEmpty);
    EXPECT_EQ(RectTestIntersect(&kEmpty, &r), 0);
    EXPECT_EQ(RectTestIntersect(&r, &kEmpty), 0);
    SRECT e = kEmpty;
    RectOffset(5, 5, &e);
    RectInset(-10, &e);
    EXPECT_EQ(e, kEmpty);
    RectShift(&kEmpty, 3, &out);
    EXPECT_EQ(out, kEmpty);
    SPOINT c = {9, 9};
    RectCenter(&kEmpty, &c);
    EXPECT_EQ(c, (SPOINT{0, 0}));
    EXPECT_EQ(RectEqual(&kEmpty, &kEmpty, 0), 1);
    EXPECT_EQ(RectEqual(&kEmpty, &r, 1000), 0);
    EXPECT_EQ(RectEqual(&r, &kEmpty, 1000), 0);
    const SPOINT p = {7, -3};
    e = kEmpty;
    RectUnionPoint(&p, &e);
    EXPECT_EQ(e, (SRECT{7, 7, -3, -3}));
    tagRECT w = {1, 2, 3, 4};
    SRectToRect(&kEmpty, &w, 1);
    EXPECT_EQ(w.left | w.top | w.right | w.bottom, 0);
    const MATRIX m = {0x10000, 0, 0, 0x10000, 50, 50};
    MatrixTransformRect(&m, &kEmpty, &out);
    EXPECT_EQ(out, kEmpty);
}

TEST(RectTest, InsetIntersectAndTouching) {
    SRECT r = {0, 6, 0, 100};
    RectInset(5, &r);
    EXPECT_EQ(r, kEmpty);
    r = {0, 10, 0, 100};
    RectInset(-5, &r);
    EXPECT_EQ(r, (SRECT{-5, 15, -5, 105}));

    const SRECT a = {0, 100, 0, 100};
    const SRECT b = {100, 200, 50, 300};
    SRECT out;
    RectIntersect(&a, &b, &out);
    EXPECT_EQ(out, (SRECT{100, 100, 50, 100}));
    EXPECT_EQ(RectTestIntersect(&a, &b), 1);
    const SRECT c = {101, 200, 0, 100};
    RectIntersect(&a, &c, &out);
    EXPECT_EQ(out, kEmpty);
    EXPECT_EQ(RectTestIntersect(&a, &c), 0);
    EXPECT_EQ(RectDistance(&a, &c), 1);
    const SRECT d = {130, 200, 140, 300};
    EXPECT_EQ(RectDistance(&a, &d), 50);
    EXPECT_EQ(RectDistance(&d, &a), 50);
}

TEST(RectTest, UnionAndIntersectionBoundTheirInputs) {
    std::mt19937 rng(9);
    const auto coord = [&rng] { return static_cast<int32_t>(rng() % 2001) - 1000; };
    for (int i = 0; i < 500; ++i) {
        SRECT a, b, u, x;
        RectSet(coord(), coord(), coord(), coord(), &a);
        RectSet(coord(), coord(), coord(), coord(), &b);
        RectUnion(&a, &b, &u);
        RectIntersect(&a, &b, &x);
        ASSERT_TRUE(RectContainsRect(&u, &a) && RectContainsRect(&u, &b));
        ASSERT_EQ(RectIsEmpty(&x), !RectTestIntersect(&a, &b));
        if (!RectIsEmpty(&x)) {
            ASSERT_TRUE(RectContainsRect(&a, &x) && RectContainsRect(&b, &x));
            SPOINT centre;
            RectCenter(&x, &centre);
            ASSERT_TRUE(RectPointIn(&a, &centre) && RectPointIn(&b, &centre));
            ASSERT_EQ(RectDistance(&a, &b), 0);
        }
        const SPOINT q = {coord() * 2, coord() * 2};
        const int32_t near = RectNearDistance(&a, &q);
        ASSERT_EQ(near == 0, RectPointIn(&a, &q) == 1);
        SRECT withQ = a;
        RectUnionPoint(&q, &withQ);
        ASSERT_TRUE(RectPointIn(&withQ, &q) && RectContainsRect(&withQ, &a));
    }
}

TEST(RectTest, MapMovesEdgesInProportion) {
    const SRECT from = {0, 100, 0, 100};
    const SRECT to = {0, 200, 50, 150};
    SRECT r = {50, 100, 0, 20};
    RectMap(&from, &to, &r);
    EXPECT_EQ(r, (SRECT{50, 150, 10, 30}));
    const SRECT point = {5, 5, 5, 5}; // zero width counts as 1
    r = {0, 10, 0, 10};
    RectMap(&point, &to, &r);
    EXPECT_EQ(r, (SRECT{-50, 1960, 450, 1460}));
}

TEST(RectTest, WindowsRectangleConversions) {
    const tagRECT w = {50, 90, 10, 20};
    SRECT r;
    RectToSRect(&w, &r);
    EXPECT_EQ(r, (SRECT{10, 50, 20, 90}));
    tagRECT back;
    SRectToRect(&r, &back, 1);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 50);
    EXPECT_EQ(back.bottom, 90);
    SRectToRect(&r, &back, 0);
    EXPECT_EQ(back.top, 90);
    EXPECT_EQ(back.bottom, 20);
    SRECT huge;
    RectSetHuge(&huge);
    EXPECT_EQ(huge, (SRECT{-4194304, 4194303, -4194304, 4194303}));
}

// --- Matrices ---

TEST(MatrixTest, ConcatKeepsScaleAndAddsTranslations) {
    const MATRIX m = {0x20000, 0, 0, 0x30000, 100, 200};
    MATRIX n;
    MatrixTranslate(7, -9, &n);
    MATRIX out;
    MatrixConcat(&m, &n, &out);
    EXPECT_EQ(out, (MATRIX{0x20000, 0, 0, 0x30000, 107, 191}));

    // 13108 on the diagonal stands for an exact fifth.
    const MATRIX fifth = {13108, 0, 0, 13108, 3, 4};
    const MATRIX p = {100, 0, 0, 100, 7, 12};
    MatrixConcat(&p, &fifth, &out);
    EXPECT_EQ(out, (MATRIX{20, 0, 0, 20, 1 + 3, 2 + 4}));
    const MATRIX skewed = {0x10000, 0x5000, 0x7000, 0x10000, 0, 0};
    MatrixConcat(&skewed, &fifth, &out);
    EXPECT_EQ(out, (MATRIX{13107, FixedMul(0x5000, 13108), FixedMul(0x7000, 13108), 13107, 3, 4}));
}

TEST(MatrixTest, ConcatAppliesTheFirstThenTheSecond) {
    std::mt19937 rng(21);
    for (int i = 0; i < 500; ++i) {
        MATRIX m, n, rotation, out;
        MatrixRotate(static_cast<int32_t>(rng() % (360 * kDeg)), &rotation);
        MatrixScale(static_cast<int32_t>(rng() % 0x30000) + 0x1000,
                    static_cast<int32_t>(rng() % 0x30000) + 0x1000, &m);
        MatrixConcat(&m, &rotation, &m);
        m.tx = static_cast<int32_t>(rng() % 20001) - 10000;
        m.ty = static_cast<int32_t>(rng() % 20001) - 10000;
        MatrixRotate(static_cast<int32_t>(rng() % (360 * kDeg)), &n);
        n.tx = 77;
        n.ty = -5;
        MatrixConcat(&m, &n, &out);
        const SPOINT p = {static_cast<int32_t>(rng() % 20001) - 10000,
                          static_cast<int32_t>(rng() % 20001) - 10000};
        SPOINT step, direct;
        MatrixTransformPoint(&m, &p, &step);
        MatrixTransformPoint(&n, &step, &step);
        MatrixTransformPoint(&out, &p, &direct);
        ASSERT_NEAR(direct.x, step.x, 4) << m << n;
        ASSERT_NEAR(direct.y, step.y, 4) << m << n;
    }
}

TEST(MatrixTest, InvertEdgeCases) {
    MATRIX m = {0, 0, 0, 0x10000, 0, 0};
    MATRIX out;
    MatrixInvert(&m, &out);
    EXPECT_EQ(out.a, INT32_MAX);
    EXPECT_EQ(out.d, 0x10000);

    m = {0x10000, 0x10000, 0x10000, 0x10000, 5, 6};
    MatrixInvert(&m, &out);
    EXPECT_TRUE(MatrixIsIdentity(&out));

    MATRIX r90, r270;
    MatrixRotate(90 * kDeg, &r90);
    MatrixRotate(-90 * kDeg, &r270);
    MatrixInvert(&r90, &out);
    EXPECT_EQ(out, r270);

    m = {0x20000, 0, 0, 0x40000, 1000, -1000};
    MatrixInvert(&m, &m); // in place
    EXPECT_EQ(m, (MATRIX{0x8000, 0, 0, 0x4000, -500, 250}));

    // Results beyond the 32-bit range saturate instead of overflowing.
    m = {1, 1, 0, 1, 0, 0};
    MatrixInvert(&m, &out);
    EXPECT_EQ(out.a, INT32_MAX);
    EXPECT_EQ(out.b, -INT32_MAX);
}

TEST(MatrixTest, TransformThenInvertRoundTrips) {
    std::mt19937 rng(4);
    MATRIX identity;
    MatrixIdentity(&identity);
    for (int i = 0; i < 500; ++i) {
        MATRIX m, scale;
        MatrixRotate(static_cast<int32_t>(rng() % (360 * kDeg)) - 180 * kDeg, &m);
        MatrixScale(static_cast<int32_t>(rng() % 0x40000) + 0x4000,
                    static_cast<int32_t>(rng() % 0x40000) + 0x4000, &scale);
        MatrixConcat(&scale, &m, &m);
        m.tx = static_cast<int32_t>(rng() % 200001) - 100000;
        m.ty = static_cast<int32_t>(rng() % 200001) - 100000;
        MATRIX inverse, product;
        MatrixInvert(&m, &inverse);
        MatrixConcat(&m, &inverse, &product);
        ASSERT_TRUE(MatrixEqual(&product, &identity, 16)) << product;
        const SPOINT p = {static_cast<int32_t>(rng() % 40001) - 20000,
                          static_cast<int32_t>(rng() % 40001) - 20000};
        SPOINT q;
        MatrixTransformPoint(&m, &p, &q);
        MatrixTransformPoint(&inverse, &q, &q);
        ASSERT_NEAR(q.x, p.x, 8) << m;
        ASSERT_NEAR(q.y, p.y, 8) << m;
    }
}

TEST(MatrixTest, TransformWrapsAndSaturatesPerProduct) {
    const MATRIX m = {0x10000, 0, 0, 0x10000, INT32_MAX, 0};
    const SPOINT p = {1, 0};
    SPOINT out;
    MatrixTransformPoint(&m, &p, &out);
    EXPECT_EQ(out.x, INT32_MIN); // the sum wraps
    const MATRIX big = {0x20000, 0x20000, 0x20000, 0x20000, 0, 0};
    const SPOINT q = {INT32_MAX, INT32_MAX};
    MatrixTransformPoint(&big, &q, &out);
    EXPECT_EQ(out.x, -2); // two saturated products, wrapped
    tagPOINT w;
    MatrixTransformPoint(&big, &p, &w);
    EXPECT_EQ(w.x, 2);
    EXPECT_EQ(w.y, 2);
}

TEST(MatrixTest, TransformRectBoundsTheCorners) {
    MATRIX m;
    MatrixRotate(45 * kDeg, &m);
    const SRECT r = {0, 1000, 0, 1000};
    SRECT out;
    MatrixTransformRect(&m, &r, &out);
    EXPECT_NEAR(out.xmin, -707, 1);
    EXPECT_EQ(out.xmax, 707);
    EXPECT_EQ(out.ymin, 0);
    EXPECT_NEAR(out.ymax, 1414, 1);
    tagRECT w;
    MatrixTransformRect(&m, &r, &w, 0);
    EXPECT_EQ(w.top, out.ymax);
    const tagRECT in = {1000, 1000, 0, 0};
    SRECT fromW;
    MatrixTransformRect(&m, &in, &fromW);
    EXPECT_EQ(fromW, out);
}

TEST(MatrixTest, Predicates) {
    MATRIX m;
    MatrixIdentity(&m);
    EXPECT_TRUE(MatrixIsIdentity(&m) && MatrixIsTranslateOnly(&m) && MatrixIsScaleOnly(&m));
    EXPECT_FALSE(MatrixIsScaled(&m) || MatrixIsFlipped(&m) || MatrixIsRotated(&m) ||
                 MatrixIsSkewed(&m, 0.01f));
    m = {0x10000, 16, -16, 0x20000, 0, 0};
    EXPECT_TRUE(MatrixIsScaleOnly(&m) && MatrixIsScaled(&m));
    m.b = 17;
    EXPECT_FALSE(MatrixIsScaleOnly(&m));
    m = {-0x10000, 0, 0, 0x10000, 0, 0};
    EXPECT_TRUE(MatrixIsFlipped(&m));
    EXPECT_FALSE(MatrixIsScaleOnly(&m));
    m = {0, 0x10000, 0x10000, 0, 0, 0}; // mirror across the diagonal
    EXPECT_TRUE(MatrixIsFlipped(&m));
    MatrixRotate(30 * kDeg, &m);
    EXPECT_FALSE(MatrixIsFlipped(&m));
    EXPECT_TRUE(MatrixIsRotated(&m));
    EXPECT_FALSE(MatrixIsSkewed(&m, 0.001f));
    SPOINT scale;
    int32_t angle;
    MatrixDecompose(&m, &scale, &angle);
    EXPECT_NEAR(angle, 30 * kDeg, 16);
    EXPECT_NEAR(scale.x, 0x10000, 2);
    m = {0x10000, 0, 0x8000, 0x10000, 0, 0};
    EXPECT_TRUE(MatrixIsSkewed(&m, 0.1f));
    EXPECT_FALSE(MatrixIsSkewed(&m, 0.9f));
    m = {0, 0, 0x10000, 0x10000, 0, 0};
    EXPECT_TRUE(MatrixIsSkewed(&m, 0.9f));
    EXPECT_FALSE(MatrixIsFlipped(nullptr) || MatrixIsRotated(nullptr) || MatrixIsSkewed(nullptr, 0));
}

TEST(MatrixTest, MapAndThickness) {
    const SRECT from = {0, 100, 0, 200};
    const SRECT to = {1000, 1200, 0, 100};
    MATRIX m;
    MatrixMap(&from, &to, &m);
    EXPECT_EQ(m, (MATRIX{0x20000, 0, 0, 0x8000, 1000, 0}));
    MatrixMapAspect(&from, &to, &m);
    EXPECT_EQ(m, (MATRIX{0x8000, 0, 0, 0x8000, 1100 - 25, 50 - 50}));

    MatrixScale(0x20000, 0x20000, &m);
    EXPECT_EQ(MatrixTransformThickness(&m, 20), 40);
    MatrixScale(1, 1, &m);
    EXPECT_EQ(MatrixTransformThickness(&m, 20), 1); // a visible line never vanishes
    EXPECT_EQ(MatrixTransformThickness(&m, 0), 0);
}

TEST(GeometryTest, ExtremeInputsNeverMisbehave) {
    // Run under the sanitizers: every operation must stay defined for any int32.
    const std::vector<int32_t> v = Extremes();
    int64_t sink = 0;
    for (int32_t x : v)
        for (int32_t y : v) {
            const SPOINT p = {x, y};
            const SPOINT q = {y, x};
            SPOINT o;
            SRECT r, s;
            sink ^= PointLength(&p) ^ PointFastDistance(&p, &q) ^ PointAngle(&p, &q);
            sink ^= PointNearestLine(&p, &q, &p, &o) ^ LineIntersection(&p, &q, &q, &p, &o.x, &o.y);
            PointShift(&p, -31, &o);
            PointScale(&p, y, &o);
            PointAverage(&p, &q, x, &o);
            PointPolar(x, y, &q, &o);
            SPOINT n = p;
            PointNormalize(&n, y);
            RectSet(x, y, y, x, &r);
            RectCenter(&r, &o);
            RectGetPoint(&r, 8, &o);
            RectInset(y, &r);
            RectOffset(x, y, &r);
            s = {x, y, x, y};
            RectMap(&s, &r, &r);
            sink ^= RectSize(&s) ^ RectNearDistance(&s, &p) ^ RectDistance(&r, &s);
            const MATRIX m = {x, y, y, x, x, y};
            MATRIX out;
            MatrixConcat(&m, &m, &out);
            MatrixInvert(&m, &out);
            MatrixTransformPoint(&m, &p, &o);
            MatrixTransformRect(&m, &s, &r);
            sink ^= MatrixTransformThickness(&m, x) ^ MatrixIsSkewed(&m, 0.5f) ^ FixedNearestMultiple(x, y);
            Randomizer random(&p);
            random.JigglePoint(&n, x);
            sink ^= random.Noise(y) ^ random.Normal(x);
        }
    EXPECT_NE(sink, 1); // keeps the calls alive
}

// --- Randomizer ---

TEST(RandomizerTest, SeedsAndSequence) {
    Randomizer r(0);
    EXPECT_EQ(r.state, 0x7B2B);
    const int32_t noise = r.Noise(0x10000);
    EXPECT_EQ(r.state, static_cast<uint16_t>(0x7B2B * 25221 + 1));
    EXPECT_EQ(noise, static_cast<int16_t>(r.state));
    EXPECT_EQ(Randomizer(0x12345678).state, (0x1234 ^ 0x5678 ^ 0x7B2B));

    const SPOINT p = {1234, -99};
    Randomizer a(&p), b(&p);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(a.Normal(1000), b.Normal(1000));
}

TEST(RandomizerTest, RangesHold) {
    Randomizer r(42);
    int negatives = 0;
    for (int i = 0; i < 5000; ++i) {
        const int32_t n = r.Noise(1000);
        // The largest state rounds up onto the upper bound.
        ASSERT_GE(n, -500);
        ASSERT_LE(n, 500);
        const int32_t g = r.Normal(1000);
        ASSERT_GE(g, -1000);
        ASSERT_LE(g, 1000);
        negatives += g < 0;
    }
    EXPECT_NEAR(negatives, 2500, 250);
    SPOINT p = {0, 0};
    Randomizer j(7), k(7);
    j.JigglePoint(&p, 600);
    EXPECT_EQ(p.x, k.Normal(600));
    EXPECT_EQ(p.y, k.Normal(600));
}

} // namespace
