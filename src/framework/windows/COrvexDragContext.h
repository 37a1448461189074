#pragma once

#include "framework/drawing/CRect.h"

class CDC;

// A resize drag of a window frame: follows the mouse, keeps the minimum size, snaps the moving
// edges like a dragged window, and draws the rubber-band frame.
class COrvexDragContext {
public:
    // Hit-test codes of the grabbed border.
    enum : int {
        HTGROWBOX = 4,
        HTLEFT = 10,
        HTRIGHT = 11,
        HTTOP = 12,
        HTTOPLEFT = 13,
        HTTOPRIGHT = 14,
        HTBOTTOM = 15,
        HTBOTTOMLEFT = 16,
        HTBOTTOMRIGHT = 17,
    };

    void Stretch(CPoint point, bool force);
    void DrawFocusRect(const CRect& rect, const CRect& last, bool erase);

    CPoint m_ptLast;
    CRect m_rectLast{0, 0, 0, 0};
    CRect m_rect{0, 0, 0, 0};
    CSize m_sizeLast;
    bool m_bDitherLast = false; // a frame has been drawn
    CRect m_rectStart{0, 0, 0, 0};
    CPoint m_ptStart;
    bool m_bMoved = false;
    int32_t m_minWidth = 0;
    int32_t m_minHeight = 0;
    bool m_bSnapWhenClamped = false;
    CDC* m_pDC = nullptr;
    int m_nHitTest = 0;
};
