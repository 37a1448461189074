#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>
#include <string_view>

// The toolbox's font families over fontconfig. Family 0 is the system font (the family that
// fontconfig picks for "sans-serif"); the installed families follow from 1 in the order of
// their sorted names, so numbers stay the same for the whole run.
using FMFontFamily = int16_t;
constexpr FMFontFamily kInvalidFontFamily = -1;
constexpr FMFontFamily kSystemFontFamily = 0;

// Case-insensitive; kInvalidFontFamily when no installed family has the name.
FMFontFamily FMGetFontFamilyFromName(std::u16string_view name);
// False for an unknown family.
bool FMGetFontFamilyName(FMFontFamily family, std::u16string& name);

// A cairo face for the family and QuickDraw style (1 bold, 2 italic); a reference the caller
// releases. Unknown families fall back to the system font.
cairo_font_face_t* CreateCairoFontFace(FMFontFamily family, int16_t style);
