#include "framework/drawing/CDC.h"
#include "framework/windows/COrvexDragContext.h"
#include "framework/windows/CSnapWindowHandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class COrvexDragContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        CRect target(400, 200, 500, 300);
        theSnapWindowHandler.GetTargets().RemoveAll();
        theSnapWindowHandler.GetTargets().AddTail(target);
        drag.m_rectStart = CRect(100, 100, 200, 200);
        drag.m_ptStart = CPoint(200, 200);
        drag.m_minWidth = 50;
        drag.m_minHeight = 40;
        drag.m_nHitTest = COrvexDragContext::HTBOTTOMRIGHT;
    }
    void TearDown() override { theSnapWindowHandler.GetTargets().RemoveAll(); }
    COrvexDragContext drag;
};

TEST_F(COrvexDragContextTest, SmallMovesDoNothingUntilTheDragStarts) {
    drag.Stretch(CPoint(203, 197), false);
    EXPECT_FALSE(drag.m_bMoved);
    EXPECT_FALSE(drag.m_bDitherLast);
    drag.Stretch(CPoint(204, 200), false);
    EXPECT_TRUE(drag.m_bMoved);
    EXPECT_EQ(drag.m_rect.right, 204);
    EXPECT_TRUE(drag.m_bDitherLast);
}

TEST_F(COrvexDragContextTest, CornerDragSnapsOnlyTheMovingEdges) {
    drag.Stretch(CPoint(397, 297), false); // right edge 397 near the target's left 400, bottom near 300
    EXPECT_EQ(drag.m_rect.left, 100);
    EXPECT_EQ(drag.m_rect.top, 100);
    EXPECT_EQ(drag.m_rect.right, 400);
    EXPECT_EQ(drag.m_rect.bottom, 300);
}

TEST_F(COrvexDragContextTest, BelowTheMinimumTheSizeStopsAndNothingSnaps) {
    drag.m_rectStart = CRect(360, 100, 460, 200);
    drag.m_ptStart = CPoint(460, 200);
    drag.m_nHitTest = COrvexDragContext::HTLEFT;
    drag.Stretch(CPoint(560, 200), false); // left edge would pass the right one
    EXPECT_EQ(drag.m_rect.left, 410);
    EXPECT_EQ(drag.m_rect.right, 460);
    drag.m_bSnapWhenClamped = true;
    drag.m_rectStart = CRect(300, 250, 447, 290);
    drag.m_ptStart = CPoint(300, 250);
    drag.Stretch(CPoint(400, 250), false); // clamped at 397, then pulled to the target's left
    EXPECT_EQ(drag.m_rect.left, 400);
}

TEST_F(COrvexDragContextTest, FramesAreDrawnByInversionAndErasedByTheNextOne) {
    struct PortDeleter {
        void operator()(CGrafPort* port) const { DisposePort(port); }
    };
    std::unique_ptr<CGrafPort, PortDeleter> port(NewPort(300, 300));
    CDC dc;
    dc.Init(port.get());
    drag.m_pDC = &dc;
    auto pixel = [&](int x, int y) {
        cairo_surface_flush(port->surface);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(port->surface) +
                                                 y * cairo_image_surface_get_stride(port->surface))[x] &
               0xFFFFFF;
    };
    drag.Stretch(CPoint(250, 250), false);
    EXPECT_EQ(pixel(100, 100), 0x000000u); // the halftone's set pixels are inverted
    EXPECT_EQ(pixel(101, 100), 0xFFFFFFu);
    EXPECT_EQ(pixel(150, 150), 0xFFFFFFu); // inside the frame
    drag.Stretch(CPoint(260, 260), false);
    EXPECT_EQ(pixel(100, 100), 0x000000u); // the corner stays on the frame
    EXPECT_EQ(pixel(249, 160), 0xFFFFFFu); // the old right side is gone
    drag.DrawFocusRect(drag.m_rect, drag.m_rectLast, true);
    for (int x = 95; x < 265; ++x)
        ASSERT_EQ(pixel(x, 100), 0xFFFFFFu) << x;
}

} // namespace
