#pragma once

#include "platform/toolbox/resources/CursorResources.h"

#include <cstdint>

// The frames of the busy cursor and where its animation stands.
struct BusyInfo {
    static constexpr int kFrames = 8;
    Cursor cursors[kFrames];
    int16_t frame; // the frame shown next
    int32_t timer; // [ticks] when the frame last changed
};

extern BusyInfo theBusyInfo;

// Loads the eight busy-cursor frames (cursor resources 5000 to 5007) and rewinds the animation.
void InitBusyInfo();
