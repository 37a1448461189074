#pragma once

#include "imported/coretypes/WinTypes.h"

#include <cstdint>

// The Windows-style system calls the framework is written against, over the toolbox: time, input
// helpers, system values and the stubs whose Windows state has no meaning here.

// The character a key code types in the current keyboard layout with the modifiers' high byte,
// upper-cased; Enter gives 13 like Return. 0 when no layout is available.
uint32_t GetCharFromKeyCode(uint16_t keyCode, uint16_t modifiers);
