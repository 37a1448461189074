#pragma once

#include "framework/menus/CMenuImplBase.h"
#include "framework/objects/WinDef.h"
#include "imported/coretypes/WinTypes.h"

class CMenuCommandMap;

// Win32-style menu wrapper; the work is done by its implementation. A wrapper made by the
// implementation (GetSubMenu) is temporary and deleted at the next idle time.
class CMenu {
public:
    CMenu() = default;
    // The wrapper an implementation makes for itself: temporary, owning.
    explicit CMenu(CMenuImplBase* impl);
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu();

    virtual void MeasureItem(tagMEASUREITEMSTRUCT*) {}
    virtual void DrawItem(tagDRAWITEMSTRUCT*) {}

    CMenuImplBase* GetSafeHmenu() const { return m_pImpl; }
    BOOL CreatePopupMenu(const CString& title = CString());
    // Makes an empty menu bar (with its application menu) owned by this wrapper.
    BOOL CreateMenuBar();
    // The installed bar when it was built from 'MBAR' id (the wrapper then does not own it), else
    // a bar or menu built from the resources; FALSE when they cannot be loaded.
    BOOL LoadMenu(UINT resourceID);
    // Builds the bar of 'MBAR' id and installs it in place of the installed one, which is
    // deinstalled but stays its owner's; null (and the installed bar kept) when the bar cannot be
    // loaded.
    static CMenuImplBase* LoadMacMenuBar(UINT resourceID, int unused);
    CMenuImplBase* Detach();
    BOOL DestroyMenu();
    void DeleteOnNextIdle();

    BOOL WinDeleteMenu(UINT item, UINT flags);
    BOOL WinAppendMenu(UINT flags, uintptr_t idOrMenu = 0, const unsigned short* text = nullptr);
    BOOL WinInsertMenu(UINT item, UINT flags, uintptr_t idOrMenu = 0, const unsigned short* text = nullptr);
    BOOL ModifyMenu(UINT item, UINT flags, uintptr_t idOrMenu = 0, const unsigned short* text = nullptr);
    BOOL RemoveMenu(UINT item, UINT flags);
    BOOL GetMenuItemInfo(UINT item, BOOL byPosition, tagMENUITEMINFOW* info);
    int GetMenuString(UINT item, CString& text, UINT flags);
    int WinCheckMenuItem(UINT item, UINT flags);
    int EnableMenuItem(UINT item, UINT flags);
    int GetMenuItemCount();
    int GetMenuItemID(int position);
    int GetMenuState(UINT item, UINT flags);
    CMenu* GetSubMenu(int position);
    void BuildMenuCommandMap(CMenuCommandMap& map);
    // Tracks the menu as a popup inside the owner's menu loop.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const tagRECT* rect = nullptr);

    CMenuImplBase* m_pImpl = nullptr;
    int m_temporary = 0;
    int m_deletionScheduled = 0;
    int m_ownsImpl = 1;
};
