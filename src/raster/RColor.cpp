#include "raster/RColor.h"

#include "raster/BlendStack.h"
#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"
#include "raster/OrvexSqrt.h"
#include "raster/RColorMap.h"
#include "raster/RasterPixelFormats.h"
#include "raster/SColorInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

int g_NewHilite = 0;

namespace {

constexpr int kChunk = 256; // [pixels]

// Solid patterns of decreasing coverage; a set bit takes colour A.
constexpr uint16_t kLevelPatterns[17] = {0xFFFF, 0x7FFF, 0x7FDF, 0x5FDF, 0x5F5F, 0x5B5F,
                                         0x5B5E, 0x5A5E, 0x5A5A, 0x1A5A, 0x1A4A, 0x0A4A,
                                         0x0A0A, 0x020A, 0x0208, 0x0008, 0x0000};

struct Rgb {
    int32_t red;
    int32_t green;
    int32_t blue;
};

uint32_t ITab(const CRaster* r, uint32_t index) {
    return r->m_colorInfo ? r->m_colorInfo->iTab[index & 0xFFF] : 0;
}

uint32_t ITab(const CRaster* r, const Rgb& c) {
    return ITab(r, ITabIndex(static_cast<uint32_t>(c.red), static_cast<uint32_t>(c.green),
                             static_cast<uint32_t>(c.blue)));
}

Rgb PaletteColor(const CRaster* r, uint32_t index) {
    if (!r->m_colorInfo)
        return {0, 0, 0};
    const RGB8 e = r->m_colorInfo->ctab.colors[index & 255];
    return {e.red, e.green, e.blue};
}

int32_t AbsSum(const Rgb& a, const Rgb& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

uint32_t Pack555(const Rgb& c) {
    return static_cast<uint32_t>((c.red & 0xF8) << 7 | (c.green & 0xF8) << 2 | c.blue >> 3);
}

uint32_t Pack565(const Rgb& c) {
    return static_cast<uint32_t>((c.red & 0xF8) << 8 | (c.green & 0xFC) << 3 | c.blue >> 3);
}

uint32_t Pack32(const Rgb& c, uint32_t alpha) {
    return alpha << 24 | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 |
           static_cast<uint32_t>(c.blue);
}

// Colour B of a highlight by the inverted colour: kept apart from a colour near mid-grey.
Rgb InvertedHilite(const Rgb& c) {
    Rgb b{c.red ^ 255, c.green ^ 255, c.blue ^ 255};
    const int32_t dr = std::abs(b.red - c.red), dg = std::abs(b.green - c.green),
                  db = std::abs(b.blue - c.blue);
    if (dr <= 60 && dg <= 60 && db <= 60) {
        const auto push = [](int32_t& bc, int32_t cc) { bc = cc < 128 ? cc + 60 : cc - 60; };
        if (b.red > c.red && dr < 60)
            push(b.red, c.red);
        if (b.green > c.green)
            push(b.green, c.green);
        if (b.blue > c.blue)
            push(b.blue, c.blue);
    }
    return b;
}

// White on dark colours, black on light ones.
Rgb ContrastHilite(const Rgb& c) {
    const int votes = ((255 - c.red) / 2 > 50) + (255 - c.green > 50) + ((255 - c.blue) / 2 > 50);
    return votes >= 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
}

Rgb ClampRgb(int32_t r, int32_t g, int32_t b) {
    return {std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)};
}

int32_t PixelIndex(const CRaster* r, int32_t x) {
    return x + r->m_pixelOffset;
}

const uint8_t* PatternRow(const RColor* c) {
    const CRaster* r = c->raster;
    return c->solid.pattern[(r->m_deviceY + r->m_patternPhaseY) & 3];
}

// Sub-byte and 8-bit targets: the pattern row is a 32-bit word in memory order that repeats
// along the row; bytes at both ends are merged under a mask of the pixels inside the slab.
template <int Bits> void DrawSolidPacked(RColor* c, int32_t x0, int32_t x1) {
    if (x1 <= x0)
        return;
    const uint8_t* pat = PatternRow(c);
    uint8_t* row = c->raster->m_rowAddress;
    const uint32_t p0 = static_cast<uint32_t>(PixelIndex(c->raster, x0)) * Bits;
    const uint32_t p1 = static_cast<uint32_t>(PixelIndex(c->raster, x1)) * Bits;
    const uint32_t firstByte = p0 >> 3, lastByte = (p1 - 1) >> 3;
    for (uint32_t b = firstByte; b <= lastByte; b++) {
        uint32_t mask = 0xFF;
        if (b == firstByte)
            mask &= 0xFFu >> (p0 & 7);
        if (b == lastByte && (p1 & 7))
            mask &= ~(0xFFu >> (p1 & 7));
        row[b] = static_cast<uint8_t>((row[b] & ~mask) | (pat[b & 3] & mask));
    }
}

template <int Size> void DrawSolidDirect(RColor* c, int32_t x0, int32_t x1) {
    const uint8_t* pat = PatternRow(c);
    uint8_t* row = c->raster->m_rowAddress;
    const int32_t p0 = PixelIndex(c->raster, x0);
    const int32_t n = x1 - x0;
    if (c->highlightKind == 0) {
        // Without a highlight the four values of a row are the same: a plain fill.
        uint8_t* out = row + size_t(p0) * Size;
        for (int32_t i = 0; i < n; i++)
            std::memcpy(out + size_t(i) * Size, pat, Size);
        return;
    }
    for (int32_t i = 0; i < n; i++) {
        const int32_t p = p0 + i;
        std::memcpy(row + size_t(p) * Size, pat + (p & 3) * Size, Size);
    }
}

// sRGB transfer functions on 0..255 values, truncated.
int32_t ToLinear(int32_t c) {
    const double v = c / 255.0;
    const double l = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    return static_cast<int32_t>(255.0 * l);
}

int32_t FromLinear(int32_t c) {
    const double v = c / 255.0;
    const double s = v <= 0.003130805 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    // The guard keeps an exact 1.0 that the arithmetic lands a hair below from truncating to 254.
    return std::clamp(static_cast<int32_t>(s * 255.0 + 1e-9), 0, 255);
}

int32_t SpreadIndex(int64_t i, int flags) {
    switch (flags & 0xC) {
    case gradSpreadReflect:
        return static_cast<int32_t>((i & 256) ? 255 - (i & 255) : i & 255);
    case gradSpreadRepeat:
        return static_cast<int32_t>(i & 255);
    default:
        return static_cast<int32_t>(std::clamp<int64_t>(i, 0, 256));
    }
}

RGBI RampEntry(const RColor* c, int32_t index) {
    const RGB8 e = c->gradient.rampTable[index];
    return RGBI::FromChannels(e.red, e.green, e.blue, e.alpha);
}

SPOINT GradientOrigin(const RColor* c, int32_t x) {
    const SPOINT p{x * 256, c->raster->m_deviceY * 256};
    SPOINT out;
    MatrixTransformPoint(&c->gradient.matrix, &p, &out);
    return out;
}

// Radial gradient parameters: t = e f r + sqrt((e f r)^2 + e (r^2 + v^2)), r = u - f.
struct Radial {
    double f;
    double e;
    explicit Radial(int16_t focalRatio) {
        // A focal point on or past the circle has no solution; keep it just inside.
        f = std::clamp<int32_t>(focalRatio, -255, 255) / 256.0;
        e = 1.0 / (1.0 - f * f);
    }
    double Radicand(double u, double v, double& efr) const {
        const double r = u - f;
        efr = e * f * r;
        return efr * efr + e * (r * r + v * v);
    }
};

int64_t RampIndex(double t) {
    const double scaled = t * 256.0;
    if (!(scaled > -1e9))
        return scaled != scaled ? 0 : -1000000000;
    return static_cast<int64_t>(std::min(scaled, 1e9));
}

// Bitmap fills.

int64_t FloorMod(int64_t v, int64_t m) {
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}

struct BitmapPos {
    int64_t x; // 16.16 bitmap coordinates
    int64_t y;
};

BitmapPos BitmapStart(const RColor* c, int32_t x0, int32_t y) {
    const MATRIX& m = c->bitmap.matrix;
    BitmapPos p{int64_t{m.a} * x0 + int64_t{m.c} * y + m.tx, int64_t{m.b} * x0 + int64_t{m.d} * y + m.ty};
    if (std::min(m.a, m.c) < 0)
        p.x += std::min(m.a, m.c);
    if (std::min(m.b, m.d) < 0)
        p.y += std::min(m.b, m.d);
    // The size of one device pixel in bitmap space.
    const double sx = OrvexSqrt(double(m.a) * m.a + double(m.c) * m.c);
    const double sy = OrvexSqrt(double(m.b) * m.b + double(m.d) * m.d);
    if (c->bitmap.smoothing) {
        p.x -= std::llround((65536.0 - sx) / 2);
        p.y -= std::llround((65536.0 - sy) / 2);
    } else {
        p.x += std::llround(sx / 2);
        p.y += std::llround(sy / 2);
    }
    return p;
}

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A read clamped to the bitmap's bounds, with the colour map applied.
RGBI ClampedPixel(const RColor* c, const BitmapPos& p) {
    const RBitmapFill& bm = c->bitmap;
    RGBI out{0, 0, 0, 0};
    if (bm.smoothing)
        bm.bitmap->GetSSRGBPixel(Saturate(p.x), Saturate(p.y), &out, bm.bltInfo);
    else
        bm.bitmap->GetRGBPixel(Saturate(p.x >> 16), Saturate(p.y >> 16), &out);
    if (bm.colorMap)
        ApplyColorMap(bm.colorMap, &out);
    return out;
}

SPOINT AsPosition(const BitmapPos& p) {
    // Positions of the fast path lie in [0, 65536 * size), read back unsigned by the samplers.
    return SPOINT{static_cast<int32_t>(static_cast<uint32_t>(p.x)),
                  static_cast<int32_t>(static_cast<uint32_t>(p.y))};
}

// Walks the slab [x0, x1) of a bitmap colour: pixels whose clamped samples are not safely inside
// the bitmap go one by one to single(x, pixel); the rest goes in tile-bounded chunks of at most
// 256 pixels to chunk(x, n, position).
template <typename Single, typename Chunk>
void WalkBitmapSlab(RColor* c, int32_t x0, int32_t x1, Single single, Chunk chunk) {
    const RBitmapFill& bm = c->bitmap;
    const int32_t a = bm.matrix.a, b = bm.matrix.b;
    BitmapPos p = BitmapStart(c, x0, c->raster->m_deviceY);
    const int64_t width = bm.bltInfo.width, height = bm.bltInfo.height;
    const auto at = [&](int32_t x) {
        return BitmapPos{p.x + int64_t{a} * (x - x0), p.y + int64_t{b} * (x - x0)};
    };
    int32_t xm0 = x0, xm1 = x1;
    const bool repeat = !(bm.bitmapFlags & bitmapClamp);
    if (!repeat) {
        const int64_t w = width - (bm.smoothing ? 1 : 0), h = height - (bm.smoothing ? 1 : 0);
        const auto unsafe = [&](const BitmapPos& q) {
            return q.x < 0x10000 || q.y < 0x10000 || (q.x >> 16) >= w - 1 || (q.y >> 16) >= h - 1;
        };
        for (; xm0 < xm1 && unsafe(at(xm0)); xm0++)
            single(xm0, ClampedPixel(c, at(xm0)));
        for (; xm1 > xm0 && unsafe(at(xm1 - 1)); xm1--)
            single(xm1 - 1, ClampedPixel(c, at(xm1 - 1)));
    }
    const int64_t wrapX = width * 65536 - 1, wrapY = height * 65536 - 1;
    BitmapPos q = at(xm0);
    if (repeat) {
        q.x = FloorMod(q.x, wrapX);
        q.y = FloorMod(q.y, wrapY);
    }
    for (int32_t x = xm0; x < xm1;) {
        int32_t n = std::min(xm1 - x, kChunk);
        if (repeat) {
            CalcLimit(n, q.x, a, wrapX);
            CalcLimit(n, q.y, b, wrapY);
        }
        SPOINT pos = AsPosition(q);
        chunk(x, n, pos);
        q.x += int64_t{a} * n;
        q.y += int64_t{b} * n;
        x += n;
    }
}

} // namespace

void RColor::SetUp(CRaster* r) {
    raster = r;
    listLink = nullptr;
    nextColor = nullptr;
    clipColor = nullptr;
    highlightKind = 0;
    blendStack = nullptr;
    blendMode = 0;
    visibility = 0;
    kind = colorSolid;
    cacheBuilt = 0;
}

void RColor::BuildCache() {
    if (cacheBuilt)
        return;
    switch (kind) {
    case colorSolid:
        BuildSolidCache();
        break;
    case colorBitmap:
        BuildBitmapCache();
        break;
    case colorGradient:
        BuildGradientCache();
        break;
    default:
        cacheBuilt = 1;
        break;
    }
    if (cacheBuilt)
        pixelCacheKey = pixelKeyNone;
}

void RColor::FreeCache() {
    if (cacheBuilt) {
        cacheBuilt = 0;
        if (kind == colorBitmap) {
            bitmap.bitmap->UnlockBits();
            raster->m_colorMapAlloc.Free(bitmap.colorMap);
            bitmap.colorMap = nullptr;
        } else if (kind == colorGradient) {
            raster->m_gradientRampAlloc.Free(gradient.rampTable);
            gradient.rampTable = nullptr;
        }
    }
    delete blendStack;
    blendStack = nullptr;
}

void RColor::DemoteToDitheredSolid() {
    slabPainter = DrawDitherSlab;
    slabBuilder = CompositeSolidSlab;
}

void RColor::BuildSolidCache() {
    const CRaster* r = raster;
    const int32_t format = r->m_pixelFormat;
    slabBuilder = CompositeSolidSlab;
    slabPainter = format >= 0 && format < pixFormatCount ? solidSlabPainters[format] : DrawDitherSlab;

    const Rgb a{std::min<int32_t>(color.red, 255), std::min<int32_t>(color.green, 255),
                std::min<int32_t>(color.blue, 255)};
    Rgb b = a;
    uint16_t bits = 0xFFFF;
    const bool hilite = highlightKind >= 1 && highlightKind <= 3;
    switch (highlightKind) {
    case 1:
        bits = 0xA5A5;
        b = {255, 255, 255};
        break;
    case 2:
    case 3:
        if (flags & colorFlagInvertHilite) {
            bits = highlightKind == 2 ? 0x33CC : 0x39C6;
            b = InvertedHilite(a);
        } else {
            bits = highlightKind == 2 ? 0x7FDF : 0;
            b = ContrastHilite(a);
            if (highlightKind == 3) {
                if (flags & colorFlagSparseHilite) {
                    bits = 0x7FDF;
                } else {
                    const SRGB& sel = r->m_selectionColor;
                    b = {sel.red, sel.green, sel.blue};
                }
            }
        }
        break;
    default:
        if (r->m_solidDitherMode == 2) {
            slabPainter = DrawDitherSlab;
            return;
        }
        break;
    }

    uint32_t valueA = 0, valueB = 0;
    switch (format) {
    case pix1Bit:
        if (hilite) {
            valueA = ITab(r, a);
            valueB = ITab(r, b);
        } else {
            valueA = ITab(r, 0u);
            valueB = valueA;
            if (r->m_solidDitherMode != 0) {
                valueB = ITab(r, 0xFFFu);
                bits = kLevelPatterns[(a.red + a.green + a.blue + 3) / 48];
            }
        }
        break;
    case pix2Bit:
    case pix4Bit:
    case pix8Bit:
        valueA = ITab(r, a);
        valueB = valueA;
        if (hilite) {
            valueB = ITab(r, b);
        } else if (r->m_solidDitherMode != 0) {
            const Rgb pa = PaletteColor(r, valueA);
            const Rgb e{pa.red - a.red, pa.green - a.green, pa.blue - a.blue};
            const int32_t m = AbsSum(pa, a);
            if (m > 7) {
                valueB = ITab(r, ClampRgb(a.red - e.red, a.green - e.green, a.blue - e.blue));
                const int32_t m2 = AbsSum(PaletteColor(r, valueB), a);
                bits = kLevelPatterns[std::min(16 * m / (m + m2), 15)];
            }
        }
        break;
    case pix16Bit:
        valueA = Pack555(a);
        valueB = Pack555(b);
        break;
    case pix16Bit565:
        valueA = Pack565(a);
        valueB = Pack565(b);
        break;
    default:
        valueA = Pack32(a, std::min<uint32_t>(color.alpha, 255));
        valueB = hilite ? Pack32(b, 255) : valueA;
        break;
    }
    ExpandPat(bits, r->m_patternPhaseX, valueA, valueB, format, solid.pattern);
    cacheBuilt = 1;
}

void RColor::BuildGradientCache() {
    CRaster* r = raster;
    slabPainter = DrawGradientSlab;
    slabBuilder = blendMode != 0 || blendStack ? CompositeGradientSlab : BuildGradientSlab;
    gradient.rampTable = static_cast<RGB8*>(r->m_gradientRampAlloc.Alloc());
    if (!gradient.rampTable) {
        DemoteToDitheredSolid();
        return;
    }
    InitGradientRamp(gradient.rampTable, &gradient.ramp, gradient.gradientFlags);
    cacheBuilt = 1;
}

void RColor::BuildBitmapCache() {
    CRaster* r = raster;
    SBitmapCore* bits = bitmap.bitmap;
    const bool indexed = bits && bits->bmFormat >= bm1Bit && bits->bmFormat <= bm8Bit;
    const bool usable = bits && bits->width > 0 && bits->height > 0 && SampleProc(bits->bmFormat, false) &&
                        (!indexed || bits->cTab);
    if (usable)
        bits->LockBits();
    if (!usable || !bits->baseAddr) {
        if (usable)
            bits->UnlockBits();
        kind = colorSolid;
        DemoteToDitheredSolid();
        cacheBuilt = 1;
        return;
    }
    slabPainter = DrawBitmapSlab;
    slabBuilder =
        blendMode != 0 || (blendStack && blendStack->levelCount) ? CompositeBitmapSlab : BuildBitmapSlab;

    const MATRIX& m = bitmap.matrix;
    BltInfo& info = bitmap.bltInfo;
    info.color = this;
    info.dx = m.a;
    info.dy = m.b;
    info.dxRow = m.c;
    info.dyRow = m.d;
    info.baseAddr = bits->baseAddr;
    info.rowBytes = bits->rowBytes;
    info.palette = indexed ? bits->cTab->colors : nullptr;
    info.width = bits->width;
    info.height = bits->height;
    info.iTab = r->m_colorInfo ? r->m_colorInfo->iTab : nullptr;

    bitmap.colorMap = nullptr;
    const ColorTransform& cx = bitmap.colorTransform;
    if (cx.flags != 0) {
        bitmap.colorMap = static_cast<RColorMap*>(r->m_colorMapAlloc.Alloc());
        if (bitmap.colorMap)
            bitmap.colorMap->Build(cx, cx.alphaMul < 256 || cx.alphaAdd < 0 || blendMode != 0);
    }

    // A whole-pixel translation at unit scale gains nothing from filtering.
    const bool unitTranslate = ((std::abs(int64_t{m.a}) + 15) & ~int64_t{31}) == 0x10000 && m.b == 0 &&
                               m.c == 0 && (m.tx & 0xFFFF) == 0 && (m.ty & 0xFFFF) == 0;
    bitmap.smoothing = r->m_bitmapSmoothing && !(bitmap.bitmapFlags & bitmapNoSmooth) && !unitTranslate;
    bitmap.sampleProc = SampleProc(bits->bmFormat, bitmap.smoothing);
    bitmap.directBlt = nullptr;
    if (!bitmap.smoothing && highlightKind == 0 && !bitmap.colorMap &&
        !(r->m_pixelFormat == pix8Bit && (r->m_ditherMode == 2 || !info.iTab)))
        bitmap.directBlt = DirectBltProc(r->m_pixelFormat, bits->bmFormat);
    cacheBuilt = 1;
}

void InitGradientRamp(RGB8* ramp, const GradColorRamp* stops, int flags) {
    if (!ramp || !stops)
        return;
    const bool linear = (flags & 3) == gradInterpLinearLight;
    const int n = std::clamp<int>(stops->nColors, 1, 16);
    int32_t colors[16][4];
    for (int i = 0; i < n; i++) {
        const SRGB s = stops->colors[i];
        const auto conv = [linear](int32_t c) { return linear ? ToLinear(c) : c; };
        colors[i][0] = conv(s.red);
        colors[i][1] = conv(s.green);
        colors[i][2] = conv(s.blue);
        colors[i][3] = s.alpha;
    }
    const int32_t* left = colors[0];
    const int32_t* right = colors[0];
    int32_t leftPos = 0, rightPos = stops->ratios[0];
    int next = 1;
    for (int32_t j = 0; j <= 256; j++) {
        if (j > rightPos) {
            left = right;
            leftPos = rightPos;
            if (next < n) {
                right = colors[next];
                rightPos = stops->ratios[next];
                next++;
            } else {
                rightPos = 256;
            }
        }
        int32_t ch[4];
        for (int k = 0; k < 4; k++) {
            // Stops out of order would put j outside [leftPos, rightPos]; the clamp keeps bytes.
            ch[k] =
                rightPos > leftPos
                    ? std::clamp((left[k] * (rightPos - j) + right[k] * (j - leftPos)) / (rightPos - leftPos),
                                 0, 255)
                    : left[k];
            if (linear && k < 3)
                ch[k] = FromLinear(ch[k]);
        }
        const int32_t alpha = ch[3];
        if (alpha == 0) {
            ch[0] = ch[1] = ch[2] = 0;
        } else if (alpha != 255) {
            for (int k = 0; k < 3; k++)
                ch[k] = (ch[k] * (alpha + 1)) >> 8;
        }
        ramp[j] = RGB8{static_cast<uint8_t>(ch[2]), static_cast<uint8_t>(ch[1]), static_cast<uint8_t>(ch[0]),
                       static_cast<uint8_t>(alpha)};
    }
}

void DrawSolidSlab1(RColor* color, int32_t x0, int32_t x1) {
    DrawSolidPacked<1>(color, x0, x1);
}
void DrawSolidSlab2(RColor* color, int32_t x0, int32_t x1) {
    DrawSolidPacked<2>(color, x0, x1);
}
void DrawSolidSlab4(RColor* color, int32_t x0, int32_t x1) {
    DrawSolidPacked<4>(color, x0, x1);
}
void DrawSolidSlab8(RColor* color, int32_t x0, int32_t x1) {
    DrawSolidPacked<8>(color, x0, x1);
}
void DrawSolidSlab16(RColor* color, int32_t x0, int32_t x1) {
    DrawSolidDirect<2>(color, x0, x1);
}
void DrawSolidSlab24(RColor* color, int32_t x0, int32_t x1) {
    DrawSolidDirect<3>(color, x0, x1);
}
void DrawSolidSlab32(RColor* color, int32_t x0, int32_t x1) {
    DrawSolidDirect<4>(color, x0, x1);
}

void DrawDitherSlab(RColor* color, int32_t x0, int32_t x1) {
    CRaster* r = color->raster;
    RGBI buf[kChunk];
    for (; x0 < x1; x0 += kChunk) {
        const int32_t n = std::min(x1 - x0, kChunk);
        std::fill(buf, buf + n, color->color);
        if (color->highlightKind != 0)
            ApplyRGBPattern(color->highlightKind, r->m_deviceY, x0, x0 + n, buf);
        r->m_slabWriter(r, x0, x0 + n, buf);
    }
}

void DrawGradientSlab(RColor* color, int32_t x0, int32_t x1) {
    CRaster* r = color->raster;
    RGBI buf[kChunk];
    for (; x0 < x1; x0 += kChunk) {
        const int32_t n = std::min(x1 - x0, kChunk);
        BuildGradientSlab(color, x0, x0 + n, buf);
        if (!g_NewHilite)
            ApplyRGBPattern(color->highlightKind, r->m_deviceY, x0, x0 + n, buf);
        r->m_slabWriter(r, x0, x0 + n, buf);
    }
}

void DrawBitmapSlab(RColor* color, int32_t x0, int32_t x1) {
    CRaster* r = color->raster;
    const RBitmapFill& bm = color->bitmap;
    WalkBitmapSlab(
        color, x0, x1, [&](int32_t x, RGBI pixel) { r->m_slabWriter(r, x, x + 1, &pixel); },
        [&](int32_t x, int32_t n, SPOINT& pos) {
            if (bm.directBlt) {
                const size_t bytes = size_t(mapPixelFormatToDepth[r->m_pixelFormat] / 8);
                bm.directBlt(bm.bltInfo, pos, n, r->m_rowAddress + size_t(PixelIndex(r, x)) * bytes);
                return;
            }
            RGBI buf[kChunk];
            bm.sampleProc(bm.bltInfo, pos, n, buf);
            if (bm.colorMap)
                ApplyColorMap(bm.colorMap, buf, n);
            if (color->highlightKind != 0)
                ApplyRGBPattern(color->highlightKind, r->m_deviceY, x, x + n, buf);
            r->m_slabWriter(r, x, x + n, buf);
        });
}

void BuildBitmapSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf) {
    const RBitmapFill& bm = color->bitmap;
    WalkBitmapSlab(
        color, x0, x1, [&](int32_t x, RGBI pixel) { buf[x - x0] = pixel; },
        [&](int32_t x, int32_t n, SPOINT& pos) {
            bm.sampleProc(bm.bltInfo, pos, n, buf + (x - x0));
            if (bm.colorMap)
                ApplyColorMap(bm.colorMap, buf + (x - x0), n);
        });
}

void BuildGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf) {
    if (color->gradient.gradientType == gradRadial)
        BuildRadialGradientSlab(color, x0, x1, buf);
    else
        BuildLinearGradientSlab(color, x0, x1, buf);
}

void BuildLinearGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf) {
    const RGradientFill& g = color->gradient;
    int64_t gx = GradientOrigin(color, x0).x;
    const int64_t step = g.matrix.a >> 8;
    for (int32_t x = x0; x < x1; x++, gx += step)
        *buf++ = RampEntry(color, SpreadIndex((gx >> 15) + 128, g.gradientFlags));
}

// The square root is exact on the first pixel and wherever bit 4 of the count still to go
// after the pixel is set; elsewhere two Newton steps refine the previous pixel's root.
void BuildRadialGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* buf) {
    const RGradientFill& g = color->gradient;
    const Radial radial(g.focalRatio);
    const SPOINT origin = GradientOrigin(color, x0);
    double u = origin.x * (1.0 / (1 << 22)), v = origin.y * (1.0 / (1 << 22));
    const double du = g.matrix.a * (1.0 / (1 << 30)), dv = g.matrix.b * (1.0 / (1 << 30));
    double root = 0;
    for (int32_t x = x0; x < x1; x++, u += du, v += dv) {
        double efr;
        const double q = std::max(radial.Radicand(u, v, efr), 0.0);
        if (x == x0 || ((x1 - x - 1) & 16) || root <= 0) {
            root = std::sqrt(q);
        } else {
            root = (q / root + root) / 2;
            root = (q / root + root) / 2;
        }
        *buf++ = RampEntry(color, SpreadIndex(RampIndex(efr + root), g.gradientFlags));
    }
}

void CalcSolidPixel(RColor* color, int32_t, RGBI* out) {
    *out = color->color;
}

void CalcGradientPixel(RColor* color, int32_t x, RGBI* out) {
    const RGradientFill& g = color->gradient;
    if (!g.rampTable)
        return;
    const SPOINT p = GradientOrigin(color, x);
    int64_t index;
    if (g.gradientType == gradRadial) {
        const Radial radial(g.focalRatio);
        double efr;
        const double q = radial.Radicand(p.x * (1.0 / (1 << 22)), p.y * (1.0 / (1 << 22)), efr);
        index = RampIndex(efr + std::sqrt(std::max(q, 0.0)));
    } else {
        index = (int64_t{p.x} >> 15) + 128;
    }
    *out = RampEntry(color, SpreadIndex(index, g.gradientFlags));
}

void CalcBitmapPixel(RColor* color, int32_t x, RGBI* out) {
    const RBitmapFill& bm = color->bitmap;
    const BitmapPos p = BitmapStart(color, x, color->raster->m_deviceY);
    if (bm.bitmapFlags & bitmapClamp) {
        *out = ClampedPixel(color, p);
        return;
    }
    const BitmapPos q{FloorMod(p.x, int64_t{bm.bltInfo.width} * 65536),
                      FloorMod(p.y, int64_t{bm.bltInfo.height} * 65536)};
    SPOINT pos = AsPosition(q);
    bm.sampleProc(bm.bltInfo, pos, 1, out);
    if (bm.colorMap)
        ApplyColorMap(bm.colorMap, out);
}

const RPixelProc calcPixelProcs[3] = {CalcSolidPixel, CalcBitmapPixel, CalcGradientPixel};

void ExpandPat(uint16_t bits, int32_t phaseX, uint32_t valueA, uint32_t valueB, int32_t pixelFormat,
               uint8_t out[4][16]) {
    for (int r = 0; r < 4; r++) {
        const uint32_t nibble = (bits >> (12 - 4 * r)) & 15;
        uint32_t v[4];
        for (int c = 0; c < 4; c++) {
            const int column = (c + phaseX) & 3;
            v[c] = (nibble >> (3 - column)) & 1 ? valueA : valueB;
        }
        uint8_t* row = out[r];
        std::memset(row, 0, 16);
        switch (pixelFormat) {
        case pix1Bit: {
            uint32_t byte = 0;
            for (int c = 0; c < 4; c++)
                byte |= (v[c] != 0 ? 0x88u : 0u) >> c;
            std::memset(row, static_cast<int>(byte), 4);
            break;
        }
        case pix2Bit:
            std::memset(
                row, static_cast<int>((v[0] & 3) << 6 | (v[1] & 3) << 4 | (v[2] & 3) << 2 | (v[3] & 3)), 4);
            break;
        case pix4Bit:
            for (int i = 0; i < 4; i += 2) {
                row[i] = static_cast<uint8_t>((v[0] & 15) << 4 | (v[1] & 15));
                row[i + 1] = static_cast<uint8_t>((v[2] & 15) << 4 | (v[3] & 15));
            }
            break;
        case pix8Bit:
            for (int c = 0; c < 4; c++)
                row[c] = static_cast<uint8_t>(v[c]);
            break;
        case pix16Bit:
        case pix16Bit565:
            for (int c = 0; c < 4; c++) {
                const uint16_t w = static_cast<uint16_t>(v[c]);
                std::memcpy(row + 2 * c, &w, 2);
            }
            break;
        case pix24Bit:
            for (int c = 0; c < 4; c++) {
                row[3 * c] = static_cast<uint8_t>(v[c]);
                row[3 * c + 1] = static_cast<uint8_t>(v[c] >> 8);
                row[3 * c + 2] = static_cast<uint8_t>(v[c] >> 16);
            }
            break;
        default:
            std::memcpy(row, v, 16);
            break;
        }
    }
}

void ApplyRGBPattern(int32_t kind, int32_t y, int32_t x0, int32_t x1, RGBI* buf) {
    switch (kind) {
    case 1:
        for (int32_t x = x0; x < x1; x++, buf++)
            *buf = RGBI::FromChannels(buf->red / 2 + 128, buf->green / 2 + 128, buf->blue / 2 + 128, 255);
        break;
    case 2: {
        const uint32_t mask = g_NewHilite ? 0xFFFF : 0x7FDF;
        for (int32_t x = x0; x < x1; x++, buf++) {
            if (!((mask >> (4 * (y & 3) + (x & 3))) & 1))
                *buf = RGBI::FromChannels(buf->red / 4 + 191, buf->green / 4 + 191, buf->blue / 4 + 191, 255);
        }
        break;
    }
    case 3:
        std::fill(buf, buf + (x1 - x0), RGBI::FromChannels(0, 0, 255, 255));
        break;
    default:
        break;
    }
}

void CalcLimit(int32_t& count, int64_t& position, int32_t step, int64_t wrap) {
    if (step == 0 || wrap <= 0)
        return;
    int64_t n;
    if (step > 0) {
        if (position < 0 || position >= wrap)
            position = FloorMod(position, wrap);
        n = (step + wrap - position - 1) / step;
    } else {
        if (position < 1 || position > wrap)
            position = FloorMod(position - 1, wrap) + 1;
        n = (position - step - 1) / -int64_t{step};
    }
    if (n < count)
        count = static_cast<int32_t>(n);
}
