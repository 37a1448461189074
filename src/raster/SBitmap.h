#pragma once

#include "platform/toolbox/core/MacMemory.h"
#include "platform/toolbox/qd/QDTypes.h"
#include "raster/Geometry.h"

#include <cstddef>
#include <cstdint>

class CArchive;
class COxlIoFile;
struct RGBI;
struct BltInfo;
struct tagBITMAPINFO;

// A palette or ramp entry; in memory the word reads 0xAARRGGBB.
struct RGB8 {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
};

// A bitmap's own palette: only the first count entries are meaningful.
struct SColorTable {
    int32_t count;
    RGB8 colors[256];
};

// Pixel formats of a bitmap; 0 to 3 are indexed.
enum {
    bm1Bit = 0,
    bm2Bit = 1,
    bm4Bit = 2,
    bm8Bit = 3,
    bm16Bit = 4,
    bm32Bit = 5,
};

// A 5-bit channel expanded to 8 bits: 0 stays 0, v becomes 8v + 7.
extern const uint8_t pix16Expand[32];

int SBitmapBitsPerPixel(int format);
int SBitmapCalcRowbytes(int format, int width);
// Converts between memory and stored order in place; the same call converts back.
void SBitmapSwapBits(uint8_t* bytes, size_t length, int format);

// The pixel store the rasteriser reads.
struct SBitmapCore {
    uint8_t* baseAddr; // valid while locked, or always when the bits are external
    SColorTable* cTab; // owned; indexed formats only
    int32_t bmFormat;
    int32_t width;  // [pixels]
    int32_t height; // [pixels]
    int32_t rowBytes;
    int32_t lockCount;
    int32_t transparent;  // some pixel or palette entry is not opaque
    Handle bitsHandle;    // row bytes x height, owned unless external
    int32_t bitsExternal; // baseAddr is supplied by the owner

    void PIInit();
    int PICreate(int format, int width, int height, const SColorTable* palette, bool purgeable);
    void PIFree();

    void LockBits();
    void UnlockBits();

    // The caller holds a lock.
    void GetRGBPixel(int x, int y, RGBI* out) const;
    // Bilinear sample at 16.16 bitmap coordinates for the bitmap fill.
    void GetSSRGBPixel(int32_t x, int32_t y, RGBI* out, const BltInfo& info) const;
};

class SBitmap : public SBitmapCore {
public:
    SRECT bounds;       // [twips]
    CTabHandle macCTab; // built from the palette for indexed formats, owned

    SBitmap();
    SBitmap(const SBitmap&) = delete;
    SBitmap& operator=(const SBitmap&) = delete;
    virtual ~SBitmap();

    // 0 once the pixels are allocated, and for an unknown format (nothing allocated); -1 refuses an
    // indexed format without a palette. Allocation failure and blocks of 2^31 bytes or more throw
    // CMemoryException*.
    virtual int DoCreate();
    virtual void Free();

    int Create(int format, int width, int height, const SColorTable* palette);
    void Create(const BitMap* bits, int width, int height);
    // Throws CMemoryException* when the block cannot grow.
    int AddBand(int rows);
    void ClearBits();
    void SetUpPixMap(PixMap* pm) const;

    int GetIndexPixel(int x, int y) const;

    void SetAlpha();
    void GuessAlpha(int* kind, RGB8* colour, bool strict);
    void AdjustAlpha(int kind, RGB8 colour, int firstRow);
    void CleanUpAlpha();

    // subRect [pixels] is clamped to the DIB. Bit counts other than 1, 4, 8, 16, 24 and 32, compressed
    // rows and more than 256 colours create nothing.
    void CreateFromDIB(const tagBITMAPINFO* info, const void* bits, const SRECT* subRect);

    // Loading throws CArchiveException* on a malformed record and CMemoryException* on a corrupt stream.
    void Serialize(CArchive& ar);
    // Answer 1 when every write (read) succeeded; a malformed record reads as 0.
    int WriteOXLContent(COxlIoFile& file);
    int ReadOXLContent(COxlIoFile& file);

    // Set by the clipboard layer: answers true while a transfer is in progress, when pixels are stored raw.
    static bool (*s_clipTransferActive)();
};

// The chunked zlib stream of stored pixels.
void Compress(CArchive& ar, const uint8_t* bytes, size_t length);
void Expand(CArchive& ar, uint8_t* bytes, size_t length);
int Compress(COxlIoFile& file, const uint8_t* bytes, size_t length);
int Expand(COxlIoFile& file, uint8_t* bytes, size_t length);
