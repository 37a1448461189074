#pragma once

#include "platform/powerplant/LCommander.h"
#include "platform/toolbox/events/MacEvents.h"

#include <cstdint>

// The class library's menu bar, made from a menu-bar resource: it finds the command of a menu
// item and tracks clicks in the bar. The newest menu bar is the current one.
class LMenuBar {
public:
    static constexpr int16_t kDefaultMenuBarID = 500;

    explicit LMenuBar(int16_t menuBarID);
    LMenuBar(const LMenuBar&) = delete;
    LMenuBar& operator=(const LMenuBar&) = delete;
    virtual ~LMenuBar();

    static LMenuBar* GetCurrentMenuBar() { return sMenuBar; }
    int16_t GetMenuBarID() const { return mMenuBarID; }

    // The item's command number, else the synthetic command of the item (negative); 0 for no item.
    virtual CommandT FindCommand(int16_t menuID, int16_t menuItem) const;
    // Tracks a click in the bar; the chosen item's command (0 when nothing was chosen) and the
    // menu choice, (menu id << 16) | item.
    virtual CommandT MenuCommandSelection(const EventRecord& mouseEvent, int32_t& outMenuChoice) const;

private:
    int16_t mMenuBarID;
    LMenuBar* mPrevious;
    static inline LMenuBar* sMenuBar = nullptr;
};
