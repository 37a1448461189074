#include "framework/windows/CView.h"

#include "framework/documents/CDocument.h"
#include "framework/windows/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CView, CCmdTarget)

CView::~CView() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(tagCREATESTRUCTW* cs) {
    const auto* context = static_cast<const CCreateContext*>(cs->lpCreateParams);
    if (context != nullptr && context->m_pCurrentDoc != nullptr)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnNcDestroy() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
    CWnd::OnNcDestroy();
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITIALUPDATE) {
        OnInitialUpdate();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

void CView::SheetOpened(int nSheetID) {
    if (CFrameWnd* frame = GetParentFrame())
        frame->SheetOpened(nSheetID);
}

void CView::SheetClosed() {
    if (CFrameWnd* frame = GetParentFrame())
        frame->SheetClosed();
}

void CView::UpdateProxyIcon() {
    CDocument::UpdateWindowProxyForDoc(GetParentFrame(), m_pDocument);
}
