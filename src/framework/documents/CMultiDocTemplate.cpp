#include "framework/documents/CMultiDocTemplate.h"

#include "framework/application/AfxGlobals.h"
#include "framework/application/AfxMessageBox.h"
#include "framework/application/CWinApp.h"
#include "framework/documents/CDocument.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CMDIChildWnd.h"
#include "framework/windows/CMDIContainerWnd.h"
#include "framework/windows/CMDIFrameWnd.h"

namespace {

constexpr UINT kIDFailedToCreateDoc = 58536;
constexpr UINT kIDFailedToOpenDoc = 58645;
constexpr UINT kMBIconExclamation = 0x30;

} // namespace

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    m_docList.RemoveAll();
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const {
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc))
        m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    title.Format(u"Untitled%d", int(m_nUntitledCount + 1));
    pDocument->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const unsigned short* lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr)
        return nullptr;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    if (frame == nullptr) {
        delete doc;
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    bool opened;
    if (lpszPathName != nullptr) {
        opened = doc->OnOpenDocument(lpszPathName) != 0;
        if (opened) {
            doc->SetSpecified(true);
            doc->SetModifiedFlag(FALSE);
            doc->SetPathName(lpszPathName, TRUE);
        } else {
            CString message;
            AfxFormatString1(message, kIDFailedToOpenDoc, lpszPathName);
            AfxMessageBox(message, kMBIconExclamation);
        }
    } else {
        SetDefaultTitle(doc);
        opened = doc->OnNewDocument() != 0;
        if (opened)
            ++m_nUntitledCount;
        else
            AfxMessageBox(kIDFailedToCreateDoc);
    }
    if (!opened) {
        delete doc;
        CFrameWnd* previousChild = nullptr;
        auto* mainFrame = dynamic_cast<CMDIFrameWnd*>(app == nullptr ? nullptr : app->m_pMainWnd);
        if (mainFrame != nullptr && mainFrame->MDIGetActive() != frame)
            previousChild = mainFrame->MDIGetActive();
        frame->DestroyWindow();
        if (previousChild != nullptr)
            mainFrame->MDIActivate(previousChild);
        return nullptr;
    }
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame);
        child != nullptr && child->GetParentContainer() != nullptr)
        child->GetParentContainer()->WinShowWindow(SW_SHOWNORMAL);
    frame->SetWindowText(doc->GetTitle());
    if (app != nullptr)
        app->UpdateWindowMenu();
    frame->WinShowWindow(SW_SHOW);
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
