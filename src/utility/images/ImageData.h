#pragma once

#include "framework/drawing/CRect.h"
#include "framework/objects/WinDef.h"
#include "platform/toolbox/files/Files.h"
#include "platform/toolbox/qd/GWorld.h"

#include <cstdint>
#include <vector>

class CDC;

// A picture shown in a list or tree cell, with its decoded copy and, for GIF transparency, a
// one-bit mask.
class ImageData {
public:
    enum : int32_t {
        kUseOffscreen = 0x2,
        kPurgeable = 0x4,
        kHasMask = 0x100,
    };
    enum DrawMode { kDrawPlain = 0, kDrawTransparent = 1, kDrawDimmed = 2 };

    static constexpr OSType kGifFileType = 0x47494666; // 'GIFf'
    // Files larger than this are refused rather than read whole. [bytes]
    static constexpr int64_t kMaxFileBytes = int64_t{64} << 20;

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

    // Reads the whole file into the file data and records its type; 0 or the file system error
    // (memFullErr for a file above kMaxFileBytes).
    OSErr GetImageDataHandle();
    // Decodes the image into the image world: (0, 0, size) or, without a size, the image's natural
    // bounds; depth 0 keeps the image's own (8 for GIF), 24 becomes 32, other depths than 8 and 32
    // answer paramErr, as do rectangles above kGifMaxPixels. An image that cannot be decoded answers
    // kGifFormatError and leaves no world.
    QDErr InitializeGWorld(bool update, const Point* size, int16_t depth);
    // Draws the image from source onto destination (context coordinates; the port's when there is
    // no context) in a DrawMode; 1 when something was drawn, never raises.
    int DrawImage(CDC* dc, const CRect& destination, const CRect& source, int mode);

    int32_t m_flags = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    GWorldPtr m_imageWorld = nullptr;
    GWorldPtr m_maskWorld = nullptr;
    int32_t m_maskIndex = -1;
    std::vector<uint8_t> m_fileData;
    OSType m_fileType = 0;
    FSRef m_file{};
    RGBColor m_backColor{0xFFFF, 0xFFFF, 0xFFFF};

private:
    void DisposeWorlds();
};
