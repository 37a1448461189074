#include "framework/windows/CMDIFrameWnd.h"

void CMDIFrameWnd::MDIActivate(CFrameWnd* pChild) {
    if (pChild == nullptr)
        return;
    pChild->ActivateFrame(-1);
    m_pActiveChild = pChild;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pActiveChild != nullptr && m_pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
