#include "framework/drawing/CDrawSelectionBits.h"

COLORREF CDrawSelectionBits::s_DrawingObjectHiliteColor = RGB(0, 102, 255);
COLORREF CDrawSelectionBits::s_GroupHiliteColor = RGB(0, 102, 255);
COLORREF CDrawSelectionBits::s_PrimitiveHiliteColor = RGB(0, 102, 255);
COLORREF CDrawSelectionBits::s_SymbolHiliteColor = RGB(0, 102, 255);
COLORREF CDrawSelectionBits::s_DefaultHiliteColor = RGB(0, 102, 255);
COLORREF CDrawSelectionBits::s_currentLayerColor = RGB(0, 102, 255);
bool CDrawSelectionBits::s_UseDefaultHiliteColor = true;
int CDrawSelectionBits::s_objectType = CDrawSelectionBits::kDefaultObject;

COLORREF CDrawSelectionBits::GetDefaultHiliteColor() {
    if (!s_UseDefaultHiliteColor)
        return s_currentLayerColor;
    switch (s_objectType) {
    case kDrawingObject:
        return s_DrawingObjectHiliteColor;
    case kGroup:
        return s_GroupHiliteColor;
    case kPrimitive:
        return s_PrimitiveHiliteColor;
    case kSymbol:
        return s_SymbolHiliteColor;
    default:
        return s_DefaultHiliteColor;
    }
}
