#pragma once

#include "platform/toolbox/core/MacErrors.h"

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

// A font is one face of a family: the family number in the high 16 bits, and in the low ones
// the styles the face carries itself (1 bold, 2 italic), which a renderer need not synthesise.
using ATSUFontID = uint32_t;
using FMFont = uint32_t;
constexpr OSStatus kATSUInvalidFontErr = -8795;
constexpr OSStatus kFMInvalidFontFamilyErr = -985;

// The family's face closest to the QuickDraw style.
OSStatus ATSUFONDtoFontID(FMFontFamily family, int16_t style, ATSUFontID* font);
// The same face, and the styles it provides itself.
OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, int16_t style, FMFont* font,
                                         int16_t* intrinsicStyle);
