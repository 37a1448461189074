#include "framework/application/CCmdUI.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/documents/CDocManager.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/windows/CMDIFrameWnd.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kIDOK = 1;
constexpr int kIDCancel = 2;
constexpr int kIDYes = 6;
constexpr int kIDNo = 7;

using DocManagerTest = DocumentFixture;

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
    EXPECT_EQ(HeadlessHost::ModalLog()[0], u"\nDrawings|OXAD[*.oxa|Scripts|TEXT[*.jsox|All Files|****|");
    EXPECT_EQ(HeadlessHost::ModalLog()[1], u"\nScripts|TEXT[*.jsox|All Files|****|");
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

    // The review goes through the windows front to back: the newest first.
    HeadlessHost::AnswerNextModal(kIDOK); // review each
    HeadlessHost::AnswerNextModal(kIDYes);
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_FALSE(m_app.SaveAllModified());
    EXPECT_FALSE(second->IsModified());
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(second->IsAlreadyPromptedToSave());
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

TEST_F(DocManagerTest, AFailedOpenGivesTheActivityBackToThePreviousChild) {
    CMDIFrameWnd mainFrame;
    m_app.m_pMainWnd = &mainFrame;
    CMultiDocTemplate* children =
        AddTemplate(u"Child\nChild\nChild\nChild\n.child", RUNTIME_CLASS(CTestChildFrame));
    CTextDoc* first = NewDocument(children);
    CTextDoc* second = NewDocument(children);
    EXPECT_EQ(mainFrame.MDIGetActive(), FrameOf(second));
    mainFrame.MDIActivate(FrameOf(first));
    EXPECT_EQ(mainFrame.MDIGetActive(), FrameOf(first));

    m_folder.Write("bad.child", "\xff\xff\xff\xff\xff");
    EXPECT_EQ(m_app.OpenDocumentFile(m_folder.Text("bad.child")), nullptr);
    EXPECT_EQ(mainFrame.MDIGetActive(), FrameOf(first));
    EXPECT_EQ(CWnd::GetActiveWindow(), FrameOf(first));
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 2);

    // The main window offers commands to its active child first, and so to its document.
    CCmdUI ui;
    ui.m_nID = 57603; // save
    ui.DoUpdate(&mainFrame, TRUE);
    EXPECT_TRUE(ui.m_bEnabled);

    // Opening a document that is open already brings its frame forward.
    ASSERT_TRUE(second->DoSave(m_folder.Text("second.child"), TRUE));
    EXPECT_EQ(m_app.OpenDocumentFile(m_folder.Text("second.child")), second);
    EXPECT_EQ(mainFrame.MDIGetActive(), FrameOf(second));
    m_app.m_pMainWnd = nullptr;
}

TEST_F(DocManagerTest, QuittingWithSheetsAsksEachDocumentInTurn) {
    CTextDoc* first = SavedDocument("one.oxa", u"1");
    CTextDoc* second = SavedDocument("two.oxa", u"2");
    first->m_text = u"first edit";
    second->m_text = u"second edit";
    first->SetModifiedFlag();
    second->SetModifiedFlag();
    m_app.m_bSheetPrompt = 1;
    m_app.m_bSheetClose = 1;
    m_app.m_nClosingCommand = ID_APP_EXIT;

    EXPECT_FALSE(m_app.SaveAllModified());
    EXPECT_EQ(first->GetOpenSheetID(), int(ID_APP_EXIT));
    EXPECT_FALSE(second->IsSheetAttached());
    EXPECT_EQ(plat::ui::Alerts().size(), 1u);

    // Saving from the first sheet goes on to the next modified document, which asks in its turn.
    EXPECT_TRUE(first->OnCmdMsg(1, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(first->IsSheetAttached());
    EXPECT_EQ(second->GetOpenSheetID(), int(ID_APP_EXIT));
    EXPECT_EQ(plat::ui::Alerts().size(), 2u);
    EXPECT_TRUE(second->OnCmdMsg(kIDNo, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(second->IsSheetAttached());
    CTextDoc onDisk;
    onDisk.m_bAutoDelete = FALSE;
    ASSERT_TRUE(onDisk.OnOpenDocument(m_folder.Text("one.oxa")));
    EXPECT_EQ(onDisk.m_text, u"first edit");
    ASSERT_TRUE(onDisk.OnOpenDocument(m_folder.Text("two.oxa")));
    EXPECT_EQ(onDisk.m_text, u"2");
}

} // namespace
