#pragma once

#include "framework/drawing/CGdiObject.h"

#include <cstdint>

namespace plat {
struct GWorld;
}
using GWorldPtr = plat::GWorld*;

// The toolbox side of a bitmap: an offscreen world.
struct CBitmapImpl {
    GWorldPtr m_gWorld = nullptr;
    int32_t m_nReserved1 = 0; // copied along with the world
    int32_t m_nReserved2 = 0;
};

class CBitmap : public CGdiObject, public CBitmapImpl {
    DECLARE_DYNAMIC(CBitmap)

public:
    CBitmap() = default;
    ~CBitmap() override;

    // Rows of bits are taken from every other source byte (one 16-bit word per byte of a row,
    // its low byte used). 0 when the world cannot be made; the bitmap then has no handle.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    void DeleteInternalData() override;
};
