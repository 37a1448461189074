#include "framework/dialogs/CComboBox.h"
#include "framework/dialogs/CComboBoxImpl.h"
#include "framework/menus/CustomMenu.h"
#include "framework/windows/CImplMacWindow.h"
#include "platform/host/HeadlessHost.h"
#include "platform/toolbox/core/MacMemory.h"
#include "platform/toolbox/qd/GDevices.h"
#include "platform/toolbox/qd/Port.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRowHeight = 20; // [pixels] what the owner measures
constexpr int kRowWidth = 100; // [pixels]
constexpr int kThemeExtra = 4; // [pixels] the theme's height around each row
constexpr int kItemHeight = kRowHeight + kThemeExtra;

// A combo box that counts the owner-draw calls it receives.
class CountingCombo : public CComboBox {
public:
    void MeasureItem(tagMEASUREITEMSTRUCT* measure) override {
        ++measured;
        measure->itemHeight = kRowHeight;
        measure->itemWidth = kRowWidth;
    }
    void DrawItem(tagDRAWITEMSTRUCT* draw) override { drawn.push_back(*draw); }
    int measured = 0;
    std::vector<tagDRAWITEMSTRUCT> drawn;
};

class ComboMenuTest : public ::testing::Test {
protected:
    // A 400 × 300 screen: items may lie between 3 and 297.
    void SetUp() override {
        plat::SetVirtualScreens({plat::MakeScreen(Rect{0, 0, 300, 400}, Rect{22, 0, 300, 400})}, 22);
        m_port = NewPort(400, 300);
        GetGWorld(&m_savedPort, &m_savedDevice);
        SetGWorld(m_port, nullptr);
    }
    void TearDown() override {
        m_owned.reset();
        SetGWorld(m_savedPort, m_savedDevice);
        DisposePort(m_port);
        plat::ResetVirtualScreens();
    }
    CustomMenu& Make(int items) {
        for (int i = 0; i < items; ++i) {
            const std::u16string text = u"Item " + std::u16string(1, char16_t(u'A' + i % 26));
            m_combo.AddString(reinterpret_cast<const unsigned short*>(text.c_str()));
            m_combo.SetItemData(i, 1000 + i);
        }
        // A box made as a window has its own implementation; else one is made for it alone.
        m_impl = dynamic_cast<CComboBoxImpl*>(m_combo.GetSafeHwnd());
        if (m_impl == nullptr) {
            m_owned = std::make_unique<CComboBoxImpl>(&m_combo, SPaneInfo{77});
            m_impl = m_owned.get();
        } else {
            m_impl->RebuildMenu();
        }
        CustomMenu& menu = *m_impl->SetMenuCallback();
        CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuSizeMsg, m_impl->GetMenu(), &m_rect, Point{0, 0},
                                    nullptr);
        return menu;
    }
    // Opens the list with the item at the point; answers the item the pop-up reached.
    int16_t PopUp(CustomMenu& menu, Point pt, int16_t item) {
        int16_t inOut = item;
        menu.HandlePopupMessage(pt, inOut, m_rect);
        return inOut;
    }

    CountingCombo m_combo;
    std::unique_ptr<CComboBoxImpl> m_owned;
    CComboBoxImpl* m_impl = nullptr;
    Rect m_rect{0, 0, 0, 0};
    CGrafPtr m_port = nullptr;
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
};

TEST_F(ComboMenuTest, ItemsAreLaidOutAtTheOwnersSizes) {
    CustomMenu& menu = Make(5);
    EXPECT_EQ(menu.CalcMenuItemHeight(1), kItemHeight);
    EXPECT_EQ(menu.CalcMenuItemHeight(0), 0);
    EXPECT_EQ(menu.CalcMenuItemHeight(6), 0);
    EXPECT_EQ(menu.CalcMenuSize().v, 5 * kItemHeight);
    EXPECT_GT(menu.CalcMenuItemWidth(2), kRowWidth); // with the mark column and the theme's extra
    EXPECT_EQ(GetMenuWidth(menu.GetCustomMenuHandle()), menu.CalcMenuSize().h);
    EXPECT_EQ(menu.CalcSizeOfMenuItemsAbove(4), 3 * kItemHeight);

    // Excluding the mark column narrows every item by two widest characters' worth at most.
    const int16_t withColumn = menu.CalcMenuItemWidth(1);
    ChangeMenuAttributes(menu.GetCustomMenuHandle(), kMenuAttrExcludesMarkColumn, 0);
    EXPECT_LT(menu.CalcMenuItemWidth(1), withColumn);
    EXPECT_EQ(menu.CalcMarkColumnWidth(), 0);

    EXPECT_EQ(menu.GetThemeMenuItemType(1), kThemeMenuItemAtTop);
    EXPECT_EQ(menu.GetThemeMenuItemType(3), kThemeMenuItemPlain);
    EXPECT_EQ(menu.GetThemeMenuItemType(5), kThemeMenuItemAtBottom);

    // The menu object is found from its menu.
    CustomMenu* stored = nullptr;
    size_t size = 0;
    ASSERT_EQ(GetMenuItemProperty(menu.GetCustomMenuHandle(), 0, CustomMenu::kPropertyCreator,
                                  CustomMenu::kPropertyTag, sizeof stored, &size, &stored),
              noErr);
    EXPECT_EQ(stored, &menu);
}

TEST_F(ComboMenuTest, TheOwnerIsAskedOncePerOpening) {
    CustomMenu& menu = Make(3);
    const int beforeOpening = m_combo.measured;
    int16_t item = 1;
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuPopUpMsg, m_impl->GetMenu(), &m_rect, Point{100, 50},
                                &item);
    EXPECT_EQ(m_combo.measured, beforeOpening + 3);
    menu.CalcMenuItemHeight(2);
    menu.CalcMenuItemWidth(2);
    EXPECT_EQ(m_combo.measured, beforeOpening + 3);
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuPopUpMsg, m_impl->GetMenu(), &m_rect, Point{100, 50},
                                &item);
    EXPECT_EQ(m_combo.measured, beforeOpening + 6);
}

TEST_F(ComboMenuTest, TheChosenItemOpensAtTheClickOrTheListGoesAboveIt) {
    CustomMenu& menu = Make(5);
    EXPECT_EQ(PopUp(menu, Point{100, 50}, 3), 1);
    EXPECT_EQ(m_rect.top, 100 - 2 * kItemHeight);
    EXPECT_EQ(m_rect.bottom, m_rect.top + 5 * kItemHeight);
    EXPECT_EQ(m_rect.left, 50);
    EXPECT_FALSE(menu.CanMenuScrollUp());
    EXPECT_FALSE(menu.CanMenuScrollDown());

    // Near the bottom of the screen: the list sits above the click, 10 pixels clear of it.
    PopUp(menu, Point{250, 50}, 1);
    EXPECT_EQ(m_rect.bottom, 240);
    EXPECT_EQ(m_rect.top, 240 - 5 * kItemHeight);

    // Near the right edge it is pushed back onto the screen.
    PopUp(menu, Point{50, 390}, 1);
    EXPECT_EQ(m_rect.right, 397);
    EXPECT_EQ(m_rect.right - m_rect.left, menu.CalcMenuSize().h);
}

TEST_F(ComboMenuTest, ATallListScrollsThroughItsArrowZones) {
    CustomMenu& menu = Make(20); // 480 pixels on a 300-pixel screen
    PopUp(menu, Point{150, 20}, 1);
    EXPECT_GE(m_rect.top, 3);
    EXPECT_LE(m_rect.bottom, 297);
    EXPECT_FALSE(menu.CanMenuScrollUp());
    ASSERT_TRUE(menu.CanMenuScrollDown());
    EXPECT_EQ(menu.m_tracking.virtualMenuTop, m_rect.top); // the first item shows at the top

    // Into the bottom zone: the item under the mouse rises to 16 pixels above the bottom.
    const Point inZone{int16_t(m_rect.bottom - 4), 40};
    const Rect menuRect = m_rect;
    EXPECT_TRUE(menu.IsMouseInScrollDown(inZone));
    const int16_t under = menu.FindItemUnderMouse(inZone);
    ASSERT_GT(under, 0);
    const int16_t current = 2;
    EXPECT_EQ(menu.HandleChooseMessage(menuRect, inZone, current), current); // zones do not select
    EXPECT_EQ(menu.CalcGlobalMenuItemRect(under).bottom, menuRect.bottom - CustomMenu::kScrollZoneHeight);
    EXPECT_TRUE(menu.CanMenuScrollUp());

    // Scrolling on reaches the last item, which snaps the list to the bottom.
    for (int i = 0; i < 40 && menu.CanMenuScrollDown(); ++i)
        menu.HandleChooseMessage(menuRect, inZone, current);
    EXPECT_FALSE(menu.CanMenuScrollDown());
    EXPECT_EQ(menu.m_tracking.virtualMenuBottom, menuRect.bottom);

    // And back up through the top zone to the first item.
    const Point topZone{int16_t(menuRect.top + 4), 40};
    for (int i = 0; i < 40 && menu.CanMenuScrollUp(); ++i)
        menu.HandleChooseMessage(menuRect, topZone, current);
    EXPECT_FALSE(menu.CanMenuScrollUp());
    EXPECT_EQ(menu.m_tracking.virtualMenuTop, menuRect.top);
}

TEST_F(ComboMenuTest, ItemsAboveTheScreenAreCutOffAndReachedByScrolling) {
    CustomMenu& menu = Make(20);
    // Item 15 at the click puts the first fourteen items above the screen's top.
    const int16_t reached = PopUp(menu, Point{100, 40}, 15);
    EXPECT_EQ(menu.CalcGlobalMenuItemRect(15).top, 100); // the chosen item is still at the click
    EXPECT_GE(m_rect.top, 3);
    EXPECT_LT(m_rect.top - 3, kItemHeight); // cut by whole items only
    EXPECT_EQ(menu.CalcGlobalMenuItemRect(reached).top, m_rect.top);
    EXPECT_TRUE(menu.CanMenuScrollUp());
    EXPECT_FALSE(menu.CanMenuScrollDown());
}

TEST_F(ComboMenuTest, DisabledItemsAndSeparatorsAreNeverSelected) {
    CustomMenu& menu = Make(4);
    MenuRef handle = menu.GetCustomMenuHandle();
    DisableMenuItem(handle, 2);
    SetMenuItemTextWithCFString(handle, 3, u"-");
    SetMenuItemTextWithCFString(handle, 4, u"-dash");
    SetItemCmd(handle, 4, 'D');
    EXPECT_TRUE(menu.IsMenuItemSeparator(3));
    EXPECT_FALSE(menu.IsMenuItemSeparator(4)); // a command key makes it an item
    EXPECT_TRUE(menu.IsMenuEnabled());

    PopUp(menu, Point{100, 50}, 1);
    const Rect menuRect = m_rect;
    auto middleOf = [&](int16_t item) {
        const Rect r = menu.CalcGlobalMenuItemRect(item);
        return Point{int16_t((r.top + r.bottom) / 2), int16_t(r.left + 5)};
    };
    EXPECT_EQ(menu.HandleChooseMessage(menuRect, middleOf(1), 0), 1);
    EXPECT_EQ(menu.HandleChooseMessage(menuRect, middleOf(2), 1), 0);
    EXPECT_EQ(menu.HandleChooseMessage(menuRect, middleOf(3), 0), 0);
    EXPECT_EQ(menu.HandleChooseMessage(menuRect, middleOf(4), 0), 4);
    EXPECT_EQ(menu.HandleChooseMessage(menuRect, Point{5, 5}, 4), 0); // outside the menu

    MenuTrackingData tracking{};
    tracking.itemSelected = 0;
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuFindItemMsg, handle, &m_rect, middleOf(1), &tracking);
    EXPECT_EQ(tracking.itemSelected, 1);

    // Messages missing their records, or unknown ones, change nothing.
    for (int16_t message : {kMenuDrawMsg, kMenuPopUpMsg, kMenuFindItemMsg, kMenuHiliteItemMsg, int16_t(99)}) {
        CustomMenu::DefaultMDEFProc(m_impl, &menu, message, handle, nullptr, Point{0, 0}, nullptr);
        CustomMenu::DefaultMDEFProc(m_impl, nullptr, message, handle, &m_rect, Point{0, 0}, &tracking);
    }
    EXPECT_EQ(m_rect.top, menuRect.top);

    int16_t savvy = 0;
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuThemeSavvyMsg, handle, &m_rect, Point{0, 0}, &savvy);
    EXPECT_EQ(savvy, kThemeSavvyMenuResponse);
}

TEST_F(ComboMenuTest, TheOwnerDrawsEachItemAndTheSelectionIsHighlighted) {
    CustomMenu& menu = Make(3);
    int16_t item = 1;
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuPopUpMsg, m_impl->GetMenu(), &m_rect, Point{40, 30},
                                &item);
    MDEFDrawData draw{};
    draw.trackingData.virtualMenuTop = m_rect.top;
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuDrawMsg, m_impl->GetMenu(), &m_rect, Point{0, 0}, &draw);
    ASSERT_EQ(m_combo.drawn.size(), 3u);
    EXPECT_EQ(draw.trackingData.virtualMenuBottom, m_rect.top + 3 * kItemHeight);
    for (UINT i = 0; i < 3; ++i) {
        const tagDRAWITEMSTRUCT& d = m_combo.drawn[i];
        EXPECT_EQ(d.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(d.CtlID, 77u);
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemData, 1000u + i);
        EXPECT_EQ(d.itemState, 0u);
        EXPECT_EQ(d.rcItem.right - d.rcItem.left, kRowWidth);
        EXPECT_NE(d.hDC, nullptr);
    }

    MDEFHiliteItemData hilite{0, 2, nullptr};
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuHiliteItemMsg, m_impl->GetMenu(), &m_rect, Point{0, 0},
                                &hilite);
    ASSERT_EQ(m_combo.drawn.size(), 4u);
    EXPECT_EQ(m_combo.drawn.back().itemState, ODS_SELECTED);
    // The selected row is drawn in the selection colour, unlike the others.
    const Rect selected = menu.CalcGlobalMenuItemRect(2);
    const Rect plain = menu.CalcGlobalMenuItemRect(1);
    cairo_surface_flush(m_port->surface);
    auto pixel = [&](int x, int y) {
        const auto* data = cairo_image_surface_get_data(m_port->surface);
        const int stride = cairo_image_surface_get_stride(m_port->surface);
        return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    };
    EXPECT_NE(pixel(selected.right - 2, selected.top + 1), pixel(plain.right - 2, plain.top + 1));
    const std::string png = testing::TempDir() + "combo-menu.png";
    EXPECT_TRUE(HeadlessHost::SaveSurfaceAsPNG(m_port->surface, png));
}

TEST_F(ComboMenuTest, NothingIsDrawnIntoTheComboBoxsOwnWindow) {
    CWnd host;
    auto* window = new CImplMacWindow(&host, kDocumentWindowClass, Rect{0, 0, 100, 200}, 0);
    ASSERT_TRUE(m_combo.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, host.m_pImpl, 9));
    CustomMenu& menu = Make(2);
    int16_t item = 1;
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuPopUpMsg, m_impl->GetMenu(), &m_rect, Point{40, 30},
                                &item);
    SetGWorld(GetWindowPort(window->GetMacWindow()), nullptr);
    MDEFDrawData draw{};
    draw.trackingData.virtualMenuTop = m_rect.top;
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuDrawMsg, m_impl->GetMenu(), &m_rect, Point{0, 0}, &draw);
    EXPECT_TRUE(m_combo.drawn.empty());
    SetGWorld(m_port, nullptr);
    CustomMenu::DefaultMDEFProc(m_impl, &menu, kMenuDrawMsg, m_impl->GetMenu(), &m_rect, Point{0, 0}, &draw);
    EXPECT_EQ(m_combo.drawn.size(), 2u);
    m_combo.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(ComboMenuTest, ItemIconsAreReleasedWithTheMenu) {
    Make(3);
    MenuRef handle = m_impl->GetMenu();
    // Leak checking verifies that each handle is freed exactly once.
    ASSERT_EQ(SetMenuItemIconHandle(handle, 1, kMenuIconType, NewHandle(16)), noErr);
    ASSERT_EQ(SetMenuItemIconHandle(handle, 2, kMenuColorIconType, NewHandle(16)), noErr);
    Handle kept = NewHandle(16);
    ASSERT_EQ(SetMenuItemIconHandle(handle, 3, kMenuIconSuiteType, kept), noErr);
    EXPECT_EQ(SetMenuItemIconHandle(handle, 9, kMenuIconType, kept), menuItemNotFoundErr);
    m_owned.reset();
    DisposeHandle(kept); // a kind the combo box never loads stays its owner's
}

} // namespace
