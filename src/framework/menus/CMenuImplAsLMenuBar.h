#pragma once

#include "framework/menus/CMenuImplBase.h"

#include <cstdint>
#include <vector>

class CMenuImplAsLMenu;

constexpr uint32_t kMenuBarResType = 0x4D424152; // 'MBAR'

// The menu bar: its menus in bar order, element 0 the application menu, which Win32-style
// positions never name.
class CMenuImplAsLMenuBar : public CMenuImplBase {
public:
    explicit CMenuImplAsLMenuBar(CMenu* wrapper);
    // The bar of the 'MBAR' resource menuBarID (a 16-bit count, then that many 16-bit menu ids,
    // the application menu first), each menu built from its resources; nothing is installed yet.
    // Throws a CResourceException* when a resource is missing or malformed.
    CMenuImplAsLMenuBar(CMenu* wrapper, int16_t menuBarID, int unused);
    ~CMenuImplAsLMenuBar() override;

    BOOL InstallAsMenuBar() override;
    BOOL IsInstalledInMacMenuList() override { return s_installed == this; }
    BOOL WinDeleteMenu(UINT item, UINT flags) override;
    BOOL TrackPopupMenu(UINT, int, int, CWnd*, const tagRECT*) override { return 0; }
    int WinCheckMenuItem(UINT item, UINT flags) override;
    int EnableMenuItem(UINT item, UINT flags) override;
    int GetMenuItemCount() override;
    int GetMenuItemID(int) override { return -1; }
    int GetMenuState(UINT item, UINT flags) override;
    BOOL GetMenuItemInfo(UINT, BOOL, tagMENUITEMINFOW*) override { return 0; }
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
    // Appends a menu that is not yet in the toolbox list.
    void AddMenuWithoutInstalling(CMenuImplAsLMenu* menu);
    // Puts a menu (and its submenus) into the toolbox list before the menu beforeID (0: at
    // the end, -1: as a hierarchical menu).
    void InstallMenuForMFC(CMenuImplAsLMenu* menu, int16_t beforeID);
    void RemoveMenuForMFC(CMenuImplAsLMenu* menu);
    void Deinstall();

    static CMenuImplAsLMenuBar* GetInstalled() { return s_installed; }

    std::vector<CMenuImplAsLMenu*> m_menus;
    int32_t m_menuBarID = 0; // the 'MBAR' resource the bar was built from, 0 for none

private:
    // The array index of a bar position, or -1 when the position names no menu.
    int IndexOfPosition(int position) const;
    int16_t IDAfter(size_t index) const;

    std::vector<CMenuImplAsLMenu*> m_installedMenus;
    static CMenuImplAsLMenuBar* s_installed;
};
