#include "framework/menus/CMenuTracker.h"

#include "platform/toolbox/menus/Menus.h"

namespace {
// Kept until the process ends: its handler must not be removed after the event tables are gone.
CMenuTracker* sInstance = nullptr;
} // namespace

CMenuTracker* CMenuTracker::GetInstance() {
    if (sInstance == nullptr)
        sInstance = new CMenuTracker;
    return sInstance;
}

void CMenuTracker::DestroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

CMenuTracker::CMenuTracker() : TEventHandler(this, &CMenuTracker::HandleMenuEvent) {
    const EventTypeSpec types[] = {{kEventClassMenu, kEventMenuOpening}, {kEventClassMenu, kEventMenuClosed}};
    Install(2, types);
}

OSStatus CMenuTracker::HandleMenuEvent(EventHandlerCallRef, EventRef event) {
    if (event->eventClass != kEventClassMenu)
        return eventNotHandledErr;
    if (event->kind == kEventMenuOpening)
        ++m_nOpenMenus;
    else if (event->kind == kEventMenuClosed && m_nOpenMenus != 0)
        --m_nOpenMenus;
    return eventNotHandledErr;
}
