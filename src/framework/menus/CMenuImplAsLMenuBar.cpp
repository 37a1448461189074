#include "framework/menus/CMenuImplAsLMenuBar.h"

#include "framework/exceptions/CResourceException.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuCommandMap.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "platform/toolbox/resources/Resources.h"

#include <algorithm>

CMenuImplAsLMenuBar* CMenuImplAsLMenuBar::s_installed = nullptr;

namespace {

bool IsApplicationMenu(CMenuImplAsLMenu* menu) {
    const std::u16string& title = menu->GetMacMenu()->title;
    return menu->GetMenuID() == kApplicationMenuID || (!title.empty() && title[0] == 0x14);
}

} // namespace

CMenuImplAsLMenuBar::CMenuImplAsLMenuBar(CMenu* wrapper) {
    m_pCMenu = wrapper;
    const unsigned short appleTitle[] = {0x14, 0};
    AddMenuWithoutInstalling(
        new CMenuImplAsLMenu(nullptr, kApplicationMenuID, CString(appleTitle), this, nullptr));
}

CMenuImplAsLMenuBar::CMenuImplAsLMenuBar(CMenu* wrapper, int16_t menuBarID, int) : m_menuBarID(menuBarID) {
    std::vector<uint8_t> bytes;
    if (!GetResourceData(kMenuBarResType, menuBarID, bytes) || bytes.size() < 2)
        AfxThrowResourceException();
    const size_t count = size_t(bytes[0]) << 8 | bytes[1];
    if (bytes.size() != 2 + 2 * count)
        AfxThrowResourceException();
    try {
        for (size_t i = 0; i < count; ++i) {
            const auto id = static_cast<int16_t>(bytes[2 + 2 * i] << 8 | bytes[3 + 2 * i]);
            for (CMenuImplAsLMenu* menu : m_menus)
                if (menu->GetMenuID() == id)
                    AfxThrowResourceException();
            AddMenuWithoutInstalling(new CMenuImplAsLMenu(nullptr, id, this, nullptr));
        }
    } catch (CException*) {
        for (CMenuImplAsLMenu* menu : m_menus)
            delete menu;
        throw;
    }
    m_pCMenu = wrapper;
}

CMenuImplAsLMenuBar::~CMenuImplAsLMenuBar() {
    if (s_installed == this)
        Deinstall();
    std::vector<CMenuImplAsLMenu*> menus;
    menus.swap(m_menus);
    for (CMenuImplAsLMenu* menu : menus)
        delete menu;
}

int CMenuImplAsLMenuBar::IndexOfPosition(int position) const {
    return position >= 0 && position + 1 < static_cast<int>(m_menus.size()) ? position + 1 : -1;
}

int16_t CMenuImplAsLMenuBar::IDAfter(size_t index) const {
    return index + 1 < m_menus.size() ? m_menus[index + 1]->GetMenuID() : 0;
}

void CMenuImplAsLMenuBar::AddMenuWithoutInstalling(CMenuImplAsLMenu* menu) {
    menu->SetMenuBar(this);
    m_menus.push_back(menu);
}

BOOL CMenuImplAsLMenuBar::InstallAsMenuBar() {
    if (s_installed == this)
        return 1;
    if (s_installed)
        s_installed->Deinstall();
    CString helpTitle;
    helpTitle.LoadString(kHelpMenuTitleString);
    int helpIndex = -1;
    for (size_t i = 0; i < m_menus.size(); ++i) {
        CMenuImplAsLMenu* menu = m_menus[i];
        if (helpIndex < 0 && !helpTitle.IsEmpty() && menu->GetMenuID() != kSystemHelpMenuID &&
            GetMenuStringMac(static_cast<int>(i)) == helpTitle) {
            helpIndex = static_cast<int>(i);
            continue;
        }
        InstallMenuForMFC(menu, 0);
    }
    if (helpIndex >= 0) {
        CMenuImplAsLMenu* program = m_menus[static_cast<size_t>(helpIndex)];
        auto* help = new CMenuImplAsLMenu(nullptr, this, nullptr);
        // Program items start disabled: the update pass enables those that have handlers.
        for (int item = 1; item <= program->GetMenuItemCount(); ++item) {
            const UINT separator = program->GetMenuItemID(item - 1) == 0 ? MF_SEPARATOR : 0;
            const CString text = program->GetMenuStringMac(item);
            help->WinAppendMenu(MF_DISABLED | separator,
                                static_cast<uintptr_t>(program->CommandFromIndex(item)), text);
        }
        m_menus[static_cast<size_t>(helpIndex)] = help;
        program->m_pBar = nullptr;
        delete program;
        InstallMenuForMFC(help, 0);
    }
    s_installed = this;
    return 1;
}

void CMenuImplAsLMenuBar::InstallMenuForMFC(CMenuImplAsLMenu* menu, int16_t beforeID) {
    if (std::find(m_installedMenus.begin(), m_installedMenus.end(), menu) == m_installedMenus.end())
        m_installedMenus.push_back(menu);
    if (menu->GetMenuID() != kSystemHelpMenuID)
        MacInsertMenu(menu->GetMacMenu(), beforeID);
    menu->m_inMenuList = 1;
    for (int item = 1; item <= menu->GetMenuItemCount(); ++item)
        if (CMenuImplAsLMenu* submenu = menu->GetSubMenuImpl(item))
            InstallMenuForMFC(submenu, -1);
    if (beforeID != -1)
        InvalMenuBar();
}

void CMenuImplAsLMenuBar::RemoveMenuForMFC(CMenuImplAsLMenu* menu) {
    std::erase(m_installedMenus, menu);
}

void CMenuImplAsLMenuBar::Deinstall() {
    const std::vector<CMenuImplAsLMenu*> installed = m_installedMenus;
    for (CMenuImplAsLMenu* menu : installed)
        if (menu->m_inMenuList)
            menu->Deinstall();
    m_installedMenus.clear();
    if (m_pCMenu && m_pCMenu->m_temporary)
        m_pCMenu->DeleteOnNextIdle();
    if (s_installed == this)
        s_installed = nullptr;
}

int CMenuImplAsLMenuBar::GetMenuItemCount() {
    return static_cast<int>(m_menus.size()) - 1;
}

int CMenuImplAsLMenuBar::GetMenuState(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->GetMenuState(static_cast<UINT>(position), flags | MF_BYPOSITION) : -1;
    }
    const int index = IndexOfPosition(static_cast<int>(item));
    if (index < 0)
        return -1;
    CMenuImplAsLMenu* menu = m_menus[static_cast<size_t>(index)];
    return (menu->GetMenuItemCount() << 16) | (IsMenuItemEnabled(menu->GetMacMenu(), 0) ? 0 : 3);
}

int CMenuImplAsLMenuBar::EnableMenuItem(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->EnableMenuItem(static_cast<UINT>(position), flags | MF_BYPOSITION) : -1;
    }
    const int index = IndexOfPosition(static_cast<int>(item));
    if (index < 0)
        return -1;
    MenuRef menu = m_menus[static_cast<size_t>(index)]->GetMacMenu();
    const int previous = IsMenuItemEnabled(menu, 0) ? 0 : 3;
    if (flags & (MF_GRAYED | MF_DISABLED))
        DisableMenuItem(menu, 0);
    else
        ::EnableMenuItem(menu, 0);
    if (IsInstalledInMacMenuList())
        InvalMenuBar();
    return previous;
}

int CMenuImplAsLMenuBar::WinCheckMenuItem(UINT item, UINT flags) {
    if (flags & MF_BYPOSITION)
        return -1;
    int position = 0;
    CMenuImplAsLMenu* menu = LocateCommand(item, position);
    return menu ? menu->WinCheckMenuItem(static_cast<UINT>(position), flags | MF_BYPOSITION) : -1;
}

BOOL CMenuImplAsLMenuBar::IsMenuItemPopup(int position) {
    const int index = IndexOfPosition(position);
    return index >= 0 && m_menus[static_cast<size_t>(index)]->GetMenuItemCount() > 0;
}

CString CMenuImplAsLMenuBar::GetMenuStringMac(int item) {
    if (item < 0 || item >= static_cast<int>(m_menus.size()))
        return CString();
    CMenuImplAsLMenu* menu = m_menus[static_cast<size_t>(item)];
    CString title;
    if (menu->GetMenuID() == kSystemHelpMenuID) {
        title.LoadString(kHelpMenuTitleString);
        return title;
    }
    const std::u16string& text = menu->GetMacMenu()->title;
    return CString(reinterpret_cast<const unsigned short*>(text.data()), static_cast<int>(text.size()));
}

CMenu* CMenuImplAsLMenuBar::GetSubMenu(int position) {
    if (position < 0)
        return nullptr;
    const size_t index =
        static_cast<size_t>(position) + (!m_menus.empty() && IsApplicationMenu(m_menus[0]) ? 1 : 0);
    return index < m_menus.size() ? m_menus[index]->GetCMenu() : nullptr;
}

BOOL CMenuImplAsLMenuBar::WinDeleteMenu(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->WinDeleteMenu(static_cast<UINT>(position), flags | MF_BYPOSITION) : 0;
    }
    const int index = IndexOfPosition(static_cast<int>(item));
    if (index >= 0) {
        CMenuImplAsLMenu* menu = m_menus[static_cast<size_t>(index)];
        m_menus.erase(m_menus.begin() + index);
        delete menu;
        if (IsInstalledInMacMenuList())
            InvalMenuBar();
    }
    return 1;
}

BOOL CMenuImplAsLMenuBar::RemoveMenu(UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->RemoveMenu(static_cast<UINT>(position), flags | MF_BYPOSITION) : 0;
    }
    const int index = IndexOfPosition(static_cast<int>(item));
    if (index < 0)
        return 0;
    CMenuImplAsLMenu* menu = m_menus[static_cast<size_t>(index)];
    if (IsInstalledInMacMenuList()) {
        menu->Deinstall();
        InvalMenuBar();
    }
    m_menus.erase(m_menus.begin() + index);
    return 1;
}

void CMenuImplAsLMenuBar::OnDestroySubmenu(CMenuImplAsLMenu* submenu) {
    std::erase(m_menus, submenu);
    std::erase(m_installedMenus, submenu);
}

void CMenuImplAsLMenuBar::BuildMenuCommandMap(CMenuCommandMap& map) {
    for (CMenuImplAsLMenu* menu : m_menus)
        menu->BuildMenuCommandMap(map);
}

BOOL CMenuImplAsLMenuBar::FindLMenuForCommand(UINT command, CMenuImplAsLMenu*& menu, int& position,
                                              CMenuImplAsLMenu** topLevel) {
    for (CMenuImplAsLMenu* candidate : m_menus) {
        if (candidate->FindLMenuForCommand(command, menu, position, nullptr)) {
            if (topLevel)
                *topLevel = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMenuImplAsLMenuBar::InsertOrModifyMenu(int position, UINT flags, uintptr_t idOrMenu,
                                             const unsigned short* text, BOOL insert) {
    if (!(flags & MF_BYPOSITION)) {
        int found = 0;
        CMenuImplAsLMenu* menu = LocateCommand(static_cast<UINT>(position), found);
        if (insert || !menu)
            return 0;
        return menu->InsertOrModifyMenu(found, flags | MF_BYPOSITION, idOrMenu, text, FALSE);
    }
    if (flags & (MF_OWNERDRAW | MF_SEPARATOR | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK))
        return 0;
    if (!(flags & MF_POPUP))
        return 0;
    auto* menu = dynamic_cast<CMenuImplAsLMenu*>(reinterpret_cast<CMenuImplBase*>(idOrMenu));
    if (!menu || menu->m_pParent)
        return 0;
    const bool installed = IsInstalledInMacMenuList();
    const int index = position == -1 ? -1 : position + 1;
    if (insert) {
        if (std::find(m_menus.begin(), m_menus.end(), menu) != m_menus.end())
            return 0;
        if (index < 0 || index >= static_cast<int>(m_menus.size())) {
            m_menus.push_back(menu);
            if (installed)
                InstallMenuForMFC(menu, 0);
        } else {
            m_menus.insert(m_menus.begin() + index, menu);
            if (installed)
                InstallMenuForMFC(menu, IDAfter(static_cast<size_t>(index)));
        }
    } else {
        if (index < 1 || index >= static_cast<int>(m_menus.size()))
            return 0;
        CMenuImplAsLMenu* old = m_menus[static_cast<size_t>(index)];
        if (old != menu) {
            if (installed) {
                old->Deinstall();
                InstallMenuForMFC(menu, IDAfter(static_cast<size_t>(index)));
            }
            m_menus[static_cast<size_t>(index)] = menu;
            old->m_pBar = nullptr;
            delete old;
        }
    }
    if (menu->m_pCMenu)
        menu->m_pCMenu->m_ownsImpl = 0;
    menu->SetMenuBar(this);
    menu->m_topLevel = 1;
    if (flags & (MF_GRAYED | MF_DISABLED))
        DisableMenuItem(menu->GetMacMenu(), 0);
    else
        ::EnableMenuItem(menu->GetMacMenu(), 0);
    if (installed)
        InvalMenuBar();
    return 1;
}
