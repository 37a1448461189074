#pragma once

#include "platform/powerplant/TEventHandler.h"

#include <cstdint>

// Knows whether a menu is open: counts the menu-opening and menu-closed events the application
// sees (a submenu counts on its own). Its handler never takes an event away from anyone.
class CMenuTracker : public TEventHandler<CMenuTracker> {
public:
    // Made on the first call; lives until the process ends (or DestroyInstance).
    static CMenuTracker* GetInstance();
    static void DestroyInstance();

    bool IsMenuOpen() const { return m_nOpenMenus != 0; }
    int32_t GetOpenMenuCount() const { return m_nOpenMenus; }

private:
    CMenuTracker();
    OSStatus HandleMenuEvent(EventHandlerCallRef callRef, EventRef event);

    int32_t m_nOpenMenus = 0;
};
