#include "platform/toolbox/qd/PortCopyBits.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Rgb24(const RGBColor& c) {
    return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

uint32_t Expand5(uint32_t v) {
    return (v << 3) | (v >> 2);
}

// Pixel x of a source row as 0x00RRGGBB; one-bit pixels come out coloured.
uint32_t SourcePixel(const PixMap& pm, const uint8_t* row, int x, uint32_t fore, uint32_t back) {
    switch (pm.pixelSize) {
    case 32: {
        uint32_t w;
        std::memcpy(&w, row + 4 * size_t(x), 4);
        return w & 0x00FFFFFF;
    }
    case 16: {
        uint16_t w;
        std::memcpy(&w, row + 2 * size_t(x), 2);
        return Expand5((w >> 10) & 31) << 16 | Expand5((w >> 5) & 31) << 8 | Expand5(w & 31);
    }
    case 1:
        return (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? fore : back;
    case 2:
    case 4:
    case 8: {
        int bits = pm.pixelSize;
        int perByte = 8 / bits;
        int shift = 8 - bits * (x % perByte + 1);
        int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
        if (pm.pmTable == nullptr || *pm.pmTable == nullptr || index > (*pm.pmTable)->ctSize) {
            return 0;
        }
        return Rgb24(CTabEntries(*pm.pmTable)[index].rgb);
    }
    default:
        return 0;
    }
}

} // namespace

void CopyBitsToPort(const PixMap& src, const Rect& srcRect, CGrafPtr dst, const Rect& dstRect, int16_t mode) {
    if (src.baseAddr == nullptr || !IsValidPort(dst) || dst->surface == nullptr) {
        return;
    }
    cairo_surface_t* surface = dst->surface;
    int dstW = cairo_image_surface_get_width(surface);
    int dstH = cairo_image_surface_get_height(surface);
    size_t rowBytes = size_t(src.rowBytes & 0x3FFF);
    // Source in the pixel map's own pixels; destination in the port's (its bounds' top-left is 0, 0).
    int sx = srcRect.left - src.bounds.left;
    int sy = srcRect.top - src.bounds.top;
    int dx = dstRect.left - dst->portBounds.left;
    int dy = dstRect.top - dst->portBounds.top;
    int w = std::min(srcRect.right - srcRect.left, dstRect.right - dstRect.left);
    int h = std::min(srcRect.bottom - srcRect.top, dstRect.bottom - dstRect.top);
    int skipX = std::max({0, -sx, -dx});
    int skipY = std::max({0, -sy, -dy});
    w = std::min({w, src.bounds.right - src.bounds.left - sx, dstW - dx});
    h = std::min({h, src.bounds.bottom - src.bounds.top - sy, dstH - dy});
    if (w <= skipX || h <= skipY) {
        return;
    }
    uint32_t fore = Rgb24(dst->rgbFgColor);
    uint32_t back = Rgb24(dst->rgbBkColor);
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    size_t stride = size_t(cairo_image_surface_get_stride(surface));
    for (int y = skipY; y < h; ++y) {
        const uint8_t* srow = src.baseAddr + size_t(sy + y) * rowBytes;
        auto* drow = reinterpret_cast<uint32_t*>(data + size_t(dy + y) * stride);
        for (int x = skipX; x < w; ++x) {
            uint32_t c = SourcePixel(src, srow, sx + x, fore, back);
            if (mode == transparent && c == back) {
                continue;
            }
            drow[dx + x] = 0xFF000000u | c;
        }
    }
    cairo_surface_mark_dirty(surface);
}
