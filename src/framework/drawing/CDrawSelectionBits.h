#pragma once

#include "imported/coretypes/WinTypes.h"

// The selection highlight colours that drawing code asks for (red in byte 0, green in byte 1,
// blue in byte 2).
// FIXME: the off-screen drawing of the highlight joins with the stage's highlight drawing.
class CDrawSelectionBits {
public:
    // Categories of s_objectType.
    enum { kDefaultObject = 0, kDrawingObject = 1, kGroup = 2, kPrimitive = 3, kSymbol = 4 };

    // While s_UseDefaultHiliteColor is on, the colour of the stored category; otherwise the
    // current layer's colour.
    static COLORREF GetDefaultHiliteColor();
    static COLORREF GetDefaultHiliteColorRef() { return s_DefaultHiliteColor; }
    static void SetDefaultHiliteColorRef(COLORREF color) { s_DefaultHiliteColor = color; }

    static COLORREF s_DrawingObjectHiliteColor;
    static COLORREF s_GroupHiliteColor;
    static COLORREF s_PrimitiveHiliteColor;
    static COLORREF s_SymbolHiliteColor;
    static COLORREF s_DefaultHiliteColor;
    static COLORREF s_currentLayerColor;
    static bool s_UseDefaultHiliteColor;
    static int s_objectType;
};
