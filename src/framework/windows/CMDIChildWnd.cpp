#include "framework/windows/CMDIChildWnd.h"

#include "framework/application/CWinApp.h"
#include "framework/windows/CMDIFrameWnd.h"

namespace {

CMDIFrameWnd* MainMDIFrame() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
}

} // namespace

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    CFrameWnd::ActivateFrame(nCmdShow);
    if (CMDIFrameWnd* main = MainMDIFrame(); main != nullptr && WinIsWindowVisible())
        main->m_pActiveChild = this;
}

void CMDIChildWnd::OnNcDestroy() {
    if (CMDIFrameWnd* main = MainMDIFrame(); main != nullptr && main->m_pActiveChild == this)
        main->m_pActiveChild = nullptr;
    CFrameWnd::OnNcDestroy();
}
