#pragma once

#include "framework/objects/CMap.h"
#include "framework/objects/WinDef.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/theme/ThemeMenus.h"

#include <cstdint>

class CComboBox;
class CComboBoxImpl;
class CustomMenu;

// What the theme hands back to the item-drawing callback.
class CustomMenuDrawingInfo {
public:
    CustomMenuDrawingInfo(CustomMenu* menu, int16_t item, bool noMarkColumn)
        : m_pMenu(menu), m_nItem(item), m_bNoMarkColumn(noMarkColumn) {}
    virtual ~CustomMenuDrawingInfo() = default;

    CustomMenu* m_pMenu;
    int16_t m_nItem; // 1-based
    bool m_bNoMarkColumn;
};

// What the draw, find-item and hilite messages point at.
struct MDEFDrawData {
    MenuTrackingData trackingData;
    void* context;
};
struct MDEFHiliteItemData {
    int16_t previousItem;
    int16_t newItem;
    void* context;
};

// The menu definition of an owner-drawn combo box's list: lays the items out at the owner's
// sizes, places the list over the click, scrolls it through arrow zones when it does not fit
// on the screen, and draws it with the theme while the owner draws each item's content.
// Geometry is in global pixels.
class CustomMenu {
public:
    static constexpr int16_t kScrollZoneHeight = 16;         // [pixels]
    static constexpr int16_t kScreenMargin = 3;              // [pixels]
    static constexpr int16_t kAboveClickGap = 10;            // [pixels]
    static constexpr uint32_t kPropertyCreator = 0x434D4E55; // 'CMNU'
    static constexpr uint32_t kPropertyTag = 0x53454C46;     // 'SELF'

    explicit CustomMenu(MenuRef menu);
    virtual ~CustomMenu();
    CustomMenu(const CustomMenu&) = delete;
    CustomMenu& operator=(const CustomMenu&) = delete;

    // The menu definition: handles messages 0, 2, 3, 7, 10 and 11, ignores the others.
    static void DefaultMDEFProc(CComboBoxImpl* comboBox, CustomMenu* menu, int16_t message, MenuRef theMenu,
                                Rect* menuRect, Point hitPt, void* whichItem);
    static void MenuItemDrawingProc(const Rect* bounds, int16_t depth, bool isColorDevice, void* userData);

    virtual bool StuffSelfIntoMenuHandle();
    virtual void DrawMenuItem(const Rect* bounds, int16_t depth, bool isColorDevice,
                              CustomMenuDrawingInfo* info);
    virtual void DrawMarkColumnForItem(int16_t item, const Rect& column);
    virtual void RefreshMenuRect(const Rect& rect);
    virtual void RefreshMenuItem(int16_t item, bool hilite);
    virtual int16_t FindItemUnderMouse(Point pt);
    virtual void ScrollMenu(Point pt);
    virtual bool IsMouseInScrollUp(Point pt);
    virtual bool IsMouseInScrollDown(Point pt);
    virtual bool IsMouseInMenuItem(Point pt, int16_t item);
    virtual bool CanMenuScrollUp();
    virtual bool CanMenuScrollDown();
    // v: the total height, h: the largest width.
    virtual Point CalcMenuSize();
    virtual Point CalcMenuItemSize(int16_t item);
    virtual int16_t CalcMenuItemHeight(int16_t item);
    virtual int16_t CalcMenuItemWidth(int16_t item);
    virtual Point CalcMenuItemThemeExtraSize(int16_t item);
    virtual int32_t CalcSizeOfMenuItemsAbove(int16_t item);
    virtual Rect CalcLocalMenuItemRect(int16_t item);
    virtual Rect CalcGlobalMenuItemRect(int16_t item);
    virtual int16_t CalcMarkColumnWidth();
    virtual ThemeMenuItemType GetThemeMenuItemType(int16_t item);
    virtual void SetPortTextAttributesForMenu();
    virtual MenuRef GetCustomMenuHandle() { return m_menu; }
    virtual void HandleDrawMessage(const Rect& rect, void* context);
    virtual int16_t HandleChooseMessage(const Rect& rect, Point pt, int16_t current);
    virtual void HandleHiliteMessage(int16_t previousItem, int16_t newItem);
    virtual void HandlePopupMessage(Point pt, int16_t& item, Rect& rect);
    virtual void HandleSizeMessage();
    virtual int16_t HandleThemeSavvyMessage() { return kThemeSavvyMenuResponse; }
    virtual void HandleFindItemMessage(const Rect& rect, Point pt, MenuTrackingData* tracking);
    virtual bool IsMenuEnabled();
    virtual bool IsMenuItemEnabled(int16_t item);
    virtual bool IsMenuItemSeparator(int16_t item);
    virtual void ScrollMenuBits(int32_t delta);

    // The owner's size of an item, asked once per opening of the menu.
    void DoMeasureItem(tagMEASUREITEMSTRUCT* measure, CComboBox* owner);

    CComboBoxImpl* m_pComboBox = nullptr;
    uint8_t m_bOwnsMenu = 0;
    Rect m_menuRect{0, 0, 0, 0};
    MenuTrackingData m_tracking{};
    int16_t m_nHilitedItem = -1;
    uint8_t m_bScrolling = 0;
    CMap<unsigned int, unsigned int, tagMEASUREITEMSTRUCT, tagMEASUREITEMSTRUCT&> m_measureCache;

private:
    // The owner's answer for the item (its id is the item less one).
    tagMEASUREITEMSTRUCT MeasureOwnerItem(int16_t item);
    int16_t ItemCount();
    bool IsValidItem(int16_t item);
    // The menu's part that items show in: the menu rectangle less the arrow zones present.
    Rect ItemArea();

    MenuRef m_menu;
};
