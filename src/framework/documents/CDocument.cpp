#include "framework/documents/CDocument.h"

#include "framework/application/AfxGlobals.h"
#include "framework/application/AfxMessageBox.h"
#include "framework/application/CRealApp.h"
#include "framework/application/CWaitCursor.h"
#include "framework/application/CWinApp.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CFile.h"
#include "framework/archive/Win32File.h"
#include "framework/documents/CDocTemplate.h"
#include "framework/documents/MessageBoxSaveChanges.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CFileException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/exceptions/CUserException.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CMDIChildWnd.h"
#include "framework/windows/CMDIContainerWnd.h"
#include "framework/windows/CView.h"
#include "platform/toolbox/core/MacMemory.h"

#include <filesystem>
#include <new>
#include <string>
#include <system_error>

namespace {

constexpr UINT kIDUntitled = 58535;
constexpr UINT kIDFailedToOpenForSave = 58644;
constexpr UINT kIDFailedToOpenDoc = 58645;
constexpr UINT kIDFailedToSaveDoc = 58646;
constexpr UINT kIDAskToSaveChanges = 58647;
constexpr UINT kIDFailedMemoryAlloc = 58653;
constexpr UINT kIDSaveAsTitle = 58659;
constexpr UINT kIDSaveCopyTitle = 58660;
constexpr UINT kIDFileCorrupt = 58664;
constexpr UINT kIDFileClose = 57602;
constexpr UINT kIDFileSave = 57603;
constexpr UINT kIDFileSaveAs = 57604;
constexpr UINT kIDSheetSave = 1;
constexpr UINT kIDSheetCancel = 2;
constexpr UINT kIDSheetDontSave = 7;
constexpr UINT kMBIconExclamation = 0x30;
constexpr UINT kMBSaveChanges = 6;
constexpr int kIDCancel = 2;
constexpr int kIDYes = 6;
constexpr int kIDNo = 7;
constexpr int kDocListBlockSize = 10;
constexpr UINT kSaveDialogFlags = 0x804;
constexpr int kArchiveBufferSize = 4096;
constexpr UINT kMaxErrorUnits = 256;

std::filesystem::path FileSystemPath(const unsigned short* path) {
    return std::filesystem::path(std::u16string(reinterpret_cast<const char16_t*>(path)));
}

// A save replaces the file a link points to, never the link itself.
CString SaveTarget(const unsigned short* lpszPathName) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(FileSystemPath(lpszPathName), ec);
    return ec ? CString(lpszPathName) : CString(real.u16string().c_str());
}

// The unfinished copy lies next to the file, so that the final move stays on one volume.
CString SiblingForSaving(const CString& target) {
    CString sibling(target);
    sibling += u".saving";
    return sibling;
}

// The saved copy takes over the permission bits of the file it replaces.
void KeepPermissions(const CString& target, const CString& sibling) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(FileSystemPath(target), ec);
    if (!ec && std::filesystem::exists(status))
        std::filesystem::permissions(FileSystemPath(sibling), status.permissions(), ec);
}

// The texts of the document layer's messages; "%1" stands for a file or document name.
struct Message {
    UINT id;
    const char16_t* text;
};
constexpr Message kMessages[] = {
    {58534, u"All Files"},
    {kIDUntitled, u"Untitled"},
    {58536, u"A new document could not be created."},
    {kIDFailedToOpenForSave, u"\u201C%1\u201D could not be created or opened for saving."},
    {kIDFailedToOpenDoc, u"The document \u201C%1\u201D could not be opened."},
    {kIDFailedToSaveDoc, u"The document \u201C%1\u201D could not be saved."},
    {kIDAskToSaveChanges, u"Do you want to save the changes you made in the document \u201C%1\u201D?"},
    {kIDFailedMemoryAlloc, u"There is not enough memory to complete this operation."},
    {58658, u"Open"},
    {kIDSaveAsTitle, u"Save As"},
    {kIDSaveCopyTitle, u"Save a Copy"},
    {kIDFileCorrupt,
     u"\u201C%1\u201D could not be opened because it is damaged or in a format this version cannot read."},
};

[[maybe_unused]] const bool kMessagesDefined = [] {
    for (const Message& m : kMessages)
        CString::DefineString("dod2az", m.id, CString(m.text));
    return true;
}();

void RemoveQuietly(const unsigned short* path) {
    std::error_code ec;
    std::filesystem::remove(FileSystemPath(path), ec);
}

// The close or quit whose save-changes sheet was answered, after telling the view that the sheet
// is gone; 0 when no such sheet is open.
int CloseAnsweredSheet(CDocument* doc) {
    CView* view = doc->GetActiveView();
    const int sheet = doc->m_nOpenSheetID;
    if (view == nullptr || (sheet != int(kIDFileClose) && sheet != int(ID_APP_EXIT)))
        return 0;
    view->SheetClosed();
    doc->m_nOpenSheetID = 0;
    return sheet;
}

// Completes the close, or lets the quit go on to the next document.
void GoOnAfterSheet(CDocument* doc, int sheet) {
    if (sheet == int(kIDFileClose))
        doc->OnCloseDocument();
    else if (CWinApp* app = AfxGetApp())
        app->SaveNextModified(doc);
}

} // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

// The save commands answer whether they saved, so their rows name the BOOL form.
// clang-format off
BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(kIDFileClose, OnFileClose)
{WM_COMMAND, 0, kIDFileSave, kIDFileSave, AfxSig_bv, AFX_ROW_HANDLER(BOOL (CCmdTarget::*)(), OnFileSave)},
{WM_COMMAND, 0, kIDFileSaveAs, kIDFileSaveAs, AfxSig_bv, AFX_ROW_HANDLER(BOOL (CCmdTarget::*)(), OnFileSaveAs)},
{WM_COMMAND, 0, kIDSheetSave, kIDSheetSave, AfxSig_bv, AFX_ROW_HANDLER(BOOL (CCmdTarget::*)(), OnSheetOK)},
{WM_COMMAND, 0, kIDSheetCancel, kIDSheetCancel, AfxSig_bv, AFX_ROW_HANDLER(BOOL (CCmdTarget::*)(), OnSheetCancel)},
{WM_COMMAND, 0, kIDSheetDontSave, kIDSheetDontSave, AfxSig_bv, AFX_ROW_HANDLER(BOOL (CCmdTarget::*)(), OnSheetNo)},
END_MESSAGE_MAP()

CDocument::CDocument()
    : m_viewList(kDocListBlockSize) {}
// clang-format on

CDocument::~CDocument() {
    DisconnectViews();
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::SetTitle(const unsigned short* lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const unsigned short* lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName;
    SetTitle(CString(m_strPathName.Mid(m_strPathName.ReverseFind('/') + 1)));
    if (CWinApp* app = AfxGetApp(); bAddToMRU && app != nullptr)
        app->AddToRecentFileList(m_strPathName);
}

void CDocument::SetModifiedFlag(BOOL bModified) {
    const bool modified = bModified != 0;
    if ((IsModified() != 0) == modified)
        return;
    if (modified)
        SetAlreadyPromptedToSave(0);
    SetModified(modified);
    UpdateWindowProxies();
}

void CDocument::AddView(CView* pView) {
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    if (POSITION pos = m_viewList.Find(pView))
        m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    if (rPosition == nullptr)
        return nullptr;
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::DisconnectViews() {
    while (!m_viewList.IsEmpty())
        static_cast<CView*>(m_viewList.RemoveHead())->m_pDocument = nullptr;
}

void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
    else
        UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

CView* CDocument::GetActiveView() const {
    if (m_viewList.IsEmpty())
        return nullptr;
    if (CWnd* active = CWnd::GetActiveWindow()) {
        for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
            CView* view = GetNextView(pos);
            if (view->GetParentFrame() == active)
                return view;
        }
    }
    return static_cast<CView*>(m_viewList.GetHead());
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(const unsigned short* lpszFileName, UINT nOpenFlags, CFileException* pError) {
    CFile* file = new CFile;
    if (nOpenFlags & CFile::modeCreate) {
        file->m_creator = GetFileCreator();
        file->m_fileType = GetFileType();
    }
    if (!file->Open(lpszFileName, nOpenFlags, pError)) {
        delete file;
        return nullptr;
    }
    return file;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
    delete pFile;
}

BOOL CDocument::OnOpenDocument(const unsigned short* lpszPathName) {
    CFileException fileError;
    CFile* file = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fileError);
    if (file == nullptr) {
        ReportSaveLoadException(lpszPathName, &fileError, FALSE, kIDFailedToOpenDoc);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag();
    try {
        CWaitCursor wait;
        CArchive loadArchive(file, CArchive::load | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        if (file->GetLength() != 0)
            Serialize(loadArchive);
        loadArchive.Close();
        ReleaseFile(file, FALSE);
    } catch (CException* e) {
        ReleaseFile(file, TRUE);
        DeleteContents();
        if (dynamic_cast<CMemoryException*>(e) != nullptr) {
            e->Delete();
            AfxMessageBox(kIDFailedMemoryAlloc, kMBIconExclamation);
            return FALSE;
        }
        ReportSaveLoadException(lpszPathName, e, FALSE, kIDFailedToOpenDoc);
        e->Delete();
        return FALSE;
    } catch (const std::bad_alloc&) {
        ReleaseFile(file, TRUE);
        DeleteContents();
        AfxMessageBox(kIDFailedMemoryAlloc, kMBIconExclamation);
        return FALSE;
    } catch (...) {
        ReleaseFile(file, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, nullptr, FALSE, kIDFailedToOpenDoc);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const unsigned short* lpszPathName) {
    const CString target = SaveTarget(lpszPathName);
    const CString sibling = SiblingForSaving(target);
    RemoveQuietly(sibling); // a leftover of an interrupted save
    CFileException fileError;
    CFile* file = GetFile(sibling, CFile::modeCreate | CFile::modeWrite, &fileError);
    if (file == nullptr) {
        fileError.m_strFileName = lpszPathName;
        ReportSaveLoadException(lpszPathName, &fileError, TRUE, kIDFailedToOpenForSave);
        return FALSE;
    }
    try {
        CWaitCursor wait;
        CArchive saveArchive(file, CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        Serialize(saveArchive);
        saveArchive.Close();
        ReleaseFile(file, FALSE);
    } catch (CException* e) {
        ReleaseFile(file, TRUE);
        RemoveQuietly(sibling);
        ReportSaveLoadException(lpszPathName, e, TRUE, kIDFailedToSaveDoc);
        e->Delete();
        return FALSE;
    } catch (const std::bad_alloc&) {
        ReleaseFile(file, TRUE);
        RemoveQuietly(sibling);
        AfxMessageBox(kIDFailedMemoryAlloc, kMBIconExclamation);
        return FALSE;
    } catch (...) {
        ReleaseFile(file, TRUE);
        RemoveQuietly(sibling);
        ReportSaveLoadException(lpszPathName, nullptr, TRUE, kIDFailedToSaveDoc);
        return FALSE;
    }
    KeepPermissions(target, sibling);
    std::error_code ec;
    std::filesystem::rename(FileSystemPath(sibling), FileSystemPath(target), ec);
    if (ec) {
        RemoveQuietly(sibling);
        ReportSaveLoadException(lpszPathName, nullptr, TRUE, kIDFailedToSaveDoc);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(const unsigned short* lpszPathName, CException* e, BOOL,
                                        UINT nIDPDefault) {
    if (dynamic_cast<CUserException*>(e) != nullptr)
        return;
    if (dynamic_cast<CMemoryException*>(e) != nullptr) {
        AfxMessageBox(kIDFailedMemoryAlloc, kMBIconExclamation);
        return;
    }
    UINT messageID = nIDPDefault;
    CString text;
    if (auto* archiveError = dynamic_cast<CArchiveException*>(e)) {
        const int cause = archiveError->m_cause;
        if (cause == CArchiveException::badClass || cause == CArchiveException::badSchema ||
            cause == CArchiveException::badIndex || cause == CArchiveException::endOfFile)
            messageID = kIDFileCorrupt;
    } else if (auto* fileError = dynamic_cast<CFileException*>(e)) {
        if (fileError->m_strFileName.IsEmpty())
            fileError->m_strFileName = lpszPathName;
        unsigned short message[kMaxErrorUnits] = {};
        if (fileError->GetErrorMessage(message, kMaxErrorUnits))
            text = message;
    }
    if (text.IsEmpty())
        AfxFormatString1(text, messageID, lpszPathName);
    AfxMessageBox(text, kMBIconExclamation);
}

BOOL CDocument::DoSave(const unsigned short* lpszPathName, BOOL bReplace) {
    CString newName(lpszPathName);
    if (lpszPathName == nullptr) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            const int cut = newName.FindOneOf(reinterpret_cast<const unsigned short*>(u":#%;/\\"));
            if (cut >= 0)
                newName = newName.Left(cut);
        }
        CWinApp* app = AfxGetApp();
        if (app == nullptr || !app->DoPromptFileName(newName, bReplace ? kIDSaveAsTitle : kIDSaveCopyTitle,
                                                     kSaveDialogFlags, FALSE, m_pDocTemplate))
            return FALSE;
    }
    // A failed save leaves no partial file behind and never touches a file already of that name.
    BOOL saved;
    {
        CWaitCursor wait;
        saved = OnSaveDocument(newName);
    }
    if (!saved)
        return FALSE;
    SetSpecified(true);
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    const DWORD attributes = GetFileAttributes(m_strPathName);
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NOWRITE))
        return DoSave(nullptr, TRUE);
    return DoSave(m_strPathName, TRUE);
}

BOOL CDocument::SaveModified() {
    if (!IsModified()) {
        m_nOpenSheetID = 0;
        return TRUE;
    }
    CString name = m_strTitle;
    if (name.IsEmpty())
        name = m_strPathName;
    if (name.IsEmpty())
        name.LoadString(kIDUntitled);
    int answer = kIDYes;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_bSheetPrompt) {
        CView* view = GetActiveView();
        if (view == nullptr)
            return FALSE;
        if (app->m_bClosing) {
            view->SheetOpened(m_nOpenSheetID);
            answer =
                MessageBoxSaveChanges(view->GetParentFrame(), name, app->m_nClosingCommand == ID_APP_EXIT);
        } else {
            m_nOpenSheetID = 0;
        }
    } else {
        CString prompt;
        AfxFormatString1(prompt, kIDAskToSaveChanges, name);
        answer = AfxMessageBox(prompt, kMBSaveChanges);
    }
    if (answer == kIDCancel)
        return FALSE;
    if (answer == kIDNo)
        return TRUE;
    if (DoFileSave())
        return TRUE;
    if (m_nOpenSheetID == int(kIDFileSaveAs))
        m_nPendingSaveAction = 0;
    return FALSE;
}

// The sheet is gone once answered, so a later quit does not find it still attached; only a
// save-as sheet that the answer opens keeps the document's sheet identifier.
BOOL CDocument::OnSheetOK() {
    const int sheet = CloseAnsweredSheet(this);
    if (sheet == 0)
        return FALSE;
    if (DoFileSave())
        GoOnAfterSheet(this, sheet);
    else if (m_nOpenSheetID == int(kIDFileSaveAs))
        m_nPendingSaveAction = sheet;
    return TRUE;
}

BOOL CDocument::OnSheetNo() {
    const int sheet = CloseAnsweredSheet(this);
    if (sheet == 0)
        return FALSE;
    GoOnAfterSheet(this, sheet);
    return TRUE;
}

BOOL CDocument::OnSheetCancel() {
    if (CView* view = GetActiveView()) {
        view->SheetClosed();
        auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        if (child != nullptr && child->GetParentContainer() != nullptr)
            child->GetParentContainer()->CancelCloseRequest();
    }
    m_nOpenSheetID = 0;
    return TRUE;
}

void CDocument::OnFileClose() {
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_bSheetClose) {
        m_nOpenSheetID = int(kIDFileClose);
        app->m_nClosingCommand = kIDFileClose;
        app->m_bClosing = 1;
    }
    if (SaveModified())
        OnCloseDocument();
}

void CDocument::OnCloseDocument() {
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* view = static_cast<CView*>(m_viewList.GetHead());
        if (CFrameWnd* frame = view->GetParentFrame()) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view whose window was already gone leaves the list here.
        if (m_viewList.Find(view) != nullptr)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    CWinApp* app = AfxGetApp();
    if (m_bAutoDelete)
        delete this;
    if (app != nullptr && app->GetRealApp() != nullptr)
        app->GetRealApp()->ResetIdleNeeded(true);
}

void CDocument::UpdateFrameCounts() {
    auto visibleViewFrame = [](CView* view) -> CFrameWnd* {
        return view->WinIsWindowVisible() ? view->GetParentFrame() : nullptr;
    };
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
        if (CFrameWnd* frame = visibleViewFrame(GetNextView(pos)))
            frame->m_nWindow = -1;
    int frames = 0;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
        if (CFrameWnd* frame = visibleViewFrame(GetNextView(pos)); frame != nullptr && frame->m_nWindow == -1)
            frame->m_nWindow = ++frames;
    int next = 1;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CFrameWnd* frame = visibleViewFrame(GetNextView(pos));
        if (frame == nullptr || frame->m_nWindow != next)
            continue;
        if (frames == 1)
            frame->m_nWindow = 0;
        frame->OnUpdateFrameTitle(TRUE);
        ++next;
    }
}

void CDocument::UpdateFrameTitle(CFrameWnd* pFrame, BOOL bAddToTitle, const unsigned short* lpszSuffix) {
    CString text;
    if (bAddToTitle)
        text = m_strTitle;
    text += lpszSuffix;
    pFrame->SetWindowText(text);
    UpdateWindowProxies();
}

void CDocument::UpdateWindowProxies() {
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        if (view == nullptr)
            return;
        view->UpdateProxyIcon();
    }
}

void CDocument::UpdateWindowProxyForDoc(CFrameWnd* pWindow, CDocument* pDocument) {
    if (pWindow == nullptr)
        return;
    pWindow->m_strProxyPath.Empty();
    pWindow->m_nProxyCreator = pWindow->m_nProxyType = 0;
    if (pDocument == nullptr) {
        pWindow->m_bWindowModified = FALSE;
        return;
    }
    pWindow->m_bWindowModified = pDocument->IsModified();
    if (AliasHandle alias = CFile::CreateAlias(pDocument->GetPathName())) {
        pWindow->m_strProxyPath = pDocument->GetPathName();
        DisposeHandle(alias);
        return;
    }
    // The file is not on disk (yet): the icon shows the kind of file it will be.
    pWindow->m_nProxyCreator = pDocument->GetFileCreator();
    pWindow->m_nProxyType = pDocument->GetFileType();
}
