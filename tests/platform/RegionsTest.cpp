#include "platform/powerplant/StRegion.h"
#include "platform/toolbox/qd/Regions.h"

#include <gtest/gtest.h>

namespace {

int Area(RgnHandle rgn) {
    Rect bounds;
    GetRegionBounds(rgn, &bounds);
    int area = 0;
    for (int16_t v = bounds.top; v < bounds.bottom; ++v)
        for (int16_t h = bounds.left; h < bounds.right; ++h)
            area += PtInRgn(Point{v, h}, rgn) ? 1 : 0;
    return area;
}

TEST(RegionsTest, SetOperationsAddUp) {
    StRegion a(Rect{0, 0, 10, 20});  // 10 high, 20 wide
    StRegion b(Rect{5, 10, 15, 30}); // overlaps a by 5 × 10
    StRegion sect;
    StRegion uni;
    StRegion diff;
    SectRgn(a, b, sect);
    UnionRgn(a, b, uni);
    DiffRgn(a, b, diff);
    EXPECT_EQ(Area(sect), 50);
    EXPECT_EQ(Area(uni), 200 + 200 - 50);
    EXPECT_EQ(Area(diff) + Area(sect), Area(a));

    Rect bounds;
    GetRegionBounds(uni, &bounds);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.bottom, 15);
    EXPECT_EQ(bounds.right, 30);

    // A destination may be one of the sources.
    SectRgn(a, b, a);
    EXPECT_TRUE(EqualRgn(a, sect));
    OffsetRgn(a, -10, -5);
    EXPECT_TRUE(PtInRgn(Point{0, 0}, a));
    EXPECT_FALSE(PtInRgn(Point{5, 10}, a));
}

TEST(RegionsTest, EmptyAndNullRegionsAreHarmless) {
    StRegion empty(Rect{10, 10, 5, 20}); // bottom above top
    EXPECT_TRUE(empty.IsEmpty());
    Rect bounds{1, 2, 3, 4};
    GetRegionBounds(empty, &bounds);
    EXPECT_EQ(bounds.bottom, 0);
    EXPECT_TRUE(EmptyRgn(nullptr));
    EXPECT_TRUE(EqualRgn(nullptr, empty));

    StRegion some(Rect{0, 0, 4, 4});
    StRegion copy(some);
    SectRgn(some, nullptr, some);
    EXPECT_TRUE(some.IsEmpty());
    EXPECT_FALSE(copy.IsEmpty());
    UnionRgn(nullptr, copy, nullptr); // nowhere to write: nothing happens
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
}

} // namespace
