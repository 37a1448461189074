#pragma once

#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>
#include <vector>

// A toolbox palette: an ordered list of colours.
struct Palette {
    std::vector<RGBColor> entries;
};
using PaletteHandle = Palette*;

// A palette of count black entries; null for a negative count.
PaletteHandle NewPalette(int16_t count, CTabHandle srcColors, int16_t srcUsage, int16_t srcTolerance);
// Resource 0 is the system's default palette: the 256 colours of the standard 8-bit table.
PaletteHandle GetNewPalette(int16_t paletteID);
void DisposePalette(PaletteHandle palette);
// Replaces the palette's entries with the table's colours.
void CTab2Palette(CTabHandle srcCTab, PaletteHandle dstPalette, int16_t srcUsage, int16_t srcTolerance);
int16_t GetPaletteEntryCount(PaletteHandle palette);
