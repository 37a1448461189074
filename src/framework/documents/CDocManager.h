#pragma once

#include "framework/application/CCmdTarget.h"
#include "framework/objects/ListClasses.h"

class CDocTemplate;
class CDocument;

// The application's document templates: picks the template that opens a file, runs New and
// Open, and drives the save review when the user closes or quits.
class CDocManager : public CCmdTarget {
public:
    CDocManager() = default;
    ~CDocManager() override;

    // Null is ignored; the template is loaded and kept in registration order, not owned.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const;
    virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(const unsigned short* lpszFileName);
    // False when the user cancels.
    virtual BOOL SaveAllModified();
    virtual BOOL SaveNextModified(CDocument* pDocument);
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    virtual void OnFileNew();
    virtual void OnFileOpen();

    CPtrList m_templateList;
};
