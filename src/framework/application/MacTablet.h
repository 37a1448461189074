#pragma once

#include "platform/toolbox/events/CarbonEvents.h"

#include <cstdint>

// Pen tablet input: whether a tablet is attached, the pen's proximity (and whether its eraser
// end is in use), and the pen data of mouse events. This host has no tablet driver to ask, so a
// tablet is known only once it reports proximity.
class MacTablet {
public:
    static void Initialize();
    // The number of attached tablets; 0 when none can be found.
    static uint32_t CountWacomTablets();
    static int32_t HandleTabletProximity(const CarbonEvent& event, void* userData);
    static bool TabletDetected() { return tabletDetected; }
    static bool CurrentEventIsFromTablet();
    static bool PointerIsEraser();
    static uint16_t GetMinPressure() { return 0; }
    static uint16_t GetMaxPressure() { return 65535; }

    // Pulls the mouse events of a drag and reads the pen data each carries.
    class MouseTracker {
    public:
        MouseTracker() = default;
        MouseTracker(const MouseTracker&) = delete;
        MouseTracker& operator=(const MouseTracker&) = delete;
        ~MouseTracker() = default;

        // The next mouse-up, -moved or -dragged event's kind with its location; 0 when none.
        uint32_t ProcessMouseEvent(HIPoint& location);
        // 0, or eventParameterNotFoundErr with the outputs untouched when the event has no pen data.
        int32_t GetPenData(uint16_t& pressure, int16_t& tiltX, int16_t& tiltY) const;

    private:
        EventRef m_lastEvent;
    };

    static bool tabletDetected;

private:
    static TabletProximityRec s_proximity;
};
