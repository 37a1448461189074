#include "motion/animation-core/CustomEaseCurve.h"

#include <gtest/gtest.h>

using namespace AnimationCore::Easing;

namespace {

CubicBezierEasePoint PointAt(double x, double y) {
    CubicBezierEasePoint p;
    p.previous.SetValues(x, y);
    p.anchor.SetValues(x, y);
    p.next.SetValues(x, y);
    return p;
}

double ValueAt(const CustomEaseCurve& curve, double x) {
    double y = -1;
    EXPECT_TRUE(curve.GetValue(x, y)) << x;
    return y;
}

TEST(CustomEaseCurve, DefaultIsTheDiagonal) {
    CustomEaseCurve curve;
    // The solver's single-precision pi puts the parameter a little below 0.5.
    EXPECT_NEAR(ValueAt(curve, 0.5), 0.500001, 1e-6);
    EXPECT_EQ(ValueAt(curve, 0.0), 0.0);
    EXPECT_EQ(ValueAt(curve, 1.0), 1.0);
    double y = 0;
    EXPECT_FALSE(curve.GetValue(1.5, y));
}

TEST(CustomEaseCurve, SetCurveNeedsAValidCount) {
    CustomEaseCurve curve;
    const EasePoint five[5] = {{0, 0}, {0.1, 0.5}, {0.2, 0.5}, {0.5, 0.5}, {1, 1}};
    EXPECT_FALSE(curve.SetCurve(five, 5));
    EXPECT_EQ(curve.GetCount(), 2u);
    const EasePoint seven[7] = {{0, 0}, {0.1, 0.5}, {0.2, 0.5}, {0.5, 1.5}, {0.6, 0.5}, {0.9, 1}, {1, 1}};
    ASSERT_TRUE(curve.SetCurve(seven, 7));
    ASSERT_EQ(curve.GetCount(), 3u);
    CubicBezierEasePoint middle;
    ASSERT_TRUE(curve.GetPoint(1, middle));
    EXPECT_EQ(middle.anchor.y, 1.0); // anchors are clamped, handles are not
    EXPECT_EQ(middle.previous.x, 0.2);
}

TEST(CustomEaseCurve, ValuesAndSplits) {
    CustomEaseCurve curve;
    ASSERT_TRUE(curve.SetValue(0.5, 0.8));
    CubicBezierEasePoint p;
    ASSERT_TRUE(curve.GetPoint(1, p));
    EXPECT_NEAR(p.anchor.x, 0.5, 1e-6);
    EXPECT_EQ(p.anchor.y, 0.8);
    EXPECT_FALSE(curve.SetValue(0.0, 0.3));

    CustomEaseCurve split;
    ASSERT_TRUE(split.AddPoint(0.5, true));
    ASSERT_EQ(split.GetCount(), 3u);
    ASSERT_TRUE(split.GetPoint(1, p));
    EXPECT_TRUE(p.PrevIsIn() && p.NextIsIn());
    for (double x : {0.1, 0.3, 0.7, 0.9})
        EXPECT_NEAR(ValueAt(split, x), x + 1e-6, 1e-6);
    std::uint32_t index = 0;
    ASSERT_TRUE(split.FindPointAfter(p.anchor.x, index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(split.FindPointAfter(1.0, index));
}

TEST(CustomEaseCurve, PointEditsByValueIndexAndHandle) {
    CustomEaseCurve curve;
    ASSERT_TRUE(curve.SetValue(0.5, 0.8));
    // A value at the x of an existing point moves that point, handles and all, instead of adding one.
    CubicBezierEasePoint before;
    ASSERT_TRUE(curve.GetPoint(1, before));
    ASSERT_TRUE(curve.SetValue(before.anchor.x, 0.3));
    ASSERT_EQ(curve.GetCount(), 3u);
    CubicBezierEasePoint p;
    ASSERT_TRUE(curve.GetPoint(1, p));
    EXPECT_DOUBLE_EQ(p.anchor.y, 0.3);
    EXPECT_DOUBLE_EQ(p.previous.y, before.previous.y - 0.5);
    EXPECT_DOUBLE_EQ(p.next.y, before.next.y - 0.5);

    // An index past the end changes nothing.
    curve.SetPoint(3, PointAt(0.7, 0.1));
    EXPECT_EQ(curve.GetCount(), 3u);
    EXPECT_FALSE(curve.GetPoint(3, p));

    // Pulling the previous handle in puts it on the anchor and leaves the next one out.
    ASSERT_TRUE(curve.GetPoint(1, p));
    ASSERT_FALSE(p.PrevIsIn());
    curve.SetCustomPointHandleStatus(1, true, false);
    ASSERT_TRUE(curve.GetPoint(1, p));
    EXPECT_TRUE(p.PrevIsIn());
    EXPECT_FALSE(p.NextIsIn());

    // The range of all points is the whole unit span; of the selection, its anchors.
    double minX = -1, maxX = -1;
    ASSERT_TRUE(curve.GetXRangeOfPoints(minX, maxX, false));
    EXPECT_EQ(minX, 0.0);
    EXPECT_EQ(maxX, 1.0);
    EXPECT_FALSE(curve.GetXRangeOfPoints(minX, maxX, true));
    curve.SelectPoint(1, true);
    ASSERT_TRUE(curve.GetXRangeOfPoints(minX, maxX, true));
    EXPECT_EQ(minX, p.anchor.x);
    EXPECT_EQ(maxX, p.anchor.x);
}

TEST(CustomEaseCurve, SetPointSnapsNearTheDiagonal) {
    struct Case {
        double y, stored;
    } cases[] = {{0.53, 0.5}, {0.6, 0.6}};
    for (const Case& c : cases) {
        CustomEaseCurve curve;
        curve.AddPoint(PointAt(0.5, 0.5));
        curve.SetPoint(1, PointAt(0.5, c.y));
        CubicBezierEasePoint p;
        ASSERT_TRUE(curve.GetPoint(1, p));
        EXPECT_DOUBLE_EQ(p.anchor.y, c.stored) << c.y;
    }
}

TEST(CustomEaseCurve, EditsKeepTheInvariants) {
    CustomEaseCurve curve;
    CubicBezierEasePoint low = PointAt(0.4, -0.2);
    low.next.SetValues(0.9, -0.2);     // reaches past the next anchor
    low.previous.SetValues(0.5, -0.2); // after its own anchor
    curve.AddPoint(low);
    CubicBezierEasePoint p;
    ASSERT_TRUE(curve.GetPoint(1, p));
    EXPECT_EQ(p.anchor.y, 0.0);
    EXPECT_DOUBLE_EQ(p.next.y, 0.0);
    curve.AddPoint(PointAt(0.6, 0.6));
    curve.EnforceHandleRestrctions();
    ASSERT_TRUE(curve.GetPoint(1, p));
    EXPECT_EQ(p.previous.x, 0.4);
    EXPECT_EQ(p.next.x, 0.6);

    curve.SelectAllPoints(true);
    ASSERT_TRUE(curve.DeleteSelectedPoints());
    EXPECT_EQ(curve.GetCount(), 1u);
    CustomEaseCurve two;
    two.SelectAllPoints(true);
    EXPECT_FALSE(two.DeleteSelectedPoints());
}

TEST(CustomEaseCurve, FacingHandlesOverTheWholeSpanStillEvaluate) {
    CustomEaseCurve curve;
    const EasePoint points[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    ASSERT_TRUE(curve.SetCurve(points, 4));
    EXPECT_NEAR(ValueAt(curve, 0.5), 0.500001, 1e-6);
}

TEST(CustomEaseCurve, SnapsInnerPointsToFrames) {
    CustomEaseCurve curve;
    curve.AddPoint(PointAt(0.33, 0.5));
    curve.SnapPointsToFrameBoundaries(AnimationCore::Utilities::CRationalTime(11000, 24000));
    CubicBezierEasePoint p;
    ASSERT_TRUE(curve.GetPoint(1, p));
    EXPECT_DOUBLE_EQ(p.anchor.x, 0.3); // frame 3 of 10
}

} // namespace
