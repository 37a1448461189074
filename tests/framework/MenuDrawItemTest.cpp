#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplBase.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CDrawingMenu : public CMenu {
public:
    void DrawItem(tagDRAWITEMSTRUCT* draw) override { drawn.push_back(*draw); }
    std::vector<tagDRAWITEMSTRUCT> drawn;
};

TEST(MenuDrawItemTest, TheWrapperDrawsOwnerDrawnItemsInTheCurrentPortsCoordinates) {
    CDrawingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    static const unsigned short data[] = {'d', 0};
    menu.WinAppendMenu(MF_OWNERDRAW, 55, data);
    menu.WinCheckMenuItem(55, MF_CHECKED);
    MenuRef mac = static_cast<CMenuImplAsLMenu*>(menu.GetSafeHmenu())->GetMacMenu();

    // The menu draws into a window whose port lies at (200, 100) on the screen.
    WindowRef window = NewHeadlessWindow(kDocumentWindowClass, Rect{100, 200, 300, 500});
    ASSERT_NE(window, nullptr);
    CGrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(window));
    MenuEvent draw{kEventMenuDrawItemContent, false, 1, Rect{110, 210, 130, 400}};
    EXPECT_EQ(SendMenuEvent(mac, draw), 0);
    draw.item = 2; // no such item
    EXPECT_EQ(SendMenuEvent(mac, draw), kMenuEventNotHandled);
    SetPort(saved);
    DisposeWindow(window);

    ASSERT_EQ(menu.drawn.size(), 1u);
    const tagDRAWITEMSTRUCT& d = menu.drawn[0];
    EXPECT_EQ(d.CtlType, ODT_MENU);
    EXPECT_EQ(d.itemID, 55u);
    EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
    EXPECT_NE(d.itemState & MF_CHECKED, 0u);
    EXPECT_EQ(d.itemData, reinterpret_cast<unsigned long>(data));
    EXPECT_NE(d.hDC, nullptr);
    EXPECT_EQ(d.rcItem.left, 10);
    EXPECT_EQ(d.rcItem.top, 10);
    EXPECT_EQ(d.rcItem.right, 200);
    EXPECT_EQ(d.rcItem.bottom, 30);
}

} // namespace
