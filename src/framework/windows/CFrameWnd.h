#pragma once

#include "framework/objects/ListClasses.h"
#include "framework/windows/CWnd.h"

class CDocTemplate;
class CDocument;
class CView;
struct CRuntimeClass;

// What a frame needs to build its view for a document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// An overlapped window whose title carries the document's.
constexpr DWORD WS_OVERLAPPEDWINDOW_ADDTOTITLE = 0x00CF8000;
constexpr UINT WM_INITIALUPDATE = 0x0364;

// A top-level window with its control bars and the views of a document. Every frame is listed,
// front to back: a new frame comes in front, and so does an activated one.
class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL IsFrameWnd() const override { return TRUE; }
    void OnNcDestroy() override;
    // Routes a command to the active view (and through it the document), the frame's own map, then
    // the application. While the active document has a sheet up, update queries and handler
    // look-ups stop before the view and the frame, so their commands show disabled.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Builds the window and, with a context, its view; false when either cannot be made.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                           CCreateContext* pContext);
    virtual BOOL OnCreateClient(CCreateContext* pContext);
    // A view of the context's class as the first pane of the frame; null when it cannot be made.
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Shows the frame with the show code given, or the normal one (-1), and brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // With the add-to-title style the window text becomes the document's title and, when the
    // frame has a number, ":" and the number; the document then refreshes its proxy icons.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // The frame closes: a document that refuses keeps it; a document with no other frame closes.
    virtual void OnClose();

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew) { m_pViewActive = pViewNew; }
    CDocument* GetActiveDocument() const;
    // A sheet on the frame takes all its input until it closes.
    void SheetOpened(int nSheetID);
    void SheetClosed();

    int32_t m_bAutoMenuEnable = 1;
    CPtrList m_listControlBars; // the bars (CControlBar*) docked in this frame
    CFrameWnd* m_pNextFrameWnd = nullptr;
    UINT m_nIDHelp = 0;
    int32_t m_nWindow = -1;    // the number shown after the title: -1 unknown, 0 none
    int32_t m_nShowDelay = -1; // a show command the next idle pass applies; -1 none
    CView* m_pViewActive = nullptr;
    int32_t m_nOpenSheetID = 0;
    // The proxy icon in the title bar: the document's file (its path when it exists, else its
    // creator and type) and the unsaved-changes mark.
    BOOL m_bWindowModified = FALSE;
    CString m_strProxyPath;
    uint32_t m_nProxyCreator = 0;
    uint32_t m_nProxyType = 0;

    static CFrameWnd* m_frameList;

private:
    void Unlist();
};
