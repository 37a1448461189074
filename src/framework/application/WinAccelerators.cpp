#include "framework/application/WinAccelerators.h"

#include "framework/application/CCmdUI.h"
#include "framework/application/CEventDispatcher.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/menus/CMenuTracker.h"
#include "framework/objects/WinDef.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/LCommander.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/resources/Resources.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int EntryCount(HACCEL table) {
    return table != nullptr ? int(GetHandleSize(table) / sizeof(ACCEL)) : 0;
}

ACCEL EntryAt(HACCEL table, int index) {
    ACCEL entry;
    std::memcpy(&entry, *table + size_t(index) * sizeof(ACCEL), sizeof entry);
    return entry;
}

HACCEL NewTable(const ACCEL* entries, size_t count) {
    HACCEL table = NewHandle(Size(count * sizeof(ACCEL)));
    if (table != nullptr)
        std::memcpy(*table, entries, count * sizeof(ACCEL));
    return table;
}

uint16_t BigEndian16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// False when the command is a menu item that stays disabled for the window.
bool IsCommandAvailable(CWnd* window, UINT command) {
    CMenuImplAsLMenuBar* bar = CMenuImplAsLMenuBar::GetInstalled();
    if (bar == nullptr)
        return true;
    int position = 0;
    CMenuImplAsLMenu* menu = bar->LocateCommand(command, position);
    if (menu == nullptr)
        return true;
    if (LCommander::GetUpdateCommandStatus())
        menu->UpdateMenus(window, TRUE);
    if (IsMenuItemEnabled(menu->GetMacMenu(), uint16_t(position + 1))) {
        LCommander::SetUpdateCommandStatus(true);
        return true;
    }
    CCmdUI state;
    state.m_nID = command;
    state.DoUpdate(window, TRUE);
    return state.m_bEnabled != FALSE;
}

} // namespace

HACCEL LoadAccelerators(void*, uintptr_t name) {
    std::vector<uint8_t> data;
    if (!GetResourceData(kAcceleratorResType, int16_t(name), data))
        return nullptr;
    std::vector<ACCEL> entries(data.size() / sizeof(ACCEL));
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint8_t* p = data.data() + i * sizeof(ACCEL);
        entries[i].fVirt = BigEndian16(p);
        entries[i].key = BigEndian16(p + 2);
        entries[i].cmd = uint32_t(BigEndian16(p + 4)) << 16 | BigEndian16(p + 6);
    }
    return NewTable(entries.data(), entries.size());
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (count <= 0 || entries == nullptr)
        return nullptr;
    return NewTable(entries, size_t(count));
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
    if (table == nullptr)
        return 0;
    const int size = EntryCount(table);
    if (entries == nullptr || size == 0)
        return size;
    const int copied = std::clamp(count, 0, size);
    std::memcpy(entries, *table, size_t(copied) * sizeof(ACCEL));
    return copied;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (table == nullptr)
        return 0;
    DisposeHandle(table);
    return 1;
}

int TranslateAccelerator(CImplBase* window, HACCEL table, MSG* message) {
    if (CMenuTracker::GetInstance()->IsMenuOpen() || table == nullptr || message == nullptr ||
        !CImplBase::IsValidWindow(window) || window->GetWnd() == nullptr)
        return 0;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return 0;
    const WPARAM key = message->wParam;
    if (key == 16 || key == 17 || key == 18)
        return 0;
    const uint16_t modifiers = CCurrentEvent::sEvent != nullptr ? CCurrentEvent::sEvent->modifiers : 0;
    if (modifiers & (optionKey | 0x4000))
        return 0;
    const bool control = (modifiers & (controlKey | 0x8000)) != 0;
    const bool shift = (modifiers & (shiftKey | 0x2000)) != 0;
    const bool command = (modifiers & cmdKey) != 0;
    const int count = EntryCount(table);
    for (int i = 0; i < count; ++i) {
        const ACCEL entry = EntryAt(table, i);
        if (entry.key != key || ((entry.fVirt & FCONTROL) != 0) != control ||
            ((entry.fVirt & FSHIFT) != 0) != shift || ((entry.fVirt & FALT) != 0) != command)
            continue;
        const UINT commandID = entry.cmd & 0xFFFF;
        CWnd* wnd = window->GetWnd();
        if (!IsCommandAvailable(wnd, commandID))
            return 1;
        if (CImplBase::IsValidWindow(window) && window->GetWnd() != nullptr)
            window->GetWnd()->WinSendMessage(WM_COMMAND, commandID | 0x10000u, 0);
        return 1;
    }
    return 0;
}
