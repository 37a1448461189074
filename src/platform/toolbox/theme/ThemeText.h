#pragma once

#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/theme/Theme.h"

#include <cairo.h>
#include <cstddef>
#include <string_view>
#include <vector>

// Theme text: the appearance's anti-aliased text, measured and drawn over cairo in the current
// port. Text is given as UTF-16 (the platform's string objects carry it that way).
using ThemeFontID = uint16_t;
using ThemeDrawState = uint32_t;
constexpr ThemeFontID kThemeSystemFont = 0;
constexpr ThemeFontID kThemeCurrentPortFont = 200;
constexpr ThemeDrawState kThemeStateInactive = 0;
constexpr ThemeDrawState kThemeStateActive = 1;
constexpr int16_t teFlushLeft = 0;

// One line of laid-out text: units [start, start + count).
struct ThemeTextLine {
    size_t start;
    size_t count;
};

// A scaled font for the font of a port (the system font at 12 pixels without one); a reference
// the caller releases.
cairo_scaled_font_t* CreateThemeScaledFont(ThemeFontID font, CGrafPtr port);
// [pixels] the advance of the units.
double MeasureThemeText(cairo_scaled_font_t* font, std::u16string_view text);
// Lines broken at hard breaks and, when width > 0, at line-break opportunities (ICU) so that
// each line fits the width where it can. The break characters belong to the line they end.
std::vector<ThemeTextLine> BreakThemeTextLines(cairo_scaled_font_t* font, std::u16string_view text,
                                               double width);

// ioBounds.h is the width to wrap to when wrapping; out: the height and width of the text and
// the baseline of its last line below the bottom, as a negative number.
OSStatus GetThemeTextDimensions(std::u16string_view text, ThemeFontID font, ThemeDrawState state,
                                bool wrapToWidth, Point* ioBounds, int16_t* outBaseline);
// Draws the text into the box of the current port: the first baseline one ascent below the top.
OSStatus DrawThemeTextBox(std::u16string_view text, ThemeFontID font, ThemeDrawState state, bool wrapToWidth,
                          const Rect* box, int16_t just, void* context);
