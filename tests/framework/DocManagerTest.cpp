#include "framework/CArchive.h"
#include "framework/CArchiveException.h"
#include "framework/CDocManager.h"
#include "framework/CDocument.h"
#include "framework/CFileDialog.h"
#include "framework/CFrameWnd.h"
#include "framework/CMultiDocTemplate.h"
#include "framework/CWinApp.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Alerts.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kIDOK = 1;
constexpr int kIDCancel = 2;
constexpr int kIDYes = 6;
constexpr int kIDNo = 7;

// A document whose contents are one string.
class CTextDoc : public CDocument {
    DECLARE_DYNCREATE(CTextDoc)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            if (s_failStoring)
                AfxThrowArchiveException(CArchiveException::generic);
            ar << m_text;
        } else {
            ar >> m_text;
        }
    }
    void DeleteContents() override { m_text.Empty(); }
    BOOL OnNewDocument() override { return !s_failNew && CDocument::OnNewDocument(); }

    CString m_text;
    static inline bool s_failNew = false;
    static inline bool s_failStoring = false;
};
IMPLEMENT_DYNCREATE(CTextDoc, CDocument)

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
};
IMPLEMENT_DYNCREATE(CTestFrame, CCmdTarget)

class DocManagerTest : public testing::Test {
protected:
    DocManagerTest() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldConfig = old != nullptr ? old : "";
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        HeadlessHost::Reset();
        plat::ui::ClearAlerts();
        m_oxa = AddTemplate(u"Drawing\nDrawing\nDrawing\nDrawing\n.oxa\n\n\nOXAD[*.oxa\nDrawings");
        m_jsox = AddTemplate(u"Script\nScript\nScript\nScript\n.jsox\n\n\nTEXT[*.jsox\nScripts");
    }
    ~DocManagerTest() override {
        Manager()->CloseAllDocuments(TRUE);
        delete m_oxa;
        delete m_jsox;
        CTextDoc::s_failNew = CTextDoc::s_failStoring = false;
        if (m_oldConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    }

    CMultiDocTemplate* AddTemplate(const char16_t* strings) {
        auto* docTemplate =
            new CMultiDocTemplate(0, RUNTIME_CLASS(CTextDoc), RUNTIME_CLASS(CTestFrame), nullptr);
        CString text(strings);
        text.Replace('\n', 13);
        docTemplate->m_strDocStrings = text;
        m_app.AddDocTemplate(docTemplate);
        return docTemplate;
    }
    CDocManager* Manager() { return m_app.m_pDocManager; }
    CTextDoc* NewDocument(CMultiDocTemplate* docTemplate) {
        return static_cast<CTextDoc*>(docTemplate->OpenDocumentFile(nullptr));
    }
    CTextDoc* Open(const std::string& name) {
        return static_cast<CTextDoc*>(m_app.OpenDocumentFile(m_folder.Text(name)));
    }
    // A document of the first template saved as the file given.
    CTextDoc* SavedDocument(const std::string& name, const char16_t* text) {
        CTextDoc* doc = NewDocument(m_oxa);
        doc->m_text = text;
        EXPECT_TRUE(doc->DoSave(m_folder.Text(name), TRUE));
        return doc;
    }

    TempFolder m_folder;
    std::string m_oldConfig;
    CWinApp m_app;
    CMultiDocTemplate* m_oxa;
    CMultiDocTemplate* m_jsox;
};

TEST_F(DocManagerTest, TemplateMatchesByOpenPathThenExtensionIgnoringCase) {
    CTextDoc* open = SavedDocument("open.oxa", u"x");
    const struct {
        const char* name;
        int confidence;
    } cases[] = {{"open.oxa", 5}, {"other.OXA", 4}, {"a.b.oxa", 4}, {"a.oxa.bak", 3}, {"plain", 3}};
    for (const auto& c : cases) {
        CDocument* matched = nullptr;
        EXPECT_EQ(m_oxa->MatchDocType(m_folder.Text(c.name), 0, matched), c.confidence) << c.name;
        EXPECT_EQ(matched, c.confidence == 5 ? open : nullptr) << c.name;
    }
    m_oxa->m_strDocStrings = CString(u"Drawing");
    CDocument* matched = nullptr;
    EXPECT_EQ(m_oxa->MatchDocType(m_folder.Text("other.oxa"), 0, matched), 3);
}

TEST_F(DocManagerTest, OpeningChoosesTheTemplateAndReusesAnOpenDocument) {
    m_folder.Write("a.xyz", "");
    m_folder.Write("b.jsox", "");
    CTextDoc* foreign = Open("a.xyz");
    CTextDoc* script = Open("b.jsox");
    ASSERT_NE(foreign, nullptr);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(foreign->GetDocTemplate(), m_oxa);
    EXPECT_EQ(script->GetDocTemplate(), m_jsox);
    EXPECT_EQ(script->GetTitle(), u"b.jsox");
    EXPECT_FALSE(script->IsModified());

    EXPECT_EQ(Open("b.jsox"), script);
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 2);
}

TEST_F(DocManagerTest, NewDocumentsCountUntitledAndAFailureUsesNoNumber) {
    EXPECT_EQ(NewDocument(m_oxa)->GetTitle(), u"Untitled1");
    CTextDoc::s_failNew = true;
    EXPECT_EQ(NewDocument(m_oxa), nullptr);
    CTextDoc::s_failNew = false;
    EXPECT_EQ(NewDocument(m_oxa)->GetTitle(), u"Untitled2");
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 2);
}

TEST_F(DocManagerTest, FileNewAsksForTheKindWhenThereAreSeveralTemplates) {
    HeadlessHost::AnswerNextModal(kIDCancel);
    m_app.OnFileNew();
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 0);
    m_app.OnFileNew(); // unscripted: the first kind
    EXPECT_EQ(m_oxa->m_docList.GetCount(), 1);
}

TEST_F(DocManagerTest, SaveAsThenReopenRoundTripsTheContents) {
    CTextDoc* doc = NewDocument(m_oxa);
    doc->m_text = u"Hello, world";
    doc->SetModifiedFlag();
    HeadlessHost::AnswerNextModal(kIDOK);
    CFileDialog::ScriptNextPath(m_folder.Text("saved.oxa"));
    ASSERT_TRUE(doc->OnFileSaveAs());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), u"saved.oxa");
    doc->OnCloseDocument();
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 0);

    HeadlessHost::AnswerNextModal(kIDOK);
    CFileDialog::ScriptNextPath(m_folder.Text("saved.oxa"));
    m_app.OnFileOpen();
    ASSERT_EQ(m_oxa->m_docList.GetCount(), 1);
    EXPECT_EQ(static_cast<CTextDoc*>(m_oxa->m_docList.GetHead())->m_text, u"Hello, world");
}

TEST_F(DocManagerTest, PromptOffersEachTemplatesFilterThenAllFiles) {
    CString name(u"/some/folder/Picture.oxa");
    EXPECT_FALSE(Manager()->DoPromptFileName(name, 0, 0, TRUE, nullptr));
    EXPECT_EQ(name, u"/some/folder/Picture.oxa");
    HeadlessHost::AnswerNextModal(kIDOK);
    CFileDialog::ScriptNextPath(CString(u"/chosen.jsox"));
    EXPECT_TRUE(Manager()->DoPromptFileName(name, 0, 0, FALSE, m_jsox));
    EXPECT_EQ(name, u"/chosen.jsox");
    ASSERT_EQ(HeadlessHost::ModalLog().size(), 2u);
    EXPECT_EQ(HeadlessHost::ModalLog()[0], u"\nDrawings|OXAD[*.oxa|Scripts|TEXT[*.jsox||****|");
    EXPECT_EQ(HeadlessHost::ModalLog()[1], u"\nScripts|TEXT[*.jsox||****|");
}

TEST_F(DocManagerTest, AFailedSaveKeepsTheOldFileWhole) {
    CTextDoc* doc = SavedDocument("keep.oxa", u"first version");
    const std::string before = m_folder.Read("keep.oxa");
    doc->m_text = u"second";
    CTextDoc::s_failStoring = true;
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(m_folder.Read("keep.oxa"), before);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("keep.oxa.saving")));
    EXPECT_FALSE(plat::ui::Alerts().empty());
}

TEST_F(DocManagerTest, CorruptFileFailsToOpenAndLeavesNothingOpen) {
    m_folder.Write("bad.oxa", "\xff\xff\xff\xff\xff\xff\xff");
    EXPECT_EQ(Open("bad.oxa"), nullptr);
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 0);
    EXPECT_FALSE(plat::ui::Alerts().empty());
}

TEST_F(DocManagerTest, SaveChangesAnswersDecideWhetherClosingGoesOn) {
    CTextDoc* doc = SavedDocument("answers.oxa", u"saved");
    doc->m_text = u"edited";
    doc->SetModifiedFlag();
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_FALSE(doc->SaveModified());
    HeadlessHost::AnswerNextModal(kIDNo);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(doc->IsModified());
    HeadlessHost::AnswerNextModal(kIDYes);
    doc->OnFileClose();
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(Open("answers.oxa")->m_text, u"edited");
}

TEST_F(DocManagerTest, QuittingWithTwoModifiedDocumentsReviewsOnce) {
    CTextDoc* first = SavedDocument("one.oxa", u"1");
    CTextDoc* second = SavedDocument("two.oxa", u"2");
    first->m_text = second->m_text = u"changed";
    first->SetModifiedFlag();
    second->SetModifiedFlag();
    m_app.m_bReviewChanges = 1;
    m_app.m_nClosingCommand = ID_APP_EXIT;

    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_FALSE(m_app.SaveAllModified());
    HeadlessHost::AnswerNextModal(kIDNo);
    EXPECT_TRUE(m_app.SaveAllModified());
    EXPECT_EQ(HeadlessHost::ModalLog().size(), 2u);

    HeadlessHost::AnswerNextModal(kIDOK); // review each
    HeadlessHost::AnswerNextModal(kIDYes);
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_FALSE(m_app.SaveAllModified());
    EXPECT_FALSE(first->IsModified());
    EXPECT_TRUE(second->IsModified());
    EXPECT_TRUE(first->IsAlreadyPromptedToSave());
}

TEST_F(DocManagerTest, DescriptorIsTheFileNameCutTo255Bytes) {
    CTextDoc* doc = NewDocument(m_oxa);
    const struct {
        std::u16string path;
        std::string descriptor;
    } cases[] = {{u"/a/b/Scene.oxa", "Scene.oxa"},
                 {u"/a/b.c/Plain", "Plain"},
                 {u"/x/" + std::u16string(300, u'n'), std::string(255, 'n')}};
    for (const auto& c : cases) {
        doc->m_strPathName = CString(c.path.c_str());
        unsigned char descriptor[256] = {};
        doc->GetDescriptor(descriptor);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(descriptor + 1), descriptor[0]), c.descriptor);
    }
}

TEST_F(DocManagerTest, EventSaveAddsTheExtensionOnlyToABareShortName) {
    CTextDoc* doc = NewDocument(m_oxa);
    const struct {
        std::string given;
        std::string written;
    } cases[] = {{"Drawing", "Drawing.oxa"},
                 {"Drawing.old", "Drawing.old"},
                 {std::string(28, 'n'), std::string(28, 'n')}};
    for (const auto& c : cases) {
        doc->DoAESave(m_folder.Text(c.given), 0);
        EXPECT_TRUE(std::filesystem::exists(m_folder.Path(c.written))) << c.given;
    }
}

} // namespace
