#include "framework/application/CCmdUI.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/events/CarbonEventLoop.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr UINT kOn = 100;  // enabled, checked, renamed by its handler
constexpr UINT kOff = 101; // disabled by its handler
constexpr UINT kUnhandled = 102;
constexpr UINT kWide = 0x12345; // above the range the handlers are asked about

class CHandlerWnd : public CWnd {
public:
    void OnUpdateOn(CCmdUI* cmdUI) {
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(1);
        cmdUI->SetText(char16_units(u"Redo Move"));
    }
    void OnUpdateOff(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHandlerWnd, CWnd)
ON_UPDATE_COMMAND_UI(kOn, OnUpdateOn)
ON_UPDATE_COMMAND_UI(kOff, OnUpdateOff)
END_MESSAGE_MAP()

// The platform command chain: enables and marks everything it is asked about.
class CChainCommander : public LCommander {
public:
    void FindCommandStatus(CommandT command, Boolean& enabled, Boolean& usesMark, uint16_t& mark,
                           unsigned char*) override {
        asked.push_back(command);
        enabled = true;
        usesMark = true;
        mark = kCheckCharCode;
    }
    std::vector<CommandT> asked;
};

class MenuUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(menu.CreatePopupMenu(CString(u"Edit")));
        Impl()->m_topLevel = 0;
    }
    void TearDown() override {
        menu.DestroyMenu();
        EventLoopTimerRef timer = nullptr;
        InstallEventLoopTimer(
            GetMainEventLoop(), 0.02, 0, [](EventLoopTimerRef, void*) { QuitApplicationEventLoop(); },
            nullptr, &timer);
        RunApplicationEventLoop();
        RemoveEventLoopTimer(timer);
    }
    CMenuImplAsLMenu* Impl() { return static_cast<CMenuImplAsLMenu*>(menu.GetSafeHmenu()); }
    MenuRef Mac() { return Impl()->GetMacMenu(); }

    CMenu menu;
    CHandlerWnd window;
    CChainCommander commander;
};

} // namespace

TEST_F(MenuUpdateTest, ItemsTakeStateFromTheirHandlers) {
    menu.WinAppendMenu(MF_GRAYED, kOn, char16_units(u"Redo"));
    menu.WinAppendMenu(0, kOff, char16_units(u"Cut\t\u0011X"));
    menu.WinAppendMenu(MF_SEPARATOR, 0, nullptr);
    menu.WinAppendMenu(MF_GRAYED | MF_CHECKED, kUnhandled, char16_units(u"Paste"));
    menu.WinAppendMenu(MF_CHECKED, kWide, char16_units(u"Wide"));
    EnableMenuItem(Mac(), 3); // a separator is disabled whatever it was
    SetMenuItemModifiers(Mac(), 1, 0);

    EXPECT_TRUE(Impl()->UpdateMenus(&commander, &window));
    EXPECT_TRUE(IsMenuItemEnabled(Mac(), 1));
    EXPECT_EQ(GetItemMark(Mac(), 1), kCheckCharCode);
    EXPECT_TRUE(GetMenuItemText(Mac(), 1) == u"Redo Move");
    EXPECT_EQ(GetMenuItemModifiers(Mac(), 1), kMenuNoCommandModifier); // no key equivalent
    EXPECT_FALSE(IsMenuItemEnabled(Mac(), 2));
    EXPECT_NE(GetMenuItemModifiers(Mac(), 2), kMenuNoCommandModifier); // keeps its Command key
    EXPECT_FALSE(IsMenuItemEnabled(Mac(), 3));
    // Without a handler, and above the handled range, the menu's own state stands.
    EXPECT_FALSE(IsMenuItemEnabled(Mac(), 4));
    EXPECT_EQ(GetItemMark(Mac(), 4), kCheckCharCode);
    EXPECT_TRUE(IsMenuItemEnabled(Mac(), 5));
    EXPECT_EQ(GetItemMark(Mac(), 5), kCheckCharCode);
    EXPECT_TRUE(IsMenuItemEnabled(Mac(), 0));
    EXPECT_TRUE(commander.asked.empty());
}

TEST_F(MenuUpdateTest, NothingEnabledDisablesPopupsAndMenusButNotTopLevelOnes) {
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.WinAppendMenu(0, kOff, char16_units(u"Off"));
    auto* subImpl = static_cast<CMenuImplAsLMenu*>(sub.GetSafeHmenu());
    menu.WinAppendMenu(MF_POPUP, reinterpret_cast<uintptr_t>(subImpl), char16_units(u"More"));
    menu.WinAppendMenu(0, kOff, char16_units(u"Off"));

    EXPECT_FALSE(Impl()->UpdateMenus(&commander, &window));
    EXPECT_FALSE(IsMenuItemEnabled(Mac(), 1));
    EXPECT_FALSE(IsMenuItemEnabled(subImpl->GetMacMenu(), 0));
    EXPECT_FALSE(IsMenuItemEnabled(Mac(), 0));

    Impl()->m_topLevel = 1;
    EXPECT_FALSE(Impl()->UpdateMenus(&commander, &window));
    EXPECT_TRUE(IsMenuItemEnabled(Mac(), 0));

    // One enabled item deep down enables the popup and its menu.
    sub.WinAppendMenu(0, kOn, char16_units(u"On"));
    Impl()->m_topLevel = 0;
    EXPECT_TRUE(Impl()->UpdateMenus(&commander, &window));
    EXPECT_TRUE(IsMenuItemEnabled(Mac(), 1));
    EXPECT_TRUE(IsMenuItemEnabled(Mac(), 0));
}

TEST_F(MenuUpdateTest, WhileAModalWindowIsUpTheCommandChainAnswers) {
    menu.WinAppendMenu(0, kOff, char16_units(u"Off"));
    menu.WinAppendMenu(0, kWide, char16_units(u"Wide"));
    WindowRef modal = NewHeadlessWindow(kModalWindowClass, Rect{0, 0, 10, 10});
    ShowWindow(modal);
    EXPECT_TRUE(Impl()->UpdateMenus(&commander, &window));
    DisposeWindow(modal);
    EXPECT_EQ(commander.asked,
              (std::vector<CommandT>{static_cast<CommandT>(kOff), static_cast<CommandT>(kWide)}));
    EXPECT_TRUE(IsMenuItemEnabled(Mac(), 1));
    EXPECT_EQ(GetItemMark(Mac(), 1), kCheckCharCode);
}

namespace {

class CRecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back({message, wParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, WPARAM>> messages;
};

class CMeasuringMenu : public CMenu {
public:
    void MeasureItem(tagMEASUREITEMSTRUCT* measure) override { measured.push_back(*measure); }
    std::vector<tagMEASUREITEMSTRUCT> measured;
};

} // namespace

TEST(MenuEventTest, FirstOpeningAsksTheOwnerAndMeasuringAsksTheWrapper) {
    CMeasuringMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const unsigned short* data = char16_units(u"data");
    menu.WinAppendMenu(MF_OWNERDRAW, 55, data);
    MenuRef mac = static_cast<CMenuImplAsLMenu*>(menu.GetSafeHmenu())->GetMacMenu();

    CRecordingWnd owner;
    CMenuImplAsLMenu::s_pTrackPopupMenuWnd = &owner;
    EXPECT_EQ(SendMenuEvent(mac, MenuEvent{kEventMenuOpening, true, 0}), kMenuEventNotHandled);
    EXPECT_EQ(SendMenuEvent(mac, MenuEvent{kEventMenuOpening, false, 0}), kMenuEventNotHandled);
    CMenuImplAsLMenu::s_pTrackPopupMenuWnd = nullptr;
    ASSERT_EQ(owner.messages.size(), 1u);
    EXPECT_EQ(owner.messages[0].first, 279u);
    EXPECT_EQ(owner.messages[0].second, reinterpret_cast<WPARAM>(menu.GetSafeHmenu()));

    EXPECT_EQ(SendMenuEvent(mac, MenuEvent{kEventMenuMeasureItemHeight, false, 1}), 0);
    EXPECT_EQ(SendMenuEvent(mac, MenuEvent{kEventMenuMeasureItemWidth, false, 2}), kMenuEventNotHandled);
    ASSERT_EQ(menu.measured.size(), 1u);
    EXPECT_EQ(menu.measured[0].CtlType, 1u);
    EXPECT_EQ(menu.measured[0].itemID, 55u);
    EXPECT_EQ(menu.measured[0].itemData, reinterpret_cast<unsigned long>(data));
}
