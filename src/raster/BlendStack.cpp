#include "raster/BlendStack.h"

#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"
#include "raster/RColor.h"
#include "raster/RColorMap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

namespace {

constexpr int kChunk = 256; // [pixels] compositing works on stack buffers of this size
constexpr uint32_t kLaneMask = 0x00FF00FF;

inline int32_t Div255(int32_t x) {
    return (x + (x >> 8) + 1) >> 8;
}

inline int32_t AlphaRule(int32_t sa, int32_t da) {
    return da != 255 ? sa + Div255(da * (255 - sa)) : 255;
}

// d = s + d * (256 - sa) >> 8. The four 16-bit lanes of a pixel go through one 64-bit
// multiply: a lane of at most 255 times at most 256 cannot carry into its neighbour.
constexpr uint64_t kLaneMask64 = 0x00FF00FF00FF00FF;

inline RGBI OverNormal(const RGBI& s, const RGBI& d) {
    const uint64_t k = 256 - std::min<uint32_t>(s.alpha, 256);
    return std::bit_cast<RGBI>(std::bit_cast<uint64_t>(s) +
                               ((((std::bit_cast<uint64_t>(d) & kLaneMask64) * k) >> 8) & kLaneMask64));
}

void CompositeNormal(const RGBI* src, RGBI* dst, int32_t count, bool single) {
    if (!single) {
        for (int32_t i = 0; i < count; i++)
            dst[i] = OverNormal(src[i], dst[i]);
        return;
    }
    const uint64_t s = std::bit_cast<uint64_t>(*src);
    const uint64_t k = 256 - std::min<uint32_t>(src->alpha, 256);
    for (int32_t i = 0; i < count; i++)
        dst[i] = std::bit_cast<RGBI>(
            s + ((((std::bit_cast<uint64_t>(dst[i]) & kLaneMask64) * k) >> 8) & kLaneMask64));
}

// Every lane times k / 255 with the rounding of the alpha and erase modes: 1 in the blue and
// red lanes, 16 in the green and alpha lanes.
inline uint32_t ScaleLanes(uint32_t w, uint32_t k) {
    const uint32_t p = (w & kLaneMask) * k;
    return (((p & 0xFF00FF00) + ((p >> 8) & kLaneMask) + 0x00100001) >> 8) & kLaneMask;
}

template <typename Channel, typename Alpha>
void BlendChannels(const RGBI* src, RGBI* dst, int32_t count, bool single, Channel channel, Alpha alpha) {
    for (int32_t i = 0; i < count; i++) {
        const RGBI& s = single ? src[0] : src[i];
        RGBI& d = dst[i];
        const int32_t sa = s.alpha, da = d.alpha;
        const auto ch = [&](int32_t c, int32_t sc) { return std::clamp(channel(c, sc, sa, da), 0, 255); };
        d = RGBI::FromChannels(ch(d.red, s.red), ch(d.green, s.green), ch(d.blue, s.blue),
                               std::clamp(alpha(sa, da), 0, 255));
    }
}

int32_t Unmultiply(int32_t c, int32_t a) {
    return a ? c * 255 / a : 0;
}

void BlendDifference(const RGBI* src, RGBI* dst, int32_t count, bool single) {
    for (int32_t i = 0; i < count; i++) {
        const RGBI& s = single ? src[0] : src[i];
        RGBI& d = dst[i];
        const int32_t sa = s.alpha, da = d.alpha;
        const auto ch = [&](int32_t c, int32_t sc) {
            const int32_t su = Unmultiply(sc, sa);
            if (sa == 255)
                return std::clamp(std::abs(c - su), 0, 255);
            return std::clamp(Div255(sa * std::abs(Unmultiply(c, da) - su)) + ((c * (256 - sa)) >> 8), 0,
                              255);
        };
        d = RGBI::FromChannels(ch(d.red, s.red), ch(d.green, s.green), ch(d.blue, s.blue), AlphaRule(sa, da));
    }
}

void BlendScale(const RGBI* src, RGBI* dst, int32_t count, bool single, bool erase) {
    for (int32_t i = 0; i < count; i++) {
        const uint32_t sa = (single ? src[0] : src[i]).alpha;
        const uint32_t k = erase ? 255 - std::min<uint32_t>(sa, 255) : std::min<uint32_t>(sa, 255);
        dst[i] = RGBI::FromWords(ScaleLanes(dst[i].Word0(), k), ScaleLanes(dst[i].Word1(), k));
    }
}

int32_t OverlayHigh(int32_t c, int32_t s, int32_t sa, int32_t da) {
    return c + s + Div255(c * (sa - 2 * s) + (s - sa) * da);
}
int32_t OverlayLow(int32_t c, int32_t s, int32_t sa, int32_t da) {
    return Div255((255 - sa) * c + (2 * c - da + 255) * s);
}

bool TargetIsAlphaBuffer(const CRaster* raster) {
    return raster->m_target && raster->m_target->rawBits;
}

bool HasAlphaLevel(const BlendStack& s) {
    for (int i = 0; i < s.levelCount; i++) {
        if (s.modes[i] == blendAlpha || s.modes[i] == blendErase)
            return true;
    }
    return false;
}

void ApplyStackMaps(BlendStack* stack, RGBI* pixels, int32_t count) {
    if (!stack)
        return;
    int iterator = 0;
    while (RColorMap* map = stack->GetColorMap(&iterator))
        ApplyColorMap(map, pixels, count);
}

// Builds the colour's own slab and composites it onto dst, in chunks.
void CompositeBuiltSlab(RColor* color, int32_t x0, int32_t x1, RGBI* dst, RSlabBuilder build) {
    RGBI tmp[kChunk];
    while (x0 < x1) {
        const int32_t n = std::min(x1 - x0, kChunk);
        build(color, x0, x0 + n, tmp);
        if (color->blendMode < 2) {
            BlendRGB(tmp, dst, n, blendNormal, false);
        } else {
            ApplyStackMaps(color->blendStack, tmp, n);
            BlendRGB(tmp, dst, n, color->blendMode, false);
        }
        x0 += n;
        dst += n;
    }
}

// The walk over one blend group shared by slabs and single pixels: colours are taken from the
// deepest remaining one up while they belong to the group at this level. paintOne(colour,
// level, mode) composites a single colour, paintGroup(count, level, mode, stack) a nested
// group and answers how many colours remain.
template <typename PaintOne, typename PaintGroup>
int32_t WalkBlendGroup(RColor** colors, int32_t n, int32_t level, PaintOne paintOne, PaintGroup paintGroup) {
    const int32_t start = level + 1;
    const int32_t lv = std::max(level, 0);
    const BlendStack* deepest = n > 0 ? colors[n - 1]->blendStack : nullptr;
    if (!deepest || deepest->levelCount <= lv)
        return n;
    const int16_t id = deepest->ids[lv];
    while (n > 0) {
        RColor* c = colors[n - 1];
        BlendStack* s = c->blendStack;
        if (!s || s->levelCount <= lv || s->ids[lv] != id)
            break;
        if (level == -1 && HasAlphaLevel(*s) && !TargetIsAlphaBuffer(c->raster)) {
            n--;
            continue;
        }
        int32_t i = start;
        while (i < s->levelCount && s->modes[i] == blendNormal)
            i++;
        const int32_t mode = i < s->levelCount ? int32_t{s->modes[i]} : int32_t{blendNormal};
        const BlendStack* up = n >= 2 ? colors[n - 2]->blendStack : nullptr;
        if (up && up->levelCount > i && s->levelCount > i && up->ids[i] == s->ids[i]) {
            n = paintGroup(n, i, mode, s);
        } else {
            paintOne(c, i, mode);
            n--;
        }
    }
    return n;
}

void ApplyLevelMap(BlendStack* s, int32_t level, RGBI* pixels, int32_t count) {
    s->currentLevel = static_cast<uint8_t>(level);
    if (RColorMap* map = s->GetColorMap(nullptr))
        ApplyColorMap(map, pixels, count);
    s->currentLevel = 0;
}

} // namespace

BlendStack::~BlendStack() {
    for (int i = 0; i < kBlendMaxLevels; i++)
        DestroyCX(i);
}

void BlendStack::InitCX(int i) {
    if (!transforms[i]) {
        transforms[i] = new (std::nothrow) BlendLevelCX{};
        if (!transforms[i])
            return;
    }
    transforms[i]->cx.Clear();
    delete transforms[i]->colorMap;
    transforms[i]->colorMap = nullptr;
}

void BlendStack::CopyCX(int i, const ColorTransform* cx) {
    if (!cx) {
        DestroyCX(i);
        return;
    }
    InitCX(i);
    if (transforms[i])
        transforms[i]->cx = *cx;
}

void BlendStack::DestroyCX(int i) {
    if (!transforms[i])
        return;
    delete transforms[i]->colorMap;
    delete transforms[i];
    transforms[i] = nullptr;
}

void BlendStack::Copy(const BlendStack& other) {
    levelCount = std::min<uint8_t>(other.levelCount, kBlendMaxLevels);
    currentLevel = other.currentLevel;
    for (int i = 0; i < kBlendMaxLevels; i++) {
        ids[i] = other.ids[i];
        modes[i] = other.modes[i];
        CopyCX(i, other.transforms[i] ? &other.transforms[i]->cx : nullptr);
    }
}

void BlendStack::CreateColorMap(int i) {
    BlendLevelCX* t = transforms[i];
    if (!t || t->cx.flags == 0 || t->colorMap)
        return;
    t->colorMap = new (std::nothrow) RColorMap;
    if (t->colorMap)
        t->colorMap->Build(t->cx, true);
}

RColorMap* BlendStack::GetColorMap(int* iterator) {
    const int current = currentLevel & 0x7F;
    if (current >= kBlendMaxLevels)
        return nullptr;
    if (!iterator || !(currentLevel & 0x80)) {
        // An iterating caller gets the current level's map once, then the end.
        if (iterator && (*iterator)++ != 0)
            return nullptr;
        CreateColorMap(current);
        return transforms[current] ? transforms[current]->colorMap : nullptr;
    }
    for (int level = current + std::max(*iterator, 0); level < kBlendMaxLevels; level++) {
        CreateColorMap(level);
        if (transforms[level] && transforms[level]->colorMap) {
            *iterator = level - current + 1;
            return transforms[level]->colorMap;
        }
    }
    *iterator = kBlendMaxLevels;
    return nullptr;
}

void BlendRGB(const RGBI* src, RGBI* dst, int32_t count, int32_t mode, bool singleSource) {
    const auto alphaRule = AlphaRule;
    const auto alphaSum = [](int32_t sa, int32_t da) { return std::min(255, da + sa); };
    switch (mode) {
    case blendMultiply:
        BlendChannels(
            src, dst, count, singleSource,
            [](int32_t c, int32_t s, int32_t sa, int32_t da) {
                return Div255(c * (255 - sa) + s * (255 - da + c));
            },
            alphaRule);
        break;
    case blendScreen:
        BlendChannels(
            src, dst, count, singleSource,
            [](int32_t c, int32_t s, int32_t, int32_t) { return c + s - Div255(c * s); }, alphaRule);
        break;
    case blendLighten:
        BlendChannels(
            src, dst, count, singleSource,
            [](int32_t c, int32_t s, int32_t sa, int32_t da) {
                return std::max(Div255(s * (255 - da)) + c, Div255(c * (255 - sa)) + s);
            },
            alphaRule);
        break;
    case blendDarken:
        BlendChannels(
            src, dst, count, singleSource,
            [](int32_t c, int32_t s, int32_t sa, int32_t da) {
                return std::min(Div255(s * (255 - da)) + c, Div255(c * (255 - sa)) + s);
            },
            alphaRule);
        break;
    case blendDifference:
        BlendDifference(src, dst, count, singleSource);
        break;
    case blendAdd:
        BlendChannels(
            src, dst, count, singleSource, [](int32_t c, int32_t s, int32_t, int32_t) { return c + s; },
            alphaSum);
        break;
    case blendSubtract:
        BlendChannels(
            src, dst, count, singleSource, [](int32_t c, int32_t s, int32_t, int32_t) { return c - s; },
            alphaSum);
        break;
    case blendInvert:
        BlendChannels(
            src, dst, count, singleSource,
            [](int32_t c, int32_t, int32_t sa, int32_t) { return sa + c - 2 * Div255(sa * c); }, alphaRule);
        break;
    case blendAlpha:
    case blendErase:
        BlendScale(src, dst, count, singleSource, mode == blendErase);
        break;
    case blendOverlay:
        BlendChannels(
            src, dst, count, singleSource,
            [](int32_t c, int32_t s, int32_t sa, int32_t da) {
                return c > da / 2 ? OverlayHigh(c, s, sa, da) : OverlayLow(c, s, sa, da);
            },
            alphaRule);
        break;
    case blendHardLight:
        BlendChannels(
            src, dst, count, singleSource,
            [](int32_t c, int32_t s, int32_t sa, int32_t da) {
                return s > sa / 2 ? OverlayHigh(c, s, sa, da) : OverlayLow(c, s, sa, da);
            },
            alphaRule);
        break;
    default:
        CompositeNormal(src, dst, count, singleSource);
        break;
    }
}

void CompositeSolidSlab(RColor* color, int32_t x0, int32_t x1, RGBI* dst) {
    if (color->blendMode < 2) {
        BlendRGB(&color->color, dst, x1 - x0, blendNormal, true);
        return;
    }
    RGBI c = color->color;
    ApplyStackMaps(color->blendStack, &c, 1);
    BlendRGB(&c, dst, x1 - x0, color->blendMode, true);
}

void CompositeGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* dst) {
    CompositeBuiltSlab(color, x0, x1, dst, BuildGradientSlab);
}

void CompositeBitmapSlab(RColor* color, int32_t x0, int32_t x1, RGBI* dst) {
    CompositeBuiltSlab(color, x0, x1, dst, BuildBitmapSlab);
}

void CRaster::CompositeSlab(int32_t x0, int32_t x1, RColor** colors, int32_t count) {
    if (count <= 0)
        return;
    RGBI buf[kChunk];
    for (int32_t cx0 = x0; cx0 < x1; cx0 += kChunk) {
        const int32_t cx1 = std::min(x1, cx0 + kChunk);
        const int32_t n = cx1 - cx0;
        RColor* deepest = colors[count - 1];
        int32_t remaining = count;
        if (deepest->blendMode != 0 || deepest->blendStack) {
            m_backgroundReader(this, cx0, cx1, buf);
        } else if (deepest->highlightKind != 0) {
            std::fill(buf, buf + n, RGBI{0, 0, 0, 0});
            deepest->slabBuilder(deepest, cx0, cx1, buf);
            ApplyRGBPattern(deepest->highlightKind, m_deviceY, cx0, cx1, buf);
            remaining--;
        } else if (deepest->kind != colorBitmap && deepest->kind != colorGradient) {
            // An opaque plain solid: fold the plain solids right above it into one colour.
            RGBI c = deepest->color;
            remaining--;
            while (remaining > 0) {
                const RColor* up = colors[remaining - 1];
                if (up->kind != colorSolid || up->highlightKind != 0 || up->blendStack || up->blendMode >= 2)
                    break;
                c = OverNormal(up->color, c);
                remaining--;
            }
            std::fill(buf, buf + n, c);
        }
        while (remaining > 0) {
            RColor* c = colors[remaining - 1];
            if (c->blendStack) {
                const int32_t left = CompositeBlendSlab(colors, remaining, cx0, cx1, buf, -1);
                if (left < remaining) {
                    remaining = left;
                    continue;
                }
            }
            c->slabBuilder(c, cx0, cx1, buf);
            remaining--;
        }
        m_slabWriter(this, cx0, cx1, buf);
    }
}

int32_t CRaster::CompositeBlendSlab(RColor** colors, int32_t count, int32_t x0, int32_t x1, RGBI* dst,
                                    int32_t level) {
    const auto paintOne = [&](RColor* c, int32_t i, int32_t mode) {
        BlendStack* s = c->blendStack;
        s->currentLevel = static_cast<uint8_t>(i | 0x80);
        const uint8_t saved = c->blendMode;
        c->blendMode = static_cast<uint8_t>(mode);
        c->slabBuilder(c, x0, x1, dst);
        c->blendMode = saved;
        s->currentLevel = 0;
    };
    const auto paintGroup = [&](int32_t n, int32_t i, int32_t mode, BlendStack* s) {
        RGBI tmp[kChunk];
        const int32_t width = std::min(x1 - x0, kChunk);
        std::fill(tmp, tmp + width, RGBI{0, 0, 0, 0});
        const int32_t left = CompositeBlendSlab(colors, n, x0, x0 + width, tmp, i);
        ApplyLevelMap(s, i, tmp, width);
        BlendRGB(tmp, dst, width, mode, false);
        return left;
    };
    return WalkBlendGroup(colors, count, level, paintOne, paintGroup);
}

int32_t RRun::CalcBlendColor(RColor** colors, int32_t count, int32_t x, uint32_t key, RGBI* accumulator,
                             int32_t level) {
    const auto paintOne = [&](RColor* c, int32_t i, int32_t mode) {
        if (c->kind != colorSolid && c->kind < 3 && c->pixelCacheKey != key) {
            calcPixelProcs[c->kind](c, x, &c->color);
            c->pixelCacheKey = key;
        }
        RGBI pixel = c->color;
        BlendStack* s = c->blendStack;
        s->currentLevel = static_cast<uint8_t>(i | 0x80);
        ApplyStackMaps(s, &pixel, 1);
        s->currentLevel = 0;
        BlendRGB(&pixel, accumulator, 1, mode, true);
    };
    const auto paintGroup = [&](int32_t n, int32_t i, int32_t mode, BlendStack* s) {
        RGBI group{0, 0, 0, 0};
        const int32_t left = CalcBlendColor(colors, n, x, key, &group, i);
        ApplyLevelMap(s, i, &group, 1);
        BlendRGB(&group, accumulator, 1, mode, true);
        return left;
    };
    return WalkBlendGroup(colors, count, level, paintOne, paintGroup);
}
