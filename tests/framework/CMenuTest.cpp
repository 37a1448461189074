#include "framework/application/CPostedMessage.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuCommandMap.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/events/CarbonEventLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

uintptr_t HandleOf(CMenu& menu) {
    return reinterpret_cast<uintptr_t>(menu.GetSafeHmenu());
}

// Lets queued idle work run once.
void RunIdle() {
    EventLoopTimerRef timer = nullptr;
    InstallEventLoopTimer(
        GetMainEventLoop(), 0.02, 0, [](EventLoopTimerRef, void*) { QuitApplicationEventLoop(); }, nullptr,
        &timer);
    RunApplicationEventLoop();
    RemoveEventLoopTimer(timer);
}

// A popup menu: "Open" 10, separator, "Save" 11.
std::unique_ptr<CMenu> FileMenu() {
    auto menu = std::make_unique<CMenu>();
    EXPECT_TRUE(menu->CreatePopupMenu(CString(u"File")));
    menu->WinAppendMenu(0, 10, char16_units(u"Open"));
    menu->WinAppendMenu(MF_SEPARATOR);
    menu->WinAppendMenu(0, 11, char16_units(u"Save"));
    return menu;
}

} // namespace

TEST(CMenuTest, NullMenuAnswersFailureValues) {
    CMenu menu;
    CString text(u"x");
    EXPECT_EQ(menu.WinAppendMenu(0, 1, char16_units(u"a")), 0);
    EXPECT_EQ(menu.GetMenuString(0, text, MF_BYPOSITION), 0);
    EXPECT_EQ(menu.EnableMenuItem(0, MF_BYPOSITION), -1);
    EXPECT_EQ(menu.WinCheckMenuItem(0, MF_BYPOSITION), -1);
    EXPECT_EQ(menu.GetMenuItemCount(), -1);
    EXPECT_EQ(menu.GetMenuItemID(0), -1);
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION), -1);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
}

TEST(CMenuTest, ItemsByPositionAndByCommand) {
    auto menu = FileMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 3);
    EXPECT_EQ(menu->GetMenuItemID(0), 10);
    EXPECT_EQ(menu->GetMenuItemID(1), 0); // separator
    EXPECT_EQ(menu->GetMenuItemID(3), -1);
    EXPECT_EQ(menu->GetMenuState(1, MF_BYPOSITION), static_cast<int>(MF_SEPARATOR));

    CString text;
    EXPECT_EQ(menu->GetMenuString(1, text, MF_BYPOSITION), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(menu->GetMenuString(11, text, 0), 4);
    EXPECT_TRUE(text == u"Save");
    EXPECT_EQ(menu->GetMenuString(99, text, 0), 0);

    // Previous states come back; unknown commands and bad positions fail.
    EXPECT_EQ(menu->EnableMenuItem(11, MF_GRAYED), 0);
    EXPECT_EQ(menu->EnableMenuItem(11, 0), 3);
    EXPECT_EQ(menu->WinCheckMenuItem(0, MF_BYPOSITION | MF_CHECKED), 0);
    EXPECT_EQ(menu->GetMenuState(10, 0), static_cast<int>(MF_CHECKED));
    EXPECT_EQ(menu->WinCheckMenuItem(10, 0), static_cast<int>(MF_CHECKED));
    EXPECT_EQ(menu->EnableMenuItem(99, 0), -1);
    EXPECT_EQ(menu->EnableMenuItem(3, MF_BYPOSITION), -1);
    EXPECT_EQ(menu->WinDeleteMenu(3, MF_BYPOSITION), 0);

    // Insert at a position, modify the last item through -1, insert by command before it.
    EXPECT_TRUE(menu->WinInsertMenu(0, MF_BYPOSITION | MF_GRAYED, 9, char16_units(u"New")));
    EXPECT_EQ(menu->GetMenuItemID(0), 9);
    EXPECT_EQ(menu->GetMenuState(9, 0), 3);
    EXPECT_TRUE(menu->ModifyMenu(static_cast<UINT>(-1), MF_BYPOSITION, 11, char16_units(u"Save As")));
    EXPECT_EQ(menu->GetMenuItemCount(), 4);
    EXPECT_EQ(menu->GetMenuString(3, text, MF_BYPOSITION), 7);
    EXPECT_TRUE(menu->ModifyMenu(11, 0, 11, char16_units(u"Save Copy")));
    EXPECT_EQ(menu->GetMenuString(11, text, 0), 9);
    EXPECT_FALSE(menu->ModifyMenu(99, 0, 99, char16_units(u"Nowhere")));
    EXPECT_FALSE(menu->WinInsertMenu(0, MF_BYPOSITION | MF_MENUBREAK, 13, char16_units(u"x")));
    EXPECT_TRUE(menu->WinDeleteMenu(9, 0));
    EXPECT_EQ(menu->GetMenuItemID(0), 10);
}

TEST(CMenuTest, OwnerDrawItemDataReadsBackByCommand) {
    auto menu = FileMenu();
    const unsigned short* data = char16_units(u"payload");
    ASSERT_TRUE(menu->WinAppendMenu(MF_OWNERDRAW, 20, data));
    tagMENUITEMINFOW info;
    info.fMask = MIIM_DATA | MIIM_ID | MIIM_STATE;
    ASSERT_TRUE(menu->GetMenuItemInfo(20, FALSE, &info));
    EXPECT_EQ(info.dwItemData, reinterpret_cast<unsigned long>(data));
    EXPECT_EQ(info.wID, 20u);
    EXPECT_EQ(info.fState, 0u);
    EXPECT_FALSE(menu->GetMenuItemInfo(0, TRUE, nullptr));
}

TEST(CMenuTest, SubmenusAndFirstCommandWins) {
    auto top = FileMenu();
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.WinAppendMenu(0, 30, char16_units(u"Deep"));
    sub.WinAppendMenu(0, 11, char16_units(u"Deep Save")); // also in the parent, after the popup
    ASSERT_TRUE(top->WinInsertMenu(1, MF_BYPOSITION | MF_POPUP, HandleOf(sub), char16_units(u"More")));
    CMenuImplBase* subImpl = sub.GetSafeHmenu();

    EXPECT_EQ(top->GetMenuItemID(1), -1);
    EXPECT_EQ(top->GetMenuState(1, MF_BYPOSITION), 2 << 16);
    EXPECT_EQ(top->GetSubMenu(1)->GetSafeHmenu(), subImpl);

    CMenuCommandMap map;
    top->BuildMenuCommandMap(map);
    CMenuImplBase* found = nullptr;
    int position = -1;
    ASSERT_TRUE(map.Lookup(11, found, position));
    EXPECT_EQ(found, subImpl);
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(map.Lookup(99, found, position));

    // The lookup asks the menu's own items before descending.
    CMenuImplAsLMenu* menu = nullptr;
    auto* topImpl = static_cast<CMenuImplAsLMenu*>(top->GetSafeHmenu());
    ASSERT_TRUE(topImpl->FindLMenuForCommand(11, menu, position, nullptr));
    EXPECT_EQ(menu, topImpl);
    EXPECT_EQ(position, 3);
    ASSERT_TRUE(topImpl->FindLMenuForCommand(30, menu, position, nullptr));
    EXPECT_EQ(menu, subImpl);

    // The tree owns the submenu now: deleting the item deletes it, the wrapper only lets go.
    EXPECT_TRUE(top->WinDeleteMenu(1, MF_BYPOSITION));
    EXPECT_EQ(sub.GetSafeHmenu(), nullptr);
    EXPECT_EQ(top->GetMenuItemCount(), 3);
    RunIdle();
}

TEST(CMenuTest, EmptySubmenuIsNotAPopupAndCyclesAreRefused) {
    auto top = FileMenu();
    CMenu empty;
    ASSERT_TRUE(empty.CreatePopupMenu());
    ASSERT_TRUE(top->WinAppendMenu(MF_POPUP, HandleOf(empty), char16_units(u"Empty")));
    auto* impl = static_cast<CMenuImplAsLMenu*>(top->GetSafeHmenu());
    EXPECT_FALSE(impl->IsMenuItemPopup(3));
    empty.WinAppendMenu(0, 40, char16_units(u"One"));
    EXPECT_TRUE(impl->IsMenuItemPopup(3));
    EXPECT_FALSE(empty.WinAppendMenu(MF_POPUP, HandleOf(*top), char16_units(u"Loop")));
    EXPECT_FALSE(top->WinAppendMenu(MF_POPUP, HandleOf(*top), char16_units(u"Self")));
    RunIdle();
}

TEST(CMenuTest, PopupIdsSkipTheReservedRangeAndRunOut) {
    std::vector<std::unique_ptr<CMenu>> menus;
    for (;;) {
        auto menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu())
            break;
        const int16_t id = static_cast<CMenuImplAsLMenu*>(menu->GetSafeHmenu())->GetMenuID();
        EXPECT_TRUE(id >= 1000 && id <= 4000 && (id < 2000 || id > 2499)) << id;
        menus.push_back(std::move(menu));
    }
    EXPECT_EQ(menus.size(), 2501u);
    const int16_t freed = static_cast<CMenuImplAsLMenu*>(menus[7]->GetSafeHmenu())->GetMenuID();
    menus[7].reset();
    CMenu again;
    ASSERT_TRUE(again.CreatePopupMenu());
    EXPECT_EQ(static_cast<CMenuImplAsLMenu*>(again.GetSafeHmenu())->GetMenuID(), freed);
}

TEST(CMenuTest, TemporaryWrapperIsDeletedAtIdleAndMenuSurvives) {
    auto top = FileMenu();
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.WinAppendMenu(0, 30, char16_units(u"Deep"));
    CMenuImplBase* subImpl = sub.GetSafeHmenu();
    sub.Detach();
    ASSERT_TRUE(top->WinAppendMenu(MF_POPUP, reinterpret_cast<uintptr_t>(subImpl), char16_units(u"More")));

    CMenu* wrapper = top->GetSubMenu(3);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_temporary, 1);
    EXPECT_EQ(top->GetSubMenu(3), wrapper); // the same wrapper until idle
    RunIdle();
    EXPECT_EQ(subImpl->m_pCMenu, nullptr);
    EXPECT_EQ(subImpl->GetMenuItemCount(), 1);
    RunIdle(); // a wrapper made again is queued again
}

TEST(CMenuTest, TrackPopupMenuPostsTheChosenCommand) {
    static int32_t sChoice;
    SetPopUpMenuSelectScript([](MenuRef, int16_t, int16_t, int16_t) { return sChoice; });
    auto top = FileMenu();
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.WinAppendMenu(0, 30, char16_units(u"Deep"));
    auto* subImpl = static_cast<CMenuImplAsLMenu*>(sub.GetSafeHmenu());
    ASSERT_TRUE(top->WinAppendMenu(MF_POPUP, HandleOf(sub), char16_units(u"More")));
    CWnd owner;

    const int16_t subID = subImpl->GetMenuID();
    struct Case {
        int32_t choice;
        BOOL chosen;
        WPARAM command;
    } cases[] = {
        {0, 0, 0},                  // dismissed
        {(subID << 16) | 1, 1, 30}, // an item of the submenu
        {(subID << 16) | 9, 0, 0},  // no such item
        {(4001 << 16) | 1, 0, 0},   // no such menu
    };
    for (const Case& c : cases) {
        sChoice = c.choice;
        EXPECT_EQ(top->TrackPopupMenu(0, 10, 20, &owner), c.chosen) << c.choice;
        CPostedMessage* posted = CPostedMessage::FindPostedMessage(&owner);
        ASSERT_EQ(posted != nullptr, c.chosen != 0) << c.choice;
        if (posted) {
            EXPECT_EQ(posted->message, 273u);
            EXPECT_EQ(posted->wParam, c.command);
        }
        CPostedMessage::RemoveMessagesFor(&owner);
        EXPECT_FALSE(top->GetSafeHmenu()->IsInstalledInMacMenuList());
        EXPECT_FALSE(subImpl->IsInstalledInMacMenuList());
    }
    SetPopUpMenuSelectScript(nullptr);
    RunIdle();
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bar.CreateMenuBar());
        for (const char16_t* title : {u"File", u"Edit", u"View"}) {
            auto* menu = new CMenuImplAsLMenu(nullptr, nextID++, CString(title), nullptr, nullptr);
            menu->WinAppendMenu(0, static_cast<uintptr_t>(nextID) * 10, char16_units(u"Item"));
            ASSERT_TRUE(bar.WinAppendMenu(MF_POPUP, reinterpret_cast<uintptr_t>(menu), nullptr));
        }
    }
    void TearDown() override {
        bar.DestroyMenu();
        RunIdle();
    }
    CMenuImplAsLMenuBar* Bar() { return static_cast<CMenuImplAsLMenuBar*>(bar.GetSafeHmenu()); }

    CMenu bar;
    int16_t nextID = 300;
};

TEST_F(MenuBarTest, PositionsSkipTheApplicationMenu) {
    EXPECT_EQ(bar.GetMenuItemCount(), 3);
    CString title;
    EXPECT_EQ(bar.GetMenuString(0, title, MF_BYPOSITION), 4);
    EXPECT_TRUE(title == u"File");
    EXPECT_EQ(bar.GetSubMenu(0)->GetSafeHmenu(), Bar()->m_menus[1]);
    EXPECT_EQ(bar.GetSubMenu(3), nullptr);
    EXPECT_EQ(bar.GetMenuState(1, MF_BYPOSITION), 1 << 16);
    EXPECT_EQ(bar.GetMenuState(3, MF_BYPOSITION), -1);
    EXPECT_EQ(bar.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED), 0);
    EXPECT_EQ(bar.GetMenuState(1, MF_BYPOSITION), (1 << 16) | 3);
    EXPECT_EQ(bar.WinCheckMenuItem(1, MF_BYPOSITION), -1);
    EXPECT_EQ(bar.GetMenuItemID(0), -1);
    // By command, the bar hands the call to the menu that holds it.
    EXPECT_EQ(bar.WinCheckMenuItem(3020, MF_CHECKED), 0);
    EXPECT_EQ(bar.GetMenuState(3020, 0), static_cast<int>(MF_CHECKED));
    CMenuImplAsLMenu* menu = nullptr;
    CMenuImplAsLMenu* top = nullptr;
    int position = -1;
    ASSERT_TRUE(Bar()->FindLMenuForCommand(3030, menu, position, &top));
    EXPECT_EQ(top, Bar()->m_menus[3]);
    EXPECT_FALSE(bar.WinAppendMenu(MF_POPUP | MF_SEPARATOR, 0, nullptr));
    EXPECT_FALSE(bar.WinAppendMenu(0, 5, char16_units(u"not a popup")));
}

TEST_F(MenuBarTest, InstallingPutsMenusInTheToolboxList) {
    ASSERT_TRUE(Bar()->InstallAsMenuBar());
    EXPECT_EQ(CMenuImplAsLMenuBar::GetInstalled(), Bar());
    EXPECT_EQ(GetMenuBarIDs(), (std::vector<int16_t>{128, 300, 301, 302}));

    auto* inserted = new CMenuImplAsLMenu(nullptr, 310, CString(u"Window"), nullptr, nullptr);
    ASSERT_TRUE(
        bar.WinInsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(inserted), nullptr));
    EXPECT_EQ(GetMenuBarIDs(), (std::vector<int16_t>{128, 300, 310, 301, 302}));
    EXPECT_TRUE(inserted->IsInstalledInMacMenuList());

    ASSERT_TRUE(bar.RemoveMenu(1, MF_BYPOSITION));
    EXPECT_FALSE(inserted->IsInstalledInMacMenuList());
    EXPECT_EQ(GetMenuBarIDs(), (std::vector<int16_t>{128, 300, 301, 302}));
    delete inserted;

    // A top-level menu deleted by program code leaves the bar and the toolbox list.
    delete Bar()->m_menus[2];
    EXPECT_EQ(bar.GetMenuItemCount(), 2);
    EXPECT_EQ(GetMenuBarIDs(), (std::vector<int16_t>{128, 300, 302}));
}

TEST_F(MenuBarTest, ProgramHelpMenuMergesIntoTheSystemHelpMenu) {
    CString::DefineString("MenuTest", kHelpMenuTitleString, char16_units(u"Help"));
    CString::AddStringTableForSearch("MenuTest");
    auto* help = new CMenuImplAsLMenu(nullptr, 320, CString(u"Help"), nullptr, nullptr);
    help->WinAppendMenu(0, 900, char16_units(u"Orvex Help"));
    help->WinAppendMenu(MF_SEPARATOR, 0, nullptr);
    help->WinAppendMenu(0, 901, char16_units(u"About Plug-ins"));
    ASSERT_TRUE(bar.WinAppendMenu(MF_POPUP, reinterpret_cast<uintptr_t>(help), nullptr));

    ASSERT_TRUE(Bar()->InstallAsMenuBar());
    CMenuImplAsLMenu* merged = Bar()->m_menus.back();
    EXPECT_EQ(merged->GetMenuID(), kSystemHelpMenuID);
    EXPECT_EQ(merged->m_topLevel, 1);
    const int first = merged->m_systemHelpItems;
    ASSERT_EQ(merged->GetMenuItemCount(), first + 3);
    EXPECT_EQ(merged->GetMenuItemID(first), 900);
    EXPECT_EQ(merged->GetMenuItemID(first + 1), 0);
    EXPECT_EQ(merged->GetMenuState(901, 0), 3); // disabled until the update pass
    CString title;
    bar.GetMenuString(3, title, MF_BYPOSITION);
    EXPECT_TRUE(title == u"Help");
    EXPECT_EQ(GetMenuBarIDs(), (std::vector<int16_t>{128, 300, 301, 302}));
}
