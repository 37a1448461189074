#include "platform/toolbox/theme/Theme.h"

namespace {

struct Entry {
    int16_t id;
    RGBColor color;
};

constexpr RGBColor Grey(uint8_t level) {
    return RGBColor{uint16_t(level * 257), uint16_t(level * 257), uint16_t(level * 257)};
}

constexpr Entry kBrushes[] = {
    {15, Grey(0xFF)}, // document window background
    {29, Grey(0xEE)}, // menu background
    {32, Grey(0x40)}, // button frame
    {34, Grey(0x8E)}, // button shadow
    {35, Grey(0xFF)}, // button highlight
    {44, Grey(0xE8)}, // light bevel
};

constexpr Entry kTextColors[] = {
    {12, Grey(0x00)}, // push button text
    {36, Grey(0x7F)}, // inactive (grey) text
};

RGBColor gHilite{0xB5B5, 0xD5D5, 0xFFFF};

template <size_t N> OSStatus Find(const Entry (&table)[N], int16_t id, RGBColor* color) {
    for (const Entry& entry : table) {
        if (entry.id == id) {
            *color = entry.color;
            return 0;
        }
    }
    return themeInvalidBrushErr;
}

} // namespace

OSStatus GetThemeBrushAsColor(ThemeBrush brush, int16_t, bool, RGBColor* color) {
    return Find(kBrushes, brush, color);
}

OSStatus GetThemeTextColor(ThemeTextColor textColor, int16_t, bool, RGBColor* color) {
    return Find(kTextColors, textColor, color);
}

void LMGetHiliteRGB(RGBColor* color) {
    *color = gHilite;
}

void LMSetHiliteRGB(const RGBColor* color) {
    gHilite = *color;
}
