#pragma once

#include "framework/drawing/CRect.h"
#include "framework/objects/CList.h"

class CWnd;
class CDC;

// Pulls a dragged or resized window rectangle onto the edges of the other windows and of the
// screen when it comes within the snap distance, and keeps it on the screen. Rectangles are in
// global pixels.
class CSnapWindowHandler {
public:
    enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kAllEdges = 15 };

    // The application's part of the targets: the rectangles of its other windows.
    using WindowRectListBuilder = void (*)(CList<CRect, CRect&>& list, CWnd* window);
    static void SetWindowRectListBuilder(WindowRectListBuilder builder);

    CSnapWindowHandler() = default;
    ~CSnapWindowHandler();

    void Init(CWnd* window, const CRect& rect);
    void SnapDragRect(CRect& rect);
    void SnapStretchRect(int edges, CRect& rect);
    void SnapToEdge(int edges, CRect& rect, const CRect& target, bool& snappedH, bool& snappedV);
    void ConstrainDragRect(CRect& rect);

    int GetSnapDistance() const { return m_snapDistance; }
    CList<CRect, CRect&>& GetTargets() { return m_targets; }

private:
    // Against each target in order until both axes have snapped.
    void SnapAgainstTargets(int edges, CRect& rect);

    int32_t m_snapDistance = 5; // [pixels]
    CList<CRect, CRect&> m_targets{10};
};

extern CSnapWindowHandler theSnapWindowHandler;
