#pragma once

#include "framework/application/CCmdTarget.h"
#include "framework/objects/CollectionElements.h"
#include "imported/coretypes/CString.h"

class CDocument;
class CFrameWnd;

// Ties a document class, a frame class and a view class to one resource identifier and its
// document strings; decides how well a file suits it, and creates documents and frames.
class CDocTemplate : public CCmdTarget {
public:
    // The parts of the document strings, separated by carriage returns.
    enum DocStringIndex {
        windowTitle = 0,
        docName = 1,
        fileNewName = 2,
        filterName = 3,
        filterExt = 4,
        regFileTypeId = 5,
        regFileTypeName = 6,
        filterPattern = 7,     // file types and extensions, as TYPE[*.ext
        filterDisplayName = 8, // the name of that pattern in the Open dialog
    };
    // How well a file suits a template.
    enum Confidence { yesAttemptForeign = 3, yesAttemptNative = 4, yesAlreadyOpen = 5 };

    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);
    ~CDocTemplate() override = default;

    virtual void LoadTemplate();
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    virtual Confidence MatchDocType(const unsigned short* lpszPathName, unsigned long fileType,
                                    CDocument*& rpDocMatch);
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual CDocument* OpenDocumentFile(const unsigned short* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual void OnIdle();

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pViewClass;
    CRuntimeClass* m_pFrameClass;
    CString m_strDocStrings;
};
