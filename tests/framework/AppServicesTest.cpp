#include "framework/application/AfxMessageBox.h"
#include "framework/application/CCmdUI.h"
#include "framework/application/CWinApp.h"
#include "framework/application/UMMCursor.h"
#include "framework/application/WinCursor.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuImplBase.h"
#include "framework/windows/CImplBase.h"
#include "platform/host/Alerts.h"

#include "framework/DocumentFixture.h"
#include "framework/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::u16string Text(const CString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()), size_t(s.GetLength()));
}

// An application whose recent-file list lives in a private preference folder, and whose
// documents open only when their path says so.
class CRecentApp : public CWinApp {
public:
    CDocument* OpenDocumentFile(const unsigned short* path) override {
        opened.push_back(Text(CString(path)));
        return nullptr;
    }
    std::vector<std::u16string> opened;
};

class AppServicesTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        CString::AddStringTableForSearch("dod2az"); // as the application's start-up does
        m_app = std::make_unique<CRecentApp>();
        m_menu.CreatePopupMenu(CString(u"File"));
        m_menu.WinAppendMenu(0, 57601, reinterpret_cast<const unsigned short*>(u"New"));
        m_menu.WinAppendMenu(MF_SEPARATOR);
        m_menu.WinAppendMenu(0, ID_APP_EXIT, reinterpret_cast<const unsigned short*>(u"Quit"));
    }
    void TearDown() override {
        m_app.reset();
        unsetenv("XDG_CONFIG_HOME");
    }

    // The menu's items as "id text", after a rebuild of the recent-file items.
    std::vector<std::string> Rebuild(CCmdUI& cmdUI) {
        cmdUI.m_nID = ID_FILE_MRU_FILE1;
        cmdUI.m_pMenu = &m_menu;
        cmdUI.m_nIndex = 1;
        m_app->OnUpdateRecentFileMenu(&cmdUI);
        std::vector<std::string> items;
        for (int i = 0; i < m_menu.GetMenuItemCount(); ++i) {
            CString text;
            m_menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
            const std::u16string t = Text(text);
            items.push_back(std::to_string(m_menu.GetMenuItemID(i)) + " " + std::string(t.begin(), t.end()));
        }
        return items;
    }

    TempFolder m_folder;
    std::unique_ptr<CRecentApp> m_app;
    CMenu m_menu;
};

TEST_F(AppServicesTest, RecentFileMenuNumbersItemsAboveQuitAndShowsRepeatedNamesByPath) {
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/work/one/Scene.oxa"));
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/work/Single.oxa"));
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/work/two/Scene.oxa"));
    CCmdUI cmdUI;
    EXPECT_EQ(Rebuild(cmdUI),
              (std::vector<std::string>{"57601 New", "57616 1 /work/two/Scene.oxa", "57617 2 Single.oxa",
                                        "57618 3 /work/one/Scene.oxa", "0 ", "57665 Quit"}));
    EXPECT_TRUE(cmdUI.m_bEnabled);
    EXPECT_EQ(cmdUI.m_nIndex, 0);
    EXPECT_EQ(cmdUI.m_nIndexMax, 6);

    // Rebuilding replaces the items; the tenth is numbered 10.
    for (int i = 0; i < 12; ++i) {
        const std::u16string path = u"/f/" + std::u16string(1, char16_t('a' + i));
        m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(path.c_str()));
    }
    const std::vector<std::string> items = Rebuild(cmdUI);
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[1], "57616 1 l");
    EXPECT_EQ(items[10], "57625 10 c");
}

TEST_F(AppServicesTest, EmptyRecentFileListShowsOneDisabledItem) {
    CCmdUI cmdUI;
    const std::vector<std::string> items = Rebuild(cmdUI);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1], "57616 No Recent Files");
    EXPECT_NE(m_menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_FALSE(cmdUI.m_bEnabled);
}

TEST_F(AppServicesTest, ARecentFileThatNoLongerOpensLeavesTheList) {
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/gone/a.oxa"));
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/gone/b.oxa"));
    EXPECT_TRUE(m_app->OnOpenRecentFile(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(m_app->opened, std::vector<std::u16string>{u"/gone/a.oxa"});
    CString first;
    EXPECT_TRUE(m_app->RecentFilesGet(0, &first));
    EXPECT_EQ(Text(first), u"/gone/b.oxa");
    EXPECT_FALSE(m_app->RecentFilesGet(1, &first));
}

TEST_F(AppServicesTest, EveryListedRecentFileStaysEnabledAndOpensThroughTheCommandMap) {
    for (char16_t c = u'a'; c <= u'j'; ++c) {
        const std::u16string path = u"/r/" + std::u16string(1, c);
        m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(path.c_str()));
    }
    CCmdUI rebuild;
    ASSERT_EQ(Rebuild(rebuild).size(), 13u);
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE10; ++id) {
        SCOPED_TRACE(id);
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        cmdUI.m_bEnabled = TRUE;
        cmdUI.DoUpdate(m_app->GetCmdTarget(), TRUE);
        EXPECT_TRUE(cmdUI.m_bEnabled);
    }
    // The seventh item is the seventh most recent file.
    EXPECT_TRUE(m_app->GetCmdTarget()->OnCmdMsg(ID_FILE_MRU_FILE1 + 6, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_app->opened, std::vector<std::u16string>{u"/r/d"});
    EXPECT_FALSE(m_app->GetCmdTarget()->OnCmdMsg(ID_FILE_MRU_FILE10 + 1, CN_COMMAND, nullptr, nullptr));
}

TEST_F(AppServicesTest, BusyStateFollowsTheWaitCursorCount) {
    m_app->DoWaitCursor(1);
    m_app->DoWaitCursor(1);
    m_app->DoWaitCursor(-1);
    EXPECT_TRUE(UMMCursor::sInAnimatedCursor);
    m_app->SuspendWaitCursor();
    EXPECT_EQ(WinGetCursor(), 0u); // the arrow
    EXPECT_EQ(m_app->ResumeWaitCursor(), 0);
    m_app->DoWaitCursor(-1);
    EXPECT_FALSE(UMMCursor::sInAnimatedCursor);
    m_app->DoWaitCursor(-1);
    EXPECT_EQ(m_app->m_nWaitCursorCount, 0);
    m_app->SuspendWaitCursor(); // not busy: nothing to suspend
    EXPECT_EQ(m_app->ResumeWaitCursor(), 0);
}

TEST_F(AppServicesTest, MessageBoxesGoThroughTheApplication) {
    class CBoxApp : public CWinApp {
    public:
        int DoMessageBox(const unsigned short* prompt, UINT type, UINT helpID) override {
            shown.push_back({Text(CString(prompt)), type, helpID});
            return CWinApp::DoMessageBox(prompt, type, helpID);
        }
        struct Shown {
            std::u16string text;
            UINT type;
            UINT help;
        };
        std::vector<Shown> shown;
    };
    m_app.reset();
    CBoxApp app;
    CString::DefineString("AppServicesTest", 4712, reinterpret_cast<const unsigned short*>(u"Disk full"));
    CString::AddStringTableForSearch("AppServicesTest");
    plat::ui::ClearAlerts();
    plat::ui::PushAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(4712, 0x30), IDCANCEL);
    AfxMessageBox(4712, 0, 99);
    ASSERT_EQ(app.shown.size(), 2u);
    EXPECT_EQ(app.shown[0].text, u"Disk full");
    EXPECT_EQ(app.shown[0].type, 0x30u);
    EXPECT_EQ(app.shown[0].help, 4712u); // -1 stands for the string's own identifier
    EXPECT_EQ(app.shown[1].help, 99u);
    ASSERT_EQ(plat::ui::Alerts().size(), 2u);
    EXPECT_EQ(plat::ui::Alerts()[0].text, u"Disk full");
    EXPECT_TRUE(plat::ui::Alerts()[0].title.empty());
}

TEST_F(AppServicesTest, InitInstanceMakesTheDocumentManagerAndDestroyFreesIt) {
    EXPECT_EQ(m_app->m_pDocManager, nullptr);
    EXPECT_TRUE(m_app->InitInstance());
    EXPECT_NE(m_app->m_pDocManager, nullptr);
    EXPECT_EQ(m_app->GetFirstDocTemplatePosition(), nullptr);
    EXPECT_FALSE(m_app->OnIdle(1));
    EXPECT_FALSE(m_app->OnIdle(0));
}

TEST_F(AppServicesTest, RecentFilesAreKeptPrecomposedAndSaveAsReplacesInPlace) {
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/d/Cafe\u0301.oxa"));
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/d/other.oxa"));
    CString first;
    ASSERT_TRUE(m_app->RecentFilesGet(1, &first));
    EXPECT_EQ(Text(first), u"/d/Caf\u00E9.oxa");
    m_app->m_bSaveAs = TRUE;
    m_app->m_strPreviousPath = first;
    m_app->AddToRecentFileList(reinterpret_cast<const unsigned short*>(u"/d/renamed.oxa"));
    ASSERT_TRUE(m_app->RecentFilesGet(1, &first));
    EXPECT_EQ(Text(first), u"/d/renamed.oxa");
}

// A main window that notes the commands it is sent.
class CNotingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commands.push_back(UINT(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

using AppDocumentServicesTest = DocumentFixture;

TEST_F(AppDocumentServicesTest, SavingTheNextDocumentClearsEveryModifiedFlagAndSendsTheCloseCommand) {
    CTextDoc* first = NewDocument(m_oxa);
    CTextDoc* second = NewDocument(m_jsox);
    first->SetModifiedFlag();
    second->SetModifiedFlag();
    // Both were asked already, so the manager's walk goes through without a prompt.
    first->SetAlreadyPromptedToSave(1);
    second->SetAlreadyPromptedToSave(1);
    CNotingWnd main;
    main.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, nullptr, 0);
    m_app.m_pMainWnd = &main;
    m_app.m_nClosingCommand = ID_APP_EXIT;
    EXPECT_TRUE(m_app.SaveNextModified(first));
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
    EXPECT_EQ(main.commands, std::vector<UINT>{ID_APP_EXIT});
    m_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(AppDocumentServicesTest, QuitIsRefusedWithABeepWhileADocumentHasASheetUp) {
    CTextDoc* doc = NewDocument(m_oxa);
    CNotingWnd main;
    main.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, nullptr, 0);
    m_app.m_pMainWnd = &main;
    FrameOf(doc)->WinShowWindow(SW_HIDE);
    doc->SetOpenSheetID(int(ID_APP_EXIT));
    const int beeps = plat::ui::BeepCount();
    m_app.OnAppExit();
    EXPECT_EQ(plat::ui::BeepCount(), beeps + 1);
    EXPECT_TRUE(FrameOf(doc)->WinIsWindowVisible()); // brought forward
    EXPECT_TRUE(CImplBase::IsValidWindow(main.GetSafeHwnd()));
    doc->SetOpenSheetID(0);
    m_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(AppDocumentServicesTest, IdleAppliesPendingShowCommandsOfFrames) {
    CFrameWnd* shown = FrameOf(NewDocument(m_oxa));
    CFrameWnd* hidden = FrameOf(NewDocument(m_jsox));
    shown->WinShowWindow(SW_HIDE);
    shown->m_nShowDelay = SW_SHOW;
    hidden->WinShowWindow(SW_SHOW);
    hidden->m_nShowDelay = SW_HIDE;
    EXPECT_FALSE(m_app.OnIdle(0));
    EXPECT_TRUE(shown->WinIsWindowVisible());
    EXPECT_FALSE(hidden->WinIsWindowVisible());
    EXPECT_EQ(shown->m_nShowDelay, -1);
    EXPECT_EQ(hidden->m_nShowDelay, -1);
}

} // namespace
