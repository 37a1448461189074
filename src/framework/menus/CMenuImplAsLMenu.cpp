#include "framework/menus/CMenuImplAsLMenu.h"

#include "framework/application/CWinApp.h"
#include "framework/application/WinCursor.h"
#include "framework/drawing/CDC.h"
#include "framework/exceptions/CResourceException.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuCommandMap.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/menus/KeyNameToMenuGlyphMap.h"
#include "framework/windows/CWnd.h"
#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <algorithm>
#include <vector>

uint32_t CMenuImplAsLMenu::s_usedPopupIDs[3001] = {};
void (*CMenuImplAsLMenu::s_updateMenuUPP)(MenuRef) = &UpdateMenuForToolboxMenu;
CWnd* CMenuImplAsLMenu::s_pTrackPopupMenuWnd = nullptr;

namespace {

constexpr int kPopupCommand = -2;
constexpr int16_t kFirstPopupID = 1000;
constexpr int16_t kLastPopupID = 4000;

std::u16string ToU16(const CString& text) {
    const unsigned short* chars = text;
    return std::u16string(chars, chars + text.GetLength());
}

// The command table of a resource menu; false when the 'Mcmd' resource is malformed.
bool ReadCommandTable(int16_t menuID, size_t itemCount, std::vector<int>& commands) {
    commands.assign(itemCount, 0);
    std::vector<uint8_t> bytes;
    if (!GetResourceData(kMenuCommandsResType, menuID, bytes))
        return true;
    if (bytes.size() < 2)
        return false;
    const size_t count = size_t(bytes[0]) << 8 | bytes[1];
    if (bytes.size() != 2 + 4 * count || count > itemCount)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + 2 + 4 * i;
        commands[i] =
            static_cast<int>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    }
    return true;
}

bool IsAncestorOrSelf(const CMenuImplBase* menu, int16_t menuID) {
    for (auto* up = dynamic_cast<const CMenuImplAsLMenu*>(menu); up;
         up = dynamic_cast<const CMenuImplAsLMenu*>(up->m_pParent))
        if (up->GetMenuID() == menuID)
            return true;
    return false;
}

} // namespace

CMenuImplAsLMenu::CMenuImplAsLMenu(CMenu* wrapper, int16_t menuID, CMenuImplAsLMenuBar* bar,
                                   CMenuImplBase* parent)
    : m_pParent(parent) {
    if (IsAncestorOrSelf(parent, menuID))
        AfxThrowResourceException();
    m_menu = GetMenu(menuID);
    if (!m_menu)
        AfxThrowResourceException();
    m_pCMenu = wrapper;
    try {
        if (!ReadCommandTable(menuID, CountMenuItems(m_menu), m_commands))
            AfxThrowResourceException();
        LoadSubmenus();
    } catch (CException*) {
        std::map<int16_t, CMenuImplAsLMenu*> submenus;
        submenus.swap(m_submenus);
        for (auto& [id, submenu] : submenus) {
            submenu->m_pParent = nullptr;
            delete submenu;
        }
        DisposeMenu(m_menu);
        throw;
    }
    SetMenuBar(bar);
    if (menuID != kApplicationMenuID)
        InstallMenuEventHandler(m_menu, &MenuEventHandler, this);
}

void CMenuImplAsLMenu::LoadSubmenus() {
    const int count = CountMenuItems(m_menu);
    for (int item = 1; item <= count; ++item) {
        const int16_t id = GetMenuItemHierarchicalID(m_menu, static_cast<uint16_t>(item));
        if (id == 0)
            continue;
        // Two items cannot open one submenu: the tree owns each menu once.
        if (m_submenus.count(id) != 0)
            AfxThrowResourceException();
        m_commands[static_cast<size_t>(item - 1)] = kPopupCommand;
        m_submenus[id] = new CMenuImplAsLMenu(nullptr, id, nullptr, this);
    }
}

CMenuImplAsLMenu::CMenuImplAsLMenu(CMenu* wrapper, int16_t menuID, const CString& title,
                                   CMenuImplAsLMenuBar* bar, CMenuImplBase* parent)
    : m_pParent(parent), m_menu(NewMenu(menuID, ToU16(title))) {
    m_pCMenu = wrapper;
    SetMenuBar(bar);
    if (menuID != kApplicationMenuID)
        InstallMenuEventHandler(m_menu, &MenuEventHandler, this);
}

CMenuImplAsLMenu::CMenuImplAsLMenu(CMenu* wrapper, CMenuImplAsLMenuBar* bar, CMenuImplBase* parent)
    : m_pParent(parent), m_topLevel(1) {
    uint16_t firstProgramItem = 1;
    m_menu = HMGetHelpMenu(&firstProgramItem);
    m_systemHelpItems = firstProgramItem - 1;
    while (CountMenuItems(m_menu) > m_systemHelpItems)
        DeleteMenuItem(m_menu, CountMenuItems(m_menu));
    m_commands.assign(static_cast<size_t>(m_systemHelpItems), 0);
    m_pCMenu = wrapper;
    SetMenuBar(bar);
    InstallMenuEventHandler(m_menu, &MenuEventHandler, this);
}

CMenuImplAsLMenu::~CMenuImplAsLMenu() {
    if (m_inMenuList)
        Deinstall();
    if (m_pParent)
        m_pParent->OnDestroySubmenu(this);
    if (m_topLevel && m_pBar)
        m_pBar->OnDestroySubmenu(this);
    std::map<int16_t, CMenuImplAsLMenu*> submenus;
    submenus.swap(m_submenus);
    for (auto& [id, submenu] : submenus) {
        submenu->m_pParent = nullptr;
        delete submenu;
    }
    const int16_t id = GetMenuID();
    if (id >= kFirstPopupID && id <= kLastPopupID)
        s_usedPopupIDs[id - kFirstPopupID] = 0;
    RemoveMenuEventHandler(m_menu);
    if (id == kSystemHelpMenuID) {
        while (CountMenuItems(m_menu) > m_systemHelpItems)
            RemoveItem(CountMenuItems(m_menu));
    } else {
        DisposeMenu(m_menu);
    }
}

bool CMenuImplAsLMenu::ValidPosition(int position) const {
    return position >= 0 && position < CountMenuItems(m_menu);
}

bool CMenuImplAsLMenu::IsSeparator(int item) const {
    return (GetMenuItemAttributes(m_menu, static_cast<uint16_t>(item)) & kMenuItemAttrSeparator) != 0;
}

int CMenuImplAsLMenu::CommandFromIndex(int item) const {
    return item >= 1 && item <= static_cast<int>(m_commands.size())
               ? m_commands[static_cast<size_t>(item - 1)]
               : 0;
}

int CMenuImplAsLMenu::IndexFromCommand(int command) const {
    auto it = std::find(m_commands.begin(), m_commands.end(), command);
    return it == m_commands.end() ? 0 : static_cast<int>(it - m_commands.begin()) + 1;
}

void CMenuImplAsLMenu::RemoveItem(int item) {
    DeleteMenuItem(m_menu, static_cast<uint16_t>(item));
    m_commands.erase(m_commands.begin() + (item - 1));
}

CMenuImplAsLMenu* CMenuImplAsLMenu::GetSubMenuImpl(int item) {
    const int16_t id = GetMenuItemHierarchicalID(m_menu, static_cast<uint16_t>(item));
    if (id == 0)
        return nullptr;
    auto it = m_submenus.find(id);
    return it == m_submenus.end() ? nullptr : it->second;
}

CMenuImplAsLMenu* CMenuImplAsLMenu::GetSubmenuWithID(int16_t menuID, BOOL recursive) {
    auto it = m_submenus.find(menuID);
    if (it != m_submenus.end())
        return it->second;
    if (recursive)
        for (auto& [id, submenu] : m_submenus)
            if (CMenuImplAsLMenu* found = submenu->GetSubmenuWithID(menuID, TRUE))
                return found;
    return nullptr;
}

void CMenuImplAsLMenu::SetMenuBar(CMenuImplAsLMenuBar* bar) {
    m_pBar = bar;
    for (auto& [id, submenu] : m_submenus)
        submenu->SetMenuBar(bar);
}

void CMenuImplAsLMenu::InstallAsSubmenu() {
    MacInsertMenu(m_menu, -1);
    m_inMenuList = 1;
    for (auto& [id, submenu] : m_submenus)
        submenu->InstallAsSubmenu();
}

void CMenuImplAsLMenu::Deinstall() {
    if (GetMenuID() != kSystemHelpMenuID)
        MacDeleteMenu(GetMenuID());
    m_inMenuList = 0;
    if (m_pBar)
        m_pBar->RemoveMenuForMFC(this);
    if (m_pCMenu && m_pCMenu->m_temporary)
        m_pCMenu->DeleteOnNextIdle();
    for (auto& [id, submenu] : m_submenus)
        if (submenu->m_inMenuList)
            submenu->Deinstall();
}

BOOL CMenuImplAsLMenu::TrackPopupMenu(UINT, int x, int y, CWnd* owner, const tagRECT*) {
    constexpr UINT kArrowCursor = 1000;
    constexpr UINT kCommandMessage = 273;
    InstallAsSubmenu();
    WinSetCursor(kArrowCursor);
    s_pTrackPopupMenuWnd = owner;
    const int32_t result = PopUpMenuSelect(m_menu, static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 1),
                                           static_cast<int16_t>(m_lastPopupSelection & 0xFFFF));
    m_lastPopupSelection = static_cast<uint32_t>(result);
    s_pTrackPopupMenuWnd = nullptr;
    const auto chosenID = static_cast<int16_t>(static_cast<uint32_t>(result) >> 16);
    CMenuImplAsLMenu* chosen = nullptr;
    if (result >= 0x10000)
        chosen = chosenID == GetMenuID() ? this : GetSubmenuWithID(chosenID, TRUE);
    const int item = result & 0xFFFF;
    const bool posted = chosen && owner && item >= 1 && item <= chosen->GetMenuItemCount();
    if (posted)
        owner->PostMessage(kCommandMessage, static_cast<WPARAM>(chosen->CommandFromIndex(item)), 0);
    Deinstall();
    return posted ? 1 : 0;
}

int CMenuImplAsLMenu::GetMenuItemCount() {
    return CountMenuItems(m_menu);
}

int CMenuImplAsLMenu::GetMenuItemID(int position) {
    if (!ValidPosition(position) || GetSubMenuImpl(position + 1))
        return -1;
    if (IsSeparator(position + 1))
        return 0;
    return CommandFromIndex(position + 1);
}

int CMenuImplAsLMenu::GetMenuState(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->GetMenuState(static_cast<UINT>(position), flags | MF_BYPOSITION) : -1;
    }
    const int position = static_cast<int>(item);
    if (!ValidPosition(position))
        return -1;
    const auto index = static_cast<uint16_t>(position + 1);
    int state = 0;
    if (CMenuImplAsLMenu* submenu = GetSubMenuImpl(index))
        state |= submenu->GetMenuItemCount() << 16;
    if (GetItemMark(m_menu, index) == kCheckCharCode)
        state |= static_cast<int>(MF_CHECKED);
    if (!IsMenuItemEnabled(m_menu, index))
        state |= static_cast<int>(MF_GRAYED | MF_DISABLED);
    if (IsSeparator(index))
        state |= static_cast<int>(MF_SEPARATOR);
    return state;
}

int CMenuImplAsLMenu::EnableMenuItem(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->EnableMenuItem(static_cast<UINT>(position), flags | MF_BYPOSITION) : -1;
    }
    const int position = static_cast<int>(item);
    if (!ValidPosition(position))
        return -1;
    const auto index = static_cast<uint16_t>(position + 1);
    const int previous = IsMenuItemEnabled(m_menu, index) ? 0 : 3;
    if (flags & (MF_GRAYED | MF_DISABLED))
        DisableMenuItem(m_menu, index);
    else
        ::EnableMenuItem(m_menu, index);
    return previous;
}

int CMenuImplAsLMenu::WinCheckMenuItem(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->WinCheckMenuItem(static_cast<UINT>(position), flags | MF_BYPOSITION) : -1;
    }
    const int position = static_cast<int>(item);
    if (!ValidPosition(position))
        return -1;
    const auto index = static_cast<uint16_t>(position + 1);
    if (GetSubMenuImpl(index))
        return 0;
    const int previous = GetItemMark(m_menu, index) == kCheckCharCode ? static_cast<int>(MF_CHECKED) : 0;
    SetItemMark(m_menu, index, (flags & MF_CHECKED) ? kCheckCharCode : 0);
    return previous;
}

BOOL CMenuImplAsLMenu::IsMenuItemPopup(int position) {
    if (!ValidPosition(position))
        return FALSE;
    CMenuImplAsLMenu* submenu = GetSubMenuImpl(position + 1);
    return submenu && submenu->GetMenuItemCount() > 0;
}

CMenu* CMenuImplAsLMenu::GetSubMenu(int position) {
    if (!ValidPosition(position))
        return nullptr;
    CMenuImplAsLMenu* submenu = GetSubMenuImpl(position + 1);
    return submenu ? submenu->GetCMenu() : nullptr;
}

CString CMenuImplAsLMenu::GetMenuStringMac(int item) {
    const std::u16string text = GetMenuItemText(m_menu, static_cast<uint16_t>(item));
    return CString(reinterpret_cast<const unsigned short*>(text.data()), static_cast<int>(text.size()));
}

BOOL CMenuImplAsLMenu::GetMenuItemInfo(UINT item, BOOL byPosition, tagMENUITEMINFOW* info) {
    if (!info)
        return 0;
    int position = static_cast<int>(item);
    if (!byPosition) {
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->GetMenuItemInfo(static_cast<UINT>(position), TRUE, info) : 0;
    }
    if (!ValidPosition(position))
        return 0;
    if (info->fMask & MIIM_DATA) {
        auto it = m_itemData.find(static_cast<unsigned int>(CommandFromIndex(position + 1)));
        info->dwItemData = it == m_itemData.end() ? 0 : it->second;
    }
    if (info->fMask & MIIM_ID)
        info->wID = static_cast<UINT>(GetMenuItemID(position));
    if (info->fMask & MIIM_STATE)
        info->fState = static_cast<UINT>(GetMenuState(static_cast<UINT>(position), MF_BYPOSITION));
    return 1;
}

BOOL CMenuImplAsLMenu::WinDeleteMenu(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->WinDeleteMenu(static_cast<UINT>(position), flags | MF_BYPOSITION) : 0;
    }
    const int position = static_cast<int>(item);
    if (!ValidPosition(position))
        return 0;
    delete GetSubMenuImpl(position + 1);
    RemoveItem(position + 1);
    return 1;
}

BOOL CMenuImplAsLMenu::RemoveMenu(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->RemoveMenu(static_cast<UINT>(position), flags | MF_BYPOSITION) : 0;
    }
    const int position = static_cast<int>(item);
    if (!ValidPosition(position))
        return 0;
    CMenuImplAsLMenu* submenu = GetSubMenuImpl(position + 1);
    if (submenu && submenu->m_inMenuList)
        submenu->Deinstall();
    RemoveItem(position + 1);
    return 1;
}

void CMenuImplAsLMenu::OnDestroySubmenu(CMenuImplAsLMenu* submenu) {
    const int16_t id = submenu->GetMenuID();
    auto it = m_submenus.find(id);
    if (it != m_submenus.end() && it->second == submenu)
        m_submenus.erase(it);
    const int count = CountMenuItems(m_menu);
    for (int item = 1; item <= count; ++item) {
        if (GetMenuItemHierarchicalID(m_menu, static_cast<uint16_t>(item)) == id) {
            SetMenuItemHierarchicalID(m_menu, static_cast<uint16_t>(item), 0);
            break;
        }
    }
}

void CMenuImplAsLMenu::BuildMenuCommandMap(CMenuCommandMap& map) {
    const int count = CountMenuItems(m_menu);
    for (int item = 1; item <= count; ++item) {
        if (CMenuImplAsLMenu* submenu = GetSubMenuImpl(item))
            submenu->BuildMenuCommandMap(map);
        else
            map.Insert(CommandFromIndex(item), this, item - 1);
    }
}

BOOL CMenuImplAsLMenu::FindLMenuForCommand(UINT command, CMenuImplAsLMenu*& menu, int& position,
                                           CMenuImplAsLMenu** topLevel) {
    if (const int index = IndexFromCommand(static_cast<int>(command))) {
        position = index - 1;
        menu = this;
        return TRUE;
    }
    const int count = CountMenuItems(m_menu);
    for (int item = 1; item <= count; ++item)
        if (CMenuImplAsLMenu* submenu = GetSubMenuImpl(item))
            if (submenu->FindLMenuForCommand(command, menu, position, topLevel))
                return TRUE;
    return FALSE;
}

BOOL CMenuImplAsLMenu::InsertOrModifyMenu(int position, UINT flags, uintptr_t idOrMenu,
                                          const unsigned short* text, BOOL insert) {
    if (!(flags & MF_BYPOSITION)) {
        int found = 0;
        CMenuImplAsLMenu* menu = LocateCommand(static_cast<UINT>(position), found);
        if (!menu || (insert && menu != this))
            return 0;
        return menu->InsertOrModifyMenu(found, flags | MF_BYPOSITION, idOrMenu, text, insert);
    }
    if (flags & (MF_MENUBARBREAK | MF_MENUBREAK))
        return 0;
    CMenuImplAsLMenu* submenu = nullptr;
    if (flags & MF_POPUP) {
        submenu = dynamic_cast<CMenuImplAsLMenu*>(reinterpret_cast<CMenuImplBase*>(idOrMenu));
        // A menu cannot hold itself or one of its ancestors.
        for (CMenuImplAsLMenu* up = this; up && submenu; up = dynamic_cast<CMenuImplAsLMenu*>(up->m_pParent))
            if (up == submenu)
                return 0;
        if (!submenu)
            return 0;
    }
    const int count = CountMenuItems(m_menu);
    int item = position == -1 ? -1 : position + 1;
    if (insert) {
        const int after = position < 0 || position > count ? count : position;
        InsertMenuItemText(m_menu, u" ", static_cast<uint16_t>(after));
        m_commands.insert(m_commands.begin() + after, submenu ? kPopupCommand : static_cast<int>(idOrMenu));
        item = after + 1;
    }
    const int itemCount = CountMenuItems(m_menu);
    if (item < 0 || item > itemCount)
        item = itemCount;
    if (item < 1)
        return 0;
    const auto index = static_cast<uint16_t>(item);
    if (flags & MF_OWNERDRAW) {
        if (text)
            m_itemData[static_cast<unsigned int>(idOrMenu)] = reinterpret_cast<unsigned long>(text);
        ChangeMenuItemAttributes(m_menu, index, kMenuItemAttrCustomDraw, 0);
    } else if (flags & MF_SEPARATOR) {
        SetMenuItemTextWin(m_menu, index, CString("-"));
        ChangeMenuItemAttributes(m_menu, index, kMenuItemAttrSeparator, 0);
    } else {
        SetMenuItemTextWin(m_menu, index, text ? CString(text) : CString());
        ChangeMenuItemAttributes(m_menu, index, 0, kMenuItemAttrSeparator);
    }
    if (submenu && submenu != GetSubMenuImpl(item)) {
        if (CMenuImplAsLMenu* current = GetSubMenuImpl(item)) {
            m_submenus.erase(current->GetMenuID());
            current->m_pParent = nullptr;
            delete current;
        }
        // The tree owns the submenu from now on, not the wrapper or menu that held it before.
        if (submenu->m_pParent)
            submenu->m_pParent->OnDestroySubmenu(submenu);
        if (submenu->m_pCMenu)
            submenu->m_pCMenu->m_ownsImpl = 0;
        SetMenuItemHierarchicalID(m_menu, index, submenu->GetMenuID());
        m_submenus[submenu->GetMenuID()] = submenu;
        submenu->m_pParent = this;
        if (m_pBar && m_pBar->IsInstalledInMacMenuList())
            m_pBar->InstallMenuForMFC(submenu, -1);
        submenu->SetMenuBar(m_pBar);
    }
    if (flags & (MF_GRAYED | MF_DISABLED))
        DisableMenuItem(m_menu, index);
    else
        ::EnableMenuItem(m_menu, index);
    if (!submenu)
        SetItemMark(m_menu, index, (flags & MF_CHECKED) ? kCheckCharCode : 0);
    if (item == 1)
        SetMenuItemRefCon(m_menu, index, reinterpret_cast<uintptr_t>(s_updateMenuUPP));
    return 1;
}

void UpdateMenuForToolboxMenu(MenuRef menu) {
    CMenuImplAsLMenuBar* bar = CMenuImplAsLMenuBar::GetInstalled();
    if (!bar || !menu)
        return;
    for (CMenuImplAsLMenu* candidate : bar->m_menus)
        if (candidate->GetMenuID() == menu->menuID) {
            candidate->UpdateMenus(nullptr, FALSE);
            return;
        }
}

int32_t MenuEventHandler(MenuRef menu, const MenuEvent& event, void* userData) {
    constexpr UINT kInitMenuPopupMessage = 279;
    auto* impl = static_cast<CMenuImplAsLMenu*>(userData);
    if (!impl)
        return kMenuEventNotHandled;
    switch (event.kind) {
    case kEventMenuOpening:
        if (event.firstOpen) {
            CWnd* target = CMenuImplAsLMenu::s_pTrackPopupMenuWnd;
            if (!target && AfxGetApp())
                target = AfxGetApp()->GetMainWnd();
            if (target)
                target->WinSendMessage(kInitMenuPopupMessage,
                                       reinterpret_cast<WPARAM>(static_cast<CMenuImplBase*>(impl)), 0);
            else
                UpdateMenuForToolboxMenu(menu);
        }
        return kMenuEventNotHandled;
    case kEventMenuMeasureItemWidth:
    case kEventMenuMeasureItemHeight: {
        tagMENUITEMINFOW info;
        info.fMask = MIIM_DATA | MIIM_ID;
        if (event.item < 1 || !impl->GetMenuItemInfo(event.item - 1u, TRUE, &info))
            return kMenuEventNotHandled;
        tagMEASUREITEMSTRUCT measure;
        measure.CtlType = 1;
        measure.itemID = info.wID;
        measure.itemData = info.dwItemData;
        impl->GetCMenu()->MeasureItem(&measure);
        return 0;
    }
    case kEventMenuDrawItemContent: {
        tagMENUITEMINFOW info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_DATA;
        if (event.item < 1 || !impl->GetMenuItemInfo(event.item - 1u, TRUE, &info))
            return kMenuEventNotHandled;
        Point topLeft{event.bounds.top, event.bounds.left};
        Point bottomRight{event.bounds.bottom, event.bounds.right};
        GlobalToLocal(&topLeft);
        GlobalToLocal(&bottomRight);
        CGrafPtr port = nullptr;
        GetPort(&port);
        CDC dc;
        dc.Init(port);
        tagDRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = info.wID;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = info.fState;
        draw.hDC = dc.GetSafeHdc();
        draw.rcItem = tagRECT{topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
        draw.itemData = info.dwItemData;
        impl->GetCMenu()->DrawItem(&draw);
        return 0;
    }
    default:
        return kMenuEventNotHandled;
    }
}
