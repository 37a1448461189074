#include "framework/windows/CWnd.h"

#include "framework/application/CPostedMessage.h"
#include "framework/application/CWinApp.h"
#include "framework/drawing/CDC.h"
#include "framework/exceptions/AfxLogContainedException.h"
#include "framework/exceptions/CException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/windows/CCaret.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CWndImpl.h"
#include "platform/powerplant/LCommander.h"
#include "platform/powerplant/LView.h"

#include <cstdio>
#include <new>

CWnd* CWnd::m_Capture = nullptr;
CCaret* CWnd::m_Caret = nullptr;
CWnd* CWnd::m_pActiveWnd = nullptr;
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;

namespace {
// The framework's fallback text for an error report.
constexpr UINT kUnknownErrorStringID = 58651;
constexpr UINT kIconStop = 0x10;
} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_Caret != nullptr && m_Caret->GetWnd() == this) {
        delete m_Caret;
        m_Caret = nullptr;
    }
    delete m_pCachedDC;
    m_pCachedDC = nullptr;
    if (m_pImpl != nullptr) {
        CImplBase* impl = m_pImpl;
        // The object is going already: the destruction must not delete it a second time.
        impl->m_bOwnsWnd = 0;
        impl->DestroyWindow();
        if (CImplBase::IsValidWindow(impl) && impl->m_pWnd == this) {
            impl->DetachImpl();
        }
        m_pImpl = nullptr;
    }
    if (m_Capture == this) {
        m_Capture = nullptr;
    }
    if (m_pActiveWnd == this) {
        m_pActiveWnd = nullptr;
    }
    DisposeRgn(m_hUpdateRgn);
}

CWnd* CWnd::FromHandle(CImplBase* impl) {
    return CImplBase::IsValidWindow(impl) ? impl->m_pWnd : nullptr;
}

CWnd* CWnd::FromHandlePermanent(CImplBase* impl) {
    return impl == nullptr ? nullptr : impl->m_pWnd;
}

CWndImpl* CWnd::GetCWndImpl() const {
    return dynamic_cast<CWndImpl*>(m_pImpl);
}

LPane* CWnd::SafeGetBaseWnd() const {
    return m_pImpl == nullptr ? nullptr : m_pImpl->GetLPane();
}

BOOL CWnd::CreateEx(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style, int x, int y,
                    int cx, int cy, CImplBase* parent, UINT id, void* params) {
    CREATESTRUCTW cs{params, nullptr, id, parent, cy, cx, y, x, LONG(style), windowName, className, exStyle};
    m_strClassName = className == nullptr ? CString() : CString(className);
    m_dwStyle = DWORD(cs.style);
    m_dwExStyle = cs.dwExStyle;
    if (!HandleCreateEx(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    if (m_pImpl == nullptr) {
        return FALSE;
    }
    m_pImpl->InitSuperCommander();
    if (windowName != nullptr) {
        SetWindowText(windowName);
    }
    BOOL created = OnCreate(&cs) != -1;
    if (m_pImpl == nullptr) {
        return FALSE;
    }
    if ((cs.style & 1) == 0) {
        SetWindowPos(nullptr, 0, 0, cs.cx, cs.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (LPane* pane = SafeGetBaseWnd()) {
        SDimension16 size;
        pane->GetFrameSize(size);
        OnSize(0, size.width, size.height);
    }
    return created;
}

SPaneInfo CWnd::PaneInfoFromCreate(const CREATESTRUCTW& cs) {
    SPaneInfo info;
    info.paneID = PaneIDT(cs.hMenu);
    info.width = int16_t(cs.cx);
    info.height = int16_t(cs.cy);
    info.visible = (DWORD(cs.style) & WS_VISIBLE) != 0;
    info.left = cs.x;
    info.top = cs.y;
    info.superView = cs.hwndParent == nullptr ? nullptr : cs.hwndParent->GetLView();
    return info;
}

BOOL CWnd::HandleCreateEx(CREATESTRUCTW& cs) {
    new CWndImpl(this, PaneInfoFromCreate(cs));
    return TRUE;
}

int CWnd::OnCreate(CREATESTRUCTW*) {
    return 0;
}

BOOL CWnd::DestroyWindow() {
    return m_pImpl == nullptr ? FALSE : m_pImpl->DestroyWindow();
}

void CWnd::OnNcDestroy() {
    if (CWinApp* app = CWinApp::gApp; app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
    CPostedMessage::RemoveMessagesFor(this);
    if (m_pImpl != nullptr) {
        m_pImpl->DetachImpl();
        m_pImpl = nullptr;
    }
    PostNcDestroy();
}

BOOL CWnd::IsIconic() const {
    return m_pImpl != nullptr && m_pImpl->IsWindowCollapsed();
}

void CWnd::CollapseWindow(BOOL collapse) {
    if (m_pImpl != nullptr) {
        m_pImpl->CollapseWindow(collapse);
    }
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return m_pImpl == nullptr ? FALSE
                              : m_pImpl->SetWindowPos(const_cast<CWnd*>(insertAfter), x, y, cx, cy, flags);
}

void CWnd::GetWindowRect(tagRECT* rect) const {
    *rect = tagRECT{0, 0, 0, 0};
    LPane* pane = SafeGetBaseWnd();
    if (pane == nullptr) {
        return;
    }
    SPoint32 at;
    SDimension16 size;
    pane->GetFrameLocation(at);
    pane->GetFrameSize(size);
    *rect = tagRECT{at.h, at.v, at.h + size.width, at.v + size.height};
}

void CWnd::GetClientRect(tagRECT* rect) const {
    if (m_pImpl == nullptr) {
        *rect = tagRECT{0, 0, 0, 0};
        return;
    }
    m_pImpl->GetImplClientRect(rect);
}

void CWnd::ScrollWindow(int dx, int dy, const tagRECT*, const tagRECT*) {
    LView* view = m_pImpl == nullptr ? nullptr : m_pImpl->GetLView();
    if (view == nullptr)
        return;
    SPoint32 image;
    view->GetImageLocation(image);
    image.h = int32_t(uint32_t(image.h) + uint32_t(dx));
    image.v = int32_t(uint32_t(image.v) + uint32_t(dy));
    view->SetImageLocation(image);
}

void CWnd::OnEnterMenuLoop(BOOL isTrackPopupMenu) {
    if (CWnd* parent = GetParent()) {
        parent->OnEnterMenuLoop(isTrackPopupMenu);
    }
}

void CWnd::OnExitMenuLoop(BOOL isTrackPopupMenu) {
    if (CWnd* parent = GetParent()) {
        parent->OnExitMenuLoop(isTrackPopupMenu);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // FIXME: dispatch through the window's message map once it routes window messages.
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(BOOL(wParam), UINT(lParam));
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT CWnd::WinSendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        if (dynamic_cast<CMemoryException*>(e) == nullptr) {
            e->ReportError(kIconStop, kUnknownErrorStringID);
        }
        e->Delete();
    } catch (...) {
        char where[48];
        std::snprintf(where, sizeof where, "window message 0x%04X", message);
        AfxLogContainedException(where);
    }
    return 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    CPostedMessage::Post(this, message, wParam, lParam);
    return TRUE;
}

CWnd* CWnd::GetParent() const {
    return m_pImpl == nullptr ? nullptr : m_pImpl->GetParent();
}

CWnd* CWnd::GetWindow(UINT relation) const {
    if (m_pImpl == nullptr) {
        return nullptr;
    }
    // Dialogs and form views walk their children back to front (creation and tab order),
    // other windows front to back (stacking order).
    auto backToFront = [](const CWnd* wnd) {
        return wnd != nullptr && (wnd->IsDialog() || wnd->IsFormView());
    };
    switch (relation) {
    case GW_HWNDFIRST:
        return m_pImpl->GetFrontSibling();
    case GW_HWNDLAST:
        return m_pImpl->GetBackSibling();
    case GW_HWNDNEXT:
        return backToFront(GetParent()) ? m_pImpl->GetSiblingInFront() : m_pImpl->GetSiblingBehind();
    case GW_HWNDPREV:
        return backToFront(GetParent()) ? m_pImpl->GetSiblingBehind() : m_pImpl->GetSiblingInFront();
    case GW_CHILD:
        return backToFront(this) ? m_pImpl->GetBackChild() : m_pImpl->GetFrontChild();
    default:
        return nullptr;
    }
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
    for (CWnd* up = wnd == nullptr ? nullptr : wnd->GetParent(); up != nullptr; up = up->GetParent()) {
        if (up == this) {
            return TRUE;
        }
    }
    return FALSE;
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* up = GetParent(); up != nullptr; up = up->GetParent()) {
        if (up->IsFrameWnd()) {
            return static_cast<CFrameWnd*>(up);
        }
    }
    return nullptr;
}

// Every child found here is bound to its implementation, so the permanent-only walk is the same.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    [[maybe_unused]] BOOL onlyPermanent) {
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        child->WinSendMessage(message, wParam, lParam);
        if (deep && child->GetWindow(GW_CHILD) != nullptr) {
            child->SendMessageToDescendants(message, wParam, lParam, deep, onlyPermanent);
        }
    }
}

CWnd* CWnd::GetSafeOwner(CWnd* parent) {
    CWnd* owner = parent;
    if (owner == nullptr && CWinApp::gApp != nullptr)
        owner = CWinApp::gApp->GetMainWnd();
    while (owner != nullptr && owner->GetParent() != nullptr)
        owner = owner->GetParent();
    return owner;
}

int CWnd::GetDlgCtrlID() const {
    LPane* pane = SafeGetBaseWnd();
    return pane == nullptr ? 0 : int(pane->GetPaneID());
}

DWORD CWnd::GetStyle() const {
    DWORD style = m_dwStyle;
    LPane* pane = SafeGetBaseWnd();
    if (pane != nullptr && pane->GetVisibleState() != triState_Off) {
        style |= WS_VISIBLE;
    } else {
        style &= ~WS_VISIBLE;
    }
    if (!IsWindowEnabled()) {
        style |= WS_DISABLED;
    } else {
        style &= ~WS_DISABLED;
    }
    return style;
}

BOOL CWnd::WinShowWindow(int command) {
    if (m_pImpl == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (command > SW_RESTORE) {
        return wasVisible;
    }
    UINT flags;
    switch (command) {
    case SW_HIDE:
        flags = 0x97;
        break;
    case SW_SHOWNOACTIVATE:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        flags = 0x57;
        break;
    case SW_SHOWNA:
        flags = 0x53;
        break;
    default:
        flags = 0x43;
        break;
    }
    BOOL nowVisible = (flags & SWP_SHOWWINDOW) != 0;
    if (nowVisible != wasVisible) {
        OnShowWindow(nowVisible, 0);
        SetWindowPos(&wndTop, 0, 0, 0, 0, flags);
    }
    if (command == SW_RESTORE && IsIconic()) {
        CollapseWindow(FALSE);
    } else if (command == SW_MINIMIZE && !IsIconic()) {
        CollapseWindow(TRUE);
    }
    return wasVisible;
}

BOOL CWnd::WinIsWindowVisible() const {
    return m_pImpl != nullptr && m_pImpl->WinIsWindowVisible();
}

BOOL CWnd::IsWindowEnabled() const {
    return m_pImpl != nullptr && m_pImpl->IsWindowEnabled();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    LPane* pane = SafeGetBaseWnd();
    if (pane == nullptr) {
        return FALSE;
    }
    BOOL wasDisabled = pane->GetEnabledState() == triState_Off;
    if (enable) {
        pane->Enable();
    } else {
        pane->Disable();
    }
    return wasDisabled;
}

void CWnd::SetWindowText(const WCHAR* text) {
    if (CWndImpl* impl = GetCWndImpl()) {
        impl->SetWindowText(text);
    }
}

void CWnd::GetWindowText(CString& text) const {
    CWndImpl* impl = GetCWndImpl();
    text = impl == nullptr ? CString() : impl->GetWindowText();
}

CWnd* CWnd::GetFocus() {
    LCommander* target = LCommander::GetTarget();
    CImplBase* impl = CImplBase::GetImplBase(dynamic_cast<LPane*>(target));
    return impl == nullptr ? nullptr : impl->m_pWnd;
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    CImplBase* impl = CImplBase::IsValidWindow(m_pImpl) ? m_pImpl : nullptr;
    if (impl != nullptr && previous == this) {
        return previous;
    }
    LCommander* commander = impl == nullptr ? nullptr : impl->GetLCommander();
    if (impl != nullptr && commander == nullptr) {
        return previous;
    }
    LCommander::SwitchTarget(commander);
    return previous;
}

CWnd* CWnd::SetCapture() {
    CWnd* previous = m_Capture;
    m_Capture = this;
    return previous;
}

CDC* CWnd::GetWindowDC() {
    if (m_pCachedDC == nullptr) {
        m_pCachedDC = new CDC;
    }
    if (LPane* pane = SafeGetBaseWnd()) {
        m_pCachedDC->Init(pane);
    }
    return m_pCachedDC;
}

int CWnd::ReleaseDC(CDC*) {
    return 1;
}
