#pragma once

#include "framework/objects/WinDef.h"
#include "imported/coretypes/WinTypes.h"

// The cursor as the framework's callers name it: a cursor handle is the cursor's number, and
// 1000 is the arrow. The answer is the previously current number (0 for the arrow, 1 the I-beam,
// 2 the cross, 4 the watch, else the resource number that was set).
UINT WinSetCursor(UINT cursor);
UINT WinGetCursor();

// A cursor handle is the cursor's number, so loading answers the name.
UINT_PTR LoadCursor(void* instance, UINT_PTR name);
// Shows or hides the cursor; always 0.
int WinShowCursor(BOOL show);
// The mouse in global coordinates; always 1.
BOOL GetCursorPos(tagPOINT* point);
// Sets a 16 x 16 cursor at once: the image is the first 32 bytes of the AND plane, the mask the
// first 32 bytes of the XOR plane. There is no cursor object, so the answer is 0.
UINT_PTR CreateCursor(void* instance, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                      const void* xorPlane);
BOOL DestroyCursor(UINT_PTR cursor);
