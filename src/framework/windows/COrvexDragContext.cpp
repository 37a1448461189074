#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDC.h"
#include "framework/windows/COrvexDragContext.h"
#include "framework/windows/CSnapWindowHandler.h"

#include <cstdlib>

namespace {

constexpr int32_t kMoveThreshold = 3; // [pixels] the mouse must pass before a drag counts

int EdgesFor(int hitTest) {
    switch (hitTest) {
    case COrvexDragContext::HTGROWBOX:
    case COrvexDragContext::HTBOTTOMRIGHT:
        return CSnapWindowHandler::kRight | CSnapWindowHandler::kBottom;
    case COrvexDragContext::HTLEFT:
        return CSnapWindowHandler::kLeft;
    case COrvexDragContext::HTRIGHT:
        return CSnapWindowHandler::kRight;
    case COrvexDragContext::HTTOP:
        return CSnapWindowHandler::kTop;
    case COrvexDragContext::HTTOPLEFT:
        return CSnapWindowHandler::kLeft | CSnapWindowHandler::kTop;
    case COrvexDragContext::HTTOPRIGHT:
        return CSnapWindowHandler::kRight | CSnapWindowHandler::kTop;
    case COrvexDragContext::HTBOTTOM:
        return CSnapWindowHandler::kBottom;
    case COrvexDragContext::HTBOTTOMLEFT:
        return CSnapWindowHandler::kLeft | CSnapWindowHandler::kBottom;
    default:
        return 0;
    }
}

} // namespace

void COrvexDragContext::Stretch(CPoint point, bool force) {
    const int32_t dx = point.x - m_ptStart.x;
    const int32_t dy = point.y - m_ptStart.y;
    if (std::abs(dx) > kMoveThreshold || std::abs(dy) > kMoveThreshold)
        m_bMoved = true;
    if (!m_bMoved && !force)
        return;
    const int edges = EdgesFor(m_nHitTest);
    bool clamped = !m_bMoved;
    m_rect = m_rectStart;
    switch (m_nHitTest) {
    case HTGROWBOX:
    case HTRIGHT:
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT:
        m_rect.right += dx;
        if (m_rect.Width() < m_minWidth) {
            m_rect.right = m_rect.left + m_minWidth;
            clamped = true;
        }
        break;
    case HTLEFT:
    case HTTOPLEFT:
    case HTBOTTOMLEFT:
        m_rect.left += dx;
        if (m_rect.Width() < m_minWidth) {
            m_rect.left = m_rect.right - m_minWidth;
            clamped = true;
        }
        break;
    default:
        break;
    }
    switch (m_nHitTest) {
    case HTGROWBOX:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        m_rect.bottom += dy;
        if (m_rect.Height() < m_minHeight) {
            m_rect.bottom = m_rect.top + m_minHeight;
            clamped = true;
        }
        break;
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
        m_rect.top += dy;
        if (m_rect.Height() < m_minHeight) {
            m_rect.top = m_rect.bottom - m_minHeight;
            clamped = true;
        }
        break;
    default:
        break;
    }
    m_ptLast = point;
    if (!clamped || m_bSnapWhenClamped)
        theSnapWindowHandler.SnapStretchRect(edges, m_rect);
    DrawFocusRect(m_rect, m_rectLast, false);
}

void COrvexDragContext::DrawFocusRect(const CRect& rect, const CRect& last, bool erase) {
    const CSize size = erase ? CSize(0, 0) : CSize(1, 1);
    if (m_pDC != nullptr) {
        CBrush white(0xFFFFFF, FALSE);
        CBrush* lastBrush = m_bDitherLast ? CDC::GetHalftoneBrush() : &white;
        m_pDC->DrawDragRect(&rect, size, &last, m_sizeLast, CDC::GetHalftoneBrush(), lastBrush);
    }
    m_rectLast = rect;
    m_sizeLast = size;
    m_bDitherLast = true;
}
