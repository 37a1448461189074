#include "platform/toolbox/qd/Palette.h"

PaletteHandle NewPalette(int16_t count, CTabHandle srcColors, int16_t srcUsage, int16_t srcTolerance) {
    if (count < 0) {
        return nullptr;
    }
    auto* palette = new Palette;
    palette->entries.resize(size_t(count), RGBColor{0, 0, 0});
    if (srcColors != nullptr) {
        CTab2Palette(srcColors, palette, srcUsage, srcTolerance);
    }
    return palette;
}

PaletteHandle GetNewPalette(int16_t paletteID) {
    if (paletteID != 0) {
        return nullptr;
    }
    // The standard 8-bit table: the 6×6×6 colour cube from white down, then ramps of red,
    // green, blue and grey without the cube's levels, then black.
    auto* palette = new Palette;
    for (int r = 5; r >= 0; --r) {
        for (int g = 5; g >= 0; --g) {
            for (int b = 5; b >= 0; --b) {
                palette->entries.push_back(
                    RGBColor{uint16_t(r * 0x3333), uint16_t(g * 0x3333), uint16_t(b * 0x3333)});
            }
        }
    }
    palette->entries.pop_back(); // black comes last
    static const uint16_t kRamp[10] = {0xEEEE, 0xDDDD, 0xBBBB, 0xAAAA, 0x8888,
                                       0x7777, 0x5555, 0x4444, 0x2222, 0x1111};
    for (int channel = 0; channel < 4; ++channel) {
        for (uint16_t level : kRamp) {
            RGBColor c{0, 0, 0};
            if (channel == 0 || channel == 3) {
                c.red = level;
            }
            if (channel == 1 || channel == 3) {
                c.green = level;
            }
            if (channel == 2 || channel == 3) {
                c.blue = level;
            }
            palette->entries.push_back(c);
        }
    }
    palette->entries.push_back(RGBColor{0, 0, 0});
    return palette;
}

void DisposePalette(PaletteHandle palette) {
    delete palette;
}

void CTab2Palette(CTabHandle srcCTab, PaletteHandle dstPalette, int16_t, int16_t) {
    if (srcCTab == nullptr || *srcCTab == nullptr || dstPalette == nullptr) {
        return;
    }
    ColorTable* table = *srcCTab;
    int count = table->ctSize < 0 ? 0 : table->ctSize + 1;
    dstPalette->entries.resize(size_t(count));
    ColorSpec* specs = CTabEntries(table);
    for (int i = 0; i < count; ++i) {
        dstPalette->entries[size_t(i)] = specs[i].rgb;
    }
}

int16_t GetPaletteEntryCount(PaletteHandle palette) {
    return palette == nullptr ? 0 : int16_t(palette->entries.size());
}
