#include "framework/windows/CFrameWnd.h"

#include "framework/application/CWinApp.h"
#include "framework/documents/CDocument.h"
#include "framework/windows/CControlBar.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CMDIChildWnd.h"
#include "framework/windows/CMDIContainerWnd.h"
#include "framework/windows/CView.h"

CFrameWnd* CFrameWnd::m_frameList = nullptr;

namespace {

constexpr int kDefaultFrameWidth = 640;  // [pixels]
constexpr int kDefaultFrameHeight = 480; // [pixels]

} // namespace

CFrameWnd::CFrameWnd() : m_listControlBars(10) {
    m_pNextFrameWnd = m_frameList;
    m_frameList = this;
}

CFrameWnd::~CFrameWnd() {
    Unlist();
    // The bars outlive their frame in some teardown orders; they must not point back to it.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar != nullptr && bar->m_pDockSite == this) {
            bar->m_pDockSite = nullptr;
        }
    }
}

void CFrameWnd::Unlist() {
    for (CFrameWnd** link = &m_frameList; *link != nullptr; link = &(*link)->m_pNextFrameWnd) {
        if (*link == this) {
            *link = m_pNextFrameWnd;
            m_pNextFrameWnd = nullptr;
            break;
        }
    }
}

void CFrameWnd::OnNcDestroy() {
    m_pViewActive = nullptr;
    if (GetActiveWindow() == this) {
        SetActiveWindow(nullptr);
    }
    CWnd::OnNcDestroy();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const bool query = nCode == CN_UPDATE_COMMAND_UI || (nCode == CN_COMMAND && pHandlerInfo != nullptr);
    CDocument* doc = GetActiveDocument();
    if (!(query && doc != nullptr && doc->IsSheetAttached())) {
        if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
            return TRUE;
        }
        if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
            return TRUE;
        }
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    if (!CreateEx(0, nullptr, nullptr, dwDefaultStyle, 0, 0, kDefaultFrameWidth, kDefaultFrameHeight,
                  pParentWnd == nullptr ? nullptr : pParentWnd->GetSafeHwnd(), 0, pContext)) {
        return FALSE;
    }
    // Destroying the window disposes of the frame object as well.
    m_pImpl->m_bOwnsWnd = 1;
    if (!OnCreateClient(pContext)) {
        return FALSE;
    }
    if (pContext == nullptr) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    }
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* pContext) {
    return pContext == nullptr || pContext->m_pNewViewClass == nullptr || CreateView(pContext) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CRuntimeClass* viewClass = pContext->m_pNewViewClass;
    CObject* object = viewClass->m_pfnCreateObject != nullptr ? viewClass->CreateObject() : nullptr;
    auto* view = dynamic_cast<CView*>(object);
    if (view == nullptr) {
        delete object;
        return nullptr;
    }
    tagRECT client;
    GetClientRect(&client);
    if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                        m_pImpl, nID, pContext)) {
        delete view;
        return nullptr;
    }
    view->m_pImpl->m_bOwnsWnd = 1;
    return view;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        if (!WinIsWindowVisible()) {
            nCmdShow = SW_SHOWNORMAL;
        } else if (IsIconic()) {
            nCmdShow = SW_RESTORE;
        }
    }
    const bool activates = nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
                           nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
    if (nCmdShow != -1) {
        WinShowWindow(nCmdShow);
    }
    if (activates) {
        Unlist();
        m_pNextFrameWnd = m_frameList;
        m_frameList = this;
        SetActiveWindow(this);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    if (m_pViewActive == nullptr) {
        for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            auto* view = dynamic_cast<CView*>(child);
            if (view != nullptr && UINT(child->GetDlgCtrlID()) == AFX_IDW_PANE_FIRST) {
                m_pViewActive = view;
                break;
            }
        }
    }
    if (bMakeVisible) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(this);
            child != nullptr && child->GetParentContainer()) {
            child->GetParentContainer()->WinShowWindow(SW_SHOWNORMAL);
        }
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        ActivateFrame(-1);
    }
    if (pDoc != nullptr) {
        pDoc->UpdateFrameCounts();
    }
    OnUpdateFrameTitle(TRUE);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if ((GetStyle() & FWS_ADDTOTITLE) == 0 || !bAddToTitle) {
        return;
    }
    CString suffix;
    if (m_nWindow > 0) {
        suffix.Format(u":%d", int(m_nWindow));
    }
    if (CDocument* doc = GetActiveDocument()) {
        doc->UpdateFrameTitle(this, TRUE, suffix);
        return;
    }
    CString title;
    GetWindowText(title);
    SetWindowText(title + suffix);
}

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && !doc->CanCloseFrame(this)) {
        return;
    }
    if (doc != nullptr && doc->m_bAutoDelete) {
        bool onlyThisFrame = true;
        for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
            onlyThisFrame = onlyThisFrame && doc->GetNextView(pos)->GetParentFrame() == this;
        }
        if (onlyThisFrame) {
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::SheetOpened(int nSheetID) {
    m_nOpenSheetID = nSheetID;
    ActivateFrame(SW_SHOW);
    EnableWindow(FALSE);
}

void CFrameWnd::SheetClosed() {
    m_nOpenSheetID = 0;
    EnableWindow(TRUE);
}
