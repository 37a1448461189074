#pragma once

#include "imported/coretypes/WinTypes.h"

// The selection highlight colour that drawing code asks for.
// FIXME: the colours per kind of object and the layer colour join with the stage's highlight drawing.
class CDrawSelectionBits {
public:
    // The current selection highlight colour (red in byte 0, green in byte 1, blue in byte 2).
    static COLORREF GetDefaultHiliteColorRef();
    static void SetDefaultHiliteColorRef(COLORREF color);

private:
    static COLORREF s_defaultHiliteColor;
};
