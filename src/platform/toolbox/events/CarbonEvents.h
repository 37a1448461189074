#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

// Carbon-style events as the headless host delivers them: mouse events that may carry a tablet's
// pen data, and tablet proximity events. Tests post them; nothing posts them otherwise.
constexpr uint32_t kEventClassMouse = 0x6D6F7573;  // 'mous'
constexpr uint32_t kEventClassTablet = 0x74626C74; // 'tblt'
constexpr uint32_t kEventMouseUp = 2;
constexpr uint32_t kEventMouseMoved = 5;
constexpr uint32_t kEventMouseDragged = 6;
constexpr uint32_t kEventTabletProximity = 2;

struct HIPoint {
    float x;
    float y;
};

// 30 bytes on the original platform; pointer type 1 pen, 2 cursor, 3 eraser.
struct TabletProximityRec {
    uint16_t vendorID;
    uint16_t tabletID;
    uint16_t pointerID;
    uint16_t deviceID;
    uint16_t systemTabletID;
    uint16_t vendorPointerType;
    uint32_t pointerSerialNumber;
    uint64_t uniqueID;
    uint32_t capabilityMask;
    uint8_t pointerType;
    uint8_t enterProximity;
};

struct TabletPointRec {
    int32_t absX;
    int32_t absY;
    int32_t absZ;
    uint16_t buttons;
    uint16_t pressure; // 0 .. 65535
    int16_t tiltX;
    int16_t tiltY;
    uint16_t rotation;
    int16_t tangentialPressure;
    uint16_t deviceID;
    int16_t vendor1;
    int16_t vendor2;
    int16_t vendor3;
};

struct CarbonEvent {
    uint32_t eventClass = 0;
    uint32_t kind = 0;
    HIPoint mouseLocation{0, 0};
    std::optional<uint32_t> tabletEventType;     // 'tblt' parameter of a mouse event
    std::optional<TabletProximityRec> proximity; // 'tbpx'
    std::optional<TabletPointRec> point;         // 'tbrc'
};
using EventRef = std::shared_ptr<const CarbonEvent>;

void PostCarbonEvent(const CarbonEvent& event);
// The first queued event of the class and one of the kinds, removed from the queue; without one
// there is nothing to wait for here, so the wait ends at once with eventLoopTimedOutErr.
int32_t ReceiveNextMouseEvent(const uint32_t* kinds, size_t kindCount, EventRef* event);
// The event being handled, or null.
EventRef GetCurrentEvent();
void SetCurrentEvent(EventRef event);
void FlushCarbonEvents();

// Handlers for the tablet proximity event; the answer eventNotHandledErr lets later ones see it.
using TabletProximityHandler = int32_t (*)(const CarbonEvent& event, void* userData);
void InstallTabletProximityHandler(TabletProximityHandler handler, void* userData);
// Sends a proximity event to the installed handler as the application's event target does.
int32_t DispatchTabletProximity(const CarbonEvent& event);
