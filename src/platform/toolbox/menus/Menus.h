#pragma once

#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/qd/QDTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The Menu Manager of the headless host: menus are plain records of items that the framework
// fills and reads back; nothing is drawn. Items are 1-based as in the toolbox.

// Item attributes.
constexpr uint32_t kMenuItemAttrSeparator = 64;
constexpr uint32_t kMenuItemAttrCustomDraw = 2048;

constexpr uint16_t kCheckCharCode = 0x12;

// Item modifier bits.
constexpr uint8_t kMenuShiftModifier = 1;
constexpr uint8_t kMenuOptionModifier = 2;
constexpr uint8_t kMenuControlModifier = 4;
constexpr uint8_t kMenuNoCommandModifier = 8;

struct MenuRecord;

// Menu events, delivered synchronously to the one handler a menu may carry.
constexpr uint32_t kEventMenuOpening = 4;
constexpr uint32_t kEventMenuMeasureItemWidth = 100;
constexpr uint32_t kEventMenuMeasureItemHeight = 101;
constexpr uint32_t kEventMenuDrawItemContent = 103;
constexpr int32_t kMenuEventNotHandled = -1708;

struct MenuEvent {
    uint32_t kind = 0;
    bool firstOpen = false;  // opening: the first opening of the menu in this tracking
    uint16_t item = 0;       // measure and draw: the 1-based item
    Rect bounds{0, 0, 0, 0}; // draw: the item's content area [global pixels]
};

using MenuEventHandlerProc = int32_t (*)(MenuRecord* menu, const MenuEvent& event, void* userData);

struct MenuItemRecord {
    std::u16string text;
    uint32_t commandID = 0;
    uint16_t commandKey = 0; // the item's key character, 0 for none
    bool commandKeyIsVirtual = false;
    uint8_t modifiers = 0;
    uint16_t keyGlyph = 0;
    uint16_t mark = 0;
    bool enabled = true;
    int16_t hierarchicalID = 0; // the submenu's menu id, 0 for none
    uintptr_t refCon = 0;
    uint32_t attributes = 0;
    uint8_t iconType = 0; // kMenuNoIcon .. kMenuColorIconType
    void* iconHandle = nullptr;
};

// A tagged value an item carries for its program (item 0: the menu itself).
struct MenuItemProperty {
    uint16_t item = 0;
    uint32_t creator = 0;
    uint32_t tag = 0;
    std::vector<uint8_t> data;
};

struct MenuRecord {
    int16_t menuID = 0;
    std::u16string title;
    std::vector<MenuItemRecord> items;
    bool enabled = true; // the menu as a whole (item 0)
    MenuEventHandlerProc handler = nullptr;
    void* handlerData = nullptr;
    std::vector<MenuItemProperty> properties;
    int16_t width = 0;  // [pixels] as the menu's definition measured it
    int16_t height = 0; // [pixels]
    uint32_t menuAttributes = 0;
};

typedef MenuRecord* MenuRef;

MenuRef NewMenu(int16_t menuID, const std::u16string& title);

// A menu built from the application's 'MENU' resource of that id; null when there is none or it
// is malformed (its menu id must be the resource id). The resource is big-endian: menu id, width, height,
// definition id, filler (16-bit each), enable flags (32-bit: bit 0 the menu, bit n item n; items past 31
// start enabled), the title, then per item its text, icon, key, mark and style bytes, ended by an empty text.
// Texts are length-prefixed UTF-8 on this host. An item whose key is 0x1B opens the submenu whose id is its
// mark; an item whose text starts with '-' is a separator.
MenuRef GetMenu(int16_t resourceID);
constexpr uint32_t kMenuResType = 0x4D454E55; // 'MENU'
constexpr uint16_t kHierarchicalMenuKey = 0x1B;
void DisposeMenu(MenuRef menu);
uint16_t CountMenuItems(MenuRef menu);
// Appends an empty item after the given one (0: at the top).
void InsertMenuItemText(MenuRef menu, const std::u16string& text, uint16_t afterItem);

// Item accessors: an item index outside the menu is ignored (setters) or reads as an empty item.
void SetMenuItemTextWithCFString(MenuRef menu, uint16_t item, const std::u16string& text);
std::u16string GetMenuItemText(MenuRef menu, uint16_t item);
void SetMenuItemCommandID(MenuRef menu, uint16_t item, uint32_t commandID);
uint32_t GetMenuItemCommandID(MenuRef menu, uint16_t item);
void SetItemCmd(MenuRef menu, uint16_t item, uint16_t key);
void SetMenuItemCommandKey(MenuRef menu, uint16_t item, bool virtualKey, uint16_t key);
uint16_t GetMenuItemCommandKey(MenuRef menu, uint16_t item, bool* virtualKey = nullptr);
void SetMenuItemModifiers(MenuRef menu, uint16_t item, uint8_t modifiers);
uint8_t GetMenuItemModifiers(MenuRef menu, uint16_t item);
void SetMenuItemKeyGlyph(MenuRef menu, uint16_t item, uint16_t glyph);
uint16_t GetMenuItemKeyGlyph(MenuRef menu, uint16_t item);
void DeleteMenuItem(MenuRef menu, uint16_t item);
// Item 0 is the menu as a whole.
void EnableMenuItem(MenuRef menu, uint16_t item);
void DisableMenuItem(MenuRef menu, uint16_t item);
bool IsMenuItemEnabled(MenuRef menu, uint16_t item);
void SetItemMark(MenuRef menu, uint16_t item, uint16_t mark);
uint16_t GetItemMark(MenuRef menu, uint16_t item);
void SetMenuItemHierarchicalID(MenuRef menu, uint16_t item, int16_t menuID);
int16_t GetMenuItemHierarchicalID(MenuRef menu, uint16_t item);
void SetMenuItemRefCon(MenuRef menu, uint16_t item, uintptr_t refCon);
void ChangeMenuItemAttributes(MenuRef menu, uint16_t item, uint32_t set, uint32_t clear);
uint32_t GetMenuItemAttributes(MenuRef menu, uint16_t item);

// The toolbox menu list: what the menu bar and hierarchical menus show.
// beforeID 0 appends, -1 inserts as a hierarchical menu; a menu already in the list stays put.
void MacInsertMenu(MenuRef menu, int16_t beforeID);
void MacDeleteMenu(int16_t menuID);
MenuRef GetMenuHandle(int16_t menuID);
// Menu ids of the bar part of the list in order (hierarchical menus left out).
std::vector<int16_t> GetMenuBarIDs();
void InvalMenuBar();
uint32_t GetMenuBarInvalidations();

// The system Help menu (id -16490). Items before firstProgramItem are the system's own.
MenuRef HMGetHelpMenu(uint16_t* firstProgramItem);

// Popup tracking. The host (or a test) scripts the choice: (menu id << 16) | item, or 0 when
// the popup is dismissed. Without a script every popup is dismissed.
using PopUpMenuSelectScript = int32_t (*)(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem);
void SetPopUpMenuSelectScript(PopUpMenuSelectScript script);
int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem);

// Menu-bar tracking. The host (or a test) scripts the choice as for popups. While tracking, the
// application's Carbon handlers see menu begin-tracking (with the menu-bar context), an opening and
// a closed event for the chosen menu, and end-tracking. Answers (menu id << 16) | item, or 0.
using MenuSelectScript = int32_t (*)(Point where);
void SetMenuSelectScript(MenuSelectScript script);
int32_t MenuSelect(Point where);
// Highlights a menu title (0: none).
void HiliteMenu(int16_t menuID);
int16_t GetHilitedMenu();

constexpr OSStatus menuPropertyNotFoundErr = -5603;
constexpr OSStatus menuItemNotFoundErr = -5620;
OSStatus SetMenuItemProperty(MenuRef menu, uint16_t item, uint32_t creator, uint32_t tag, size_t size,
                             const void* data);
// Copies at most bufferSize bytes; actualSize is the stored size.
OSStatus GetMenuItemProperty(MenuRef menu, uint16_t item, uint32_t creator, uint32_t tag, size_t bufferSize,
                             size_t* actualSize, void* buffer);

void InstallMenuEventHandler(MenuRef menu, MenuEventHandlerProc handler, void* userData);
void RemoveMenuEventHandler(MenuRef menu);
// The handler's answer, or kMenuEventNotHandled when the menu has none.
int32_t SendMenuEvent(MenuRef menu, const MenuEvent& event);

// Item icons: the handle stays the caller's; clearing gives kMenuNoIcon and null.
constexpr uint8_t kMenuNoIcon = 0;
constexpr uint8_t kMenuIconType = 1;
constexpr uint8_t kMenuShrinkIconType = 2;
constexpr uint8_t kMenuSmallIconType = 3;
constexpr uint8_t kMenuColorIconType = 4;
constexpr uint8_t kMenuIconSuiteType = 5;
OSErr SetMenuItemIconHandle(MenuRef menu, uint16_t item, uint8_t iconType, void* iconHandle);
OSErr GetMenuItemIconHandle(MenuRef menu, uint16_t item, uint8_t* iconType, void** iconHandle);

// Menu attributes.
constexpr uint32_t kMenuAttrExcludesMarkColumn = 1;
uint32_t GetMenuAttributes(MenuRef menu);
void ChangeMenuAttributes(MenuRef menu, uint32_t set, uint32_t clear);
int16_t GetMenuWidth(MenuRef menu);
int16_t GetMenuHeight(MenuRef menu);
void SetMenuWidth(MenuRef menu, int16_t width);
void SetMenuHeight(MenuRef menu, int16_t height);

// A menu definition's own record of the tracking state. The virtual top and bottom are where the
// first item's top and the last item's bottom lie, scrolled [global pixels].
struct MenuTrackingData {
    MenuRef menu;
    int16_t itemSelected;
    int16_t itemUnderMouse;
    Rect itemRect;
    int32_t virtualMenuTop;
    int32_t virtualMenuBottom;
};

// Messages to a menu definition.
constexpr int16_t kMenuDrawMsg = 0;
constexpr int16_t kMenuSizeMsg = 2;
constexpr int16_t kMenuPopUpMsg = 3;
constexpr int16_t kMenuThemeSavvyMsg = 7;
constexpr int16_t kMenuFindItemMsg = 10;
constexpr int16_t kMenuHiliteItemMsg = 11;
constexpr int16_t kThemeSavvyMenuResponse = 0x7473;
