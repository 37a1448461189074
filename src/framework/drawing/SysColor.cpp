#include "framework/drawing/SysColor.h"

#include "platform/toolbox/theme/Theme.h"

namespace {

constexpr int16_t kThemeDepth = 8;

struct SysColorSlots {
    COLORREF menu = 0;
    COLORREF window = 0;
    COLORREF buttonText = 0;
    COLORREF buttonShadow = 0;
    COLORREF darkShadow = 0;
    COLORREF buttonFace = 0;
    COLORREF buttonHighlight = 0;
    COLORREF light = 0;
    COLORREF grayText = 0;
    COLORREF workspace = 0;
};

// A colour the theme does not have leaves its slot at 0.
void FromBrush(int16_t brush, COLORREF& slot) {
    RGBColor color;
    if (GetThemeBrushAsColor(brush, kThemeDepth, true, &color) == 0) {
        slot = RGBColorToCOLORREF(color);
    }
}

void FromText(int16_t textColor, COLORREF& slot) {
    RGBColor color;
    if (GetThemeTextColor(textColor, kThemeDepth, true, &color) == 0) {
        slot = RGBColorToCOLORREF(color);
    }
}

const SysColorSlots& Slots() {
    static const SysColorSlots slots = [] {
        SysColorSlots s;
        FromBrush(29, s.menu);
        FromBrush(15, s.window);
        FromText(12, s.buttonText);
        FromBrush(34, s.buttonShadow);
        FromBrush(32, s.darkShadow);
        RGBColor probe;
        if (GetThemeBrushAsColor(29, kThemeDepth, true, &probe) == 0) {
            s.buttonFace = 0xDDDDDD;
        }
        FromBrush(35, s.buttonHighlight);
        FromBrush(44, s.light);
        FromText(36, s.grayText);
        s.workspace = s.window;
        return s;
    }();
    return slots;
}

} // namespace

COLORREF RGBColorToCOLORREF(const RGBColor& color) {
    return COLORREF(color.red >> 8) | (COLORREF(color.green >> 8) << 8) | (COLORREF(color.blue >> 8) << 16);
}

COLORREF GetSysColor(int index) {
    const SysColorSlots& s = Slots();
    switch (index) {
    case 3:
    case 17:
    case 19:
        return s.grayText;
    case 4:
        return s.menu;
    case 5:
        return s.window;
    case 12:
        return s.workspace;
    case 13: {
        RGBColor hilite;
        LMGetHiliteRGB(&hilite);
        return RGBColorToCOLORREF(hilite);
    }
    case 14: {
        RGBColor hilite;
        LMGetHiliteRGB(&hilite);
        return hilite.red <= 128 && hilite.green <= 128 && hilite.blue <= 128 ? 0xFFFFFF : 0;
    }
    case 15:
    case 22:
        return s.buttonFace;
    case 16:
        return s.buttonShadow;
    case 18:
        return s.buttonText;
    case 20:
        return s.buttonHighlight;
    case 21:
        return s.darkShadow;
    case 24:
        return 0xB6F8FF;
    default:
        return 0;
    }
}
