#include "framework/windows/CImplMacWindow.h"

#include "framework/windows/CWnd.h"

namespace {

SPaneInfo RootPaneOf(const Rect& bounds) {
    SPaneInfo info;
    info.width = int16_t(bounds.right - bounds.left);
    info.height = int16_t(bounds.bottom - bounds.top);
    return info;
}

} // namespace

CImplMacWindow::CImplMacWindow(CWnd* wnd, WindowClass windowClass, const Rect& bounds, uint32_t attributes)
    : CWndImpl(wnd, RootPaneOf(bounds)), m_macWindow(NewHeadlessWindow(windowClass, bounds)),
      m_attributes(attributes) {
    SetMacPort(GetWindowPort(m_macWindow));
    SetWRefCon(m_macWindow, this);
}

CImplMacWindow::~CImplMacWindow() {
    SendOnDestroy();
    DisposeWindow(m_macWindow);
}

void CImplMacWindow::Show() {
    CWndImpl::Show();
    ShowWindow(m_macWindow);
    SelectWindow(m_macWindow);
}

void CImplMacWindow::Hide() {
    CWndImpl::Hide();
    HideWindow(m_macWindow);
}

CImplMacWindow* CImplMacWindow::FromMacWindow(WindowRef window) {
    auto* impl = static_cast<CImplMacWindow*>(GetWRefCon(window));
    return IsValidWindow(impl) ? impl : nullptr;
}

CImplMacWindow* CImplMacWindow::TopLevelOf(CImplBase* impl) {
    LPane* pane = impl != nullptr ? impl->GetLPane() : nullptr;
    while (pane != nullptr && pane->GetSuperView() != nullptr)
        pane = pane->GetSuperView();
    return dynamic_cast<CImplMacWindow*>(pane);
}

CImplMacWindow* CImplMacWindow::FrontFrameworkWindow() {
    for (WindowRef window = GetNextWindow(nullptr); window != nullptr; window = GetNextWindow(window))
        if (IsWindowVisible(window))
            if (CImplMacWindow* impl = FromMacWindow(window))
                return impl;
    return nullptr;
}

void CImplMacWindow::MaybeOrderAndActivateImplWindow(CWnd* insertAfter, BOOL, UINT flags) {
    if ((flags & SWP_NOZORDER) != 0 || insertAfter == nullptr)
        return;
    if (insertAfter == &CWnd::wndTop) {
        if (GetNextWindow(nullptr) != m_macWindow)
            SelectWindow(m_macWindow);
        return;
    }
    if (insertAfter == &CWnd::wndBottom) {
        SendBehind(m_macWindow, nullptr);
        return;
    }
    CImplMacWindow* after = dynamic_cast<CImplMacWindow*>(insertAfter->m_pImpl);
    if (after != nullptr && after != this && IsValidWindow(after))
        SendBehind(m_macWindow, after->m_macWindow);
}
