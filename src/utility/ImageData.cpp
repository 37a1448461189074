#include "utility/ImageData.h"

#include <algorithm>

ImageData::~ImageData() {
    if (m_maskWorld != nullptr)
        DisposeGWorld(m_maskWorld);
    if (m_imageWorld != nullptr)
        DisposeGWorld(m_imageWorld);
}

int ImageData::GetImageRect(tagRECT* rect) const {
    if (rect == nullptr)
        return 0;
    *rect = tagRECT{0, 0, m_width, m_height};
    return 1;
}

QDErr ImageData::CreateImageMask(GWorldPtr world, GWorldPtr* mask, int32_t index, int32_t* count,
                                 const Rect& rect) {
    *count = 0;
    PixMapHandle source = world != nullptr ? GetGWorldPixMap(world) : nullptr;
    if (source == nullptr || (*source)->pixelSize != 8)
        return 0;
    GWorldPtr maskWorld = nullptr;
    if (const QDErr error = NewGWorld(&maskWorld, 1, &rect, nullptr, nullptr, 0); error != 0)
        return error;
    PixMapHandle bits = GetGWorldPixMap(maskWorld);
    LockPixels(source);
    LockPixels(bits);
    const uint8_t* sourceBase = GetPixBaseAddr(source);
    uint8_t* maskBase = GetPixBaseAddr(bits);
    const size_t sourceRowBytes = static_cast<size_t>((*source)->rowBytes & 0x3FFF);
    const size_t maskRowBytes = static_cast<size_t>((*bits)->rowBytes & 0x3FFF);
    // Only the part of the rectangle that the image world covers is read.
    const Rect& sourceBounds = (*source)->bounds;
    const int rows = std::min(rect.bottom - rect.top, sourceBounds.bottom - sourceBounds.top);
    const int columns = std::min(rect.right - rect.left, sourceBounds.right - sourceBounds.left);
    for (int y = 0; y < rect.bottom - rect.top; ++y) {
        uint8_t* maskRow = maskBase + static_cast<size_t>(y) * maskRowBytes;
        for (size_t i = 0; i < maskRowBytes; ++i)
            maskRow[i] = 0xFF;
        if (y >= rows)
            continue;
        const uint8_t* sourceRow = sourceBase + static_cast<size_t>(y) * sourceRowBytes;
        for (int x = 0; x < columns; ++x) {
            if (sourceRow[x] == index) {
                maskRow[x >> 3] = static_cast<uint8_t>(maskRow[x >> 3] & ~(0x80 >> (x & 7)));
                ++*count;
            }
        }
    }
    UnlockPixels(bits);
    UnlockPixels(source);
    *mask = maskWorld;
    return 0;
}
