#include "platform/powerplant/LMenuBar.h"

#include "platform/toolbox/menus/Menus.h"

LMenuBar::LMenuBar(int16_t menuBarID) : mMenuBarID(menuBarID), mPrevious(sMenuBar) {
    sMenuBar = this;
}

LMenuBar::~LMenuBar() {
    if (sMenuBar == this)
        sMenuBar = mPrevious;
}

CommandT LMenuBar::FindCommand(int16_t menuID, int16_t menuItem) const {
    MenuRef menu = GetMenuHandle(menuID);
    if (menu == nullptr || menuItem <= 0 || menuItem > CountMenuItems(menu))
        return 0;
    if (const uint32_t command = GetMenuItemCommandID(menu, uint16_t(menuItem)); command != 0)
        return CommandT(command);
    return -CommandT(uint32_t(menuID) << 16 | uint16_t(menuItem));
}

CommandT LMenuBar::MenuCommandSelection(const EventRecord& mouseEvent, int32_t& outMenuChoice) const {
    outMenuChoice = MenuSelect(mouseEvent.where);
    if (outMenuChoice == 0)
        return 0;
    return FindCommand(int16_t(outMenuChoice >> 16), int16_t(outMenuChoice & 0xFFFF));
}
