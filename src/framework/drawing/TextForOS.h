#pragma once

#include "framework/objects/WinDef.h"
#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>
#include <string_view>

class CDC;

// Whether text goes through the platform's anti-aliased theme text; starts on.
extern bool gDOD2AZ_RenderAAFonts;

// True on a 10.0 or later system with the switch on, for any context but a printer's.
bool UseAntiAliasFonts(CDC* dc);

// Measures count units from start: size.v the height, size.h the width (when wrapping, size.h
// comes in as the width to wrap to). All outputs are 0 when nothing can be measured.
void TextExtentsForOS(CDC* dc, const WCHAR* text, int start, int count, Point* size, int16_t* ascent,
                      int16_t* descent, bool useTheme, uint32_t textEncoding, bool wrap);
// Draws count units from start with the first baseline at the pen position of the port.
void DrawTextForOS(CDC* dc, const WCHAR* text, int start, int count, bool useTheme, uint32_t textEncoding,
                   int boxWidth, bool wrap);

// The name of the framework's localised string table.
std::u16string_view Getdod2azStringTableName();
