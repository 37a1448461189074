#pragma once

#include "framework/menus/CMenuImplBase.h"
#include "platform/toolbox/menus/Menus.h"

#include <map>
#include <vector>

class CMenuImplAsLMenuBar;

// Menu id of the application menu and of the system Help menu.
constexpr int16_t kApplicationMenuID = 128;
constexpr int16_t kSystemHelpMenuID = -16490;
// Numbered string holding the Help menu's title.
constexpr UINT kHelpMenuTitleString = 58675;
constexpr uint32_t kMenuCommandsResType = 0x4D636D64; // 'Mcmd'

// One toolbox menu. Owns its submenus (keyed by menu id); its items' command ids are its
// command table.
class CMenuImplAsLMenu : public CMenuImplBase {
public:
    // An empty menu with that id and title.
    CMenuImplAsLMenu(CMenu* wrapper, int16_t menuID, const CString& title, CMenuImplAsLMenuBar* bar,
                     CMenuImplBase* parent);
    // The menu of the 'MENU' resource menuID, its command table from the 'Mcmd' resource of the
    // same id (a 16-bit count, then 32-bit commands; none: every command 0) and a child built the
    // same way for every item that opens a submenu. Throws a CResourceException* when a resource
    // of the tree is missing or malformed, or a submenu would hold one of its ancestors.
    CMenuImplAsLMenu(CMenu* wrapper, int16_t menuID, CMenuImplAsLMenuBar* bar, CMenuImplBase* parent);
    // The system Help menu, which keeps the system's own items ahead of the program's.
    CMenuImplAsLMenu(CMenu* wrapper, CMenuImplAsLMenuBar* bar, CMenuImplBase* parent);
    ~CMenuImplAsLMenu() override;

    BOOL InstallAsMenuBar() override { return 0; }
    BOOL IsInstalledInMacMenuList() override { return m_inMenuList; }
    BOOL WinDeleteMenu(UINT item, UINT flags) override;
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const tagRECT* rect) override;
    int WinCheckMenuItem(UINT item, UINT flags) override;
    int EnableMenuItem(UINT item, UINT flags) override;
    int GetMenuItemCount() override;
    int GetMenuItemID(int position) override;
    int GetMenuState(UINT item, UINT flags) override;
    BOOL GetMenuItemInfo(UINT item, BOOL byPosition, tagMENUITEMINFOW* info) override;
    BOOL IsMenuItemPopup(int position) override;
    CString GetMenuStringMac(int item) override;
    CMenu* GetSubMenu(int position) override;
    BOOL RemoveMenu(UINT item, UINT flags) override;
    void OnDestroySubmenu(CMenuImplAsLMenu* submenu) override;
    void BuildMenuCommandMap(CMenuCommandMap& map) override;
    BOOL FindLMenuForCommand(UINT command, CMenuImplAsLMenu*& menu, int& position,
                             CMenuImplAsLMenu** topLevel) override;
    BOOL InsertOrModifyMenu(int position, UINT flags, uintptr_t idOrMenu, const unsigned short* text,
                            BOOL insert) override;

    MenuRef GetMacMenu() const { return m_menu; }
    int16_t GetMenuID() const { return m_menu->menuID; }
    // The command of a 1-based item, and the item of a command (0: none).
    int CommandFromIndex(int item) const;
    int IndexFromCommand(int command) const;

    CMenuImplAsLMenu* GetSubMenuImpl(int item);
    CMenuImplAsLMenu* GetSubmenuWithID(int16_t menuID, BOOL recursive);
    void SetMenuBar(CMenuImplAsLMenuBar* bar);
    // Inserts this menu and its submenus into the toolbox list as hierarchical menus.
    void InstallAsSubmenu();
    void Deinstall();

    std::map<int16_t, CMenuImplAsLMenu*> m_submenus;
    CMenuImplAsLMenuBar* m_pBar = nullptr;
    CMenuImplBase* m_pParent = nullptr;
    int m_inMenuList = 0;
    int m_topLevel = 0;
    int m_systemHelpItems = 0;
    std::map<unsigned int, unsigned long> m_itemData; // owner-draw data by command id

    static uint32_t s_usedPopupIDs[3001]; // slot s: popup menu id s + 1000
    static void (*s_updateMenuUPP)(MenuRef);
    static CWnd* s_pTrackPopupMenuWnd; // owner of the popup being tracked

private:
    bool ValidPosition(int position) const;
    void RemoveItem(int item);
    bool IsSeparator(int item) const;
    void LoadSubmenus();

    MenuRef m_menu = nullptr;
    std::vector<int> m_commands; // the command table: one command per item
};

// The event handler every program menu but the application menu carries: the first opening in
// a tracking asks the popup's owner (else the main window) to update the menu, measuring asks
// the wrapper's MeasureItem.
int32_t MenuEventHandler(MenuRef menu, const MenuEvent& event, void* userData);

// Runs the update pass for the menu of the installed bar that has the toolbox menu's id.
void UpdateMenuForToolboxMenu(MenuRef menu);
