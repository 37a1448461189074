#include "framework/menus/CMenuIdleDeleter.h"

#include "framework/menus/CMenu.h"

CMenuIdleDeleter::CMenuIdleDeleter(CMenu* menu) : m_pMenu(menu) {
    StartIdling(0.001);
}

void CMenuIdleDeleter::SpendTime(const EventRecord&) {
    m_pMenu->Detach();
    delete m_pMenu;
    delete this;
}
