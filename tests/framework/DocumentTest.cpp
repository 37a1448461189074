#include "framework/application/CCmdUI.h"
#include "framework/archive/Win32File.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CFileException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/exceptions/CUserException.h"
#include "framework/windows/CMDIContainerWnd.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kIDCancel = 2;
constexpr int kIDYes = 6;
constexpr UINT kIDFileClose = 57602;
constexpr UINT kIDFileSave = 57603;
constexpr UINT kIDSheetSave = 1;
constexpr UINT kIDSheetCancel = 2;
constexpr UINT kIDSheetDontSave = 7;

using DocumentTest = DocumentFixture;

CView* ViewAt(CDocument* doc, int index) {
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    while (index-- > 0)
        view = doc->GetNextView(pos);
    return view;
}

bool LastAlertMentions(const CString& text) {
    const auto& alerts = plat::ui::Alerts();
    return !alerts.empty() && alerts.back().text.find(reinterpret_cast<const char16_t*>(
                                  static_cast<const unsigned short*>(text))) != std::u16string::npos;
}

TEST_F(DocumentTest, ANewDocumentGetsAFrameWithItsViewAndTitle) {
    CTextDoc* doc = NewDocument(m_oxa);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(frame->GetActiveView(), ViewAt(doc, 0));
    EXPECT_EQ(doc->GetActiveView(), ViewAt(doc, 0));
    EXPECT_EQ(CWnd::GetActiveWindow(), frame);
    EXPECT_TRUE(frame->WinIsWindowVisible());
    EXPECT_EQ(frame->m_nWindow, 0);
    EXPECT_EQ(WindowText(frame), u"Untitled1");
    // Not on disk yet: the proxy icon shows the kind of file it will be.
    EXPECT_TRUE(frame->m_strProxyPath.IsEmpty());
    EXPECT_EQ(frame->m_nProxyType, doc->GetFileType());
    EXPECT_FALSE(frame->m_bWindowModified);
    doc->SetModifiedFlag();
    EXPECT_TRUE(frame->m_bWindowModified);
}

TEST_F(DocumentTest, LoadAndSaveFailuresAreReportedByTheirKind) {
    CTextDoc* doc = NewDocument(m_oxa);
    const CString path(u"/some/Drawing.oxa");
    CUserException user;
    CMemoryException memory;
    CArchiveException badClass(CArchiveException::badClass);
    CArchiveException generic(CArchiveException::generic);
    CFileException denied(CFileException::accessDenied, -54, path);
    unsigned short ownMessage[256] = {};
    ASSERT_TRUE(denied.GetErrorMessage(ownMessage, 256));
    const CString deniedText(ownMessage);
    const struct {
        CException* e;
        const char16_t* shown; // null: nothing shown
    } cases[] = {
        {&user, nullptr},
        {&memory, u"not enough memory"},
        {&badClass, u"damaged or in a format"},
        {&generic, u"could not be opened"},
        {&denied, reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(deniedText))},
        {nullptr, u"could not be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        plat::ui::ClearAlerts();
        doc->ReportSaveLoadException(path, c.e, FALSE, 58645);
        if (c.shown == nullptr) {
            EXPECT_TRUE(plat::ui::Alerts().empty());
            continue;
        }
        EXPECT_TRUE(LastAlertMentions(CString(c.shown)));
        if (c.e != &memory) {
            EXPECT_TRUE(LastAlertMentions(path));
        }
    }
}

TEST_F(DocumentTest, FramesOfOneDocumentAreNumberedOnlyWhileThereAreSeveral) {
    CTextDoc* doc = NewDocument(m_oxa);
    CFrameWnd* first = FrameOf(doc);
    CFrameWnd* second = m_oxa->CreateNewFrame(doc, first);
    ASSERT_NE(second, nullptr);
    m_oxa->InitialUpdateFrame(second, doc, TRUE);
    EXPECT_EQ(first->m_nWindow, 1);
    EXPECT_EQ(second->m_nWindow, 2);
    EXPECT_EQ(WindowText(first), u"Untitled1:1");
    EXPECT_EQ(WindowText(second), u"Untitled1:2");
    EXPECT_EQ(doc->GetActiveView(), ViewAt(doc, 1)); // the second frame is in front

    doc->SetPathName(m_folder.Text("sub/Scene.oxa"), FALSE);
    EXPECT_EQ(WindowText(second), u"Scene.oxa:2");

    second->DestroyWindow();
    EXPECT_EQ(first->m_nWindow, 0);
    EXPECT_EQ(WindowText(first), u"Scene.oxa");
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 1);
}

TEST_F(DocumentTest, TitleIsTheLastPathComponent) {
    CTextDoc* doc = NewDocument(m_oxa);
    const struct {
        const char16_t* path;
        const char16_t* title;
    } cases[] = {{u"/a/b/Doc", u"Doc"}, {u"Doc", u"Doc"}, {u"/a/b.c/d.oxa", u"d.oxa"}};
    for (const auto& c : cases) {
        doc->SetPathName(CString(c.path), FALSE);
        EXPECT_EQ(doc->GetTitle(), c.title);
        EXPECT_EQ(WindowText(FrameOf(doc)), c.title);
    }
}

TEST_F(DocumentTest, ClosingTheLastFrameClosesAndDestroysTheDocument) {
    CTextDoc* kept = NewDocument(m_oxa);
    kept->m_bAutoDelete = FALSE;
    NewDocument(m_oxa);
    ASSERT_EQ(Manager()->GetOpenDocumentCount(), 2);
    POSITION pos = m_oxa->GetFirstDocPosition();
    m_oxa->GetNextDoc(pos);
    FrameOf(m_oxa->GetNextDoc(pos))->OnClose();
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 1);

    FrameOf(kept)->DestroyWindow();
    EXPECT_EQ(kept->GetActiveView(), nullptr);
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 1);
    delete kept;
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 0);
}

TEST_F(DocumentTest, UpdatesGoToEveryViewButTheSender) {
    CTextDoc* doc = NewDocument(m_oxa);
    CFrameWnd* second = m_oxa->CreateNewFrame(doc, FrameOf(doc));
    m_oxa->InitialUpdateFrame(second, doc, TRUE);
    auto* sender = static_cast<CTestView*>(ViewAt(doc, 0));
    auto* other = static_cast<CTestView*>(ViewAt(doc, 1));
    sender->m_updates.clear();
    other->m_updates.clear();
    doc->UpdateAllViews(sender, 7);
    EXPECT_TRUE(sender->m_updates.empty());
    ASSERT_EQ(other->m_updates.size(), 1u);
    EXPECT_EQ(other->m_updates[0].sender, sender);
    EXPECT_EQ(other->m_updates[0].hint, 7);
}

TEST_F(DocumentTest, OpeningAnEmptyFileGivesAnEmptyUnmodifiedDocument) {
    m_folder.Write("empty.oxa", "");
    CTextDoc* doc = Open("empty.oxa");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->m_text.IsEmpty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(plat::ui::Alerts().empty());
}

TEST_F(DocumentTest, AFileNamingAnUnknownClassIsReportedAsUnreadableAndLeftAlone) {
    const std::string bytes("\xff\xff\x01\x00\x07\x00"
                            "CNoSuch",
                            13);
    m_folder.Write("unknown.oxa", bytes);
    CTextDoc::s_readsObject = true;
    CTextDoc* doc = NewDocument(m_oxa);
    doc->m_text = u"before";
    EXPECT_FALSE(doc->OnOpenDocument(m_folder.Text("unknown.oxa")));
    EXPECT_TRUE(doc->m_text.IsEmpty());
    EXPECT_TRUE(LastAlertMentions(m_folder.Text("unknown.oxa")));
    EXPECT_TRUE(LastAlertMentions(CString(u"damaged or in a format")));
    EXPECT_EQ(m_folder.Read("unknown.oxa"), bytes);
}

TEST_F(DocumentTest, AnyOtherFailureWhileSerialisingIsReportedAndKeepsTheFile) {
    CTextDoc* doc = SavedDocument("foreign.oxa", u"kept");
    const std::string before = m_folder.Read("foreign.oxa");
    CTextDoc::s_throwsForeign = true;
    doc->m_text = u"lost";
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_TRUE(LastAlertMentions(m_folder.Text("foreign.oxa")));
    EXPECT_EQ(m_folder.Read("foreign.oxa"), before);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("foreign.oxa.saving")));
    plat::ui::ClearAlerts();
    EXPECT_FALSE(doc->OnOpenDocument(m_folder.Text("foreign.oxa")));
    EXPECT_TRUE(doc->m_text.IsEmpty());
    EXPECT_TRUE(LastAlertMentions(m_folder.Text("foreign.oxa")));
}

TEST_F(DocumentTest, ASaveWhoseFileCannotBeCreatedShowsTheFileError) {
    CTextDoc* doc = NewDocument(m_oxa);
    const CString path = m_folder.Text("missing-folder/x.oxa");
    EXPECT_FALSE(doc->DoSave(path, TRUE));
    EXPECT_TRUE(LastAlertMentions(path));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("missing-folder")));
}

TEST_F(DocumentTest, SavingGivesTheFileTheApplicationsCreatorAndTheDocumentsType) {
    m_app.m_creator = 0x4F52564Bu;         // 'ORVK'
    m_app.m_defaultFileType = 0x4F584144u; // 'OXAD'
    m_folder.Write("typed.oxa", "old contents");
    CTextDoc* doc = NewDocument(m_oxa);
    doc->m_text = u"new";
    ASSERT_TRUE(doc->DoSave(m_folder.Text("typed.oxa"), TRUE));
    WIN32_FIND_DATA found = {};
    HANDLE find = FindFirstFile(m_folder.Text("typed.oxa"), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(found.fileType, 0x4F584144u);
    EXPECT_EQ(found.creator, 0x4F52564Bu);
    EXPECT_EQ(FrameOf(doc)->m_strProxyPath, CString(m_folder.Text("typed.oxa")));
}

TEST_F(DocumentTest, SavingThroughALinkReplacesItsTargetAndKeepsThePermissions) {
    namespace fs = std::filesystem;
    fs::create_directory(m_folder.Path("real"));
    m_folder.Write("real/target.oxa", "old contents");
    fs::permissions(m_folder.Path("real/target.oxa"), fs::perms(0640));
    fs::create_symlink(m_folder.Path("real/target.oxa"), m_folder.Path("link.oxa"));
    CTextDoc* doc = NewDocument(m_oxa);
    doc->m_text = u"new";
    ASSERT_TRUE(doc->DoSave(m_folder.Text("link.oxa"), TRUE));
    EXPECT_TRUE(fs::is_symlink(m_folder.Path("link.oxa")));
    EXPECT_EQ(fs::status(m_folder.Path("real/target.oxa")).permissions(), fs::perms(0640));
    EXPECT_FALSE(fs::exists(m_folder.Path("real/target.oxa.saving")));
    plat::ui::ClearAlerts();
    CTextDoc* reopened = Open("real/target.oxa");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->m_text, CString(u"new"));
}

TEST_F(DocumentTest, SaveAsOfAnUntitledDocumentProposesItsTitleCutAtASpecialCharacter) {
    CTextDoc* doc = NewDocument(m_oxa);
    doc->SetTitle(CString(u"a:b"));
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_FALSE(doc->OnFileSaveAs());
    ASSERT_EQ(m_app.m_proposedNames.size(), 1u);
    EXPECT_EQ(m_app.m_proposedNames[0], u"a");
}

TEST_F(DocumentTest, SaveModifiedOfAnUnmodifiedDocumentAsksNothing) {
    CTextDoc* doc = NewDocument(m_oxa);
    doc->SetOpenSheetID(int(kIDFileClose));
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(doc->GetOpenSheetID(), 0);
    EXPECT_TRUE(HeadlessHost::ModalLog().empty());
}

TEST_F(DocumentTest, CommandsGoToTheDocumentThenItsTemplate) {
    CTextDoc* doc = NewDocument(m_oxa);
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(doc->OnCmdMsg(kIDFileSave, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(doc));
    EXPECT_FALSE(doc->OnCmdMsg(4242, CN_COMMAND, nullptr, &info));

    CCmdUI ui;
    ui.m_nID = kIDFileSave;
    ui.DoUpdate(FrameOf(doc), TRUE);
    EXPECT_TRUE(ui.m_bEnabled);
}

class SheetTest : public DocumentFixture {
protected:
    SheetTest() {
        m_app.m_bSheetPrompt = 1;
        m_app.m_bSheetClose = 1;
        m_doc = SavedDocument("sheet.oxa", u"saved");
        m_doc->m_text = u"edited";
        m_doc->SetModifiedFlag();
        m_frame = FrameOf(m_doc);
    }

    CTextDoc* m_doc;
    CFrameWnd* m_frame;
};

TEST_F(SheetTest, ClosingShowsASheetAndTheSaveAnswerClosesAfterSaving) {
    EXPECT_TRUE(m_frame->m_bWindowModified);
    m_doc->OnFileClose();
    ASSERT_EQ(Manager()->GetOpenDocumentCount(), 1);
    EXPECT_TRUE(m_doc->IsSheetAttached());
    EXPECT_FALSE(m_frame->IsWindowEnabled());
    EXPECT_TRUE(LastAlertMentions(CString(u"sheet.oxa\u201D before closing")));
    EXPECT_TRUE(HeadlessHost::ModalLog().empty()); // a sheet does not hold the application

    // While the sheet is up the frame's commands show disabled.
    CCmdUI ui;
    ui.m_nID = kIDFileSave;
    ui.DoUpdate(m_frame, TRUE);
    EXPECT_FALSE(ui.m_bEnabled);

    EXPECT_TRUE(m_doc->OnCmdMsg(kIDSheetSave, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(Open("sheet.oxa")->m_text, u"edited");
}

TEST_F(SheetTest, CancelKeepsTheDocumentAndDontSaveClosesWithoutSaving) {
    const std::string saved = m_folder.Read("sheet.oxa");
    m_doc->OnFileClose();
    EXPECT_TRUE(m_doc->OnCmdMsg(kIDSheetCancel, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(m_doc->IsSheetAttached());
    EXPECT_TRUE(m_frame->IsWindowEnabled());
    EXPECT_TRUE(m_doc->IsModified());
    // Answers that come with no sheet open do nothing.
    EXPECT_FALSE(m_doc->OnCmdMsg(kIDSheetSave, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(m_doc->OnCmdMsg(kIDSheetDontSave, CN_COMMAND, nullptr, nullptr));

    m_doc->OnFileClose();
    EXPECT_TRUE(m_doc->OnCmdMsg(kIDSheetDontSave, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Manager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(m_folder.Read("sheet.oxa"), saved);
}

TEST_F(SheetTest, CancellingASheetInATabbedContainerCancelsTheContainersClose) {
    CMultiDocTemplate* children =
        AddTemplate(u"Child\nChild\nChild\nChild\n.child", RUNTIME_CLASS(CTestChildFrame));
    CTextDoc* doc = NewDocument(children);
    doc->SetModifiedFlag();
    CMDIContainerWnd container;
    container.m_bCloseRequested = TRUE;
    static_cast<CMDIChildWnd*>(FrameOf(doc))->m_pParentContainer = &container;
    doc->OnFileClose();
    EXPECT_TRUE(doc->IsSheetAttached());
    EXPECT_TRUE(doc->OnCmdMsg(kIDSheetCancel, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(container.m_bCloseRequested);
    static_cast<CMDIChildWnd*>(FrameOf(doc))->m_pParentContainer = nullptr;
}

TEST_F(SheetTest, WithoutAViewThereIsNoSheetToShow) {
    m_app.m_bSheetClose = 0;
    m_doc->m_bAutoDelete = FALSE;
    m_frame->DestroyWindow();
    EXPECT_FALSE(m_doc->SaveModified());
    EXPECT_TRUE(plat::ui::Alerts().empty());
    delete m_doc;
}

TEST_F(DocumentTest, SaveAllModifiedStopsAtTheFirstCancelledDocument) {
    CTextDoc* first = SavedDocument("first.oxa", u"1");
    CTextDoc* second = SavedDocument("second.oxa", u"2");
    first->SetModifiedFlag();
    second->SetModifiedFlag();
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_FALSE(m_oxa->SaveAllModified());
    EXPECT_EQ(HeadlessHost::ModalLog().size(), 1u);
    EXPECT_TRUE(second->IsModified());

    HeadlessHost::AnswerNextModal(kIDYes);
    HeadlessHost::AnswerNextModal(kIDYes);
    EXPECT_TRUE(m_oxa->SaveAllModified());
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
}

} // namespace
