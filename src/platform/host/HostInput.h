#pragma once

#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/events/MacEvents.h"

#include <cstdint>

// The host's view of the keyboard and the mouse between events: which key codes are down, the
// modifier keys, the button and where the mouse is. The headless host keeps it from the events
// tests inject, as each one is dispatched; the toolbox's key-map and modifier queries read it.
class HostInput {
public:
    static void NoteEvent(const EventRecord& event);
    static void NoteEvent(const CarbonEvent& event);

    static bool IsKeyDown(uint8_t keyCode);
    // Toolbox modifier bits (cmdKey, shiftKey ..., and the right-hand 0x2000, 0x4000, 0x8000).
    static uint32_t Modifiers();
    static bool IsButtonDown();
    static Point MouseLocation(); // global coordinates

    static void Reset();
};
