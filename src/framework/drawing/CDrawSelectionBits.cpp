#include "framework/drawing/CDrawSelectionBits.h"

COLORREF CDrawSelectionBits::s_defaultHiliteColor = RGB(0, 102, 255);

COLORREF CDrawSelectionBits::GetDefaultHiliteColorRef() {
    return s_defaultHiliteColor;
}

void CDrawSelectionBits::SetDefaultHiliteColorRef(COLORREF color) {
    s_defaultHiliteColor = color;
}
