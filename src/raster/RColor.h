#pragma once

#include "raster/ColorTransform.h"
#include "raster/Geometry.h"
#include "raster/SBitmap.h"

#include <array>
#include <bit>
#include <cstdint>

class CRaster;
struct BlendStack;
struct RColorMap;
struct RColor;

static_assert(std::endian::native == std::endian::little, "RGBI word lanes assume little-endian memory");

// The rasteriser's intermediate colour: four 16-bit channels, premultiplied by alpha. Handled
// as two words, blue | green << 16 and red | alpha << 16, so one integer operation under the
// mask 0x00FF00FF processes two channels; the lanes also hold coverage sums up to 16 * 255.
struct RGBI {
    uint16_t blue;
    uint16_t green;
    uint16_t red;
    uint16_t alpha;

    static RGBI FromWords(uint32_t w0, uint32_t w1) {
        return std::bit_cast<RGBI>(std::array<uint32_t, 2>{w0, w1});
    }
    static RGBI FromChannels(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        return RGBI{static_cast<uint16_t>(b), static_cast<uint16_t>(g), static_cast<uint16_t>(r),
                    static_cast<uint16_t>(a)};
    }
    uint32_t Word0() const { return std::bit_cast<std::array<uint32_t, 2>>(*this)[0]; }
    uint32_t Word1() const { return std::bit_cast<std::array<uint32_t, 2>>(*this)[1]; }
    void SetWords(uint32_t w0, uint32_t w1) { *this = FromWords(w0, w1); }
};
static_assert(sizeof(RGBI) == 8);

// A colour as the movie model stores it: bytes red, green, blue, alpha, not premultiplied.
struct SRGB {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};
static_assert(sizeof(SRGB) == 4);

struct GradColorRamp {
    uint8_t reserved[3];
    uint8_t nColors;    // 1..16
    uint8_t ratios[16]; // ascending, 0..255
    SRGB colors[16];
};

using RSlabPainter = void (*)(RColor* color, int32_t x0, int32_t x1);
using RSlabBuilder = void (*)(RColor* color, int32_t x0, int32_t x1, RGBI* buf);
using RPixelProc = void (*)(RColor* color, int32_t x, RGBI* out);

// Sampling parameters of a bitmap colour.
struct BltInfo {
    RColor* color; // reaches the raster, its current device row and row address
    int32_t dx;    // 16.16 bitmap-space step per device pixel
    int32_t dy;
    int32_t dxRow; // 16.16 bitmap-space step per device row
    int32_t dyRow;
    const uint8_t* baseAddr;
    int32_t rowBytes;
    const RGB8* palette; // null for direct formats
    int32_t width;
    int32_t height;
    const uint8_t* iTab; // the target's inverse colour table, or null
};

// Samples count bitmap pixels from the 16.16 position, which advances by (dx, dy) per pixel
// and is left at the next position.
using RSampleProc = void (*)(BltInfo info, SPOINT& pos, int32_t count, RGBI* out);
using RDirectBltProc = void (*)(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out);

enum RColorKind : uint8_t { colorSolid = 0, colorBitmap = 1, colorGradient = 2, colorClip = 3 };

enum {
    colorFlagSparseHilite = 4, // highlight kind 3 uses a sparse pattern
    colorFlagInvertHilite = 8, // highlight by the inverted colour
};

enum { gradLinear = 16, gradRadial = 18 };

enum {
    gradInterpLinearLight = 1, // bits 0-1
    gradSpreadReflect = 4,     // bits 2-3
    gradSpreadRepeat = 8,
};

enum {
    bitmapClamp = 1,    // clamp to the bounds instead of repeating
    bitmapNoSmooth = 2, // never filtered
};

constexpr uint32_t pixelKeyNone = 0x80008000;

struct RSolidFill {
    // Four rows of four pixel values in the target's layout; sub-byte formats replicate the
    // four pixels to fill a 32-bit word.
    alignas(8) uint8_t pattern[4][16];
};

struct RBitmapFill {
    uint8_t bitmapFlags;
    uint8_t smoothing; // set by BuildCache
    SBitmapCore* bitmap;
    MATRIX matrix; // device pixels to bitmap pixels, 16.16
    ColorTransform colorTransform;
    RColorMap* colorMap;
    RSampleProc sampleProc;
    RDirectBltProc directBlt; // bitmap pixels straight to target pixels, or null
    BltInfo bltInfo;
};

struct RGradientFill {
    int32_t gradientType; // gradLinear or gradRadial
    MATRIX matrix;        // (x * 256, y * 256) of a device pixel to gradient space
    GradColorRamp ramp;
    RGB8* rampTable; // 257 premultiplied entries
    uint8_t gradientFlags;
    int16_t focalRatio; // signed 8.8, radial only
};

// A fill the rasteriser paints: a solid colour, a bitmap, a gradient or a clip colour. Owned
// by the caller; SetUp, then describe, then BuildCache before painting and FreeCache after.
struct RColor {
    CRaster* raster;
    RColor* listLink;  // the raster's shown-colour list
    RColor* nextColor; // next colour of the same object
    uint32_t orderKey; // high 16 bits object number, low 16 bits order within the object
    RColor* clipColor; // null, a clip colour, or the end marker 1
    uint32_t flags;
    uint8_t blendMode; // 0 opaque, 1 transparent, 3..14 blend modes
    int8_t visibility; // 0 or 1, or a winding count
    uint8_t kind;      // RColorKind
    uint8_t cacheBuilt;
    RSlabPainter slabPainter;
    RSlabBuilder slabBuilder;
    RGBI color;            // premultiplied; for bitmaps and gradients the pixel computed last
    int32_t highlightKind; // 0 none, 1, 2 or 3
    uint32_t pixelCacheKey;
    BlendStack* blendStack; // owned copy, or null

    union {
        RSolidFill solid;
        RBitmapFill bitmap;
        RGradientFill gradient;
    };

    void SetUp(CRaster* r);
    void BuildCache();
    void FreeCache();

private:
    void BuildSolidCache();
    void BuildBitmapCache();
    void BuildGradientCache();
    void DemoteToDitheredSolid();
};

// Set outside the rasteriser; when set gradient slabs skip the highlight pattern.
extern int g_NewHilite;

// Builds a 257-entry premultiplied ramp; interpolates in linear light when (flags & 3) == 1.
void InitGradientRamp(RGB8* ramp, const GradColorRamp* stops, int flags);

void DrawSolidSlab1(RColor* color, int32_t x0, int32_t x1);
void DrawSolidSlab2(RColor* color, int32_t x0, int32_t x1);
void DrawSolidSlab4(RColor* color, int32_t x0, int32_t x1);
void DrawSolidSlab8(RColor* color, int32_t x0, int32_t x1);
void DrawSolidSlab16(RColor* color, int32_t x0, int32_t x1);
void DrawSolidSlab24(RColor* color, int32_t x0, int32_t x1);
void DrawSolidSlab32(RColor* color, int32_t x0, int32_t x1);
void DrawDitherSlab(RColor* color, int32_t x0, int32_t x1);
void DrawGradientSlab(RColor* color, int32_t x0, int32_t x1);
void DrawBitmapSlab(RColor* color, int32_t x0, int32_t x1);

void BuildGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf);
void BuildLinearGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf);
void BuildRadialGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf);
void BuildBitmapSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf);

// Per-pixel colours at the raster's current device y, indexed by kind 0, 1, 2.
void CalcSolidPixel(RColor* color, int32_t x, RGBI* out);
void CalcBitmapPixel(RColor* color, int32_t x, RGBI* out);
void CalcGradientPixel(RColor* color, int32_t x, RGBI* out);
extern const RPixelProc calcPixelProcs[3];

// Writes the 4x4 cell of a solid pattern: bit set takes valueA, bit clear valueB.
void ExpandPat(uint16_t bits, int32_t phaseX, uint32_t valueA, uint32_t valueB, int32_t pixelFormat,
               uint8_t out[4][16]);
void ApplyRGBPattern(int32_t kind, int32_t y, int32_t x0, int32_t x1, RGBI* buf);

// Shortens count so that a repeated bitmap's sample position does not wrap inside the chunk;
// position is first brought into [0, wrap).
void CalcLimit(int32_t& count, int64_t& position, int32_t step, int64_t wrap);
