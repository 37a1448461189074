#include "framework/windows/CWndImpl.h"

#include "framework/windows/CWnd.h"

CWndImpl::CWndImpl(CWnd* wnd, const SPaneInfo& paneInfo) : CImplBase(wnd) {
    mPaneID = paneInfo.paneID;
    mFrameSize = SDimension16{paneInfo.width, paneInfo.height};
    if (paneInfo.visible) {
        Show();
    }
    if (!paneInfo.enabled) {
        Disable();
    }
    PutInside(paneInfo.superView);
    SPoint32 origin{0, 0};
    if (paneInfo.superView != nullptr) {
        paneInfo.superView->GetFrameLocation(origin);
    }
    mFrameLocation = SPoint32{origin.h + paneInfo.left, origin.v + paneInfo.top};
}

CWndImpl::~CWndImpl() {
    SendOnDestroy();
}

void CWndImpl::ResizeFrameBy(int16_t dh, int16_t dv, bool refresh) {
    if (dh == 0 && dv == 0 && !refresh) {
        return;
    }
    LView::ResizeFrameBy(dh, dv, refresh);
    if (m_bInResize || m_pWnd == nullptr) {
        return;
    }
    m_bInResize = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{m_bInResize};
    m_pWnd->OnSize(0, mFrameSize.width, mFrameSize.height);
}

Boolean CWndImpl::AllowBeTarget(LCommander* newTarget) {
    return Boolean(AllowBeTargetImpl(newTarget));
}

Boolean CWndImpl::AllowDontBeTarget(LCommander* newTarget) {
    return Boolean(AllowDontBeTargetImpl(newTarget));
}

void CWndImpl::BeTarget() {
    BeTargetImpl();
}

void CWndImpl::DontBeTarget() {
    DontBeTargetImpl();
}
