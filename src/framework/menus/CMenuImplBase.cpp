#include "framework/menus/CMenuImplBase.h"

#include "framework/application/CCmdUI.h"
#include "framework/application/CEventDispatcher.h"
#include "framework/application/CWinApp.h"
#include "framework/exceptions/CResourceException.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/menus/KeyNameToMenuGlyphMap.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/UDesktop.h"
#include "platform/toolbox/files/PathText.h"
#include "platform/toolbox/resources/Resources.h"

#include <algorithm>
#include <cstring>
#include <string>

CMenuImplBase* CMenuImplBase::CreateAndLoadMenuForResource(CMenu* wrapper, UINT resourceID) {
    StCurResFile application(kApplicationResFile);
    const auto id = static_cast<int16_t>(resourceID);
    std::vector<uint8_t> probe;
    try {
        if (GetResourceData(kMenuBarResType, id, probe))
            return new CMenuImplAsLMenuBar(wrapper, id, 0);
        return new CMenuImplAsLMenu(wrapper, id, nullptr, nullptr);
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

CMenuImplBase::~CMenuImplBase() {
    if (m_pCMenu)
        m_pCMenu->m_pImpl = nullptr;
    m_pCMenu = nullptr;
}

CMenu* CMenuImplBase::GetCMenu() {
    if (!m_pCMenu)
        new CMenu(this);
    return m_pCMenu;
}

CMenuImplAsLMenu* CMenuImplBase::LocateCommand(UINT command, int& position) {
    CMenuImplAsLMenu* menu = nullptr;
    return FindLMenuForCommand(command, menu, position, nullptr) ? menu : nullptr;
}

int CMenuImplBase::GetMenuString(UINT item, CString& text, UINT flags) {
    text.Empty();
    if (!(flags & MF_BYPOSITION)) {
        int position = 0;
        CMenuImplAsLMenu* menu = LocateCommand(item, position);
        return menu ? menu->GetMenuString(static_cast<UINT>(position), text, flags | MF_BYPOSITION) : 0;
    }
    const int position = static_cast<int>(item);
    if (position < 0 || position >= GetMenuItemCount())
        return 0;
    text = GetMenuStringMac(position + 1);
    if (text == CString("-"))
        text.Empty();
    return text.GetLength();
}

namespace {

constexpr UINT kMaxUpdatedCommand = 0xFFFF;

// Item texts travel as length-prefixed UTF-8 of at most 255 bytes, cut at a character boundary.
void ToLengthPrefixed(const CString& text, unsigned char* out) {
    std::string utf8;
    const unsigned short* chars = text;
    if (!UTF16ToUTF8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(text.GetLength()), &utf8))
        utf8.clear();
    size_t length = std::min<size_t>(utf8.size(), 255);
    while (length > 0 && length < utf8.size() && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
        --length;
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, utf8.data(), length);
}

CString FromLengthPrefixed(const unsigned char* text) {
    return CString(reinterpret_cast<const char*>(text + 1), text[0]);
}

} // namespace

BOOL CMenuImplBase::UpdateMenus(CWnd* window, BOOL passWindow) {
    const EventRecord* event = dynamic_cast<CMenuImplAsLMenuBar*>(this) ? nullptr : CCurrentEvent::sEvent;
    CWnd* target = window ? window : CWnd::GetFocus();
    LCommander* commander = LCommander::GetTarget();
    if (target && target->GetSafeHwnd())
        commander = target->GetSafeHwnd()->GetLCommander();
    const BOOL result = UpdateMenus(commander, passWindow ? target : nullptr);
    if (event && event->what == mouseDown)
        m_updateTicks = event->when;
    return result;
}

BOOL CMenuImplBase::UpdateMenus(LCommander* commander, CWnd* window) {
    auto* self = dynamic_cast<CMenuImplAsLMenu*>(this);
    if (self)
        ::EnableMenuItem(self->GetMacMenu(), 0);
    BOOL anyEnabled = FALSE;
    const int count = GetMenuItemCount();
    for (int position = 0; position < count; ++position) {
        if (IsMenuItemPopup(position)) {
            EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION);
            CMenu* wrapper = GetSubMenu(position);
            CMenuImplBase* submenu = wrapper ? wrapper->GetSafeHmenu() : nullptr;
            const BOOL submenuEnabled = submenu && submenu->UpdateMenus(commander, window);
            auto* submenuAsMenu = dynamic_cast<CMenuImplAsLMenu*>(submenu);
            if (submenuEnabled || (submenuAsMenu && submenuAsMenu->m_topLevel)) {
                EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION);
                anyEnabled = TRUE;
            } else {
                EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_DISABLED);
            }
            continue;
        }
        const int id = GetMenuItemID(position);
        if (id < 0 || !self)
            continue;
        MenuRef menu = self->GetMacMenu();
        const auto item = static_cast<uint16_t>(position + 1);
        if (id == 0) {
            DisableMenuItem(menu, item);
            continue;
        }
        if (GetMenuItemKeyGlyph(menu, item) == 0 && GetMenuItemCommandKey(menu, item) == 0) {
            SetMenuItemModifiers(menu, item, kMenuNoCommandModifier);
            SetMenuItemKeyGlyph(menu, item, 0);
        }
        const int state = GetMenuState(static_cast<UINT>(position), MF_BYPOSITION);
        Boolean enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
        Boolean usesMark = (state & MF_CHECKED) != 0;
        uint16_t mark = usesMark ? kCheckCharCode : 0;
        unsigned char text[256] = {0};
        if (commander)
            UpdateCommandStatus(commander, static_cast<UINT>(id), position, enabled, usesMark, mark, text,
                                window);
        if (enabled) {
            ::EnableMenuItem(menu, item);
            anyEnabled = TRUE;
        } else {
            DisableMenuItem(menu, item);
        }
        if (usesMark)
            SetItemMark(menu, item, mark);
        if (text[0])
            SetMenuItemTextWin(menu, item, FromLengthPrefixed(text));
    }
    if (self && !self->m_topLevel && !anyEnabled)
        DisableMenuItem(self->GetMacMenu(), 0);
    return anyEnabled;
}

void CMenuImplBase::UpdateCommandStatus(LCommander* commander, UINT command, int position, Boolean& enabled,
                                        Boolean& usesMark, uint16_t& mark, unsigned char* text,
                                        CWnd* window) {
    int16_t menuID = 0;
    int16_t menuItem = 0;
    if (LCommander::IsSyntheticCommand(static_cast<CommandT>(command), menuID, menuItem) ||
        UDesktop::FrontWindowIsModal()) {
        commander->ProcessCommandStatus(static_cast<CommandT>(command), enabled, usesMark, mark, text);
        return;
    }
    if (command > kMaxUpdatedCommand)
        return;
    CCmdUI cmdUI;
    cmdUI.m_nID = command;
    cmdUI.m_pMenu = GetCMenu();
    cmdUI.m_nIndex = position;
    cmdUI.m_nIndexMax = GetMenuItemCount();
    if (auto* self = dynamic_cast<CMenuImplAsLMenu*>(this); self && self->m_pParent)
        cmdUI.m_pParentMenu = self->m_pParent->GetCMenu();
    BOOL handled = FALSE;
    if (window) {
        handled = cmdUI.DoUpdate(window, FALSE);
    } else if (CWnd* main = AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr) {
        auto* frame = dynamic_cast<CFrameWnd*>(main);
        handled = cmdUI.DoUpdate(main, frame ? frame->m_bAutoMenuEnable : FALSE);
    }
    if (!handled && !cmdUI.m_bEnableChanged)
        return;
    enabled = cmdUI.m_bEnabled != 0;
    usesMark = 1;
    mark = cmdUI.m_nCheck ? kCheckCharCode : 0;
    if (!cmdUI.m_strText.IsEmpty())
        ToLengthPrefixed(cmdUI.m_strText, text);
}
