#pragma once

#include "imported/coretypes/WinTypes.h"

// The cursor as the framework's callers name it: a cursor handle is the cursor's number, and
// 1000 is the arrow. The answer is the previously current number (0 for the arrow, 1 the I-beam,
// 2 the cross, 4 the watch, else the resource number that was set).
UINT WinSetCursor(UINT cursor);
UINT WinGetCursor();
