#include "framework/windows/CMacCompositeView.h"

#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CMacCompositFrameWnd.h"

IMPLEMENT_DYNCREATE(CMacCompositeView, CCmdTarget)

namespace {

constexpr WindowGroupAttributes kGroupAttributes =
    kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether | kWindowGroupAttrSharedActivation;
constexpr UINT kFollowFlags = SWP_NOZORDER | SWP_NOACTIVATE;

} // namespace

CMacCompositeView::~CMacCompositeView() {
    ReleaseGroup();
    delete m_pFrame;
}

void CMacCompositeView::ReleaseGroup() {
    if (m_group != nullptr)
        ReleaseWindowGroup(m_group);
    m_group = nullptr;
}

int CMacCompositeView::OnCreate(tagCREATESTRUCTW* cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_pFrame = new CMacCompositFrameWnd;
    tagRECT rect;
    GetWindowRect(&rect);
    m_pFrame->Create(rect, this);

    CImplMacWindow* top = CImplMacWindow::TopLevelOf(m_pImpl);
    WindowRef own = top == nullptr ? nullptr : top->GetMacWindow();
    WindowRef floating = m_pFrame->GetMacWindow();
    if (own == nullptr || floating == nullptr || CreateWindowGroup(kGroupAttributes, &m_group) != noErr)
        return -1;
    if (SetWindowGroupParent(m_group, GetWindowGroupOfClass(GetWindowClass(own))) == noErr &&
        ChangeWindowGroupAttributes(m_group, kWindowGroupAttrMoveTogether, 0) == noErr &&
        SetWindowGroup(own, m_group) == noErr && SetWindowGroup(floating, m_group) == noErr)
        return 0;
    ReleaseGroup();
    return -1;
}

void CMacCompositeView::OnDestroy() {
    if (m_pFrame != nullptr) {
        m_pFrame->DestroyWindow();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    ReleaseGroup();
}

void CMacCompositeView::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (m_pFrame != nullptr)
        m_pFrame->WinShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMacCompositeView::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (m_pFrame != nullptr)
        m_pFrame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | kFollowFlags);
}

void CMacCompositeView::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    // The frame floats in screen coordinates: it follows the view's place on the screen and keeps
    // its size.
    if (m_pFrame != nullptr) {
        tagRECT rect;
        GetWindowRect(&rect);
        m_pFrame->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | kFollowFlags);
    }
}
