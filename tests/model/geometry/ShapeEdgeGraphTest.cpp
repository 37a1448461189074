#include "model/geometry/ShapeEdgeGraph.h"
#include "model/geometry/ShapeValidator.h"
#include "model/media/CMediaElem.h"
#include "utility/collections/SAlloc.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace edgegraph;

namespace {

constexpr int32_t kTwip = 256;

SHAPE_EDGE* AddLine(SHAPE* shape, SPOINT a, SPOINT b, uint16_t line = 0, uint16_t fill0 = 0,
                    uint16_t fill1 = 0) {
    CURVE c;
    CurveSetLine(&a, &b, &c);
    SHAPE_EDGE* e = nullptr;
    EXPECT_EQ(ShapeEdgeCreate(&c, &e), 0);
    e->lineStyle = line;
    e->half[0].fill = fill0;
    e->half[1].fill = fill1;
    EXPECT_EQ(ShapeMergeSplitEdge(shape, e), 0);
    return e;
}

int HalfCount(const SHAPE_VERTEX* v) {
    return int((v->vertexFlags >> 2) & 7);
}

} // namespace

TEST(ShapeEdgeGraphTest, InitGivesTheDefaultAreaAndFirstEpoch) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    const SRECT& r = shape.edgeTree.root->bounds;
    EXPECT_EQ(r.xmax - r.xmin, 12960 * kTwip);
    EXPECT_EQ(r.ymax - r.ymin, 15840 * kTwip);
    EXPECT_EQ(shape.edgeTree.maxDepth, 5);
    EXPECT_EQ(shape.undoStamp, 1);
    EXPECT_TRUE(RectIsEmpty(&shape.updateRect));
    EXPECT_TRUE(RectIsEmpty(&shape.dirtyRect));
    EXPECT_TRUE(RectIsEmpty(&shape.rebuildRect));
    // An edge outside the area still goes into the tree.
    AddLine(&shape, {-50000 * kTwip, 10}, {-49000 * kTwip, 10});
    EXPECT_TRUE(ShapeIsValid(&shape));
}

TEST(ShapeEdgeGraphTest, EdgesShareVerticesAndGiveEverythingBack) {
    const int before = ShapeRecordsInUse();
    {
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        const SPOINT a{1000 * kTwip, 1000 * kTwip}, b{2000 * kTwip, 1000 * kTwip},
            c{2000 * kTwip, 2000 * kTwip};
        SHAPE_EDGE* ab = AddLine(&shape, a, b);
        SHAPE_EDGE* bc = AddLine(&shape, b, c);
        SHAPE_EDGE* ca = AddLine(&shape, c, a);
        EXPECT_TRUE(ShapeIsValid(&shape));
        EXPECT_EQ(shape.edgeCount, 3);
        EXPECT_EQ(ab->half[1].vertex, bc->half[0].vertex);
        EXPECT_EQ(HalfCount(ab->half[0].vertex), 2);
        // Walking a contour: from a->b the next half leaves b.
        EXPECT_EQ(HalfEdge(ShapeContourNextHalf(&ab->half[0])), bc);

        ShapeEdgeFree(&shape, ca);
        EXPECT_EQ(shape.edgeCount, 2);
        EXPECT_EQ(HalfCount(ab->half[0].vertex), 1);
        EXPECT_TRUE(ShapeIsValid(&shape));
        ShapeEdgeFree(&shape, ab);
        ShapeFreeLostVerticies(&shape);
        int vertices = 0;
        QTREE_ITER it;
        QTreeIterInit(&it, &shape.edgeTree, 1, nullptr);
        while (ShapeVertexIterNext(&it))
            ++vertices;
        EXPECT_EQ(vertices, 2);
        EXPECT_TRUE(ShapeIsValid(&shape));
    }
    EXPECT_EQ(ShapeRecordsInUse(), before);
}

TEST(ShapeEdgeGraphTest, RemovingAnEdgeOutsideTheTreeChangesNothing) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    AddLine(&shape, {0, 0}, {256, 256});
    SRECT update;
    ShapeCalcUpdate(&shape, &update);
    RectSetEmpty(&shape.dirtyRect);
    const SRECT rebuild = shape.rebuildRect;
    CURVE c;
    const SPOINT a{5000, 5000}, b{9000, 9000};
    CurveSetLine(&a, &b, &c);
    SHAPE_EDGE* detached = nullptr;
    ASSERT_EQ(ShapeEdgeCreate(&c, &detached), 0);
    ShapeEdgeRemove(&shape, detached);
    EXPECT_EQ(shape.edgeCount, 1);
    EXPECT_TRUE(RectIsEmpty(&shape.updateRect));
    EXPECT_TRUE(RectIsEmpty(&shape.dirtyRect));
    EXPECT_TRUE(RectEqual(&rebuild, &shape.rebuildRect, 0));
    EXPECT_FALSE(shape.flags & SHAPE_CHANGED);
    ShapeEdgeFree(&shape, detached);
}

TEST(ShapeEdgeGraphTest, SecondChangeInAnEpochWidensOnlyTheDirtyRect) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    int notified = 0;
    shape.changeProc = [](void* data) { ++*static_cast<int*>(data); };
    shape.changeData = &notified;
    SHAPE_EDGE* e = AddLine(&shape, {0, 0}, {10 * kTwip, 0});
    EXPECT_EQ(notified, 1);
    SRECT update;
    ShapeCalcUpdate(&shape, &update);
    EXPECT_EQ(update.xmax, 10);
    EXPECT_EQ(shape.undoStamp, 2);

    ShapeEdgeChange(&shape, e);
    EXPECT_EQ(notified, 2);
    const SRECT firstUpdate = shape.updateRect;
    ShapeEdgeRemove(&shape, e);
    e->curve.anchor2.x = 40 * kTwip;
    e->curve.control.x = 20 * kTwip;
    ShapeMergeSplitEdge(&shape, e);
    ShapeEdgeChange(&shape, e);
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(RectEqual(&firstUpdate, &shape.updateRect, 0));
    EXPECT_EQ(shape.dirtyRect.xmax, 40 * kTwip);
    EXPECT_TRUE(ShapeIsValid(&shape));
    // The redraw area covers both the old and the new place of the edge.
    ShapeCalcUpdate(&shape, &update);
    EXPECT_EQ(update.xmax, 40);
}

TEST(ShapeEdgeGraphTest, StylesOutOfRangeAreEmpty) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    SHAPE_LINE line;
    ShapeGetLine(&shape, 0, &line);
    EXPECT_EQ(line.caps, 1);
    EXPECT_EQ(line.joins, 1);
    EXPECT_EQ(line.miterLimit, 768);
    EXPECT_EQ(line.width, 0);
    SHAPE_FILL fill;
    ShapeGetFill(&shape, 0x8005, &fill);
    EXPECT_EQ(fill.fillType, 0);
    EXPECT_EQ(fill.color.alpha, 0);
}

TEST(ShapeEdgeGraphTest, AFreedCachedVertexIsNeverHandedOutAgain) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    const SPOINT a{100 * kTwip, 100 * kTwip}, b{200 * kTwip, 100 * kTwip};
    SHAPE_EDGE* e = AddLine(&shape, a, b);
    SHAPE_VERTEX* cached = e->half[0].vertex;
    ShapeVertexFree(&shape, cached);
    EXPECT_EQ(e->half[0].vertex, nullptr);
    // Re-attach: the vertex must come from the tree or the pool, never from a stale cache entry.
    ASSERT_EQ(ShapeMergeVertex(&shape, &e->half[0]), 0);
    EXPECT_TRUE(ShapeIsValid(&shape));
    SHAPE_EDGE* f = AddLine(&shape, a, {100 * kTwip, 300 * kTwip});
    EXPECT_EQ(f->half[0].vertex, e->half[0].vertex);
    EXPECT_EQ(HalfCount(e->half[0].vertex), 2);
    EXPECT_TRUE(ShapeIsValid(&shape));
}

TEST(ShapeEdgeGraphTest, SelectionIsCachedUntilTheNextChange) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    EXPECT_EQ(ShapeHasSelection(&shape), 0);
    SHAPE_EDGE* e = AddLine(&shape, {0, 0}, {1000, 1000}, 0, 1, 0);
    EXPECT_EQ(ShapeHasSelection(&shape), 0);
    // A change made behind the shape's back is not seen: the answer is cached.
    e->half[0].fill |= 0x8000;
    EXPECT_EQ(ShapeHasSelection(&shape), 0);
    SRECT update;
    ShapeCalcUpdate(&shape, &update);
    ShapeEdgeChange(&shape, e);
    EXPECT_EQ(ShapeHasSelection(&shape), 1);
    // Another change while the shape is already changed still drops the cached answer.
    e->half[0].fill &= 0x7FFF;
    ShapeChange(&shape);
    EXPECT_EQ(ShapeHasSelection(&shape), 0);
    // Selecting a line needs a line style.
    ShapeEdgeSelectLine(&shape, e, 1);
    EXPECT_EQ(ShapeEdgeLineSelected(e), 0);
}

TEST(ShapeEdgeGraphTest, BoundsWidenByTheStrokeOfEachLineStyle) {
    SHAPE shape;
    ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
    SHAPE_LINE lines[2]{};
    lines[0].width = 40;
    lines[1].width = 100;
    ASSERT_EQ(SResize(sizeof lines, &shape.lines), 0);
    std::copy(lines, lines + 2, shape.lines);
    shape.lineCount = 2;
    EXPECT_EQ(ShapeHasStroke(&shape), 0);
    AddLine(&shape, {0, 0}, {1000 * kTwip, 0}, 1);
    SHAPE_EDGE* thick = AddLine(&shape, {0, 500 * kTwip}, {1000 * kTwip, 500 * kTwip}, 2);
    EXPECT_EQ(ShapeHasStroke(&shape), 1);
    SRECT edges, strokes;
    ASSERT_EQ(ShapeBounds(&shape, 0, &edges, &strokes), 0);
    EXPECT_EQ(edges.ymin, 0);
    EXPECT_EQ(edges.ymax, 500 * kTwip);
    EXPECT_EQ(strokes.ymin, -20 * kTwip);
    EXPECT_EQ(strokes.ymax, 550 * kTwip);
    ShapeEdgeSelectLine(&shape, thick, 1);
    ASSERT_EQ(ShapeBounds(&shape, 1, &edges, nullptr), 0);
    EXPECT_EQ(edges.ymin, 500 * kTwip);
}

TEST(ShapeEdgeGraphTest, BitmapFillsReleaseTheirMediaOnce) {
    CMediaElem bitmap;
    {
        SHAPE shape;
        ASSERT_EQ(ShapeInit(&shape, nullptr), 0);
        ASSERT_EQ(SResize(sizeof(SHAPE_FILL), &shape.fills), 0);
        shape.fills[0] = SHAPE_FILL{};
        shape.fills[0].fillType = 0x40;
        shape.fills[0].media = &bitmap;
        bitmap.AddRef();
        shape.fillCount = 1;
        EXPECT_EQ(ShapeHasBitmap(&shape), 1);
    }
    EXPECT_EQ(bitmap.GetRefCount(), 0);
}

TEST(ShapeEdgeGraphTest, GridPointRoundsToHalfTwips) {
    struct Case {
        SPOINT in, out;
    } cases[] = {{{0, 63}, {0, 0}},
                 {{64, 127}, {128, 128}},
                 {{-64, -65}, {0, -128}},
                 {{INT32_MAX - 10, INT32_MIN}, {0x7FFFFF80, INT32_MIN}}};
    for (const Case& k : cases) {
        SPOINT p = k.in;
        GridPoint(&p);
        EXPECT_EQ(p.x, k.out.x);
        EXPECT_EQ(p.y, k.out.y);
    }
}
