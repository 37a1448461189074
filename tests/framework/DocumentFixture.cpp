#include "DocumentFixture.h"

#include "framework/exceptions/CArchiveException.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"

#include <cstdlib>
#include <stdexcept>

IMPLEMENT_DYNCREATE(CTextDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestFrame, CCmdTarget)
IMPLEMENT_DYNCREATE(CTestChildFrame, CCmdTarget)

void CTextDoc::Serialize(CArchive& ar) {
    if (s_throwsForeign)
        throw std::runtime_error("foreign");
    if (ar.IsStoring()) {
        if (s_failStoring)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << m_text;
    } else {
        if (s_readsObject)
            delete ar.ReadObject(nullptr);
        ar >> m_text;
    }
}

DocumentFixture::DocumentFixture() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_oldConfig = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    HeadlessHost::Reset();
    CString::AddStringTableForSearch("dod2az"); // as the application's start-up does
    plat::ui::ClearAlerts();
    m_oxa = AddTemplate(u"Drawing\nDrawing\nDrawing\nDrawing\n.oxa\n\n\nOXAD[*.oxa\nDrawings");
    m_jsox = AddTemplate(u"Script\nScript\nScript\nScript\n.jsox\n\n\nTEXT[*.jsox\nScripts");
}

DocumentFixture::~DocumentFixture() {
    Manager()->CloseAllDocuments(TRUE);
    POSITION pos = Manager()->GetFirstDocTemplatePosition();
    while (pos != nullptr)
        delete Manager()->GetNextDocTemplate(pos);
    CTextDoc::s_failNew = CTextDoc::s_failStoring = CTextDoc::s_readsObject = CTextDoc::s_throwsForeign =
        false;
    if (m_oldConfig.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
}

CMultiDocTemplate* DocumentFixture::AddTemplate(const char16_t* strings, CRuntimeClass* frameClass) {
    auto* docTemplate =
        new CMultiDocTemplate(0, RUNTIME_CLASS(CTextDoc), frameClass, RUNTIME_CLASS(CTestView));
    CString text(strings);
    text.Replace('\n', 13);
    docTemplate->m_strDocStrings = text;
    m_app.AddDocTemplate(docTemplate);
    return docTemplate;
}

CTextDoc* DocumentFixture::SavedDocument(const std::string& name, const char16_t* text) {
    CTextDoc* doc = NewDocument(m_oxa);
    doc->m_text = text;
    EXPECT_TRUE(doc->DoSave(m_folder.Text(name), TRUE));
    return doc;
}

CFrameWnd* DocumentFixture::FrameOf(CDocument* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    return view != nullptr ? view->GetParentFrame() : nullptr;
}

CString DocumentFixture::WindowText(CWnd* wnd) {
    CString text;
    wnd->GetWindowText(text);
    return text;
}
