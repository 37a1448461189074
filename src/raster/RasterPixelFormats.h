#pragma once

#include "raster/CRaster.h"
#include "raster/RColor.h"

#include <array>
#include <bit>
#include <cstdint>

// Target pixel formats of the rasteriser (the index of a CBitBuffer).
enum {
    pix1Bit = 0,
    pix2Bit = 1,
    pix4Bit = 2,
    pix8Bit = 3,
    pix16Bit = 4, // 5-5-5, bit 15 written 0
    pix16Bit565 = 5,
    pix24Bit = 6, // bytes blue, green, red
    pix32Bit = 7, // alpha << 24 | red << 16 | green << 8 | blue
    pix32BitAlpha = 8,
    pixFormatCount = 9,
};

// 5-bit channel expansions (0 for 0, else 8v + 7, as pix16Expand) shifted into the green and
// red positions of a 32-bit pixel; the red table carries the opaque alpha byte.
constexpr std::array<uint32_t, 32> MakePix16ExpandTable(int shift, uint32_t extra) {
    std::array<uint32_t, 32> t{};
    for (uint32_t v = 0; v < 32; v++)
        t[v] = ((v == 0 ? 0 : 8 * v + 7) << shift) | extra;
    return t;
}
inline constexpr std::array<uint32_t, 32> pix16ExpandG = MakePix16ExpandTable(8, 0);
inline constexpr std::array<uint32_t, 32> pix16ExpandR = MakePix16ExpandTable(16, 0xFF000000);

// Constant dither matrices.
extern const uint8_t orderedDither8[8][8];   // 0..15, for indexed targets
extern const uint8_t orderedDither4[4][4];   // 0..7, for 16-bit targets
extern const uint8_t diffusionOffset8[8][8]; // 0 or 7, offsets of error diffusion

// Per-format tables, indexed by the target pixel format.
extern const RBackgroundReader backgroundReaders[pixFormatCount];
extern const RSlabWriter slabWriters[pixFormatCount];
extern const RSlabPainter solidSlabPainters[pixFormatCount];
// Indexed by the raster's dither mode.
extern const RDitherFunction ditherFunctions[3];

// The direct blit from a bitmap format into a target format, or null when there is none.
RDirectBltProc DirectBltProc(int32_t pixelFormat, int32_t bitmapFormat);
// The sampling function of a bitmap format, filtered or not; null for an unknown format.
RSampleProc SampleProc(int32_t bitmapFormat, bool filtered);

void GetBackground1(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
void GetBackground2(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
void GetBackground4(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
void GetBackground8(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
void GetBackground16(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
void GetBackground16A(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
void GetBackground24(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
void GetBackground32(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
// Stands in for the reader while the background is not valid: opaque white.
void GetBackgroundWhite(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);

void DrawRGBSlab1(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
void DrawRGBSlab2(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
void DrawRGBSlab4(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
void DrawRGBSlab8(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
void DrawRGBSlab16(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
void DrawRGBSlab16A(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
void DrawRGBSlab24(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
void DrawRGBSlab32(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
// The alpha of a 32-bit target with alpha is written exactly as on a plain 32-bit one.
inline constexpr RSlabWriter DrawRGBSlab32A = DrawRGBSlab32;

void DitherRGBSlabNone(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in, uint8_t* indices);
void DitherRGBSlabOrdered(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in, uint8_t* indices);
void DitherRGBSlabErrorDiffusion(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in, uint8_t* indices);

// Nearest and filtered sampling of bitmap pixels into RGBI.
void BltXtoI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
void Blt8toI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
void Blt16toI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
void Blt32toI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
void BltXtoIS(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
void Blt8toISA(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
void Blt16toISA(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
void Blt32toISA(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);

// Direct blits of bitmap pixels into target pixels; out is the target address of the first pixel.
void Blt8to8D(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt16to8D(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt32to8D(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt8to16(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt16to16(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt32to16(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt8to16A(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt16to16A(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt32to16A(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt8to32(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt16to32(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);
void Blt32to32(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);

// The inverse-table index of a colour: the top four bits of red, green and blue.
inline uint32_t ITabIndex(uint32_t red, uint32_t green, uint32_t blue) {
    return ((red >> 4) << 8) | ((green >> 4) << 4) | (blue >> 4);
}

// A palette entry as its 0xAARRGGBB word.
inline uint32_t PaletteWord(RGB8 c) {
    return std::bit_cast<uint32_t>(c);
}
