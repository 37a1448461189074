#pragma once

#include "framework/windows/CWnd.h"

class CDocument;
class CFrameWnd;

// A window that shows a document. The document lists its views; a view leaves that list when
// it is destroyed.
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    // Joins the document of the creation context.
    int OnCreate(tagCREATESTRUCTW* cs) override;
    // A view whose window is gone no longer shows its document.
    void OnNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The view's own map, then its document's route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // A save-changes sheet opens on, or closes from, the view's window.
    virtual void SheetOpened(int nSheetID);
    virtual void SheetClosed();
    virtual void UpdateProxyIcon();

    CDocument* GetDocument() const { return m_pDocument; }

    CDocument* m_pDocument = nullptr;
};
