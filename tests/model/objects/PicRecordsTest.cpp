#include "model/objects/CPicBounds.h"
#include "model/objects/CPicHitTest.h"
#include "model/objects/CPicUpdate.h"

#include <gtest/gtest.h>

namespace {

SRECT R(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    return SRECT{xmin, xmax, ymin, ymax};
}

TEST(PicBoundsTest, FramesAreClippedToTheWindow) {
    CPicBounds bounds;
    bounds.windowFirst = 10;
    bounds.windowLast = 10;
    SRECT inside = R(0, 100, 0, 50);
    bounds.Add(&inside, 0, 100);
    EXPECT_EQ(bounds.rect.xmax, 100);
    EXPECT_EQ(bounds.firstFrame, 10);
    EXPECT_EQ(bounds.lastFrame, 10);

    SRECT outside = R(-500, 500, -500, 500);
    bounds.Add(&outside, 20, 30);
    EXPECT_EQ(bounds.rect.xmin, 0) << "a rectangle for frames outside the window is ignored";
}

TEST(PicBoundsTest, RangesWidenAndEmptyOrPointRectanglesFollowTheSwitches) {
    CPicBounds bounds;
    SRECT a = R(0, 10, 0, 10), b = R(5, 20, 5, 20);
    bounds.Add(&a, 3, 4);
    bounds.Add(&b, 1, 2);
    EXPECT_EQ(bounds.firstFrame, 1);
    EXPECT_EQ(bounds.lastFrame, 4);
    EXPECT_EQ(bounds.rect.xmax, 20);

    CPicBounds nonEmpty;
    nonEmpty.nonEmptyOnly = 1;
    SRECT point = R(7, 7, 9, 9);
    nonEmpty.Add(&point, 0, 0);
    EXPECT_TRUE(nonEmpty.IsEmpty());

    SRECT empty;
    RectSetEmpty(&empty);
    bounds.Add(&empty, 0, 100);
    EXPECT_EQ(bounds.lastFrame, 4);

    bounds.OffsetFrame(10);
    EXPECT_EQ(bounds.firstFrame, 11);
    EXPECT_EQ(bounds.windowFirst, -15990);
}

TEST(PicUpdateTest, AddingARectangleCoversTheWholeTimeline) {
    CPicUpdate update;
    update.AddRange(5, 7);
    SRECT r = R(0, 10, 0, 10);
    update.Add(&r);
    EXPECT_EQ(update.firstFrame, 0);
    EXPECT_EQ(update.lastFrame, 16000);
    EXPECT_EQ(update.empty, 0);
}

TEST(PicUpdateTest, AnEmptyUpdateOnlyMergesItsChangeFlags) {
    CPicUpdate target;
    SRECT r = R(0, 10, 0, 10);
    target.Add(&r, 3, 4);
    CPicUpdate empty;
    empty.changeFlags = 0x12;
    target.Add(&empty);
    EXPECT_EQ(target.firstFrame, 3);
    EXPECT_EQ(target.lastFrame, 4);
    EXPECT_EQ(target.rect.right, 10);
    EXPECT_EQ(target.changeFlags, 0x12);

    CPicUpdate other;
    SRECT s = R(20, 30, 0, 5);
    other.Add(&s, 8, 9);
    target.Add(&other);
    EXPECT_EQ(target.lastFrame, 9);
    EXPECT_EQ(target.rect.right, 30);

    target.Clear();
    EXPECT_EQ(target.empty, 1);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(target.changeFlags, 0);
}

TEST(PicRegionTest, ADegenerateFirstRectangleIsReplacedByTheNextRealOne) {
    CPicRegion region;
    SRECT line = R(5, 5, 0, 100);
    region.Add(&line);
    EXPECT_EQ(region.rect.left, 5);
    EXPECT_EQ(region.rect.right, 5);
    EXPECT_EQ(region.rect.bottom, 100);

    SRECT real = R(50, 60, 50, 60);
    region.Add(&real);
    EXPECT_EQ(region.rect.left, 50) << "the degenerate region counts as empty and is replaced";
    EXPECT_EQ(region.rect.right, 60);

    SRECT more = R(0, 10, 0, 10);
    region.Add(&more);
    EXPECT_EQ(region.rect.left, 0);
    EXPECT_EQ(region.rect.right, 60);
    region.Add(static_cast<SRECT*>(nullptr));
    EXPECT_EQ(region.rect.right, 60);
}

TEST(PicRegionTest, TransformMapsTheBoundingBox) {
    CPicRegion region;
    SRECT r = R(0, 100, 0, 50);
    region.Add(&r);
    MATRIX m;
    MatrixIdentity(&m);
    m.a = 0x20000;
    m.tx = 10;
    region.Transform(&m);
    EXPECT_EQ(region.rect.left, 10);
    EXPECT_EQ(region.rect.right, 210);
}

TEST(PicHitTestTest, InverseTransformBringsThePointAndTolerancesIntoChildSpace) {
    CPicHitTest test(SPOINT{200, 100}, 40, 1);
    MATRIX m;
    MatrixIdentity(&m);
    m.a = 0x20000;
    m.d = 0x20000;
    m.tx = 100;
    test.InverseTransform(&m);
    EXPECT_EQ(test.pt.x, 50);
    EXPECT_EQ(test.pt.y, 50);
    EXPECT_EQ(test.tolerance1, 20);
    EXPECT_GE(test.tolerance2, 1) << "a positive tolerance never shrinks to nothing";
}

} // namespace
