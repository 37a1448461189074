#include "framework/documents/CDocManager.h"

#include "framework/application/AfxGlobals.h"
#include "framework/application/AfxMessageBox.h"
#include "framework/application/CWinApp.h"
#include "framework/archive/Win32File.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/dialogs/CNewFileDlg.h"
#include "framework/documents/CDocTemplate.h"
#include "framework/documents/CDocument.h"
#include "framework/documents/MessageBoxReviewChanges.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CView.h"

namespace {

constexpr UINT kIDAllFilter = 58534;
constexpr UINT kIDFailedToCreateDoc = 58536;
constexpr UINT kIDFailedToOpenDoc = 58645;
constexpr UINT kIDOpenFileTitle = 58658;
constexpr DWORD kOpenPromptFlags = 4100;
constexpr DWORD kDialogFlags = 4;
constexpr UINT kMaxFileTitleUnits = 256;
constexpr int kIDOK = 1;
constexpr int kIDCancel = 2;
constexpr int kIDNo = 7;

template <typename Visit> bool ForEachDocument(const CDocManager& manager, Visit visit) {
    POSITION templatePos = manager.GetFirstDocTemplatePosition();
    while (templatePos != nullptr) {
        CDocTemplate* docTemplate = manager.GetNextDocTemplate(templatePos);
        POSITION docPos = docTemplate->GetFirstDocPosition();
        while (docPos != nullptr) {
            if (CDocument* doc = docTemplate->GetNextDoc(docPos); doc != nullptr && !visit(doc))
                return false;
        }
    }
    return true;
}

void AppendFilter(CString& filter, const CDocTemplate* docTemplate) {
    CString name;
    CString pattern;
    if (docTemplate->GetDocString(name, CDocTemplate::filterDisplayName) &&
        docTemplate->GetDocString(pattern, CDocTemplate::filterPattern)) {
        filter += name;
        filter += u"|";
        filter += pattern;
        filter += u"|";
    }
}

} // namespace

CDocManager::~CDocManager() {
    m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate == nullptr)
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const {
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

CDocument* CDocManager::OpenDocumentFile(const unsigned short* lpszFileName) {
    if (lpszFileName == nullptr)
        return nullptr;
    CDocTemplate* bestTemplate = nullptr;
    CDocument* openDocument = nullptr;
    int bestMatch = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        WIN32_FIND_DATA findData = {};
        unsigned long fileType = 0;
        if (HANDLE find = FindFirstFile(lpszFileName, &findData); find != INVALID_HANDLE_VALUE) {
            fileType = findData.fileType;
            FindClose(find);
        }
        CDocument* matched = nullptr;
        const int match = docTemplate->MatchDocType(lpszFileName, fileType, matched);
        if (match > bestMatch) {
            bestMatch = match;
            bestTemplate = docTemplate;
        }
        if (match == CDocTemplate::yesAlreadyOpen) {
            openDocument = matched;
            break;
        }
    }
    if (openDocument != nullptr) {
        POSITION viewPos = openDocument->GetFirstViewPosition();
        CView* view = openDocument->GetNextView(viewPos);
        CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
        if (frame != nullptr) {
            frame->ActivateFrame(-1);
            CWinApp* app = AfxGetApp();
            if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd != frame)
                if (auto* mainFrame = dynamic_cast<CFrameWnd*>(app->m_pMainWnd))
                    mainFrame->ActivateFrame(-1);
        }
        return openDocument;
    }
    if (bestTemplate == nullptr) {
        AfxMessageBox(kIDFailedToOpenDoc);
        return nullptr;
    }
    return bestTemplate->OpenDocumentFile(lpszFileName, TRUE);
}

BOOL CDocManager::SaveAllModified() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_bReviewChanges == 0) {
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos != nullptr)
            if (!GetNextDocTemplate(pos)->SaveAllModified())
                return FALSE;
        return TRUE;
    }
    int modified = 0;
    ForEachDocument(*this, [&](CDocument* doc) {
        modified += doc->IsModified() ? 1 : 0;
        return true;
    });
    if (app->m_nClosingCommand == ID_APP_EXIT && modified > 1) {
        const int answer = MessageBoxReviewChanges(modified);
        if (answer == kIDCancel)
            return FALSE;
        if (answer == kIDNo)
            return TRUE;
    }
    ForEachDocument(*this, [](CDocument* doc) {
        doc->SetAlreadyPromptedToSave(0);
        return true;
    });
    return app->SaveNextModified(nullptr);
}

// Offers the document of each top-level frame, front to back, that was not yet asked during this
// review to save its changes. A sheet that asks stops the walk; its answer continues it.
BOOL CDocManager::SaveNextModified(CDocument*) {
    for (CFrameWnd* frame = CFrameWnd::m_frameList; frame != nullptr;) {
        CFrameWnd* next = frame->m_pNextFrameWnd;
        CDocument* doc = frame->GetParent() == nullptr ? frame->GetActiveDocument() : nullptr;
        if (doc != nullptr && !doc->IsAlreadyPromptedToSave()) {
            doc->SetAlreadyPromptedToSave(1);
            if (doc->IsModified()) {
                doc->SetOpenSheetID(int(ID_APP_EXIT));
                if (!doc->SaveModified())
                    return FALSE;
            }
        }
        frame = next;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() {
    int count = 0;
    ForEachDocument(*this, [&](CDocument*) {
        ++count;
        return true;
    });
    return count;
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate) {
    CString title;
    title.LoadString(nIDSTitle);
    CString filter;
    if (pTemplate != nullptr) {
        AppendFilter(filter, pTemplate);
    } else {
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos != nullptr)
            AppendFilter(filter, GetNextDocTemplate(pos));
    }
    CString allFilter;
    allFilter.LoadString(kIDAllFilter);
    filter += allFilter;
    filter += u"|****|";
    CString initialName = fileName;
    unsigned short fileTitle[kMaxFileTitleUnits + 1] = {};
    if (AfxGetFileTitle(fileName, fileTitle, kMaxFileTitleUnits + 1) > 0)
        initialName = fileTitle;
    CFileDialog dialog(bOpenFileDialog, nullptr, initialName, kDialogFlags, filter);
    dialog.m_strTitle = title;
    if (dialog.DoModal() != kIDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CDocManager::OnFileOpen() {
    CString path;
    if (!DoPromptFileName(path, kIDOpenFileTitle, kOpenPromptFlags, TRUE, nullptr))
        return;
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(path);
}

void CDocManager::OnFileNew() {
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(kIDFailedToCreateDoc);
        return;
    }
    CDocTemplate* chosen = static_cast<CDocTemplate*>(m_templateList.GetHead());
    if (m_templateList.GetCount() > 1) {
        CNewFileDlg dialog(this);
        if (dialog.DoModal() != kIDOK)
            return;
        chosen = nullptr;
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos != nullptr && chosen == nullptr) {
            CDocTemplate* docTemplate = GetNextDocTemplate(pos);
            CString name;
            if (docTemplate->GetDocString(name, CDocTemplate::fileNewName) &&
                name == dialog.GetSelectedName())
                chosen = docTemplate;
        }
        if (chosen == nullptr)
            return;
    }
    chosen->OpenDocumentFile(nullptr, TRUE);
}
