#include "framework/CDocument.h"

#include "framework/AfxGlobals.h"
#include "framework/AfxMessageBox.h"
#include "framework/CArchive.h"
#include "framework/CArchiveException.h"
#include "framework/CDocTemplate.h"
#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/CFrameWnd.h"
#include "framework/CMemoryException.h"
#include "framework/CRealApp.h"
#include "framework/CUserException.h"
#include "framework/CWinApp.h"
#include "framework/Win32File.h"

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
constexpr UINT kIDFileSaveAs = 57604;
constexpr UINT kMBIconExclamation = 0x30;
constexpr UINT kMBSaveChanges = 6;
constexpr int kIDCancel = 2;
constexpr int kIDNo = 7;
constexpr UINT kSaveDialogFlags = 0x804;
constexpr int kArchiveBufferSize = 4096;
constexpr UINT kMaxErrorUnits = 256;

std::filesystem::path FileSystemPath(const unsigned short* path) {
    return std::filesystem::path(std::u16string(reinterpret_cast<const char16_t*>(path)));
}

// The unfinished copy lies next to the file, so that the final move stays on one volume.
CString SiblingForSaving(const unsigned short* lpszPathName) {
    CString sibling(lpszPathName);
    sibling += u".saving";
    return sibling;
}

void RemoveQuietly(const unsigned short* path) {
    std::error_code ec;
    std::filesystem::remove(FileSystemPath(path), ec);
}

} // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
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
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(const unsigned short* lpszFileName, UINT nOpenFlags, CFileException* pError) {
    CFile* file = new CFile;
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
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const unsigned short* lpszPathName) {
    const CString sibling = SiblingForSaving(lpszPathName);
    CFileException fileError;
    CFile* file = GetFile(sibling, CFile::modeCreate | CFile::modeWrite, &fileError);
    if (file == nullptr) {
        fileError.m_strFileName = lpszPathName;
        ReportSaveLoadException(lpszPathName, &fileError, TRUE, kIDFailedToOpenForSave);
        return FALSE;
    }
    try {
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
    }
    std::error_code ec;
    std::filesystem::rename(FileSystemPath(sibling), FileSystemPath(lpszPathName), ec);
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
    if (!OnSaveDocument(newName))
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
    CString prompt;
    AfxFormatString1(prompt, kIDAskToSaveChanges, name);
    const int answer = AfxMessageBox(prompt, kMBSaveChanges);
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
    while (!m_frameList.IsEmpty()) {
        CFrameWnd* frame = static_cast<CFrameWnd*>(m_frameList.RemoveHead());
        PreCloseFrame(frame);
        frame->DestroyWindow();
        delete frame;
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
    POSITION pos = m_frameList.GetHeadPosition();
    while (pos != nullptr)
        static_cast<CFrameWnd*>(m_frameList.GetNext(pos))->SetWindowText(m_strTitle);
}

void CDocument::RemoveFrame(CFrameWnd* pFrame) {
    if (POSITION pos = m_frameList.Find(pFrame))
        m_frameList.RemoveAt(pos);
}

CFrameWnd* CDocument::GetNextFrame(POSITION& rPos) const {
    return static_cast<CFrameWnd*>(m_frameList.GetNext(rPos));
}
