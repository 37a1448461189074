#include "framework/application/MacTablet.h"

#include <gtest/gtest.h>

namespace {

CarbonEvent Proximity(uint8_t pointerType, bool entering) {
    CarbonEvent event;
    event.eventClass = kEventClassTablet;
    event.kind = kEventTabletProximity;
    event.proximity = TabletProximityRec{};
    event.proximity->pointerType = pointerType;
    event.proximity->enterProximity = entering ? 1 : 0;
    return event;
}

TEST(MacTablet, AbsentUntilProximityAndTheEraserFollowsIt) {
    FlushCarbonEvents();
    MacTablet::tabletDetected = false;
    MacTablet::Initialize();
    EXPECT_FALSE(MacTablet::TabletDetected());
    EXPECT_FALSE(MacTablet::PointerIsEraser());
    EXPECT_FALSE(MacTablet::CurrentEventIsFromTablet());

    EXPECT_EQ(DispatchTabletProximity(Proximity(3, true)), eventNotHandledErr); // others see it too
    EXPECT_TRUE(MacTablet::TabletDetected());
    EXPECT_TRUE(MacTablet::PointerIsEraser());
    DispatchTabletProximity(Proximity(3, false));
    EXPECT_FALSE(MacTablet::PointerIsEraser());
    DispatchTabletProximity(Proximity(1, true));
    EXPECT_FALSE(MacTablet::PointerIsEraser());
    MacTablet::tabletDetected = false;
}

TEST(MacTablet, TrackerReadsPenDataOnlyFromTabletEvents) {
    FlushCarbonEvents();
    CarbonEvent down;
    down.eventClass = kEventClassMouse;
    down.kind = 1; // mouse-down: not for the tracker
    PostCarbonEvent(down);
    CarbonEvent drag = down;
    drag.kind = kEventMouseDragged;
    drag.mouseLocation = HIPoint{10.5f, 20};
    drag.tabletEventType = 1;
    drag.point = TabletPointRec{};
    drag.point->pressure = 40000;
    drag.point->tiltX = -300;
    drag.point->tiltY = 200;
    PostCarbonEvent(drag);
    CarbonEvent up = down;
    up.kind = kEventMouseUp;
    PostCarbonEvent(up);

    MacTablet::MouseTracker tracker;
    HIPoint where{0, 0};
    uint16_t pressure = 7;
    int16_t tiltX = 7;
    int16_t tiltY = 7;
    EXPECT_EQ(tracker.GetPenData(pressure, tiltX, tiltY), eventParameterNotFoundErr);
    ASSERT_EQ(tracker.ProcessMouseEvent(where), kEventMouseDragged);
    EXPECT_FLOAT_EQ(where.x, 10.5f);
    ASSERT_EQ(tracker.GetPenData(pressure, tiltX, tiltY), 0);
    EXPECT_EQ(pressure, 40000);
    EXPECT_EQ(tiltX, -300);
    EXPECT_EQ(tiltY, 200);

    ASSERT_EQ(tracker.ProcessMouseEvent(where), kEventMouseUp);
    EXPECT_EQ(tracker.GetPenData(pressure, tiltX, tiltY), eventParameterNotFoundErr);
    EXPECT_EQ(pressure, 40000);                      // untouched
    EXPECT_EQ(tracker.ProcessMouseEvent(where), 0u); // only the mouse-down is left

    SetCurrentEvent(std::make_shared<const CarbonEvent>(drag));
    EXPECT_TRUE(MacTablet::CurrentEventIsFromTablet());
    FlushCarbonEvents();
}

} // namespace
