#pragma once

#include "framework/CCmdTarget.h"
#include "framework/CDocumentImpl.h"
#include "framework/ListClasses.h"

class CArchive;
class CException;
class CFile;
class CFileException;
class CFrameWnd;

// The framework's document: owns the user's data, knows its file, tracks unsaved changes and
// runs the new, open, save, save-as and close flows. A derived class supplies the contents
// through Serialize and DeleteContents.
class CDocument : public CDocumentImpl, public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    CCmdTarget* GetCmdTarget() override { return this; }
    using CDocumentImpl::DoSave;
    // Without a path the user picks one; with bReplace the document takes the new path.
    BOOL DoSave(const unsigned short* lpszPathName, BOOL bReplace) override;
    // Writes a sibling first and moves it over the file only once it is complete.
    BOOL OnSaveDocument(const unsigned short* lpszPathName) override;
    void OnCloseDocument() override;
    void OnFileClose() override;

    virtual void SetTitle(const unsigned short* lpszTitle);
    virtual void SetPathName(const unsigned short* lpszPathName, BOOL bAddToMRU = TRUE);
    virtual void SetModifiedFlag(BOOL bModified = TRUE);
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
    // False when the user cancels; true when closing may go on.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd*) {}
    virtual BOOL DoFileSave();
    virtual void UpdateFrameCounts();
    virtual void OnIdle() {}
    virtual BOOL OnFileSave() { return DoFileSave(); }
    virtual BOOL OnFileSaveAs() { return DoSave(nullptr, TRUE); }

    const CString& GetTitle() const { return m_strTitle; }
    // The frames that show the document, in the order they were made; closing destroys them.
    void AddFrame(CFrameWnd* pFrame) { m_frameList.AddTail(pFrame); }
    void RemoveFrame(CFrameWnd* pFrame);
    POSITION GetFirstFramePosition() const { return m_frameList.GetHeadPosition(); }
    CFrameWnd* GetNextFrame(POSITION& rPos) const;

    CString m_strTitle;
    CPtrList m_frameList;
    int32_t m_nPendingSaveAction = 0;
    int32_t m_nOpenSheetID = 0;
    BOOL m_bAutoDelete = TRUE;
};
