#include "raster/RColorMap.h"

#include "raster/ColorTransform.h"
#include "raster/RColor.h"

#include <algorithm>

namespace {

void BuildTable(uint8_t* table, int32_t mul, int32_t add) {
    int32_t acc = add * 256;
    for (int i = 0; i < 256; i++, acc += mul)
        table[i] = static_cast<uint8_t>(std::clamp(acc >> 8, 0, 255));
}

inline uint32_t Lookup(const uint8_t* table, uint16_t c) {
    return table[c > 255 ? 255 : c];
}

} // namespace

void RColorMap::Build(const ColorTransform& cx, bool premultiply) {
    BuildTable(red, cx.redMul, cx.redAdd);
    BuildTable(green, cx.greenMul, cx.greenAdd);
    BuildTable(blue, cx.blueMul, cx.blueAdd);
    BuildTable(alpha, cx.alphaMul, cx.alphaAdd);
    alpha[0] = 0;
    premultiplied = premultiply ? 1 : 0;
}

void ApplyColorMap(const RColorMap* map, RGBI* pixel) {
    ApplyColorMap(map, pixel, 1);
}

void ApplyColorMap(const RColorMap* map, RGBI* pixels, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        RGBI& p = pixels[i];
        if (!map->premultiplied) {
            p = RGBI::FromChannels(Lookup(map->red, p.red), Lookup(map->green, p.green),
                                   Lookup(map->blue, p.blue), Lookup(map->alpha, p.alpha));
            continue;
        }
        const uint32_t a = Lookup(map->alpha, p.alpha);
        if (a == 0 || p.alpha == 0) {
            p = RGBI{0, 0, 0, 0};
            continue;
        }
        const uint32_t k = 0xFF00 / std::min<uint32_t>(p.alpha, 255);
        const auto channel = [&](const uint8_t* table, uint16_t c) {
            const uint32_t kc = k * c;
            const uint32_t u = kc > 0xFFFF ? 255 : kc >> 8;
            return ((a + 1) * table[u]) >> 8;
        };
        p = RGBI::FromChannels(channel(map->red, p.red), channel(map->green, p.green),
                               channel(map->blue, p.blue), a);
    }
}

uint32_t UnMultiplyColor(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (argb == 0 || a == 255)
        return argb;
    if (a == 0)
        return 0;
    const uint32_t k = 0xFF00 / a;
    const auto channel = [k](uint32_t c) { return std::min<uint32_t>((k * c + 127) >> 8, 255); };
    return a << 24 | channel((argb >> 16) & 255) << 16 | channel((argb >> 8) & 255) << 8 |
           channel(argb & 255);
}
