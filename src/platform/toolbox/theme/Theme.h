#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>

using ThemeBrush = int16_t;
using ThemeTextColor = int16_t;

constexpr OSStatus themeInvalidBrushErr = -30560;

// The appearance's colours come from a fixed table: one light look, whatever the depth.
OSStatus GetThemeBrushAsColor(ThemeBrush brush, int16_t depth, bool colorDevice, RGBColor* color);
OSStatus GetThemeTextColor(ThemeTextColor textColor, int16_t depth, bool colorDevice, RGBColor* color);

// The selection highlight colour; settable, as the user's choice is.
void LMGetHiliteRGB(RGBColor* color);
void LMSetHiliteRGB(const RGBColor* color);
