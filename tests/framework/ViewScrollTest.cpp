#include "framework/drawing/CDC.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CSScrollView.h"
#include "framework/windows/CScrollView.h"
#include "framework/windows/CScrollViewImpl.h"
#include "platform/powerplant/LStream.h"
#include "platform/powerplant/LView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pane and view records of a 100 × 80 scroller, as a dialog description holds them.
LStream* ScrollerRecord(LStream& record) {
    record << int32_t(12) << int16_t(100) << int16_t(80) << true << true;
    for (int i = 0; i < 4; ++i)
        record << false;
    record << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(-1);
    record << int32_t(100) << int32_t(80) << int32_t(0) << int32_t(0) << int32_t(1) << int32_t(1)
           << int16_t(0);
    record.SetMarker(0);
    return &record;
}

// A scroll view of the given class inside a scroller made from its description.
template <class View> struct Scrolled {
    Scrolled() : scroller(std::make_unique<CScrollViewImpl>(ScrollerRecord(record))) {
        scroller->SetScrollView(&view);
        EXPECT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_VISIBLE, 0, 0, 100, 80, nullptr, 0));
        view.SafeGetBaseWnd()->PutInside(scroller.get());
    }
    ~Scrolled() { view.DestroyWindow(); }
    LStream record;
    View view;
    std::unique_ptr<CScrollViewImpl> scroller;
};

SPoint32 ImageOf(CWnd& wnd) {
    SPoint32 image;
    wnd.GetSafeHwnd()->GetLView()->GetImageLocation(image);
    return image;
}

TEST(ViewScrollTest, TheScrollerLeadsToTheScrollViewsWindow) {
    Scrolled<CScrollView> s;
    EXPECT_EQ(CImplBase::GetImplBase(s.scroller.get()), s.view.GetSafeHwnd());
    EXPECT_EQ(s.view.GetScrollViewImpl(), s.scroller.get());
    LPane plain;
    plain.PutInside(s.scroller.get());
    EXPECT_EQ(CImplBase::GetImplBase(&plain), s.view.GetSafeHwnd());

    LStream record;
    CScrollViewImpl orphan(ScrollerRecord(record));
    EXPECT_EQ(CImplBase::GetImplBase(&orphan), nullptr);
    BOOL vertical = TRUE;
    BOOL horizontal = TRUE;
    orphan.AreScrollBarsShowing(vertical, horizontal);
    EXPECT_FALSE(vertical);
    EXPECT_FALSE(horizontal);
}

TEST(ViewScrollTest, PanelScrollViewsClampToTheTotalSizeOnAxesWithBars) {
    Scrolled<CSScrollView> s;
    s.view.SetScrollSizes(SIZE{500, 60}, SIZE{50, 20}, SIZE{5, 2}); // wider, not taller, than the scroller
    SIZE total;
    SIZE page;
    SIZE line;
    s.view.GetScrollSizes(total, page, line);
    EXPECT_EQ(total.cx, 500);
    EXPECT_EQ(page.cy, 20);
    EXPECT_EQ(line.cx, 5);
    BOOL vertical;
    BOOL horizontal;
    s.scroller->AreScrollBarsShowing(vertical, horizontal);
    EXPECT_FALSE(vertical);
    EXPECT_TRUE(horizontal);

    const SPoint32 before = ImageOf(s.view);
    s.view.ScrollToPosition(POINT{900, 30});
    EXPECT_EQ(s.view.GetScrollPosition().x, 500); // the total size, not the total less a page
    EXPECT_EQ(s.view.GetScrollPosition().y, 0);   // no bar on this axis
    EXPECT_EQ(ImageOf(s.view).h, before.h - 500);
    s.view.ScrollToPosition(POINT{-40, -1});
    EXPECT_EQ(s.view.GetScrollPosition().x, 0);
    EXPECT_EQ(ImageOf(s.view).h, before.h);

    // Drawing is not offset: the scroller moves the content.
    s.view.ScrollToPosition(POINT{120, 0});
    CDC dc;
    dc.SetViewportOrg(7, 7);
    s.view.OnPrepareDC(&dc);
    EXPECT_EQ(dc.m_viewportOrg.x, 0);
    EXPECT_EQ(dc.m_mapMode, MM_TEXT);
}

TEST(ViewScrollTest, PlainScrollViewsKeepTheWindowFullAndOffsetDrawing) {
    Scrolled<CScrollView> s;
    s.view.SetScrollSizes(MM_TEXT, SIZE{300, 200});
    int mapMode;
    SIZE total;
    SIZE page;
    SIZE line;
    s.view.GetDeviceScrollSizes(mapMode, total, page, line);
    EXPECT_EQ(page.cx, 30); // a tenth of the total
    EXPECT_EQ(line.cx, 3);  // a tenth of a page
    s.view.ScrollToPosition(POINT{1000, 1000});
    tagRECT client;
    s.view.GetClientRect(&client);
    EXPECT_EQ(s.view.GetScrollPosition().x, 300 - (client.right - client.left));
    EXPECT_EQ(s.view.GetScrollPosition().y, 200 - (client.bottom - client.top));
    CDC dc;
    s.view.OnPrepareDC(&dc);
    EXPECT_EQ(dc.m_viewportOrg.x, -s.view.GetScrollPosition().x);
}

} // namespace
