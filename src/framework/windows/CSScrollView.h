#pragma once

#include "framework/windows/CScrollView.h"

// The scroll view of the panels: the platform scroller moves the content, so drawing is not
// offset by the scroll position, and scroll sizes are always in device units.
// FIXME: its base becomes the panel layer's view once that layer exists.
class CSScrollView : public CScrollView {
public:
    SIZE GetTotalSize() const;
    POINT GetScrollPosition() const;
    // Clamped to 0 .. the total size on an axis whose bar shows, to 0 on the others.
    void ScrollToPosition(POINT pt) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void SetScrollSizes(SIZE total, SIZE page, SIZE line);
    void GetScrollSizes(SIZE& total, SIZE& page, SIZE& line) const;
};
