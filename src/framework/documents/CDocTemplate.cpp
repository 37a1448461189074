#include "framework/documents/CDocTemplate.h"

#include "framework/application/CWinApp.h"
#include "framework/archive/Win32File.h"
#include "framework/documents/CDocument.h"
#include "framework/windows/CFrameWnd.h"

namespace {

constexpr unsigned short kDocStringSeparator = 13;

} // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pViewClass(pViewClass),
      m_pFrameClass(pFrameClass) {}

void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    int start = 0;
    for (int part = 0; part < int(index); ++part) {
        start = m_strDocStrings.Find(kDocStringSeparator, start);
        if (start < 0)
            return FALSE;
        ++start;
    }
    int end = m_strDocStrings.Find(kDocStringSeparator, start);
    if (end < 0)
        end = m_strDocStrings.GetLength();
    if (end == start)
        return FALSE;
    rString = m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const unsigned short* lpszPathName, unsigned long,
                                                    CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* doc = GetNextDoc(pos);
        if (AfxComparePath(doc->GetPathName(), lpszPathName)) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    if (GetDocString(extension, filterExt)) {
        const CString path(lpszPathName);
        const int dot = path.ReverseFind('.');
        if (dot >= 0 && path.Mid(dot).CompareNoCase(extension) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr || m_pDocClass->m_pfnCreateObject == nullptr)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    CDocument* doc = dynamic_cast<CDocument*>(object);
    if (doc == nullptr) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    if (m_pFrameClass == nullptr || m_pFrameClass->m_pfnCreateObject == nullptr)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(object);
    if (frame == nullptr) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = pOther;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window was made goes with its window; one without a window is ours to delete.
        if (frame->GetSafeHwnd() != nullptr)
            frame->DestroyWindow();
        else
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->IsModified())
            continue;
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_bSheetPrompt)
            doc->SetOpenSheetID(int(ID_APP_EXIT));
        if (!doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
    }
}

void CDocTemplate::OnIdle() {
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr)
        GetNextDoc(pos)->OnIdle();
}
