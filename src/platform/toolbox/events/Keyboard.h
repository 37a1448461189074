#pragma once

#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>

// The toolbox's key map: bit (k & 7) of byte k / 8 is set while key code k is down. The modifier
// keys appear in it as well (55 Command, 56 Shift, 57 Caps Lock, 58 Option, 59 Control, 60 to 62
// their right-hand twins).
using KeyMap = uint8_t[16];
void GetKeys(KeyMap keys);
inline bool IsKeyInMap(const KeyMap keys, uint8_t keyCode) {
    return keyCode < 128 && ((keys[keyCode >> 3] >> (keyCode & 7)) & 1) != 0;
}

// The modifier bits of the keys now down (cmdKey, shiftKey, alphaLock, optionKey, controlKey and
// the right-hand 0x2000 Shift, 0x4000 Option, 0x8000 Control).
uint32_t GetCurrentKeyModifiers();
// Whether the mouse button is down.
bool Button();
// The mouse position in global coordinates.
void GetGlobalMouse(Point* where);
// [ticks of 1/60 s] how long the insertion caret stays on or off.
uint32_t GetCaretTime();
