#pragma once

#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"
#include "raster/RColor.h"
#include "raster/RasterPixelFormats.h"
#include "raster/SBitmap.h"
#include "raster/SColorInfo.h"

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <vector>

// A target of any pixel format over memory the test owns, with a raster attached to it.
struct PixelTarget {
    std::vector<uint8_t> pixels;
    CBitBuffer bits;
    CRaster raster;

    PixelTarget(int format, int width, int height, const SColorTable* palette = nullptr, int ditherMode = 0) {
        bits.pixelFormat = format;
        bits.depth = mapPixelFormatToDepth[format];
        bits.width = width;
        bits.height = height;
        bits.rowBytes = (width * bits.depth + 31) / 32 * 4;
        pixels.assign(size_t(bits.rowBytes) * size_t(height), 0);
        bits.baseAddr = pixels.data();
        if (palette)
            bits.colorInfo = GetColorInfo(palette); // released by the buffer
        raster.m_ditherMode = ditherMode;
        raster.Attach(&bits, nullptr, 1);
    }

    std::vector<RGBI> Read(int y, int x0, int x1) {
        std::vector<RGBI> out(size_t(x1 - x0));
        raster.SetYCoord(y);
        // The raster's own reader may stand in white for a background it need not read.
        backgroundReaders[bits.pixelFormat](&raster, x0, x1, out.data());
        return out;
    }

    void Write(int y, int x0, const std::vector<RGBI>& in) {
        raster.SetYCoord(y);
        raster.m_slabWriter(&raster, x0, x0 + static_cast<int32_t>(in.size()), in.data());
    }

    std::vector<uint8_t> RowBytes(int y) const {
        const auto* row = pixels.data() + size_t(y) * size_t(bits.rowBytes);
        return {row, row + bits.rowBytes};
    }
};

inline RGBI Opaque(uint32_t r, uint32_t g, uint32_t b) {
    return RGBI::FromChannels(r, g, b, 255);
}

inline bool SameRgb(const RGBI& a, const RGBI& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline bool operator==(const RGBI& a, const RGBI& b) {
    return SameRgb(a, b) && a.alpha == b.alpha;
}

inline void PrintTo(const RGBI& c, std::ostream* os) {
    *os << "(r " << c.red << ", g " << c.green << ", b " << c.blue << ", a " << c.alpha << ")";
}

inline SColorTable Palette(std::initializer_list<RGBI> colors) {
    SColorTable t{};
    for (const RGBI& c : colors) {
        t.colors[t.count++] = RGB8{static_cast<uint8_t>(c.blue), static_cast<uint8_t>(c.green),
                                   static_cast<uint8_t>(c.red), 255};
    }
    return t;
}

// The 216-colour cube with opaque entries.
inline SColorTable CubePalette() {
    SColorTable t{};
    SetStandardColors(&t);
    for (int i = 0; i < t.count; i++)
        t.colors[i].alpha = 255;
    return t;
}

// A locked bitmap the test fills through Row.
struct TestBitmap {
    SBitmap bm;
    explicit TestBitmap(int format, int width, int height, const SColorTable* palette = nullptr) {
        bm.Create(format, width, height, palette);
        bm.ClearBits();
        bm.LockBits();
    }
    ~TestBitmap() { bm.UnlockBits(); }
    uint8_t* Row(int y) { return bm.baseAddr + size_t(y) * size_t(bm.rowBytes); }
    void Set32(int x, int y, uint32_t argb) { std::memcpy(Row(y) + 4 * x, &argb, 4); }
};
