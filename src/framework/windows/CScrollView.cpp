#include "framework/windows/CScrollView.h"

#include "framework/drawing/CDC.h"
#include "framework/windows/CScrollViewImpl.h"
#include "platform/powerplant/LPane.h"

#include <algorithm>
#include <cstdint>

void CScrollView::SetScrollSizes(int mapMode, SIZE total, SIZE page, SIZE line) {
    m_nMapMode = mapMode;
    m_totalLog = total;
    // Only device units are kept: every view here maps one unit to one pixel.
    m_totalDev = total;
    m_pageDev = page;
    m_lineDev = line;
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const {
    mapMode = m_nMapMode;
    total = m_totalDev;
    page = m_pageDev;
    line = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt) {
    tagRECT client{0, 0, 0, 0};
    GetClientRect(&client);
    auto clamp = [](int32_t v, int32_t total, int32_t window) {
        const int64_t limit = std::max<int64_t>(0, int64_t(total) - window);
        return int32_t(std::clamp<int64_t>(v, 0, limit));
    };
    const int32_t x = clamp(pt.x, m_totalDev.cx, client.right - client.left);
    const int32_t y = clamp(pt.y, m_totalDev.cy, client.bottom - client.top);
    ScrollBy(m_ptScroll.x - x, m_ptScroll.y - y);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo*) {
    if (dc == nullptr)
        return;
    dc->SetMapMode(m_nMapMode);
    dc->SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
}

CScrollViewImpl* CScrollView::GetScrollViewImpl() const {
    LPane* pane = SafeGetBaseWnd();
    LView* super = pane == nullptr ? nullptr : pane->GetSuperView();
    return dynamic_cast<CScrollViewImpl*>(super);
}

void CScrollView::ScrollBy(int dx, int dy) {
    m_ptScroll.x -= dx;
    m_ptScroll.y -= dy;
    ScrollWindow(dx, dy, nullptr, nullptr);
}
