#pragma once

#include "framework/WinDef.h"
#include "platform/toolbox/qd/GWorld.h"

#include <cstdint>

// A picture shown in a list or tree cell, with its decoded copy and, for GIF transparency, a
// one-bit mask.
class ImageData {
public:
    enum : int32_t {
        kUseOffscreen = 0x2,
        kPurgeable = 0x4,
        kHasMask = 0x100,
    };

    ImageData() = default;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;
    ~ImageData();

    // (0, 0, width, height) as left, top, right, bottom; 0 for no rectangle, else 1.
    int GetImageRect(tagRECT* rect) const;
    // A one-bit world over the rectangle whose bits are set except where the 8-bit world's pixel
    // equals the index; count gets how many pixels have it. Other depths answer 0 and make nothing.
    static QDErr CreateImageMask(GWorldPtr world, GWorldPtr* mask, int32_t index, int32_t* count,
                                 const Rect& rect);

    int32_t m_flags = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    GWorldPtr m_imageWorld = nullptr;
    GWorldPtr m_maskWorld = nullptr;
    int32_t m_maskIndex = -1;
};
