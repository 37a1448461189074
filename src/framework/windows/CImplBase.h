#pragma once

#include "framework/objects/WinDef.h"
#include "platform/toolbox/events/MacEvents.h"

#include <cstdint>
#include <set>

class CFont;
class CWnd;
class LCommander;
class LPane;
class LView;

// The pane as a view, or null (also for a null pane).
LView* DynamicCast_LView(LPane* pane);

// The toolbox implementation behind a framework window: at once this and a pane of the class
// library (reached by cross-casting the complete object). A pointer to it is the window handle.
class CImplBase {
public:
    static constexpr uint32_t kValidTag = 0x43576E64; // 'CWnd'

    explicit CImplBase(CWnd* wnd);
    CImplBase(const CImplBase&) = delete;
    CImplBase& operator=(const CImplBase&) = delete;
    virtual ~CImplBase();

    virtual BOOL IsWindowCollapsed() { return FALSE; }
    virtual void CollapseWindow(BOOL) {}
    virtual CWnd* GetFrontSibling();
    virtual CWnd* GetBackSibling();
    virtual CWnd* GetSiblingBehind();
    virtual CWnd* GetSiblingInFront();
    virtual BOOL SetWindowPos(CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    virtual void ShowImplWindow(BOOL show);
    virtual void MoveImplWindow(int x, int y, BOOL redraw);
    virtual void SizeImplWindow(int cx, int cy, BOOL redraw, UINT flags);
    virtual void MaybeOrderAndActivateImplWindow(CWnd* insertAfter, BOOL redraw, UINT flags);
    virtual void GetImplClientRect(tagRECT* rect);
    virtual LPane* GetClientAreaLPane() { return GetLPane(); }
    // The commander's super commander becomes the nearest enclosing pane that is a commander.
    virtual void InitSuperCommander();
    virtual void MoveActivation();
    virtual BOOL AllowBeTargetImpl(LCommander* oldTarget);
    virtual BOOL AllowDontBeTargetImpl(LCommander* newTarget);
    virtual void BeTargetImpl();
    virtual void DontBeTargetImpl();
    virtual LCommander* HandleGetLCommander();
    // Toolbox input as window messages to the framework window (the event's point is global):
    // mouse-down and mouse-up of the left button, or of the right one for a Control-click, and mouse
    // moves; key-down (with its character), auto-key and key-up; the cursor question.
    virtual void SendMouseMessage(const EventRecord& event);
    virtual void SendKeyMessage(const EventRecord& event);
    virtual void SendCursorMessage(const EventRecord& event);

    // The pane, view and commander faces of the object; null when it has none.
    LPane* GetLPane();
    LView* GetLView();
    LCommander* GetLCommander() { return HandleGetLCommander(); }

    CWnd* GetWnd() const { return m_pWnd; }
    // A global point in the coordinates of this implementation's client area.
    tagPOINT GlobalToClient(Point where);
    void DetachImpl() { m_pWnd = nullptr; }

    // The implementation a pane belongs to: the pane itself or its nearest enclosing one.
    static CImplBase* GetImplBase(LPane* pane);
    static BOOL IsValidWindow(const CImplBase* impl);

    // Children are the windows of the implementations among the view's subpanes, numbered
    // from 1 (backmost) to the count (frontmost).
    CWnd* GetNthChild(int32_t n);
    CWnd* GetFrontChild();
    CWnd* GetBackChild();
    int32_t GetChildIndex();
    CImplBase* GetParentImpl();
    CWnd* GetParent();

    BOOL WinIsWindowVisible();
    BOOL IsWindowEnabled();

    BOOL DestroyWindow();
    void DoNcDestroy();

    int32_t m_nWindowLong = 0;
    LPane* m_pPaneCache;
    LView* m_pViewCache;
    uint32_t m_nValidTag = kValidTag;
    CWnd* m_pWnd;
    CFont* m_pFont = nullptr;
    int32_t m_bNcDestroyed = 0;
    int32_t m_bInDestructor = 0; // the destruction sequence leaves the deleting to the destructor
    int32_t m_bOwnsWnd = 0;      // the destruction sequence deletes the window object too
    int32_t m_bRedraw = 1;
    int32_t m_bInKillFocus = 0;

    static std::set<const CImplBase*> m_windowList;
    static LCommander* s_savedOldTarget;
    static LCommander* s_savedNewTarget;

protected:
    // Destroys the window unless the non-client destruction has run already; derived
    // implementations call it first in their destructors, while their pane faces still exist.
    void SendOnDestroy();

private:
    CImplBase* GetNthChildImpl(int32_t n);

    LCommander* m_rememberedTarget = nullptr;
};
