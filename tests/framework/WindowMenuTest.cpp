#include "framework/application/CWinApp.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/LPane.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kWindowMenuID = 134;

// A top-level framework window whose pane carries the given user constant.
struct ListedWindow {
    ListedWindow(const char16_t* title, int32_t userCon) {
        auto* impl = new CImplMacWindow(&wnd, kDocumentWindowClass, Rect{0, 0, 50, 50}, 0);
        wnd.SetWindowText(reinterpret_cast<const unsigned short*>(title));
        impl->SetUserCon(userCon);
        window = impl->GetMacWindow();
    }
    ~ListedWindow() { wnd.DestroyWindow(); }
    CWnd wnd;
    WindowRef window;
};

std::vector<std::u16string> Items(MenuRef menu) {
    std::vector<std::u16string> items;
    for (uint16_t i = 1; i <= CountMenuItems(menu); ++i)
        items.push_back(GetMenuItemText(menu, i));
    return items;
}

class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_menu = NewMenu(kWindowMenuID, u"Window");
        InsertMenuItemText(m_menu, u"Minimize", 0);
        InsertMenuItemText(m_menu, u"-", 1);
        InsertMenuItemText(m_menu, u"Stale", 2); // the one item the menu starts out listing
        MacInsertMenu(m_menu, 0);
    }
    void TearDown() override {
        MacDeleteMenu(kWindowMenuID);
        DisposeMenu(m_menu);
    }
    MenuRef m_menu = nullptr;
    CWinApp m_app;
};

TEST_F(WindowMenuTest, ListsTitledWindowsFrontFirstAfterTheFixedItems) {
    ListedWindow back(u"Back", 1);
    ListedWindow unlisted(u"Palette", 0);
    ListedWindow front(u"Front", 7);
    WindowRef foreign = NewHeadlessWindow(kDocumentWindowClass, Rect{0, 0, 5, 5}); // no framework window

    m_app.UpdateWindowMenu();
    EXPECT_EQ(Items(m_menu), (std::vector<std::u16string>{u"Minimize", u"-", u"Front", u"Back"}));
    EXPECT_EQ(m_app.m_nWindowItems, 2);

    // A rebuild replaces the list rather than adding to it.
    SelectWindow(back.window);
    m_app.UpdateWindowMenu();
    EXPECT_EQ(Items(m_menu), (std::vector<std::u16string>{u"Minimize", u"-", u"Back", u"Front"}));
    DisposeWindow(foreign);
}

TEST_F(WindowMenuTest, WithoutWindowsThePreviousItemsGo) {
    m_app.UpdateWindowMenu();
    EXPECT_EQ(Items(m_menu), (std::vector<std::u16string>{u"Minimize", u"-"}));
    EXPECT_EQ(m_app.m_nWindowItems, 0);

    // Without a Window menu nothing is touched.
    MacDeleteMenu(kWindowMenuID);
    m_app.m_nWindowItems = 5;
    m_app.UpdateWindowMenu();
    EXPECT_EQ(m_app.m_nWindowItems, 5);
}

} // namespace
