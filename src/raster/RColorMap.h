#pragma once

#include <cstdint>

struct ColorTransform;
struct RGBI;

// A colour transform as four 256-entry lookup tables, for applying it to many pixels. 1025 bytes.
struct RColorMap {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
    uint8_t alpha[256];
    // Set when pixels are un-premultiplied before the lookup and premultiplied after it.
    uint8_t premultiplied;

    // Fills the tables from the transform; alpha 0 always stays 0.
    void Build(const ColorTransform& cx, bool premultiply);
};
static_assert(sizeof(RColorMap) == 1025);

void ApplyColorMap(const RColorMap* map, RGBI* pixel);
void ApplyColorMap(const RColorMap* map, RGBI* pixels, int32_t count);

// A premultiplied 0xAARRGGBB word with its colour brought back to full strength; valid for
// channels not above the alpha.
uint32_t UnMultiplyColor(uint32_t argb);
