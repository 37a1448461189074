#pragma once

#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>

// A black-and-white cursor resource ('CURS'): 16 rows of image bits, 16 rows of mask bits (the
// leftmost pixel in the high bit) and the hot spot; 68 bytes.
struct Cursor {
    uint16_t data[16];
    uint16_t mask[16];
    Point hotSpot;
};
using CursPtr = Cursor*;
using CursHandle = CursPtr*;

static_assert(sizeof(Cursor) == 68);

// The application's cursor resources: the eight frames of the busy cursor, 5000 to 5007, a dial
// whose hand turns by 45 degrees from one to the next. Null for any other number.
CursHandle GetCursor(int16_t cursorID);
