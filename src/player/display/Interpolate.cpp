#include "player/display/Interpolate.h"

#include "raster/Fixed.h"

namespace {

// start + (end - start) * t / 65536, rounded, in 64 bits and saturated.
int32_t Blend(int64_t start, int64_t end, long ratio) {
    return Saturate32(start + (((end - start) * ratio + 0x8000) >> 16));
}

} // namespace

void Interpolate(const SRECT* start, const SRECT* end, long ratio, SRECT* out) {
    if (RectIsEmpty(start) || RectIsEmpty(end)) {
        *out = RectIsEmpty(start) ? *end : *start;
        return;
    }
    *out = SRECT{Blend(start->xmin, end->xmin, ratio), Blend(start->xmax, end->xmax, ratio),
                 Blend(start->ymin, end->ymin, ratio), Blend(start->ymax, end->ymax, ratio)};
}

void Interpolate(const MATRIX* start, const MATRIX* end, long ratio, MATRIX* out) {
    *out = MATRIX{Blend(start->a, end->a, ratio),   Blend(start->b, end->b, ratio),
                  Blend(start->c, end->c, ratio),   Blend(start->d, end->d, ratio),
                  Blend(start->tx, end->tx, ratio), Blend(start->ty, end->ty, ratio)};
}

void Interpolate(const SPOINT* start, const SPOINT* end, long ratio, SPOINT* out) {
    *out = SPOINT{Blend(start->x, end->x, ratio), Blend(start->y, end->y, ratio)};
}

void Interpolate(const RGBI* start, const RGBI* end, long ratio, RGBI* out) {
    const auto c = [ratio](uint16_t s, uint16_t e) { return static_cast<uint16_t>(Blend(s, e, ratio)); };
    *out = RGBI{c(start->blue, end->blue), c(start->green, end->green), c(start->red, end->red),
                c(start->alpha, end->alpha)};
}

void Interpolate(const SRGB* start, const SRGB* end, long ratio, SRGB* out) {
    if (ratio <= 0) {
        *out = *start;
        return;
    }
    if (ratio >= 0x10000) {
        *out = *end;
        return;
    }
    const auto c = [ratio](uint8_t s, uint8_t e) { return static_cast<uint8_t>(Blend(s, e, ratio)); };
    *out = SRGB{c(start->red, end->red), c(start->green, end->green), c(start->blue, end->blue),
                c(start->alpha, end->alpha)};
}
