#pragma once

#include "platform/toolbox/core/MacMemory.h"
#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>

namespace plat {

// A screen device; the inverse-table seed of the drawing device changes when the screen's colour
// table does. The virtual screen list (GDevices.h) gives devices their place on the desktop.
struct GDevice {
    int16_t pixelSize; // [bits per pixel]
    int32_t iTabSeed;
    Rect gdRect{};        // global pixels
    Rect availableRect{}; // where windows may go; empty when the system cannot tell
    bool active = true;
};

// An offscreen graphics world: an owned pixel block described by a PixMap.
struct GWorld {
    PixMap pixMap;     // first, so the pixel map leads back to its world
    PixMap* pixMapPtr; // GetGWorldPixMap hands out &pixMapPtr
    Handle pixels;     // null once purged
    uint32_t flags;
    bool locked;
    GDevice* device;
};

GDevice* MainDevice();

// Reclaims the pixels of an unlocked purgeable world, as the system may at any time; answers whether it did.
bool PurgeGWorld(GWorld* world);

} // namespace plat

using GWorldPtr = plat::GWorld*;
using GDHandle = plat::GDevice*;
using GWorldFlags = uint32_t;
using QDErr = int16_t;

enum : uint32_t {
    pixPurge = 0x1,
    useTempMem = 0x4,
    keepLocal = 0x8,
    nativeEndianPixMap = 0x100,
    mapPix = 0x10000,
    newDepth = 0x20000,
    alignPix = 0x40000,
    newRowBytes = 0x80000,
    reallocPix = 0x100000,
    clipPix = 0x10000000,
    stretchPix = 0x20000000,
    ditherPix = 0x40000000,
    gwFlagErr = 0x80000000,
};

// Depth 0 takes the screen's depth. Depths other than 1, 2, 4, 8, 16 and 32 answer paramErr.
QDErr NewGWorld(GWorldPtr* out, int16_t depth, const Rect* bounds, CTabHandle ctab, GDHandle device,
                GWorldFlags flags);
// Only k32ARGBPixelFormat is offered; its words are kept in native order, the order the rasteriser writes.
QDErr QTNewGWorld(GWorldPtr* out, uint32_t pixelFormat, const Rect* bounds, CTabHandle ctab, GDHandle device,
                  GWorldFlags flags);
// Answers the changes it made (mapPix ... ditherPix), or gwFlagErr when it failed.
GWorldFlags UpdateGWorld(GWorldPtr* world, int16_t depth, const Rect* bounds, CTabHandle ctab,
                         GDHandle device, GWorldFlags flags);
void DisposeGWorld(GWorldPtr world);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
GDHandle GetGWorldDevice(GWorldPtr world);
// False when the pixels were purged.
bool LockPixels(PixMapHandle pm);
void UnlockPixels(PixMapHandle pm);
uint8_t* GetPixBaseAddr(PixMapHandle pm);
