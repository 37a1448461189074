#pragma once

#include "framework/application/CWinApp.h"
#include "framework/archive/CArchive.h"
#include "framework/documents/CDocManager.h"
#include "framework/documents/CDocument.h"
#include "framework/documents/CMultiDocTemplate.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CMDIChildWnd.h"
#include "framework/windows/CView.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A document whose contents are one string.
class CTextDoc : public CDocument {
    DECLARE_DYNCREATE(CTextDoc)
public:
    void Serialize(CArchive& ar) override;
    void DeleteContents() override { m_text.Empty(); }
    BOOL OnNewDocument() override { return !s_failNew && CDocument::OnNewDocument(); }

    CString m_text;
    static inline bool s_failNew = false;
    static inline bool s_failStoring = false;
    static inline bool s_readsObject = false;   // a stored object comes before the text
    static inline bool s_throwsForeign = false; // serialising fails with an exception not of the framework
};

// A view that notes what it is told.
class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject*) override { m_updates.push_back({pSender, lHint}); }

    struct Update {
        CView* sender;
        LPARAM hint;
    };
    std::vector<Update> m_updates;
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
};

class CTestChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChildFrame)
};

// Notes the name each save or open dialog proposes.
class CTestApp : public CWinApp {
public:
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override {
        m_proposedNames.push_back(fileName);
        return CWinApp::DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
    }

    std::vector<CString> m_proposedNames;
};

// An application with two templates, ".oxa" drawings and ".jsox" scripts, in a private
// configuration folder.
class DocumentFixture : public testing::Test {
protected:
    DocumentFixture();
    ~DocumentFixture() override;

    CMultiDocTemplate* AddTemplate(const char16_t* strings,
                                   CRuntimeClass* frameClass = RUNTIME_CLASS(CTestFrame));
    CDocManager* Manager() { return m_app.m_pDocManager; }
    CTextDoc* NewDocument(CMultiDocTemplate* docTemplate) {
        return static_cast<CTextDoc*>(docTemplate->OpenDocumentFile(nullptr));
    }
    CTextDoc* Open(const std::string& name) {
        return static_cast<CTextDoc*>(m_app.OpenDocumentFile(m_folder.Text(name)));
    }
    // A document of the first template saved as the file given.
    CTextDoc* SavedDocument(const std::string& name, const char16_t* text);
    static CFrameWnd* FrameOf(CDocument* doc);
    static CString WindowText(CWnd* wnd);

    TempFolder m_folder;
    std::string m_oldConfig;
    CTestApp m_app;
    CMultiDocTemplate* m_oxa;
    CMultiDocTemplate* m_jsox;
};
