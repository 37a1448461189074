#pragma once

#include "framework/application/CCmdTarget.h"
#include "framework/documents/CDocumentImpl.h"
#include "framework/objects/ListClasses.h"

class CArchive;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

// The framework's document: owns the user's data, knows its file, lists the views that show it,
// tracks unsaved changes and runs the new, open, save, save-as and close flows. A derived class
// supplies the contents through Serialize and DeleteContents.
class CDocument : public CDocumentImpl, public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    // Views still attached are left alive, without a document.
    ~CDocument() override;

    CCmdTarget* GetCmdTarget() override { return this; }
    using CDocumentImpl::DoSave;
    // Without a path the user picks one; with bReplace the document takes the new path.
    BOOL DoSave(const unsigned short* lpszPathName, BOOL bReplace) override;
    // Writes a sibling first and moves it over the file only once it is complete, so that a
    // failed save leaves the file as it was.
    BOOL OnSaveDocument(const unsigned short* lpszPathName) override;
    void OnCloseDocument() override;
    void OnFileClose() override;
    // The document's own map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void SetTitle(const unsigned short* lpszTitle);
    // The title becomes the last component of the path.
    virtual void SetPathName(const unsigned short* lpszPathName, BOOL bAddToMRU = TRUE);
    virtual void SetModifiedFlag(BOOL bModified = TRUE);
    virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    // Null for a null position; otherwise the view there, advancing the position.
    virtual CView* GetNextView(POSITION& rPosition) const;
    // With no view left an auto-delete document closes itself.
    virtual void OnChangedViewList();
    virtual void DeleteContents() {}
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const unsigned short* lpszPathName);
    virtual void ReportSaveLoadException(const unsigned short* lpszPathName, CException* e, BOOL bSaving,
                                         UINT nIDPDefault);
    virtual CFile* GetFile(const unsigned short* lpszFileName, UINT nOpenFlags, CFileException* pError);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    virtual BOOL CanCloseFrame(CFrameWnd*) { return TRUE; }
    virtual void SetOpenSheetID(int nID) { m_nOpenSheetID = nID; }
    virtual int GetOpenSheetID() const { return m_nOpenSheetID; }
    // False when the user cancels, or when a sheet now asks and answers later; true when closing
    // may go on.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd*) {}
    virtual void UpdateWindowProxies();
    virtual BOOL DoFileSave();
    // Numbers the frames of the visible views 1, 2 ...; a lone frame gets no number.
    virtual void UpdateFrameCounts();
    virtual void OnIdle() {}
    virtual BOOL OnFileSave() { return DoFileSave(); }
    virtual void UpdateFrameTitle(CFrameWnd* pFrame, BOOL bAddToTitle, const unsigned short* lpszSuffix);

    BOOL OnFileSaveAs() { return DoSave(nullptr, TRUE); }
    // The answers of the save-changes sheet; each tells whether it handled the command.
    BOOL OnSheetOK();
    BOOL OnSheetCancel();
    BOOL OnSheetNo();

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Empties the view list, leaving the views without a document.
    void DisconnectViews();
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // The view in the active window, else the first; null without views.
    CView* GetActiveView() const;
    BOOL IsSheetAttached() const { return m_nOpenSheetID != 0; }
    const CString& GetTitle() const { return m_strTitle; }

    // The window's proxy icon shows the document's file and whether it has unsaved changes.
    static void UpdateWindowProxyForDoc(CFrameWnd* pWindow, CDocument* pDocument);

    CString m_strTitle;
    CPtrList m_viewList;
    int32_t m_nPendingSaveAction = 0;
    int32_t m_nOpenSheetID = 0;
    BOOL m_bAutoDelete = TRUE;

    DECLARE_MESSAGE_MAP()
};
