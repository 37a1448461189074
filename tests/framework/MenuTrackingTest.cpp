#include "framework/menus/CMenuTracker.h"
#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/menus/Menus.h"

#include <gtest/gtest.h>

namespace {

OSStatus Send(uint32_t kind) {
    CarbonEvent event;
    event.eventClass = kEventClassMenu;
    event.kind = kind;
    return SendEventToApplication(std::make_shared<const CarbonEvent>(event));
}

TEST(MenuTracking, CountsOpenMenusAndSubmenusWithoutTakingTheEvents) {
    CMenuTracker* tracker = CMenuTracker::GetInstance();
    EXPECT_EQ(CMenuTracker::GetInstance(), tracker);
    EXPECT_FALSE(tracker->IsMenuOpen());
    EXPECT_EQ(Send(kEventMenuOpening), eventNotHandledErr);
    Send(kEventMenuOpening); // a submenu
    EXPECT_EQ(tracker->GetOpenMenuCount(), 2);
    EXPECT_TRUE(tracker->IsMenuOpen());
    Send(kEventMenuClosed);
    Send(kEventMenuClosed);
    EXPECT_FALSE(tracker->IsMenuOpen());
    Send(kEventMenuClosed); // stray
    EXPECT_EQ(tracker->GetOpenMenuCount(), 0);
    CMenuTracker::DestroyInstance();
    EXPECT_EQ(Send(kEventMenuOpening), eventNotHandledErr);
}

TEST(MenuTracking, MenuBarTrackingSendsOpeningAndClosedAroundTheChoice) {
    MenuRef menu = NewMenu(131, u"Edit");
    InsertMenuItemText(menu, u"Copy", 0);
    MacInsertMenu(menu, 0);
    CMenuTracker* tracker = CMenuTracker::GetInstance();
    SetMenuSelectScript([](Point) { return int32_t(131 << 16 | 1); });
    EXPECT_EQ(MenuSelect(Point{5, 40}), 131 << 16 | 1);
    EXPECT_EQ(tracker->GetOpenMenuCount(), 0);
    EXPECT_EQ(GetHilitedMenu(), 131);
    SetMenuSelectScript(nullptr);
    EXPECT_EQ(MenuSelect(Point{5, 40}), 0);
    HiliteMenu(0);
    MacDeleteMenu(131);
    DisposeMenu(menu);
    CMenuTracker::DestroyInstance();
}

} // namespace
