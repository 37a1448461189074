#include "framework/drawing/CBitmap.h"

#include "platform/toolbox/qd/GWorld.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {
constexpr GWorldFlags kNativeEndianFlag = 256;
}

CBitmap::~CBitmap() {
    m_nRefCount = 0;
    CBitmap::DeleteInternalData();
}

void CBitmap::DeleteInternalData() {
    if (m_gWorld != nullptr) {
        DisposeGWorld(m_gWorld);
        m_gWorld = nullptr;
    }
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    DeleteInternalData();
    m_hObject = nullptr;
    uint64_t depth = (bitsPerPixel < 2 || planes < 2) ? uint64_t(bitsPerPixel) * planes : bitsPerPixel;
    if (width < 1 || width > 65535) {
        width = 1;
    }
    if (height < 1 || height > 65535) {
        height = 1;
    }
    if (depth > 32) {
        return FALSE;
    }
    // Toolbox rectangles are 16-bit.
    if (width > 32767 || height > 32767) {
        return FALSE;
    }
    Rect bounds{0, 0, int16_t(height), int16_t(width)};
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, int16_t(depth), &bounds, nullptr, nullptr, depth == 32 ? kNativeEndianFlag : 0) !=
            0 ||
        world == nullptr) {
        return FALSE;
    }
    m_gWorld = world;
    if (bits != nullptr) {
        PixMapHandle pm = GetGWorldPixMap(world);
        if (LockPixels(pm)) {
            size_t rowLength = size_t((uint64_t(planes) * bitsPerPixel * uint64_t(width) + 7) >> 3);
            size_t dstRowBytes = size_t((*pm)->rowBytes & 0x3FFF);
            size_t copied = std::min(rowLength, dstRowBytes);
            const auto* src = static_cast<const uint8_t*>(bits);
            uint8_t* dst = GetPixBaseAddr(pm);
            for (int y = 0; y < height; ++y) {
                for (size_t j = 0; j < copied; ++j) {
                    dst[j] = src[2 * j];
                }
                src += 2 * rowLength;
                dst += dstRowBytes;
            }
            UnlockPixels(pm);
        }
    }
    m_hObject = static_cast<CGdiObject*>(this);
    return TRUE;
}
