#include "model/geometry/ShapeJoins.h"
#include "model/geometry/ShapeMerge.h"
#include "model/geometry/ShapeStyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace edgegraph;

namespace {

constexpr int32_t kTwip = 256;

uint16_t AddLine(SHAPE* shape, int16_t width, uint8_t caps, uint8_t joins, uint16_t miter = 768) {
    SHAPE_LINE l{};
    l.width = width;
    l.caps = caps;
    l.joins = joins;
    l.miterLimit = miter;
    l.fill.color = {0, 0, 0, 255};
    return uint16_t(ShapeFindLine(shape, &l));
}

void Stroke(SHAPE* shape, std::vector<SPOINT> pts, uint16_t line, uint16_t fill0 = 0, uint16_t fill1 = 0) {
    PATH path;
    for (const SPOINT& p : pts)
        ASSERT_EQ(PathAddPoint(&path, &p, 0, 0, 0), 0);
    ASSERT_EQ(ShapeAddPath(shape, &path, line, fill0, fill1), 0);
}

int MarksAt(SHAPE* shape, SPOINT twips) {
    const SPOINT p{twips.x * kTwip, twips.y * kTwip};
    int marks = 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        marks += (e->curve.endFlags & 1) && e->curve.anchor1.x == p.x && e->curve.anchor1.y == p.y;
        marks += (e->curve.endFlags & 2) && e->curve.anchor2.x == p.x && e->curve.anchor2.y == p.y;
    }
    return marks;
}

} // namespace

TEST(ShapeJoinsTest, ThreeCappedStrokesAtAPointAreMarked) {
    struct Case {
        uint8_t caps;
        int strokes;
        bool filledSquare;
        int marks;
    } cases[] = {{2, 3, false, 3}, {2, 2, false, 0}, {1, 3, false, 0}, {0, 3, true, 3}};
    const SPOINT centre{500, 500};
    const SPOINT ends[3] = {{0, 500}, {1000, 500}, {500, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.caps) << " " << k.strokes << " " << k.filledSquare);
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        const uint16_t line = AddLine(&shape, 20, k.caps, 1);
        // A fill-only outline, walked before the strokes, must not hide them.
        if (k.filledSquare) {
            SHAPE_FILL red{};
            red.color = {255, 0, 0, 255};
            const uint16_t fill = uint16_t(ShapeFindFill(&shape, &red));
            Stroke(&shape, {{8000, 1000}, {9000, 1000}, {9000, 2000}, {8000, 2000}, {8000, 1000}}, 0, fill,
                   0);
        }
        for (int i = 0; i < k.strokes; ++i)
            Stroke(&shape, {ends[i], centre}, line);
        CheckShapeMultipleJoin(&shape);
        EXPECT_EQ(MarksAt(&shape, centre), k.marks);
        EXPECT_EQ(HasMultipleJoinPoint(&shape), k.marks > 0 ? 1 : 0);
    }
}

TEST(ShapeJoinsTest, MiterTipsExtendTheBounds) {
    struct Case {
        double angle; // degrees between the strokes
        uint16_t miter;
        double reach; // expected distance of the tip from the joint [twips]
    } cases[] = {{90, 768, 10 * std::sqrt(2.0)}, {10, 768, 30}, {60, 768, 10 / std::sin(M_PI / 6)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        const uint16_t line = AddLine(&shape, 20, 1, 0, k.miter);
        const SPOINT joint{2000, 2000};
        const double a = k.angle * M_PI / 180;
        const SPOINT other{int32_t(joint.x - 1000 * std::cos(a)), int32_t(joint.y - 1000 * std::sin(a))};
        Stroke(&shape, {{1000, 2000}, joint, other}, line);
        SRECT r;
        RectSetEmpty(&r);
        ShapeGetMiterBound(&shape, nullptr, &r);
        ASSERT_FALSE(RectIsEmpty(&r));
        const double dx = r.xmax - joint.x, dy = r.ymin - joint.y;
        EXPECT_NEAR(std::hypot(dx, dy), k.reach, 1.5);
        EXPECT_GT(r.xmax, joint.x);
    }
    // The right angle: 10 twips beyond both outer sides.
    SHAPE square;
    ASSERT_EQ(ShapeInit(&square, nullptr), 0);
    const uint16_t line = AddLine(&square, 20, 1, 0);
    Stroke(&square, {{0, 0}, {1000, 0}, {1000, 1000}}, line);
    SRECT r;
    RectSetEmpty(&r);
    ShapeGetMiterBound(&square, nullptr, &r);
    EXPECT_NEAR(r.xmax, 1010, 1);
    EXPECT_NEAR(r.ymin, -10, 1);

    SHAPE straight;
    ASSERT_EQ(ShapeInit(&straight, nullptr), 0);
    const uint16_t l2 = AddLine(&straight, 20, 1, 0);
    Stroke(&straight, {{0, 0}, {1000, 0}, {2000, 0}}, l2);
    RectSetEmpty(&r);
    ShapeGetMiterBound(&straight, nullptr, &r);
    EXPECT_TRUE(RectIsEmpty(&r));
}
