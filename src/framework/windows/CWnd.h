#pragma once

#include "framework/application/CCmdTarget.h"
#include "framework/objects/MapClasses.h"
#include "framework/objects/WinDef.h"
#include "imported/coretypes/CString.h"
#include "platform/toolbox/qd/Regions.h"

#include <cstdint>

class CBrush;
class CCaret;
class CDC;
class CFrameWnd;
class CImplBase;
class CWndImpl;
struct SPaneInfo;
class LPane;
struct tagCREATESTRUCTW;
struct tagMSG;

// The framework's window object. It owns no toolbox object itself: every operation goes to its
// implementation (m_pImpl, the window handle), which is bound to a pane of the class library.
class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    virtual BOOL CreateEx(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style, int x,
                          int y, int cx, int cy, CImplBase* parent, UINT id, void* params = nullptr);
    virtual BOOL HandleCreateEx(tagCREATESTRUCTW& cs);
    // Where the creation record puts the window's pane.
    static SPaneInfo PaneInfoFromCreate(const tagCREATESTRUCTW& cs);
    virtual BOOL DestroyWindow();
    virtual BOOL IsIconic() const;
    virtual BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    virtual void GetWindowRect(tagRECT* rect) const;

    virtual int OnCreate(tagCREATESTRUCTW* cs);
    virtual void OnDestroy() {}
    virtual void OnNcDestroy();
    virtual void OnSetFocus(CWnd*) {}
    virtual void OnKillFocus(CWnd*) {}
    virtual void OnShowWindow(BOOL, UINT) {}
    virtual void OnSize(UINT, int, int) {}
    virtual void OnMove(int, int) {}
    virtual void OnTimer(UINT_PTR) {}
    // A message on its way to a window that this window may take first; true when it did.
    virtual BOOL PreTranslateMessage(tagMSG*) { return FALSE; }
    virtual void OnWindowPosChanging(struct tagWINDOWPOS*) {}
    virtual void OnWindowPosChanged(struct tagWINDOWPOS*) {}
    virtual void PostNcDestroy() {}
    virtual void OnEnterMenuLoop(BOOL isTrackPopupMenu);
    virtual void OnExitMenuLoop(BOOL isTrackPopupMenu);
    virtual BOOL IsFrameWnd() const { return FALSE; }
    virtual BOOL IsDialog() const { return FALSE; }
    virtual BOOL IsFormView() const { return FALSE; }
    virtual void CollapseWindow(BOOL collapse);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Handles and faces.
    static CWnd* FromHandle(CImplBase* impl);
    static CWnd* FromHandlePermanent(CImplBase* impl);
    CImplBase* GetSafeHwnd() const { return m_pImpl; }
    CWndImpl* GetCWndImpl() const;
    LPane* SafeGetBaseWnd() const;

    // Hierarchy.
    CWnd* GetParent() const;
    // The top-level window above the parent, or the application's main window without a parent.
    static CWnd* GetSafeOwner(CWnd* parent);
    CWnd* GetWindow(UINT relation) const;
    BOOL IsChild(const CWnd* wnd) const;
    // The nearest enclosing frame window, or null.
    CFrameWnd* GetParentFrame() const;
    void SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent);
    int GetDlgCtrlID() const;

    // Messages. WinSendMessage lets no exception out: it answers 0 instead.
    LRESULT WinSendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // State.
    DWORD GetStyle() const;
    DWORD GetExStyle() const { return m_dwExStyle; }
    BOOL WinShowWindow(int command);
    BOOL WinIsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable);
    void SetWindowText(const WCHAR* text);
    void GetWindowText(CString& text) const;
    void GetClientRect(tagRECT* rect) const;
    // Moves the window's content by (dx, dy) [pixels]; the rectangles are not used.
    void ScrollWindow(int dx, int dy, const tagRECT* scrollRect, const tagRECT* clipRect);

    // Focus and capture.
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetCapture() { return m_Capture; }
    // The window the user works in (frames record it as they are activated), or null.
    static CWnd* GetActiveWindow() { return m_pActiveWnd; }
    static void SetActiveWindow(CWnd* wnd) { m_pActiveWnd = wnd; }
    CWnd* SetCapture();
    static void InternalReleaseCapture() { m_Capture = nullptr; }

    // The window's own device context, made on first use and bound to its pane.
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    CImplBase* m_pImpl = nullptr;
    CWnd* m_pOwnerWnd = nullptr;
    uint32_t m_nWndFlags = 0;
    int32_t m_bSubclassed = 0; // the implementation never deletes this object
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    CString m_strClassName;
    CMapStringToPtr m_mapProps; // named window properties
    CBrush* m_pBkgndBrush = nullptr;
    void* m_pToolTip = nullptr;
    uint32_t m_nLastToolHit = 0xFFFFFFFF;
    CDC* m_pCachedDC = nullptr;
    RgnHandle m_hUpdateRgn = nullptr; // what awaits drawing; null when nothing does

    static CWnd* m_Capture;
    static CCaret* m_Caret;
    static CWnd* m_pActiveWnd;
    static const CWnd wndTop;
    static const CWnd wndBottom;
};

struct tagWINDOWPOS {
    CImplBase* hwnd;
    CImplBase* hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using WINDOWPOS = tagWINDOWPOS;

struct tagCREATESTRUCTW {
    void* lpCreateParams;
    void* hInstance;
    UINT hMenu; // the control identifier of a child window
    CImplBase* hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const WCHAR* lpszName;
    const WCHAR* lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCTW = tagCREATESTRUCTW;
