#pragma once

#include "platform/toolbox/qd/GWorld.h"

#include <cstdint>

class CDC;
class CRect;
struct SColorInfo;
struct tagRECT;

// The offscreen pixel buffer the rasteriser paints into.
class CBitBuffer {
public:
    int32_t bottomUp;
    int32_t pixelFormat; // 0-4 indexed and 16-bit, 6 24-bit, 7 32-bit, 8 raw 32-bit memory
    int32_t depth;       // [bits per pixel]
    uint8_t* baseAddr;   // valid while locked; always for a raw memory buffer
    int32_t rowBytes;
    int32_t width;       // [pixels]
    int32_t height;      // [pixels]
    int32_t pixelOffset; // minus the left edge of the world's bounds
    SColorInfo* colorInfo;
    int32_t purgeable;
    GWorldPtr gWorld;
    GDHandle device;
    int32_t deviceSeed;
    int32_t lockCount;
    int32_t worldNotOwned;
    int32_t rawBits; // 32-bit pixels with alpha
    int32_t tempMemory;

    CBitBuffer();
    CBitBuffer(const CBitBuffer&) = delete;
    CBitBuffer& operator=(const CBitBuffer&) = delete;
    ~CBitBuffer();

    int CreateBits(int depth, SColorInfo* info, int width, int height, int unused = 0);
    int CreateScreenBits(const tagRECT& globalRect);
    int CreateRawBits(int width, int height);
    void InitFromGWorld();
    void FreeBits();

    int LockBits();
    int UnlockBits();
    int BitsValid();
    void UpdateScreenBits(const tagRECT& globalRect);

    // Copies the buffer's rectangle at (x, y) onto rect of the headless screen [global pixels].
    int CopyToScreen(const tagRECT& rect, int x, int y, int mode);
    // Copies the buffer's rectangle at (x, y) onto rect of the context [context coordinates]; 0.
    int CopyToScreen(CDC* dc, const tagRECT& rect, int x, int y, int mode);
    // Copies the rectangle onto the context with set pixels of a one-bit buffer in the colour
    // (0x00BBGGRR); the lock count after unlocking, 0 when the bits cannot be locked.
    int VisualOrOnTarget(CDC* dc, const CRect& rect, uint32_t color);

private:
    // The pixel map to copy from: the world's, or one over raw memory filled into raw.
    const PixMap* SourcePixMap(PixMap& raw) const;

    // Whether baseAddr is plain memory this buffer allocated, so freeing never touches a world's pixels.
    bool m_ownsBase = false;
};

extern const int mapPixelFormatToDepth[9];
