#include "framework/windows/WinWindows.h"

#include "framework/menus/CMenuImplBase.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CWnd.h"
#include "platform/toolbox/events/Keyboard.h"

#include <memory>

namespace {

CWnd* WndOf(CImplBase* window) {
    return CImplBase::IsValidWindow(window) ? window->GetWnd() : nullptr;
}

CImplBase* HandleOf(CWnd* wnd) {
    return wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
}

// Client coordinates are global ones moved by a fixed offset.
tagPOINT ClientOrigin(CImplBase* window) {
    const tagPOINT origin = window->GlobalToClient(Point{0, 0});
    return tagPOINT{-origin.x, -origin.y};
}

void WalkChildren(CWnd* parent, WNDENUMPROC callback, LPARAM data) {
    for (CWnd* child = parent->GetWindow(GW_CHILD); child != nullptr;) {
        CWnd* next = child->GetWindow(GW_HWNDNEXT);
        if (!callback(child->GetSafeHwnd(), data))
            return;
        if (CImplBase::IsValidWindow(child->GetSafeHwnd()) && child->GetSafeHwnd()->GetWnd() == child)
            WalkChildren(child, callback, data);
        child = next;
    }
}

} // namespace

BOOL IsWindow(const CImplBase* window) {
    return CImplBase::IsValidWindow(window);
}

BOOL IsMenu(CMenuImplBase* menu) {
    return menu != nullptr && menu->GetCMenu() != nullptr;
}

BOOL IsChild(CImplBase* parent, CImplBase* child) {
    CWnd* parentWnd = WndOf(parent);
    CWnd* childWnd = WndOf(child);
    return parentWnd != nullptr && childWnd != nullptr && parentWnd->IsChild(childWnd);
}

CImplBase* GetParent(CImplBase* window) {
    CWnd* wnd = WndOf(window);
    return wnd != nullptr ? HandleOf(wnd->GetParent()) : nullptr;
}

int GetDlgCtrlID(CImplBase* window) {
    CWnd* wnd = WndOf(window);
    return wnd != nullptr ? wnd->GetDlgCtrlID() : 0;
}

BOOL EnableWindow(CImplBase* window, BOOL enable) {
    CWnd* wnd = WndOf(window);
    return wnd != nullptr ? wnd->EnableWindow(enable) : 0;
}

CImplBase* SetFocus(CImplBase* window) {
    CWnd* wnd = WndOf(window);
    return wnd != nullptr ? HandleOf(wnd->SetFocus()) : nullptr;
}

CImplBase* GetFocus() {
    return HandleOf(CWnd::GetFocus());
}

LONG SetWindowLong(CImplBase* window, int, LONG value) {
    if (!CImplBase::IsValidWindow(window))
        return 0;
    const LONG previous = window->m_nWindowLong;
    window->m_nWindowLong = int32_t(value);
    return previous;
}

LONG GetWindowLong(CImplBase* window, int) {
    return CImplBase::IsValidWindow(window) ? window->m_nWindowLong : 0;
}

DWORD GetWindowThreadProcessId(CImplBase*, DWORD* processId) {
    if (processId != nullptr)
        *processId = 0;
    return 0;
}

CImplBase* GetWindowWrapper(WindowRef window) {
    return window != nullptr ? CImplMacWindow::FromMacWindow(window) : nullptr;
}

int MapWindowPoints(CImplBase* from, CImplBase* to, tagPOINT* points, UINT count) {
    const bool hasFrom = CImplBase::IsValidWindow(from);
    const bool hasTo = CImplBase::IsValidWindow(to);
    const tagPOINT fromOrigin = hasFrom ? ClientOrigin(from) : tagPOINT{0, 0};
    const tagPOINT toOrigin = hasTo ? ClientOrigin(to) : tagPOINT{0, 0};
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += fromOrigin.x - toOrigin.x;
        points[i].y += fromOrigin.y - toOrigin.y;
    }
    return 1;
}

BOOL SetWindowPos(CImplBase* window, CImplBase* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    CWnd* wnd = WndOf(window);
    if (wnd == nullptr)
        return 0;
    const CWnd* after = nullptr;
    if (insertAfter == HWND_TOP)
        after = &CWnd::wndTop;
    else if (insertAfter == HWND_BOTTOM)
        after = &CWnd::wndBottom;
    else if (insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST)
        after = WndOf(insertAfter);
    return wnd->SetWindowPos(after, x, y, cx, cy, flags);
}

HDWP BeginDeferWindowPos(int) {
    return new CDeferWindowPosList;
}

HDWP DeferWindowPos(HDWP list, CImplBase* window, CImplBase* insertAfter, int x, int y, int cx, int cy,
                    UINT flags) {
    if (list != nullptr)
        list->Add({window, insertAfter, x, y, cx, cy, flags});
    return list;
}

BOOL EndDeferWindowPos(HDWP list) {
    if (list == nullptr)
        return 0;
    std::unique_ptr<CDeferWindowPosList> owned(list);
    owned->Execute();
    return 1;
}

LRESULT WinSendMessage(CImplBase* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        struct SMessage {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
        } sent{message, wParam, lParam};
        EnumThreadWindows(
            0,
            [](CImplBase* each, LPARAM data) -> BOOL {
                const auto* m = reinterpret_cast<const SMessage*>(data);
                WinSendMessage(each, m->message, m->wParam, m->lParam);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&sent));
        return 0;
    }
    CWnd* wnd = CImplBase::IsValidWindow(window) ? CWnd::FromHandle(window) : nullptr;
    return wnd != nullptr ? wnd->WinSendMessage(message, wParam, lParam) : 0;
}

BOOL EnumThreadWindows(DWORD, WNDENUMPROC callback, LPARAM data) {
    if (callback == nullptr)
        return 1;
    // The next window is fetched first, so the callback may close the one it is given.
    WindowRef next = GetNextWindow(nullptr);
    while (next != nullptr) {
        WindowRef window = next;
        next = GetNextWindow(window);
        CImplBase* impl = GetWindowWrapper(window);
        if (impl == nullptr || impl->GetWnd() == nullptr)
            continue;
        if (!callback(impl, data))
            break;
    }
    return 1;
}

BOOL EnumChildWindows(CImplBase* parent, WNDENUMPROC callback, LPARAM data) {
    CWnd* wnd = WndOf(parent);
    if (wnd == nullptr)
        return 0;
    if (callback != nullptr)
        WalkChildren(wnd, callback, data);
    return 1;
}

BOOL PeekMessage(void*, CImplBase*, UINT, UINT, UINT) {
    return 0;
}

BOOL GetInputState() {
    return Button();
}
