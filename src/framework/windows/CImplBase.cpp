#include "framework/windows/CImplBase.h"

#include "framework/application/CTimer.h"
#include "framework/application/CWinApp.h"
#include "framework/application/UDOD2AZKeyboard.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CScrollView.h"
#include "framework/windows/CScrollViewImpl.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/LCommander.h"
#include "platform/powerplant/LView.h"

#include <vector>

std::set<const CImplBase*> CImplBase::m_windowList;
LCommander* CImplBase::s_savedOldTarget = nullptr;
LCommander* CImplBase::s_savedNewTarget = nullptr;

namespace {
LPane* const kPaneNotLookedUp = static_cast<LPane*>(LPane::kNotLookedUp);
LView* const kViewNotLookedUp = static_cast<LView*>(LPane::kNotLookedUp);
} // namespace

LView* DynamicCast_LView(LPane* pane) {
    return dynamic_cast<LView*>(pane);
}

CImplBase::CImplBase(CWnd* wnd)
    : m_pPaneCache(kPaneNotLookedUp), m_pViewCache(kViewNotLookedUp), m_pWnd(wnd) {
    m_windowList.insert(this);
    if (wnd != nullptr) {
        wnd->m_pImpl = this;
    }
}

CImplBase::~CImplBase() {
    SendOnDestroy();
    m_nValidTag = 0;
    m_windowList.erase(this);
}

void CImplBase::SendOnDestroy() {
    if (m_bNcDestroyed == 0) {
        m_bInDestructor = 1;
        DestroyWindow();
    }
}

LPane* CImplBase::GetLPane() {
    if (m_pPaneCache == kPaneNotLookedUp) {
        m_pPaneCache = dynamic_cast<LPane*>(this);
    }
    return m_pPaneCache;
}

LView* CImplBase::GetLView() {
    if (m_pViewCache == kViewNotLookedUp) {
        m_pViewCache = DynamicCast_LView(GetLPane());
    }
    return m_pViewCache;
}

LCommander* CImplBase::HandleGetLCommander() {
    return dynamic_cast<LCommander*>(this);
}

CImplBase* CImplBase::GetImplBase(LPane* pane) {
    for (; pane != nullptr; pane = pane->GetSuperView()) {
        if (pane->mImplBaseCache == LPane::kNotLookedUp) {
            pane->mImplBaseCache = dynamic_cast<CImplBase*>(pane);
        }
        if (pane->mImplBaseCache != nullptr) {
            return static_cast<CImplBase*>(pane->mImplBaseCache);
        }
        if (pane->mScrollViewImplCache == LPane::kNotLookedUp) {
            pane->mScrollViewImplCache = dynamic_cast<CScrollViewImpl*>(pane);
        }
        if (pane->mScrollViewImplCache != nullptr) {
            const CScrollView* view =
                static_cast<CScrollViewImpl*>(pane->mScrollViewImplCache)->GetScrollView();
            return view == nullptr ? nullptr : view->GetSafeHwnd();
        }
    }
    return nullptr;
}

BOOL CImplBase::IsValidWindow(const CImplBase* impl) {
    // The set is asked first: a dead implementation's memory must not be read.
    return impl != nullptr && m_windowList.count(impl) != 0 && impl->m_nValidTag == kValidTag;
}

CImplBase* CImplBase::GetNthChildImpl(int32_t n) {
    LView* view = GetLView();
    LPane* sub = view == nullptr ? nullptr : view->GetNthSubPane(n);
    if (sub == nullptr) {
        return nullptr;
    }
    if (CImplBase* impl = dynamic_cast<CImplBase*>(sub)) {
        return impl;
    }
    if (LView* plainView = DynamicCast_LView(sub)) {
        for (LPane* inner : plainView->GetSubPanes()) {
            if (CImplBase* impl = dynamic_cast<CImplBase*>(inner)) {
                return impl;
            }
        }
    }
    return nullptr;
}

CWnd* CImplBase::GetNthChild(int32_t n) {
    CImplBase* impl = GetNthChildImpl(n);
    return impl == nullptr ? nullptr : impl->m_pWnd;
}

CWnd* CImplBase::GetFrontChild() {
    LView* view = GetLView();
    for (int32_t n = view == nullptr ? 0 : view->CountSubPanes(); n >= 1; --n) {
        if (CWnd* wnd = GetNthChild(n)) {
            return wnd;
        }
    }
    return nullptr;
}

CWnd* CImplBase::GetBackChild() {
    LView* view = GetLView();
    int32_t count = view == nullptr ? 0 : view->CountSubPanes();
    for (int32_t n = 1; n <= count; ++n) {
        if (CWnd* wnd = GetNthChild(n)) {
            return wnd;
        }
    }
    return nullptr;
}

CImplBase* CImplBase::GetParentImpl() {
    LPane* pane = GetLPane();
    LView* super = pane == nullptr ? nullptr : pane->GetSuperView();
    CImplBase* parent = GetImplBase(super);
    if (parent == this) {
        parent = GetImplBase(super->GetSuperView());
    }
    return parent;
}

CWnd* CImplBase::GetParent() {
    CImplBase* parent = GetParentImpl();
    return parent == nullptr ? nullptr : parent->m_pWnd;
}

int32_t CImplBase::GetChildIndex() {
    CImplBase* parent = GetParentImpl();
    LView* parentView = parent == nullptr ? nullptr : parent->GetLView();
    if (parentView == nullptr) {
        return 0;
    }
    for (LPane* pane = GetLPane(); pane != nullptr; pane = pane->GetSuperView()) {
        if (pane->GetSuperView() == parentView) {
            return parentView->GetSubPaneIndex(pane);
        }
    }
    return 0;
}

CWnd* CImplBase::GetFrontSibling() {
    CImplBase* parent = GetParentImpl();
    return parent == nullptr ? nullptr : parent->GetFrontChild();
}

CWnd* CImplBase::GetBackSibling() {
    CImplBase* parent = GetParentImpl();
    return parent == nullptr ? nullptr : parent->GetBackChild();
}

CWnd* CImplBase::GetSiblingInFront() {
    CImplBase* parent = GetParentImpl();
    int32_t index = GetChildIndex();
    if (parent == nullptr || index == 0) {
        return nullptr;
    }
    int32_t count = parent->GetLView()->CountSubPanes();
    for (int32_t n = index + 1; n <= count; ++n) {
        if (CWnd* wnd = parent->GetNthChild(n)) {
            return wnd;
        }
    }
    return nullptr;
}

CWnd* CImplBase::GetSiblingBehind() {
    CImplBase* parent = GetParentImpl();
    int32_t index = GetChildIndex();
    if (parent == nullptr || index == 0) {
        return nullptr;
    }
    for (int32_t n = index - 1; n >= 1; --n) {
        if (CWnd* wnd = parent->GetNthChild(n)) {
            return wnd;
        }
    }
    return nullptr;
}

BOOL CImplBase::WinIsWindowVisible() {
    LPane* pane = GetLPane();
    return pane != nullptr && pane->GetVisibleState() == triState_On;
}

BOOL CImplBase::IsWindowEnabled() {
    LPane* pane = GetLPane();
    return pane != nullptr && pane->GetEnabledState() != triState_Off;
}

BOOL CImplBase::SetWindowPos(CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    tagWINDOWPOS pos{this, insertAfter == nullptr ? nullptr : insertAfter->m_pImpl, x, y, cx, cy, flags};
    if ((flags & SWP_NOSENDCHANGING) == 0 && m_pWnd != nullptr) {
        m_pWnd->OnWindowPosChanging(&pos);
    }
    BOOL redraw = (pos.flags & SWP_NOREDRAW) == 0;
    if (pos.flags & SWP_HIDEWINDOW) {
        ShowImplWindow(FALSE);
    }
    if ((pos.flags & SWP_NOMOVE) == 0) {
        MoveImplWindow(pos.x, pos.y, redraw);
    }
    if ((pos.flags & SWP_NOSIZE) == 0) {
        SizeImplWindow(pos.cx, pos.cy, redraw, pos.flags);
    }
    if ((pos.flags & SWP_NOZORDER) == 0 || (pos.flags & SWP_NOACTIVATE) == 0) {
        MaybeOrderAndActivateImplWindow(insertAfter, redraw, pos.flags);
    }
    if (pos.flags & SWP_SHOWWINDOW) {
        ShowImplWindow(TRUE);
    }
    if ((flags & SWP_NOSENDCHANGING) == 0 && m_pWnd != nullptr) {
        m_pWnd->OnWindowPosChanged(&pos);
    }
    return TRUE;
}

void CImplBase::ShowImplWindow(BOOL show) {
    LPane* pane = GetLPane();
    if (pane == nullptr) {
        return;
    }
    if (show) {
        pane->Show();
    } else {
        MoveActivation();
        pane->Hide();
    }
}

void CImplBase::MoveImplWindow(int x, int y, BOOL redraw) {
    LPane* pane = GetLPane();
    if (pane == nullptr) {
        return;
    }
    // (x, y) is measured from the top left of the parent view's frame [port pixels].
    SPoint32 origin{0, 0};
    if (LView* super = pane->GetSuperView()) {
        super->GetFrameLocation(origin);
    }
    SPoint32 now;
    pane->GetFrameLocation(now);
    int32_t h = int16_t(origin.h + x);
    int32_t v = int16_t(origin.v + y);
    if (h == now.h && v == now.v) {
        return;
    }
    pane->MoveBy(h - now.h, v - now.v, redraw != 0);
    if (m_pWnd != nullptr) {
        m_pWnd->OnMove(x, y);
    }
}

void CImplBase::SizeImplWindow(int cx, int cy, BOOL redraw, UINT) {
    LPane* pane = GetLPane();
    if (pane == nullptr) {
        return;
    }
    cx = cx < 0 ? 0 : cx;
    cy = cy < 0 ? 0 : cy;
    SDimension16 size;
    pane->GetFrameSize(size);
    if (size.width == cx && size.height == cy) {
        return;
    }
    pane->ResizeFrameTo(int16_t(cx), int16_t(cy), redraw != 0);
}

void CImplBase::MaybeOrderAndActivateImplWindow(CWnd* insertAfter, BOOL, UINT flags) {
    LPane* pane = GetLPane();
    LView* super = pane == nullptr ? nullptr : pane->GetSuperView();
    if ((flags & SWP_NOZORDER) != 0 || super == nullptr) {
        return;
    }
    // The last subpane is the frontmost.
    if (insertAfter == &CWnd::wndTop) {
        super->ArrangeSubPane(pane, super->CountSubPanes());
        return;
    }
    if (insertAfter == &CWnd::wndBottom) {
        super->ArrangeSubPane(pane, 1);
        return;
    }
    LPane* after = insertAfter == nullptr || insertAfter->m_pImpl == nullptr
                       ? nullptr
                       : insertAfter->m_pImpl->GetLPane();
    int32_t afterIndex = super->GetSubPaneIndex(after);
    if (after == pane || afterIndex == 0) {
        return;
    }
    int32_t index = super->GetSubPaneIndex(pane);
    super->ArrangeSubPane(pane, index < afterIndex ? afterIndex - 1 : afterIndex);
}

void CImplBase::GetImplClientRect(tagRECT* rect) {
    LPane* pane = GetClientAreaLPane();
    SDimension16 size{0, 0};
    if (pane != nullptr) {
        pane->GetFrameSize(size);
    }
    *rect = tagRECT{0, 0, size.width, size.height};
}

void CImplBase::InitSuperCommander() {
    LCommander* commander = GetLCommander();
    LPane* pane = GetLPane();
    if (commander == nullptr || pane == nullptr) {
        return;
    }
    // FIXME: without an enclosing commander the class library's top commander takes over.
    LCommander* super = nullptr;
    for (LView* up = pane->GetSuperView(); up != nullptr && super == nullptr; up = up->GetSuperView()) {
        super = dynamic_cast<LCommander*>(up);
    }
    commander->SetSuperCommander(super);
}

void CImplBase::MoveActivation() {
    // FIXME: the desktop also moves the activation away from an active top-level window.
    LCommander* commander = GetLCommander();
    if (commander == nullptr || !commander->IsOnDuty()) {
        return;
    }
    CImplBase* parent = GetParentImpl();
    LCommander::SwitchTarget(parent == nullptr ? nullptr : parent->GetLCommander());
    if (commander->IsOnDuty()) {
        LCommander::SwitchTarget(nullptr);
    }
}

BOOL CImplBase::AllowBeTargetImpl(LCommander*) {
    m_rememberedTarget = LCommander::GetTarget();
    return TRUE;
}

BOOL CImplBase::AllowDontBeTargetImpl(LCommander* newTarget) {
    m_rememberedTarget = newTarget;
    return TRUE;
}

namespace {
CWnd* WindowOfCommander(LCommander* commander) {
    CImplBase* impl = CImplBase::GetImplBase(dynamic_cast<LPane*>(commander));
    return impl == nullptr ? nullptr : impl->m_pWnd;
}
} // namespace

void CImplBase::BeTargetImpl() {
    if (CWinApp* app = CWinApp::gApp) {
        app->NotifyOnSetFocus();
    }
    if (m_pWnd != nullptr) {
        m_pWnd->OnSetFocus(WindowOfCommander(m_rememberedTarget));
    }
    m_rememberedTarget = nullptr;
}

void CImplBase::DontBeTargetImpl() {
    if (m_bInKillFocus != 0) {
        return;
    }
    m_bInKillFocus = 1;
    struct Guard {
        int32_t& flag;
        ~Guard() { flag = 0; }
    } guard{m_bInKillFocus};
    if (m_pWnd != nullptr) {
        m_pWnd->OnKillFocus(WindowOfCommander(m_rememberedTarget));
    }
    m_rememberedTarget = nullptr;
}

tagPOINT CImplBase::GlobalToClient(Point where) {
    tagPOINT point{where.h, where.v};
    if (CImplMacWindow* top = CImplMacWindow::TopLevelOf(this)) {
        const Rect bounds = GetWindowBounds(top->GetMacWindow());
        point.x -= bounds.left;
        point.y -= bounds.top;
    }
    SPoint32 location{0, 0};
    if (LPane* pane = GetClientAreaLPane())
        pane->GetFrameLocation(location);
    return tagPOINT{point.x - location.h, point.y - location.v};
}

namespace {
LPARAM PointParam(tagPOINT point) {
    return LPARAM(uint32_t(uint16_t(point.x)) | uint32_t(uint16_t(point.y)) << 16);
}
} // namespace

void CImplBase::SendMouseMessage(const EventRecord& event) {
    if (m_pWnd == nullptr)
        return;
    const bool rightButton = (event.modifiers & controlKey) != 0;
    UINT message = WM_MOUSEMOVE;
    if (event.what == mouseDown)
        message = rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    else if (event.what == mouseUp)
        message = rightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
    WPARAM keys = 0;
    if (event.modifiers & shiftKey)
        keys |= MK_SHIFT;
    if (event.modifiers & controlKey)
        keys |= MK_CONTROL;
    m_pWnd->WinSendMessage(message, keys, PointParam(GlobalToClient(event.where)));
}

void CImplBase::SendKeyMessage(const EventRecord& event) {
    if (m_pWnd == nullptr)
        return;
    const uint8_t charCode = uint8_t(event.message & 0xFF);
    const WPARAM key = UDOD2AZKeyboard::GetInstance()->VirtualKeyOf(event);
    const bool up = event.what == keyUp;
    m_pWnd->WinSendMessage(up ? WM_KEYUP : WM_KEYDOWN, key, 0x00010000);
    // A character arrives on key-down and repeat; a bare modifier change carries none.
    if (!up && charCode != 0 && IsValidWindow(this) && m_pWnd != nullptr)
        m_pWnd->WinSendMessage(WM_CHAR, charCode, 0x00010000);
}

void CImplBase::SendCursorMessage(const EventRecord&) {
    if (m_pWnd != nullptr)
        m_pWnd->WinSendMessage(WM_SETCURSOR, WPARAM(this), HTCLIENT | LPARAM(WM_MOUSEMOVE) << 16);
}

BOOL CImplBase::DestroyWindow() {
    if (!IsValidWindow(this) || m_pWnd == nullptr) {
        return FALSE;
    }
    if (m_pWnd->WinIsWindowVisible()) {
        m_pWnd->WinShowWindow(SW_HIDE);
    }
    MoveActivation();
    if (CWnd::m_Capture == m_pWnd) {
        CWnd::InternalReleaseCapture();
    }
    m_pWnd->WinSendMessage(WM_DESTROY, 0, 0);
    m_pWnd->SendMessageToDescendants(WM_DESTROY, 0, 0, TRUE, FALSE);
    DoNcDestroy();
    return TRUE;
}

void CImplBase::DoNcDestroy() {
    // Children go first, front to back. The list is taken before any of them is torn down, and
    // a child that stays alive (its destructor does the deleting) is passed over: it would
    // otherwise be found again and again.
    std::vector<CImplBase*> children;
    if (LView* view = GetLView()) {
        for (int32_t n = view->CountSubPanes(); n >= 1; --n) {
            CImplBase* child = GetNthChildImpl(n);
            if (child != nullptr && child->m_pWnd != nullptr) {
                children.push_back(child);
            }
        }
    }
    for (CImplBase* child : children) {
        if (IsValidWindow(child) && child->m_bNcDestroyed == 0) {
            child->DoNcDestroy();
        }
    }

    CWnd* wnd = m_pWnd;
    KillTimers(this);
    if (wnd != nullptr) {
        wnd->OnNcDestroy();
        if (m_bOwnsWnd != 0 && wnd->m_bSubclassed == 0) {
            // Unbound first, so that the window's destructor does not destroy this again.
            if (wnd->m_pImpl == this) {
                wnd->m_pImpl = nullptr;
            }
            m_pWnd = nullptr;
            delete wnd;
        }
    }

    m_bNcDestroyed = 1;
    if (LCommander* commander = GetLCommander()) {
        if (commander == s_savedNewTarget) {
            s_savedNewTarget = nullptr;
        }
        if (commander == s_savedOldTarget) {
            s_savedOldTarget = nullptr;
        }
    }

    if (m_bInDestructor == 0) {
        if (m_pWnd != nullptr && m_pWnd->m_pImpl == this) {
            m_pWnd->m_pImpl = nullptr;
        }
        // Idle processing holds off while the implementation goes, even if its deletion throws.
        CWinApp* app = CWinApp::gApp;
        const int32_t wasDeleting = app != nullptr ? app->m_bDeletingImpl : 0;
        if (app != nullptr) {
            app->m_bDeletingImpl = 1;
        }
        struct Restore {
            CWinApp* app;
            int32_t was;
            ~Restore() {
                if (app != nullptr) {
                    app->m_bDeletingImpl = was;
                }
            }
        } restore{app, wasDeleting};
        delete this;
    }
}
