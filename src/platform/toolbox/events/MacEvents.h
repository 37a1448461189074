#pragma once

#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>

// The toolbox's classic event record and its kinds and modifier bits.
struct EventRecord {
    uint16_t what;
    uint32_t message;
    uint32_t when; // [1/60 s]
    Point where;   // global coordinates
    uint16_t modifiers;
};

enum : uint16_t {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,
    updateEvt = 6,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23,
};

enum : uint16_t {
    activeFlag = 0x0001,
    btnState = 0x0080,
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    alphaLock = 0x0400,
    optionKey = 0x0800,
    controlKey = 0x1000,
};
