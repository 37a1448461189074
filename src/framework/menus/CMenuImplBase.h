#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"
#include "platform/powerplant/LCommander.h"

#include <cstdint>

class CMenu;
class CMenuCommandMap;
class CMenuImplAsLMenu;
class CWnd;
struct tagRECT;

// Win32 menu flags and states.
constexpr UINT MF_GRAYED = 1;
constexpr UINT MF_DISABLED = 2;
constexpr UINT MF_CHECKED = 8;
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_MENUBARBREAK = 0x20;
constexpr UINT MF_MENUBREAK = 0x40;
constexpr UINT MF_OWNERDRAW = 0x100;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr UINT MF_SEPARATOR = 0x800;

constexpr UINT MIIM_STATE = 1;
constexpr UINT MIIM_ID = 2;
constexpr UINT MIIM_DATA = 0x20;

struct tagMENUITEMINFOW {
    UINT cbSize = sizeof(tagMENUITEMINFOW);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    unsigned long dwItemData = 0;
};

// A Win32-style menu handle: one toolbox menu or the menu bar. Positions are 0-based; without
// MF_BYPOSITION the first argument of an item operation is a command id.
class CMenuImplBase {
public:
    CMenuImplBase() = default;
    CMenuImplBase(const CMenuImplBase&) = delete;
    CMenuImplBase& operator=(const CMenuImplBase&) = delete;
    virtual ~CMenuImplBase();

    virtual int GetMenuString(UINT item, CString& text, UINT flags);
    virtual BOOL InstallAsMenuBar() = 0;
    virtual BOOL IsInstalledInMacMenuList() = 0;
    virtual BOOL WinDeleteMenu(UINT item, UINT flags) = 0;
    // Shows the menu as a popup at (x, y) and posts the chosen command to owner; 0 when
    // nothing was chosen.
    virtual BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const tagRECT* rect) = 0;
    // Appending, inserting and modifying are one operation of each kind of menu.
    virtual BOOL InsertOrModifyMenu(int position, UINT flags, uintptr_t idOrMenu, const unsigned short* text,
                                    BOOL insert) = 0;
    virtual BOOL WinAppendMenu(UINT flags, uintptr_t idOrMenu, const unsigned short* text) {
        return InsertOrModifyMenu(-1, flags | MF_BYPOSITION, idOrMenu, text, TRUE);
    }
    virtual int WinCheckMenuItem(UINT item, UINT flags) = 0;
    virtual int EnableMenuItem(UINT item, UINT flags) = 0;
    virtual int GetMenuItemCount() = 0;
    virtual int GetMenuItemID(int position) = 0;
    virtual int GetMenuState(UINT item, UINT flags) = 0;
    virtual BOOL GetMenuItemInfo(UINT item, BOOL byPosition, tagMENUITEMINFOW* info) = 0;
    virtual BOOL IsMenuItemPopup(int position) = 0;
    virtual CString GetMenuStringMac(int item) = 0; // 1-based
    virtual CMenu* GetSubMenu(int position) = 0;
    virtual BOOL WinInsertMenu(UINT item, UINT flags, uintptr_t idOrMenu, const unsigned short* text) {
        return InsertOrModifyMenu(static_cast<int>(item), flags, idOrMenu, text, TRUE);
    }
    virtual BOOL ModifyMenu(UINT item, UINT flags, uintptr_t idOrMenu, const unsigned short* text) {
        return InsertOrModifyMenu(static_cast<int>(item), flags, idOrMenu, text, FALSE);
    }
    virtual BOOL RemoveMenu(UINT item, UINT flags) = 0;
    virtual void OnDestroySubmenu(CMenuImplAsLMenu* submenu) = 0;
    virtual void BuildMenuCommandMap(CMenuCommandMap& map) = 0;
    virtual BOOL FindLMenuForCommand(UINT command, CMenuImplAsLMenu*& menu, int& position,
                                     CMenuImplAsLMenu** topLevel) = 0;

    // A bar when an 'MBAR' resource of that id exists, else the menu of 'MENU' id, with wrapper as
    // its wrapper; null when the resources cannot be loaded.
    static CMenuImplBase* CreateAndLoadMenuForResource(CMenu* wrapper, UINT resourceID);

    // The wrapper of this menu, made (temporary) on first use.
    CMenu* GetCMenu();

    // Brings enabled state, marks and texts up to date from the command handlers. The entry
    // takes the commander from window (else the focus window); with passWindow FALSE the
    // handlers are asked without a window.
    BOOL UpdateMenus(CWnd* window, BOOL passWindow);
    BOOL UpdateMenus(LCommander* commander, CWnd* window);
    void UpdateCommandStatus(LCommander* commander, UINT command, int position, Boolean& enabled,
                             Boolean& usesMark, uint16_t& mark, unsigned char* text, CWnd* window);

    // The menu and position of a command, depth first; null when no menu holds it.
    CMenuImplAsLMenu* LocateCommand(UINT command, int& position);

    CMenu* m_pCMenu = nullptr;
    uint32_t m_updateTicks = 0;        // of the mouse-down of the last update
    uint32_t m_lastPopupSelection = 1; // low half: the item put under the mouse
};
