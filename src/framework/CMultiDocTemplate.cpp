#include "framework/CMultiDocTemplate.h"

#include "framework/AfxMessageBox.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"

namespace {

constexpr UINT kIDFailedToCreateDoc = 58536;
constexpr UINT kIDFailedToOpenDoc = 58645;
constexpr UINT kMBIconExclamation = 0x30;
constexpr int kSWShow = 5;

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
    bool opened;
    if (lpszPathName != nullptr) {
        opened = doc->OnOpenDocument(lpszPathName) != 0;
        if (opened) {
            doc->SetSpecified(true);
            doc->SetModifiedFlag(FALSE);
            doc->SetPathName(lpszPathName, TRUE);
        } else {
            CString message;
            message.LoadString(kIDFailedToOpenDoc);
            message += lpszPathName;
            message += u".";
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
        doc->RemoveFrame(frame);
        delete doc;
        frame->DestroyWindow();
        delete frame;
        return nullptr;
    }
    frame->SetWindowText(doc->GetTitle());
    frame->WinShowWindow(kSWShow);
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
