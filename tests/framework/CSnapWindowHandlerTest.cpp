#include "framework/application/SystemMetrics.h"
#include "framework/windows/CSnapWindowHandler.h"
#include "utility/appservices/ScreenRects.h"

#include <gtest/gtest.h>

namespace {

CRect Offset(const CRect& rect, int dx, int dy) {
    return CRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

class CSnapWindowHandlerTest : public ::testing::Test {
protected:
    CSnapWindowHandler handler;
    CRect target{400, 200, 500, 300};
    void SetUp() override { handler.GetTargets().AddTail(target); }
};

TEST_F(CSnapWindowHandlerTest, SnapsWithinFivePixelsOfOverlappingTargetsOnly) {
    struct Case {
        CRect rect;
        CRect snapped;
    };
    const Case cases[] = {
        {CRect(505, 210, 555, 260), CRect(500, 210, 550, 260)},      // docks on the right, keeps its size
        {CRect(506, 210, 556, 260), CRect(506, 210, 556, 260)},      // 6 pixels: no snap
        {CRect(300, 210, 396, 260), CRect(304, 210, 400, 260)},      // docks on the left
        {CRect(505, 305, 555, 355), CRect(500, 300, 550, 350)},      // both axes: right and below
        {CRect(505, 306 + 10, 555, 366), CRect(505, 316, 555, 366)}, // vertical range too far: no snap
        {CRect(398, 100, 448, 150), CRect(398, 100, 448, 150)},      // horizontal range only, far above
    };
    for (const Case& c : cases) {
        CRect rect = c.rect;
        handler.SnapDragRect(rect);
        EXPECT_EQ(rect.left, c.snapped.left) << c.rect.left;
        EXPECT_EQ(rect.top, c.snapped.top) << c.rect.top;
        EXPECT_EQ(rect.Width(), c.rect.Width());
        EXPECT_EQ(rect.Height(), c.rect.Height());
    }
}

TEST_F(CSnapWindowHandlerTest, AFirstSnapHoldsItsAxisAgainstLaterTargets) {
    CRect later(503, 200, 600, 300); // would pull the left edge to 503
    handler.GetTargets().AddTail(later);
    CRect rect(504, 210, 554, 260);
    handler.SnapDragRect(rect);
    EXPECT_EQ(rect.left, 500);
}

TEST_F(CSnapWindowHandlerTest, StretchingMovesOnlyTheGrabbedEdges) {
    CRect rect(300, 150, 396, 296); // bottom-right corner near the target's left and bottom
    handler.SnapStretchRect(CSnapWindowHandler::kRight | CSnapWindowHandler::kBottom, rect);
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(rect.right, 400);
    EXPECT_EQ(rect.bottom, 300);

    CSnapWindowHandler empty;
    CRect untouched(1, 2, 3, 4);
    empty.SnapStretchRect(CSnapWindowHandler::kAllEdges, untouched);
    empty.SnapDragRect(untouched);
    EXPECT_EQ(untouched.left, 1);
    EXPECT_EQ(untouched.bottom, 4);
}

TEST_F(CSnapWindowHandlerTest, ConstrainingKeepsACaptionsWorthOnScreen) {
    // The screen is the one holding the rectangle where it was dropped.
    const CRect window(100, 100, 300, 200);
    const int m = GetSystemMetrics(51);
    EXPECT_EQ(m, 14);

    CRect offLeft = Offset(window, -window.right + m, 0); // 14 pixels stay visible: no change
    handler.ConstrainDragRect(offLeft);
    EXPECT_EQ(offLeft.right, m);
    offLeft = Offset(offLeft, -1, 0);
    const CRect leftScreen = GetMultiScreenRect(offLeft);
    handler.ConstrainDragRect(offLeft);
    EXPECT_EQ(offLeft.right, leftScreen.left + m);
    EXPECT_EQ(offLeft.Width(), 200);

    CRect above = Offset(window, 0, -95);
    const CRect aboveScreen = GetMultiScreenRect(above);
    handler.ConstrainDragRect(above);
    EXPECT_EQ(above.top, aboveScreen.top);
    EXPECT_EQ(above.Height(), 100);

    CRect offRight = Offset(window, 2000, 0);
    const CRect rightScreen = GetMultiScreenRect(offRight);
    handler.ConstrainDragRect(offRight);
    EXPECT_EQ(offRight.left, rightScreen.right - m);
}

TEST(CSnapWindowHandler, InitTargetsTheApplicationsWindowsThenTheScreens) {
    CSnapWindowHandler::SetWindowRectListBuilder([](CList<CRect, CRect&>& list, CWnd*) {
        CRect other(10, 20, 30, 40);
        list.AddTail(other);
    });
    CSnapWindowHandler handler;
    handler.Init(nullptr, CRect(100, 100, 200, 200));
    CSnapWindowHandler::SetWindowRectListBuilder(nullptr);
    EXPECT_EQ(handler.GetTargets().GetCount(), 3);
    EXPECT_EQ(handler.GetTargets().GetHead().left, 10);
    EXPECT_EQ(handler.GetTargets().GetTail().bottom, GetScreenRect().bottom);
}

} // namespace
