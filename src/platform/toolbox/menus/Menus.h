#pragma once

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
    bool firstOpen = false; // opening: the first opening of the menu in this tracking
    uint16_t item = 0;      // measure and draw: the 1-based item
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
};

struct MenuRecord {
    int16_t menuID = 0;
    std::u16string title;
    std::vector<MenuItemRecord> items;
    bool enabled = true; // the menu as a whole (item 0)
    MenuEventHandlerProc handler = nullptr;
    void* handlerData = nullptr;
};

typedef MenuRecord* MenuRef;

MenuRef NewMenu(int16_t menuID, const std::u16string& title);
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

void InstallMenuEventHandler(MenuRef menu, MenuEventHandlerProc handler, void* userData);
void RemoveMenuEventHandler(MenuRef menu);
// The handler's answer, or kMenuEventNotHandled when the menu has none.
int32_t SendMenuEvent(MenuRef menu, const MenuEvent& event);
