#pragma once

#include "framework/documents/CDocTemplate.h"
#include "framework/objects/ListClasses.h"

#include <cstdint>

// A template with any number of open documents, each in its own frame; new documents are
// titled Untitled1, Untitled2 ...
class CMultiDocTemplate : public CDocTemplate {
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    // Null path: a new untitled document. On failure the document and its frame are gone.
    CDocument* OpenDocumentFile(const unsigned short* lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    CPtrList m_docList;
    uint32_t m_nUntitledCount = 0;
};
