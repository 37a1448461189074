#include "framework/menus/CMenu.h"

#include "framework/exceptions/CException.h"
#include "framework/menus/CMenuIdleDeleter.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/windows/CWnd.h"
#include "platform/toolbox/resources/Resources.h"

CMenu::CMenu(CMenuImplBase* impl) : m_pImpl(impl), m_temporary(1) {
    impl->m_pCMenu = this;
    if (!impl->IsInstalledInMacMenuList())
        DeleteOnNextIdle();
}

CMenu::~CMenu() {
    if (m_ownsImpl)
        delete Detach();
    else
        Detach();
}

BOOL CMenu::CreatePopupMenu(const CString& title) {
    auto& slots = CMenuImplAsLMenu::s_usedPopupIDs;
    for (int slot = 0; slot <= 3000; ++slot) {
        if (slot == 1000)
            slot = 1500; // ids 2000 to 2499 are never handed out
        if (slots[slot])
            continue;
        slots[slot] = 1;
        m_pImpl = new CMenuImplAsLMenu(this, static_cast<int16_t>(slot + 1000), title, nullptr, nullptr);
        return TRUE;
    }
    return FALSE;
}

BOOL CMenu::CreateMenuBar() {
    m_pImpl = new CMenuImplAsLMenuBar(this);
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT resourceID) {
    if (m_pImpl)
        return FALSE; // a wrapper holds one menu
    CMenuImplAsLMenuBar* installed = CMenuImplAsLMenuBar::GetInstalled();
    if (installed && installed->m_menuBarID != 0 &&
        installed->m_menuBarID == static_cast<int32_t>(resourceID)) {
        m_pImpl = installed;
        m_ownsImpl = 0;
        return TRUE;
    }
    m_pImpl = CMenuImplBase::CreateAndLoadMenuForResource(this, resourceID);
    return m_pImpl != nullptr;
}

CMenuImplBase* CMenu::LoadMacMenuBar(UINT resourceID, int unused) {
    StCurResFile application(kApplicationResFile);
    CMenuImplAsLMenuBar* bar = nullptr;
    try {
        bar = new CMenuImplAsLMenuBar(nullptr, static_cast<int16_t>(resourceID), unused);
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    if (CMenuImplAsLMenuBar* installed = CMenuImplAsLMenuBar::GetInstalled())
        installed->Deinstall();
    bar->InstallAsMenuBar();
    return bar;
}

CMenuImplBase* CMenu::Detach() {
    CMenuImplBase* impl = m_pImpl;
    if (impl)
        impl->m_pCMenu = nullptr;
    m_pImpl = nullptr;
    return impl;
}

BOOL CMenu::DestroyMenu() {
    delete Detach();
    return 1;
}

void CMenu::DeleteOnNextIdle() {
    if (m_deletionScheduled)
        return;
    m_deletionScheduled = 1;
    new CMenuIdleDeleter(this);
}

BOOL CMenu::WinDeleteMenu(UINT item, UINT flags) {
    return m_pImpl ? m_pImpl->WinDeleteMenu(item, flags) : 0;
}

BOOL CMenu::WinAppendMenu(UINT flags, uintptr_t idOrMenu, const unsigned short* text) {
    return m_pImpl ? m_pImpl->WinAppendMenu(flags, idOrMenu, text) : 0;
}

BOOL CMenu::WinInsertMenu(UINT item, UINT flags, uintptr_t idOrMenu, const unsigned short* text) {
    return m_pImpl ? m_pImpl->WinInsertMenu(item, flags, idOrMenu, text) : 0;
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, uintptr_t idOrMenu, const unsigned short* text) {
    return m_pImpl ? m_pImpl->ModifyMenu(item, flags, idOrMenu, text) : 0;
}

BOOL CMenu::RemoveMenu(UINT item, UINT flags) {
    return m_pImpl ? m_pImpl->RemoveMenu(item, flags) : 0;
}

BOOL CMenu::GetMenuItemInfo(UINT item, BOOL byPosition, tagMENUITEMINFOW* info) {
    return m_pImpl ? m_pImpl->GetMenuItemInfo(item, byPosition, info) : 0;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) {
    return m_pImpl ? m_pImpl->GetMenuString(item, text, flags) : 0;
}

int CMenu::WinCheckMenuItem(UINT item, UINT flags) {
    return m_pImpl ? m_pImpl->WinCheckMenuItem(item, flags) : -1;
}

int CMenu::EnableMenuItem(UINT item, UINT flags) {
    return m_pImpl ? m_pImpl->EnableMenuItem(item, flags) : -1;
}

int CMenu::GetMenuItemCount() {
    return m_pImpl ? m_pImpl->GetMenuItemCount() : -1;
}

int CMenu::GetMenuItemID(int position) {
    return m_pImpl ? m_pImpl->GetMenuItemID(position) : -1;
}

int CMenu::GetMenuState(UINT item, UINT flags) {
    return m_pImpl ? m_pImpl->GetMenuState(item, flags) : -1;
}

CMenu* CMenu::GetSubMenu(int position) {
    return m_pImpl ? m_pImpl->GetSubMenu(position) : nullptr;
}

void CMenu::BuildMenuCommandMap(CMenuCommandMap& map) {
    if (m_pImpl)
        m_pImpl->BuildMenuCommandMap(map);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const tagRECT* rect) {
    if (!m_pImpl)
        return 0;
    if (CWnd* focus = CWnd::GetFocus())
        focus->OnEnterMenuLoop(TRUE);
    const BOOL chosen = m_pImpl->TrackPopupMenu(flags, x, y, owner, rect);
    if (CWnd* focus = CWnd::GetFocus())
        focus->OnExitMenuLoop(TRUE);
    return chosen;
}
