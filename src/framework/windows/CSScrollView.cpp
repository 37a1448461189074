#include "framework/windows/CSScrollView.h"

#include "framework/drawing/CDC.h"
#include "framework/windows/CScrollViewImpl.h"

#include <algorithm>

SIZE CSScrollView::GetTotalSize() const {
    tagRECT client;
    GetClientRect(&client);
    return CScrollView::GetTotalSize();
}

POINT CSScrollView::GetScrollPosition() const {
    tagRECT client;
    GetClientRect(&client);
    return CScrollView::GetScrollPosition();
}

void CSScrollView::ScrollToPosition(POINT pt) {
    BOOL vertical = FALSE;
    BOOL horizontal = FALSE;
    if (const CScrollViewImpl* scroller = GetScrollViewImpl())
        scroller->AreScrollBarsShowing(vertical, horizontal);
    const SIZE total = CScrollView::GetTotalSize();
    const int32_t x = horizontal ? std::clamp(pt.x, 0, std::max(total.cx, 0)) : 0;
    const int32_t y = vertical ? std::clamp(pt.y, 0, std::max(total.cy, 0)) : 0;
    const POINT current = CScrollView::GetScrollPosition();
    ScrollBy(current.x - x, current.y - y);
}

void CSScrollView::OnPrepareDC(CDC* dc, CPrintInfo*) {
    if (dc == nullptr)
        return;
    dc->SetMapMode(m_nMapMode);
    dc->SetViewportOrg(0, 0);
}

void CSScrollView::SetScrollSizes(SIZE total, SIZE page, SIZE line) {
    CScrollView::SetScrollSizes(MM_TEXT, total, page, line);
}

void CSScrollView::GetScrollSizes(SIZE& total, SIZE& page, SIZE& line) const {
    int mapMode;
    GetDeviceScrollSizes(mapMode, total, page, line);
}
