#pragma once

#include "framework/windows/CFrameWnd.h"

// The application's main window when documents open in child frames: it knows which child the
// user works in.
class CMDIFrameWnd : public CFrameWnd {
public:
    // The active child frame has the first say, then the frame's own route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The active child frame, or null.
    CFrameWnd* MDIGetActive() const { return m_pActiveChild; }
    // Brings the child frame forward and makes it the active one.
    void MDIActivate(CFrameWnd* pChild);

    CFrameWnd* m_pActiveChild = nullptr;
};
