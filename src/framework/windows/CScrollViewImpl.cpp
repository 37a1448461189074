#include "framework/windows/CScrollViewImpl.h"

#include "framework/windows/CScrollView.h"

void CScrollViewImpl::AreScrollBarsShowing(BOOL& vertical, BOOL& horizontal) const {
    vertical = FALSE;
    horizontal = FALSE;
    if (m_pScrollView == nullptr)
        return;
    int mapMode;
    SIZE total;
    SIZE page;
    SIZE line;
    m_pScrollView->GetDeviceScrollSizes(mapMode, total, page, line);
    SDimension16 frame;
    GetFrameSize(frame);
    vertical = total.cy > frame.height;
    horizontal = total.cx > frame.width;
}
