#pragma once

#include "framework/objects/WinDef.h"
#include "framework/windows/CView.h"

class CDC;
class CScrollViewImpl;
struct CPrintInfo;

// A view larger than its window: a total size, page and line steps, and a scroll position
// [device units].
class CScrollView : public CView {
public:
    // Without page or line steps a page is a tenth of the total and a line a tenth of a page.
    void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
    void GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const;
    SIZE GetTotalSize() const { return m_totalLog; }
    POINT GetScrollPosition() const { return m_ptScroll; }
    // Moves the content so that the point is at the top-left, within the total size.
    virtual void ScrollToPosition(POINT pt);
    // The mapping mode, and the origin placed at the scroll position.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // The scroller pane the view shows in, if any.
    CScrollViewImpl* GetScrollViewImpl() const;

protected:
    // Moves the window's content by (dx, dy) and records the new position.
    void ScrollBy(int dx, int dy);

    int m_nMapMode = 0;
    SIZE m_totalLog{0, 0};
    SIZE m_totalDev{0, 0};
    SIZE m_pageDev{0, 0};
    SIZE m_lineDev{0, 0};
    POINT m_ptScroll{0, 0};
};
