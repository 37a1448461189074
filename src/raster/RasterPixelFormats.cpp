#include "raster/RasterPixelFormats.h"

#include "raster/SBitmap.h"
#include "raster/SColorInfo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

template <typename T> T Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void Store(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

inline uint32_t Clamp255(uint32_t c) {
    return c > 255 ? 255 : c;
}

inline RGBI FromPaletteEntry(RGB8 c) {
    return RGBI::FromChannels(c.red, c.green, c.blue, c.alpha);
}

inline RGBI From555(uint32_t v) {
    return RGBI::FromChannels(pix16Expand[(v >> 10) & 31], pix16Expand[(v >> 5) & 31], pix16Expand[v & 31],
                              255);
}

inline RGBI FromWord(uint32_t w) {
    return RGBI::FromChannels((w >> 16) & 255, (w >> 8) & 255, w & 255, w >> 24);
}

inline uint32_t ToWord(const RGBI& c) {
    const uint64_t v = std::bit_cast<uint64_t>(c);
    if (v & 0xFF00FF00FF00FF00) // a lane above 255
        return Clamp255(c.alpha) << 24 | Clamp255(c.red) << 16 | Clamp255(c.green) << 8 | Clamp255(c.blue);
    return static_cast<uint32_t>((v & 0xFF) | ((v >> 8) & 0xFF00) | ((v >> 16) & 0xFF0000) |
                                 ((v >> 24) & 0xFF000000));
}

// Packed pixels sit most significant first in memory order.
template <int Bits> uint32_t PackedGet(const uint8_t* row, uint32_t p) {
    const uint32_t bit = p * Bits;
    const int shift = 8 - Bits - static_cast<int>(bit & 7);
    return (row[bit >> 3] >> shift) & ((1u << Bits) - 1);
}

template <int Bits> void PackedSet(uint8_t* row, uint32_t p, uint32_t v) {
    const uint32_t bit = p * Bits;
    const int shift = 8 - Bits - static_cast<int>(bit & 7);
    const uint32_t mask = ((1u << Bits) - 1) << shift;
    row[bit >> 3] = static_cast<uint8_t>((row[bit >> 3] & ~mask) | ((v << shift) & mask));
}

const RGB8* TargetPalette(const CRaster* r) {
    return r->m_colorInfo ? r->m_colorInfo->ctab.colors : nullptr;
}

uint32_t PixelIndex(const CRaster* r, int32_t x) {
    return static_cast<uint32_t>(x + r->m_pixelOffset);
}

template <int Bits> void GetBackgroundPacked(CRaster* r, int32_t x0, int32_t x1, RGBI* out) {
    const RGB8* pal = TargetPalette(r);
    for (int32_t x = x0; x < x1; x++)
        *out++ = pal ? FromPaletteEntry(pal[PackedGet<Bits>(r->m_rowAddress, PixelIndex(r, x))]) : RGBI{};
}

// Indices of sub-byte targets go through a byte buffer; it starts with what the row holds so
// that a dither function that cannot run leaves the pixels as they were.
template <int Bits> void DrawRGBSlabPacked(CRaster* r, int32_t x0, int32_t x1, const RGBI* in) {
    if (!r->m_colorInfo || !r->m_ditherFunction)
        return;
    uint8_t indices[256];
    while (x0 < x1) {
        const int32_t n = std::min<int32_t>(x1 - x0, 256);
        for (int32_t i = 0; i < n; i++)
            indices[i] = static_cast<uint8_t>(PackedGet<Bits>(r->m_rowAddress, PixelIndex(r, x0 + i)));
        r->m_ditherFunction(r, x0, x0 + n, in, indices);
        for (int32_t i = 0; i < n; i++)
            PackedSet<Bits>(r->m_rowAddress, PixelIndex(r, x0 + i), indices[i]);
        x0 += n;
        in += n;
    }
}

// Bitmap access. Positions are 16.16 and read unsigned: a repeated bitmap keeps them in
// [0, size * 65536), which may pass 2^31 for the widest bitmaps.
struct Cursor {
    uint32_t x;
    uint32_t y;
    uint32_t Col(const BltInfo& info) const {
        return std::min<uint32_t>(x >> 16, static_cast<uint32_t>(info.width - 1));
    }
    uint32_t Row(const BltInfo& info) const {
        return std::min<uint32_t>(y >> 16, static_cast<uint32_t>(info.height - 1));
    }
};

const uint8_t* RowAt(const BltInfo& info, uint32_t row) {
    return info.baseAddr + size_t(row) * size_t(info.rowBytes);
}

int32_t BitmapFormat(const BltInfo& info) {
    return info.color->bitmap.bitmap->bmFormat;
}

// Nearest sampling: Get(info, row, column) gives one pixel.
template <typename Get>
void SampleNearest(const BltInfo& info, SPOINT& pos, int32_t count, RGBI* out, Get get) {
    Cursor c{static_cast<uint32_t>(pos.x), static_cast<uint32_t>(pos.y)};
    const uint8_t* row = RowAt(info, c.Row(info));
    for (int32_t i = 0; i < count; i++) {
        if (info.dy)
            row = RowAt(info, c.Row(info));
        out[i] = get(row, c.Col(info));
        c.x += static_cast<uint32_t>(info.dx);
        c.y += static_cast<uint32_t>(info.dy);
    }
    pos.x = static_cast<int32_t>(c.x);
    pos.y = static_cast<int32_t>(c.y);
}

// A pixel as the two words 0x00GG00BB and 0x00AA00RR.
struct Lanes {
    uint32_t w0;
    uint32_t w1;
};

inline Lanes LanesOf(uint32_t argb) {
    return {(argb & 0xFF) | ((argb & 0xFF00) << 8), ((argb >> 16) & 0xFF) | ((argb >> 8) & 0x00FF0000)};
}

// Bilinear sampling; the right neighbour of the last column is column 0 and the lower
// neighbour of the last row is row 0.
template <typename Get>
void SampleBilinear(const BltInfo& info, SPOINT& pos, int32_t count, RGBI* out, Get get) {
    Cursor c{static_cast<uint32_t>(pos.x), static_cast<uint32_t>(pos.y)};
    const uint32_t lastCol = static_cast<uint32_t>(info.width - 1);
    const uint32_t lastRow = static_cast<uint32_t>(info.height - 1);
    for (int32_t i = 0; i < count; i++) {
        const uint32_t x = c.Col(info), y = c.Row(info);
        const uint32_t xr = x >= lastCol ? 0 : x + 1;
        const uint32_t yb = y >= lastRow ? 0 : y + 1;
        const uint32_t fx = (c.x >> 8) & 255, fy = (c.y >> 8) & 255;
        const uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8;
        const uint32_t w10 = (fx * (256 - fy)) >> 8;
        const uint32_t w01 = ((256 - fx) * fy) >> 8;
        const uint32_t w11 = 256 - w00 - w10 - w01;
        const uint8_t* top = RowAt(info, y);
        const uint8_t* bottom = RowAt(info, yb);
        const Lanes p00 = LanesOf(get(top, x)), p10 = LanesOf(get(top, xr));
        const Lanes p01 = LanesOf(get(bottom, x)), p11 = LanesOf(get(bottom, xr));
        const uint32_t w0 = ((p00.w0 * w00 + p10.w0 * w10 + p01.w0 * w01 + p11.w0 * w11) >> 8) & 0x00FF00FF;
        const uint32_t w1 = ((p00.w1 * w00 + p10.w1 * w10 + p01.w1 * w01 + p11.w1 * w11) >> 8) & 0x00FF00FF;
        out[i] = RGBI::FromWords(w0, w1);
        c.x += static_cast<uint32_t>(info.dx);
        c.y += static_cast<uint32_t>(info.dy);
    }
    pos.x = static_cast<int32_t>(c.x);
    pos.y = static_cast<int32_t>(c.y);
}

uint32_t PackedPixel(int32_t format, const uint8_t* row, uint32_t x) {
    switch (format) {
    case bm1Bit:
        return PackedGet<1>(row, x);
    case bm2Bit:
        return PackedGet<2>(row, x);
    default:
        return PackedGet<4>(row, x);
    }
}

// Direct blits: Fetch(row, column) gives the source pixel, Put(i, pixel) writes output pixel i.
template <typename Fetch, typename Put>
void BlitNearest(const BltInfo& info, SPOINT& pos, int32_t count, Fetch fetch, Put put) {
    Cursor c{static_cast<uint32_t>(pos.x), static_cast<uint32_t>(pos.y)};
    const uint8_t* row = RowAt(info, c.Row(info));
    for (int32_t i = 0; i < count; i++) {
        if (info.dy)
            row = RowAt(info, c.Row(info));
        put(i, fetch(row, c.Col(info)));
        c.x += static_cast<uint32_t>(info.dx);
        c.y += static_cast<uint32_t>(info.dy);
    }
    pos.x = static_cast<int32_t>(c.x);
    pos.y = static_cast<int32_t>(c.y);
}

// Copies source pixels one for one from the start column while the row lasts; answers how
// many were copied. The position is left on the next pixel.
template <typename T, typename Convert>
int32_t CopyUnitRow(const BltInfo& info, SPOINT& pos, int32_t count, uint8_t* out, Convert convert) {
    Cursor c{static_cast<uint32_t>(pos.x), static_cast<uint32_t>(pos.y)};
    const uint32_t col = c.Col(info);
    const int32_t n = std::min<int32_t>(count, info.width - static_cast<int32_t>(col));
    const uint8_t* src = RowAt(info, c.Row(info)) + size_t(col) * sizeof(T);
    for (int32_t i = 0; i < n; i++)
        Store<T>(out + size_t(i) * sizeof(T), convert(Load<T>(src + size_t(i) * sizeof(T))));
    pos.x = static_cast<int32_t>(c.x + static_cast<uint32_t>(info.dx) * static_cast<uint32_t>(n));
    return n;
}

auto FetchPalette(const BltInfo& info) {
    return [&info](const uint8_t* row, uint32_t x) { return PaletteWord(info.palette[row[x]]); };
}

uint32_t Fetch16(const uint8_t* row, uint32_t x) {
    return Load<uint16_t>(row + 2 * size_t(x));
}
uint32_t Fetch32(const uint8_t* row, uint32_t x) {
    return Load<uint32_t>(row + 4 * size_t(x));
}

// A 16-bit pixel widened to 0xAARRGGBB with the low three bits of each channel clear.
uint32_t Widen555(uint32_t v) {
    return ((v & 0x7C00) << 9) | ((v & 0x3E0) << 6) | ((v & 0x1F) << 3);
}

uint32_t To555(uint32_t w) {
    return ((w >> 9) & 0x7C00) | ((w >> 6) & 0x3E0) | ((w >> 3) & 0x1F);
}
uint32_t To565(uint32_t w) {
    return ((w >> 8) & 0xF800) | ((w >> 5) & 0x7E0) | ((w >> 3) & 0x1F);
}
// Red and green move up one bit and the green low bit repeats; blue's top bit stays out of green.
uint32_t From555To565(uint32_t v) {
    return ((v << 1) & 0xFFC0) | (v & 0x3F);
}
uint32_t From555To32(uint32_t v) {
    return pix16ExpandR[(v >> 10) & 31] | pix16ExpandG[(v >> 5) & 31] | pix16Expand[v & 31];
}

// Ordered quantisation of 0xAARRGGBB words to palette indices.
template <typename Fetch>
void BlitTo8(const BltInfo& info, SPOINT& pos, int32_t count, uint8_t* out, Fetch fetch) {
    const CRaster* r = info.color->raster;
    const uint8_t* dither = orderedDither8[r->m_deviceY & 7];
    const uint32_t column = static_cast<uint32_t>(out - r->m_rowAddress);
    BlitNearest(info, pos, count, fetch, [&](int32_t i, uint32_t w) {
        const uint32_t k = dither[(column + static_cast<uint32_t>(i)) & 7];
        const uint32_t red = std::min<uint32_t>(15, (((w >> 16) & 255) + k) >> 4);
        const uint32_t green = std::min<uint32_t>(15, (((w >> 8) & 255) + k) >> 4);
        const uint32_t blue = std::min<uint32_t>(15, ((w & 255) + k) >> 4);
        out[i] = info.iTab[(red << 8) | (green << 4) | blue];
    });
}

template <typename Fetch, typename Convert>
void BlitTo16(const BltInfo& info, SPOINT& pos, int32_t count, uint8_t* out, Fetch fetch, Convert convert) {
    BlitNearest(info, pos, count, fetch, [&](int32_t i, uint32_t w) {
        Store<uint16_t>(out + 2 * size_t(i), static_cast<uint16_t>(convert(w)));
    });
}

template <typename Fetch, typename Convert>
void BlitTo32(const BltInfo& info, SPOINT& pos, int32_t count, uint8_t* out, Fetch fetch, Convert convert) {
    BlitNearest(info, pos, count, fetch,
                [&](int32_t i, uint32_t w) { Store<uint32_t>(out + 4 * size_t(i), convert(w)); });
}

// From 16-bit pixels at (nearly) unit step along a row, copy the row as it stands; the rest of
// the chunk past the bitmap's last column is sampled.
template <typename Convert>
void Blit16Unit(const BltInfo& info, SPOINT& pos, int32_t count, uint8_t* out, Convert convert) {
    if (info.dy == 0 && std::abs(info.dx - 0x10000) < 256) {
        const int32_t n = CopyUnitRow<uint16_t>(
            info, pos, count, out, [&](uint16_t v) { return static_cast<uint16_t>(convert(v)); });
        out += 2 * size_t(n);
        count -= n;
    }
    BlitTo16(info, pos, count, out, Fetch16, convert);
}

uint32_t Identity(uint32_t v) {
    return v;
}

} // namespace

const uint8_t orderedDither8[8][8] = {
    {0, 8, 0, 8, 1, 9, 15, 7},   {10, 6, 2, 14, 11, 7, 3, 13}, {4, 14, 10, 2, 5, 15, 11, 1},
    {12, 4, 12, 6, 13, 3, 5, 9}, {1, 9, 15, 7, 2, 10, 0, 6},   {11, 7, 3, 13, 12, 8, 4, 12},
    {5, 15, 9, 1, 6, 14, 10, 0}, {13, 3, 11, 5, 14, 2, 4, 8},
};

const uint8_t orderedDither4[4][4] = {{7, 0, 5, 1}, {2, 6, 4, 3}, {4, 3, 7, 2}, {0, 6, 1, 5}};

const uint8_t diffusionOffset8[8][8] = {
    {7, 0, 0, 7, 0, 7, 7, 0}, {0, 7, 0, 7, 0, 7, 0, 7}, {0, 7, 7, 0, 7, 0, 7, 7}, {0, 7, 7, 0, 7, 0, 7, 7},
    {7, 0, 7, 0, 0, 7, 0, 7}, {0, 7, 0, 7, 7, 0, 7, 0}, {7, 7, 0, 7, 0, 7, 0, 0}, {0, 7, 7, 0, 7, 0, 7, 7},
};

// Background readers.

void GetBackground1(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    GetBackgroundPacked<1>(raster, x0, x1, out);
}
void GetBackground2(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    GetBackgroundPacked<2>(raster, x0, x1, out);
}
void GetBackground4(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    GetBackgroundPacked<4>(raster, x0, x1, out);
}
void GetBackground8(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    GetBackgroundPacked<8>(raster, x0, x1, out);
}

void GetBackground16(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    const uint8_t* p = raster->m_rowAddress + 2 * size_t(PixelIndex(raster, x0));
    for (int32_t x = x0; x < x1; x++, p += 2)
        *out++ = From555(Load<uint16_t>(p));
}

void GetBackground16A(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    const uint8_t* p = raster->m_rowAddress + 2 * size_t(PixelIndex(raster, x0));
    for (int32_t x = x0; x < x1; x++, p += 2) {
        const uint32_t v = Load<uint16_t>(p);
        const uint32_t green = (v & 0x7E0) ? ((v & 0x7E0) >> 3) | 3 : 0;
        *out++ = RGBI::FromChannels(pix16Expand[v >> 11], green, pix16Expand[v & 31], 255);
    }
}

void GetBackground24(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    const uint8_t* p = raster->m_rowAddress + 3 * size_t(PixelIndex(raster, x0));
    for (int32_t x = x0; x < x1; x++, p += 3)
        *out++ = RGBI::FromChannels(p[2], p[1], p[0], 255);
}

void GetBackground32(CRaster* raster, int32_t x0, int32_t x1, RGBI* out) {
    const uint8_t* p = raster->m_rowAddress + 4 * size_t(PixelIndex(raster, x0));
    for (int32_t x = x0; x < x1; x++, p += 4)
        *out++ = FromWord(Load<uint32_t>(p));
}

void GetBackgroundWhite(CRaster*, int32_t x0, int32_t x1, RGBI* out) {
    std::fill(out, out + (x1 - x0), RGBI::FromChannels(255, 255, 255, 255));
}

// Slab writers.

void DrawRGBSlab1(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    DrawRGBSlabPacked<1>(raster, x0, x1, in);
}
void DrawRGBSlab2(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    DrawRGBSlabPacked<2>(raster, x0, x1, in);
}
void DrawRGBSlab4(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    DrawRGBSlabPacked<4>(raster, x0, x1, in);
}

void DrawRGBSlab8(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    if (raster->m_colorInfo && raster->m_ditherFunction)
        raster->m_ditherFunction(raster, x0, x1, in, raster->m_rowAddress + PixelIndex(raster, x0));
}

void DrawRGBSlab16(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    uint8_t* p = raster->m_rowAddress + 2 * size_t(PixelIndex(raster, x0));
    const uint8_t* dither = orderedDither4[raster->m_deviceY & 3];
    const bool dithered = raster->m_ditherMode != 0;
    for (int32_t x = x0; x < x1; x++, p += 2, in++) {
        const uint32_t red = Clamp255(in->red), green = Clamp255(in->green), blue = Clamp255(in->blue);
        uint32_t v;
        if (dithered) {
            const uint32_t k = dither[x & 3];
            v = std::min<uint32_t>((red + k) >> 3, 31) << 10 | std::min<uint32_t>((green + k) >> 3, 31) << 5 |
                std::min<uint32_t>((blue + k) >> 3, 31);
        } else {
            v = (red & 0xF8) << 7 | (green & 0xF8) << 2 | blue >> 3;
        }
        Store<uint16_t>(p, static_cast<uint16_t>(v));
    }
}

void DrawRGBSlab16A(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    uint8_t* p = raster->m_rowAddress + 2 * size_t(PixelIndex(raster, x0));
    const uint8_t* dither = orderedDither4[raster->m_deviceY & 3];
    const bool dithered = raster->m_ditherMode != 0;
    for (int32_t x = x0; x < x1; x++, p += 2, in++) {
        const uint32_t red = Clamp255(in->red), green = Clamp255(in->green), blue = Clamp255(in->blue);
        uint32_t v;
        if (dithered) {
            const uint32_t k = dither[x & 3];
            const uint32_t r = red + k, g = green + (k >> 1), b = blue + k;
            v = (r < 255 ? r >> 3 : 31) << 11 | (g < 255 ? (g >> 2) & 63 : 63) << 5 | (b < 255 ? b >> 3 : 31);
        } else {
            v = (red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3;
        }
        Store<uint16_t>(p, static_cast<uint16_t>(v));
    }
}

void DrawRGBSlab24(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    uint8_t* p = raster->m_rowAddress + 3 * size_t(PixelIndex(raster, x0));
    for (int32_t x = x0; x < x1; x++, p += 3, in++) {
        p[0] = static_cast<uint8_t>(Clamp255(in->blue));
        p[1] = static_cast<uint8_t>(Clamp255(in->green));
        p[2] = static_cast<uint8_t>(Clamp255(in->red));
    }
}

void DrawRGBSlab32(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in) {
    uint8_t* p = raster->m_rowAddress + 4 * size_t(PixelIndex(raster, x0));
    for (int32_t x = x0; x < x1; x++, p += 4)
        Store<uint32_t>(p, ToWord(*in++));
}

// Dithering to palette indices.

void DitherRGBSlabNone(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in, uint8_t* indices) {
    const uint8_t* iTab = raster->m_colorInfo->iTab;
    for (int32_t x = x0; x < x1; x++, in++)
        *indices++ = iTab[ITabIndex(Clamp255(in->red), Clamp255(in->green), Clamp255(in->blue))];
}

void DitherRGBSlabOrdered(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in, uint8_t* indices) {
    const uint8_t* iTab = raster->m_colorInfo->iTab;
    const uint8_t* dither = orderedDither8[raster->m_deviceY & 7];
    for (int32_t x = x0; x < x1; x++, in++) {
        const uint32_t k = dither[x & 7];
        const uint32_t red = std::min<uint32_t>(15, (in->red + k) >> 4);
        const uint32_t green = std::min<uint32_t>(15, (in->green + k) >> 4);
        const uint32_t blue = std::min<uint32_t>(15, (in->blue + k) >> 4);
        *indices++ = iTab[(red << 8) | (green << 4) | blue];
    }
}

void DitherRGBSlabErrorDiffusion(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in, uint8_t* indices) {
    if (!raster->m_errorBuffer && !raster->AllocErrorBuffer())
        return;
    const uint8_t* iTab = raster->m_colorInfo->iTab;
    const RGB8* pal = raster->m_colorInfo->ctab.colors;
    const uint8_t* offsets = diffusionOffset8[raster->m_deviceY & 7];
    int32_t* cur = raster->m_currentErrorRow;
    int32_t* next = raster->m_nextErrorRow;
    // Pixel x keeps its error in entry x + 1, so its neighbours x - 1 .. x + 1 have entries.
    const int32_t entries = raster->m_errorRowLength / 3;
    for (int32_t x = x0; x < x1; x++, in++) {
        const bool tracked = x >= 0 && x + 2 < entries;
        const int32_t d = offsets[x & 7];
        const int32_t c[3] = {in->red, in->green, in->blue};
        int32_t v[3];
        uint32_t q[3];
        for (int ch = 0; ch < 3; ch++) {
            v[ch] = c[ch] + (tracked ? cur[3 * (x + 1) + ch] : 0);
            const int32_t t = v[ch] + d;
            q[ch] = t < 0 ? 0 : std::min<uint32_t>(15, static_cast<uint32_t>(t) >> 4);
        }
        const uint8_t index = iTab[(q[0] << 8) | (q[1] << 4) | q[2]];
        *indices++ = index;
        if (!tracked)
            continue;
        const int32_t chosen[3] = {pal[index].red, pal[index].green, pal[index].blue};
        for (int ch = 0; ch < 3; ch++) {
            const int32_t half = (v[ch] - chosen[ch]) >> 1;
            cur[3 * (x + 2) + ch] += half;
            next[3 * x + ch] += half >> 1;
            next[3 * (x + 1) + ch] += half >> 1;
        }
    }
}

// Sampling to RGBI.

void BltXtoI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    const int32_t format = BitmapFormat(info);
    SampleNearest(info, pos, count, out, [&](const uint8_t* row, uint32_t x) {
        return FromPaletteEntry(info.palette[PackedPixel(format, row, x)]);
    });
}

void Blt8toI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    SampleNearest(info, pos, count, out,
                  [&](const uint8_t* row, uint32_t x) { return FromPaletteEntry(info.palette[row[x]]); });
}

void Blt16toI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    SampleNearest(info, pos, count, out,
                  [](const uint8_t* row, uint32_t x) { return From555(Fetch16(row, x)); });
}

void Blt32toI(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    SampleNearest(info, pos, count, out,
                  [](const uint8_t* row, uint32_t x) { return FromWord(Fetch32(row, x)); });
}

void Blt8toISA(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    SampleBilinear(info, pos, count, out, FetchPalette(info));
}

void Blt16toISA(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    SampleBilinear(info, pos, count, out, [](const uint8_t* row, uint32_t x) {
        const uint32_t v = Fetch16(row, x);
        return 0xFF000000 | static_cast<uint32_t>(pix16Expand[(v >> 10) & 31]) << 16 |
               static_cast<uint32_t>(pix16Expand[(v >> 5) & 31]) << 8 | pix16Expand[v & 31];
    });
}

void Blt32toISA(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    SampleBilinear(info, pos, count, out, Fetch32);
}

// Packed formats weigh the neighbours by eighth-pixel coverage; the palette colour is packed as
// red << 21 | green << 10 | blue >> 1 so one multiply-add serves three channels (the lowest
// blue bit is lost).
void BltXtoIS(BltInfo info, SPOINT& pos, int32_t count, RGBI* out) {
    const int32_t format = BitmapFormat(info);
    const auto packed = [&](const uint8_t* row, uint32_t x) {
        const RGB8 c = info.palette[PackedPixel(format, row, x)];
        return uint32_t(c.red) << 21 | uint32_t(c.green) << 10 | uint32_t(c.blue) >> 1;
    };
    Cursor c{static_cast<uint32_t>(pos.x), static_cast<uint32_t>(pos.y)};
    const uint32_t lastCol = static_cast<uint32_t>(info.width - 1);
    const uint32_t lastRow = static_cast<uint32_t>(info.height - 1);
    for (int32_t i = 0; i < count; i++) {
        const uint32_t x = c.Col(info), y = c.Row(info);
        const uint32_t xr = x >= lastCol ? 0 : x + 1;
        const uint32_t yb = y >= lastRow ? 0 : y + 1;
        const uint8_t* w = PixCoverage[(c.x & 0xFFFF) >> 13][(c.y & 0xFFFF) >> 13];
        const uint8_t* top = RowAt(info, y);
        const uint8_t* bottom = RowAt(info, yb);
        const uint32_t sum = w[0] * packed(top, x) + w[1] * packed(top, xr) + w[2] * packed(bottom, x) +
                             w[3] * packed(bottom, xr);
        out[i] = RGBI::FromChannels(sum >> 24, (sum >> 13) & 255, (sum >> 2) & 255, 255);
        c.x += static_cast<uint32_t>(info.dx);
        c.y += static_cast<uint32_t>(info.dy);
    }
    pos.x = static_cast<int32_t>(c.x);
    pos.y = static_cast<int32_t>(c.y);
}

// Direct blits.

void Blt8to8D(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo8(info, pos, count, out, FetchPalette(info));
}
void Blt16to8D(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo8(info, pos, count, out, [](const uint8_t* row, uint32_t x) { return Widen555(Fetch16(row, x)); });
}
void Blt32to8D(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo8(info, pos, count, out, Fetch32);
}

void Blt8to16(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo16(info, pos, count, out, FetchPalette(info), To555);
}
void Blt16to16(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    Blit16Unit(info, pos, count, out, Identity);
}
void Blt32to16(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo16(info, pos, count, out, Fetch32, To555);
}

void Blt8to16A(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo16(info, pos, count, out, FetchPalette(info), To565);
}
void Blt16to16A(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo16(info, pos, count, out, Fetch16, From555To565);
}
void Blt32to16A(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo16(info, pos, count, out, Fetch32, To565);
}

void Blt8to32(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo32(info, pos, count, out, FetchPalette(info), [](uint32_t w) { return w & 0xFFFFFF; });
}
void Blt16to32(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    BlitTo32(info, pos, count, out, Fetch16, From555To32);
}
void Blt32to32(BltInfo info, SPOINT& pos, int32_t count, uint8_t* out) {
    if (info.dy == 0 && info.dx == 0x10000) {
        const int32_t n = CopyUnitRow<uint32_t>(info, pos, count, out, Identity);
        out += 4 * size_t(n);
        count -= n;
    }
    BlitTo32(info, pos, count, out, Fetch32, Identity);
}

// Tables.

const RBackgroundReader backgroundReaders[pixFormatCount] = {
    GetBackground1,   GetBackground2,  GetBackground4,  GetBackground8,  GetBackground16,
    GetBackground16A, GetBackground24, GetBackground32, GetBackground32,
};

const RSlabWriter slabWriters[pixFormatCount] = {
    DrawRGBSlab1,   DrawRGBSlab2,  DrawRGBSlab4,  DrawRGBSlab8,   DrawRGBSlab16,
    DrawRGBSlab16A, DrawRGBSlab24, DrawRGBSlab32, DrawRGBSlab32A,
};

const RSlabPainter solidSlabPainters[pixFormatCount] = {
    DrawSolidSlab1,  DrawSolidSlab2,  DrawSolidSlab4,  DrawSolidSlab8,  DrawSolidSlab16,
    DrawSolidSlab16, DrawSolidSlab24, DrawSolidSlab32, DrawSolidSlab32,
};

const RDitherFunction ditherFunctions[3] = {DitherRGBSlabNone, DitherRGBSlabOrdered,
                                            DitherRGBSlabErrorDiffusion};

RDirectBltProc DirectBltProc(int32_t pixelFormat, int32_t bitmapFormat) {
    if (bitmapFormat < bm8Bit || bitmapFormat > bm32Bit)
        return nullptr;
    static const RDirectBltProc table[][3] = {
        {Blt8to8D, Blt16to8D, Blt32to8D},
        {Blt8to16, Blt16to16, Blt32to16},
        {Blt8to16A, Blt16to16A, Blt32to16A},
        {Blt8to32, Blt16to32, Blt32to32},
    };
    const int column = bitmapFormat - bm8Bit;
    switch (pixelFormat) {
    case pix8Bit:
        return table[0][column];
    case pix16Bit:
        return table[1][column];
    case pix16Bit565:
        return table[2][column];
    case pix32Bit:
        return table[3][column];
    default:
        return nullptr;
    }
}

RSampleProc SampleProc(int32_t bitmapFormat, bool filtered) {
    switch (bitmapFormat) {
    case bm1Bit:
    case bm2Bit:
    case bm4Bit:
        return filtered ? BltXtoIS : BltXtoI;
    case bm8Bit:
        return filtered ? Blt8toISA : Blt8toI;
    case bm16Bit:
        return filtered ? Blt16toISA : Blt16toI;
    case bm32Bit:
        return filtered ? Blt32toISA : Blt32toI;
    default:
        return nullptr;
    }
}
