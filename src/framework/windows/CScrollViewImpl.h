#pragma once

#include "imported/coretypes/WinTypes.h"
#include "platform/powerplant/LPaneClasses.h"

class CScrollView;

// The scroller pane a framework scroll view shows in, as its pane description makes it. It is
// no window of its own: the framework finds the scroll view's window through it once the view
// is attached.
class CScrollViewImpl : public TStreamPane<LView> {
public:
    static constexpr uint32_t kClassID = 0x43566577; // 'CVew'

    // Reads the pane and view records; throws the class library's exception on a short record.
    using TStreamPane::TStreamPane;

    void SetScrollView(CScrollView* scrollView) { m_pScrollView = scrollView; }
    CScrollView* GetScrollView() const { return m_pScrollView; }
    // A bar shows when the view's total size exceeds the scroller's frame in its direction.
    void AreScrollBarsShowing(BOOL& vertical, BOOL& horizontal) const;

private:
    CScrollView* m_pScrollView = nullptr;
};
