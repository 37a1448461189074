#pragma once

#include "framework/windows/CFrameWnd.h"

// A window that holds several child frames as tabs; it closes once every child agreed.
class CMDIContainerWnd : public CFrameWnd {
public:
    // Abandons a close of the container that is waiting for its children.
    void CancelCloseRequest() { m_bCloseRequested = FALSE; }

    BOOL m_bCloseRequested = FALSE;
};
