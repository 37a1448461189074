#include "framework/application/SystemMetrics.h"
#include "framework/windows/CSnapWindowHandler.h"
#include "utility/appservices/ScreenRects.h"

CSnapWindowHandler theSnapWindowHandler;

namespace {

constexpr int kSmallCaptionHeight = 51; // SM_CYSMCAPTION

CSnapWindowHandler::WindowRectListBuilder gWindowRectListBuilder = nullptr;

bool Within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

bool Near(int32_t a, int32_t b, int32_t distance) {
    return a - b <= distance && b - a <= distance;
}

void MoveHorizontally(CRect& rect, int32_t newLeft) {
    rect.right += newLeft - rect.left;
    rect.left = newLeft;
}

void MoveVertically(CRect& rect, int32_t newTop) {
    rect.bottom += newTop - rect.top;
    rect.top = newTop;
}

} // namespace

void CSnapWindowHandler::SetWindowRectListBuilder(WindowRectListBuilder builder) {
    gWindowRectListBuilder = builder;
}

CSnapWindowHandler::~CSnapWindowHandler() {
    m_targets.RemoveAll();
}

void CSnapWindowHandler::Init(CWnd* window, const CRect& rect) {
    m_targets.RemoveAll();
    if (gWindowRectListBuilder != nullptr)
        gWindowRectListBuilder(m_targets, window);
    CRect screen = GetMultiScreenRect(rect);
    m_targets.AddTail(screen);
    CRect main = GetScreenRect();
    m_targets.AddTail(main);
}

void CSnapWindowHandler::SnapToEdge(int edges, CRect& rect, const CRect& target, bool& snappedH,
                                    bool& snappedV) {
    const int32_t d = m_snapDistance;
    const bool verticalOverlap = Within(rect.top, target.top - d, target.bottom + d) ||
                                 Within(rect.bottom, target.top - d, target.bottom + d) ||
                                 Within(target.bottom, rect.top - d, rect.bottom + d);
    const bool horizontalOverlap = Within(rect.left, target.left - d, target.right + d) ||
                                   Within(rect.right, target.left - d, target.right + d) ||
                                   (target.left >= rect.left - d && target.right <= rect.right + d);
    if (!snappedH && verticalOverlap) {
        snappedH = true;
        if ((edges & kLeft) && Near(rect.left, target.left, d))
            MoveHorizontally(rect, target.left);
        else if ((edges & kLeft) && Near(rect.left, target.right, d))
            MoveHorizontally(rect, target.right);
        else if ((edges & kRight) && Near(rect.right, target.right, d))
            MoveHorizontally(rect, rect.left + target.right - rect.right);
        else if ((edges & kRight) && Near(rect.right, target.left, d))
            MoveHorizontally(rect, rect.left + target.left - rect.right);
        else
            snappedH = false;
    }
    if (!snappedV && horizontalOverlap) {
        snappedV = true;
        if ((edges & kTop) && Near(rect.top, target.top, d))
            MoveVertically(rect, target.top);
        else if ((edges & kTop) && Near(rect.top, target.bottom, d))
            MoveVertically(rect, target.bottom);
        else if ((edges & kBottom) && Near(rect.bottom, target.bottom, d))
            MoveVertically(rect, rect.top + target.bottom - rect.bottom);
        else if ((edges & kBottom) && Near(rect.bottom, target.top, d))
            MoveVertically(rect, rect.top + target.top - rect.bottom);
        else
            snappedV = false;
    }
    ConstrainDragRect(rect);
}

void CSnapWindowHandler::ConstrainDragRect(CRect& rect) {
    const CRect screen = GetMultiScreenRect(rect);
    const int32_t m = GetSystemMetrics(kSmallCaptionHeight);
    if (rect.top < screen.top)
        MoveVertically(rect, screen.top);
    if (rect.right < screen.left + m)
        MoveHorizontally(rect, rect.left + (screen.left + m - rect.right));
    if (rect.left > screen.right - m)
        MoveHorizontally(rect, screen.right - m);
    if (rect.top > screen.bottom - m)
        MoveVertically(rect, screen.bottom - m);
}

void CSnapWindowHandler::SnapAgainstTargets(int edges, CRect& rect) {
    bool snappedH = false;
    bool snappedV = false;
    POSITION pos = m_targets.GetHeadPosition();
    while (pos != nullptr && !(snappedH && snappedV)) {
        const CRect& target = m_targets.GetNext(pos);
        SnapToEdge(edges, rect, target, snappedH, snappedV);
    }
}

void CSnapWindowHandler::SnapDragRect(CRect& rect) {
    if (m_targets.IsEmpty())
        return;
    SnapAgainstTargets(kAllEdges, rect);
}

void CSnapWindowHandler::SnapStretchRect(int edges, CRect& rect) {
    if (m_targets.IsEmpty())
        return;
    CRect moved = rect;
    SnapAgainstTargets(edges, moved);
    if (edges & kRight)
        moved.left = rect.left;
    if (edges & kLeft)
        moved.right = rect.right;
    if (edges & kBottom)
        moved.top = rect.top;
    if (edges & kTop)
        moved.bottom = rect.bottom;
    rect = moved;
}
