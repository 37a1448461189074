#include "platform/toolbox/qd/GWorld.h"

#include <cstring>
#include <new>

namespace {

constexpr int kMaxRowBytes = 0x3FFE;

bool ValidDepth(int depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
}

plat::GWorld* WorldOf(PixMapHandle pm) {
    return pm != nullptr ? reinterpret_cast<plat::GWorld*>(*pm) : nullptr;
}

// A copy of ctab, or for an indexed depth without one a grey ramp from white to black.
CTabHandle CopyColorTable(CTabHandle ctab, int depth) {
    if (ctab != nullptr) {
        Size size = GetHandleSize(reinterpret_cast<Handle>(ctab));
        Handle h = NewHandle(size);
        if (h != nullptr) {
            std::memcpy(*h, *ctab, size_t(size));
        }
        return reinterpret_cast<CTabHandle>(h);
    }
    int count = 1 << depth;
    Handle h = NewHandleClear(Size(sizeof(ColorTable) + sizeof(ColorSpec) * size_t(count)));
    if (h == nullptr) {
        return nullptr;
    }
    auto* t = reinterpret_cast<ColorTable*>(*h);
    t->ctSeed = GetCTSeed();
    t->ctSize = int16_t(count - 1);
    ColorSpec* entries = CTabEntries(t);
    for (int i = 0; i < count; i++) {
        auto level = uint16_t(0xFFFF - i * 0xFFFF / (count - 1));
        entries[i] = ColorSpec{int16_t(i), RGBColor{level, level, level}};
    }
    return reinterpret_cast<CTabHandle>(h);
}

int RowBytesFor(int depth, int width) {
    return int((int64_t(width) * depth + 31) / 32 * 4);
}

// Sizes and allocates the pixels of a world; the world's previous pixels are kept on failure.
QDErr AllocatePixels(plat::GWorld* w, int depth, const Rect& bounds) {
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    int rowBytes = RowBytesFor(depth, width);
    if (width < 0 || height < 0 || rowBytes > kMaxRowBytes) {
        return paramErr;
    }
    Handle pixels = NewHandleClear(Size(rowBytes) * height);
    if (pixels == nullptr) {
        return memFullErr;
    }
    if (w->flags & pixPurge) {
        HPurge(pixels);
    }
    DisposeHandle(w->pixels);
    w->pixels = pixels;
    w->locked = false;
    PixMap& pm = w->pixMap;
    pm.baseAddr = nullptr;
    pm.rowBytes = int16_t(rowBytes | 0x8000);
    pm.bounds = bounds;
    pm.pixelSize = int16_t(depth);
    pm.pixelType = depth <= 8 ? 0 : 16;
    pm.cmpCount = depth <= 8 ? 1 : 3;
    pm.cmpSize = int16_t(depth <= 8 ? depth : depth == 16 ? 5 : 8);
    return noErr;
}

QDErr MakeWorld(GWorldPtr* out, int depth, uint32_t pixelFormat, const Rect* bounds, CTabHandle ctab,
                GDHandle device, GWorldFlags flags) {
    *out = nullptr;
    if (depth == 0) {
        depth = plat::MainDevice()->pixelSize;
    }
    if (!ValidDepth(depth) || bounds == nullptr) {
        return paramErr;
    }
    auto* w = new (std::nothrow) plat::GWorld{};
    if (w == nullptr) {
        return memFullErr;
    }
    w->pixMapPtr = &w->pixMap;
    w->flags = flags;
    w->device = device != nullptr ? device : plat::MainDevice();
    w->pixMap.hRes = 72 << 16;
    w->pixMap.vRes = 72 << 16;
    w->pixMap.pixelFormat = pixelFormat != 0 ? pixelFormat : uint32_t(depth);
    QDErr err = AllocatePixels(w, depth, *bounds);
    if (err == noErr && depth <= 8) {
        w->pixMap.pmTable = CopyColorTable(ctab, depth);
        if (w->pixMap.pmTable == nullptr) {
            err = memFullErr;
        }
    }
    if (err != noErr) {
        DisposeGWorld(w);
        return err;
    }
    *out = w;
    return noErr;
}

} // namespace

namespace plat {

GDevice* MainDevice() {
    static GDevice device{32, 1};
    return &device;
}

bool PurgeGWorld(GWorld* world) {
    if (world == nullptr || world->locked || !(world->flags & pixPurge) || world->pixels == nullptr ||
        *world->pixels == nullptr) {
        return false;
    }
    EmptyHandle(world->pixels);
    return true;
}

} // namespace plat

QDErr NewGWorld(GWorldPtr* out, int16_t depth, const Rect* bounds, CTabHandle ctab, GDHandle device,
                GWorldFlags flags) {
    return MakeWorld(out, depth, 0, bounds, ctab, device, flags);
}

QDErr QTNewGWorld(GWorldPtr* out, uint32_t pixelFormat, const Rect* bounds, CTabHandle ctab, GDHandle device,
                  GWorldFlags flags) {
    if (pixelFormat != k32ARGBPixelFormat) {
        *out = nullptr;
        return paramErr;
    }
    return MakeWorld(out, 32, pixelFormat, bounds, ctab, device, flags);
}

GWorldFlags UpdateGWorld(GWorldPtr* world, int16_t depth, const Rect* bounds, CTabHandle, GDHandle,
                         GWorldFlags flags) {
    plat::GWorld* w = world != nullptr ? *world : nullptr;
    if (w == nullptr || bounds == nullptr) {
        return gwFlagErr;
    }
    if (depth == 0) {
        depth = w->pixMap.pixelSize;
    }
    if (!ValidDepth(depth) || (depth <= 8) != (w->pixMap.pixelSize <= 8)) {
        return gwFlagErr;
    }
    const Rect& old = w->pixMap.bounds;
    bool resized = bounds->right - bounds->left != old.right - old.left ||
                   bounds->bottom - bounds->top != old.bottom - old.top;
    bool purged = w->pixels == nullptr || *w->pixels == nullptr;
    GWorldFlags changes = 0;
    if (depth != w->pixMap.pixelSize) {
        changes |= newDepth;
    }
    if (resized && (flags & clipPix)) {
        changes |= clipPix;
    }
    if (changes != 0 || resized || purged) {
        int oldRowBytes = w->pixMap.rowBytes & 0x3FFF;
        if (AllocatePixels(w, depth, *bounds) != noErr) {
            return gwFlagErr;
        }
        changes |= reallocPix;
        if ((w->pixMap.rowBytes & 0x3FFF) != oldRowBytes) {
            changes |= newRowBytes;
        }
    } else if (bounds->left != old.left || bounds->top != old.top) {
        w->pixMap.bounds = *bounds;
    }
    return changes;
}

void DisposeGWorld(GWorldPtr world) {
    if (world == nullptr) {
        return;
    }
    DisposeHandle(world->pixels);
    DisposeHandle(reinterpret_cast<Handle>(world->pixMap.pmTable));
    delete world;
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) {
    return world != nullptr ? &world->pixMapPtr : nullptr;
}

GDHandle GetGWorldDevice(GWorldPtr world) {
    return world != nullptr ? world->device : nullptr;
}

bool LockPixels(PixMapHandle pm) {
    plat::GWorld* w = WorldOf(pm);
    if (w == nullptr || w->pixels == nullptr || *w->pixels == nullptr) {
        return false;
    }
    if (!w->locked) {
        HLock(w->pixels);
        w->locked = true;
    }
    w->pixMap.baseAddr = reinterpret_cast<uint8_t*>(*w->pixels);
    return true;
}

void UnlockPixels(PixMapHandle pm) {
    plat::GWorld* w = WorldOf(pm);
    if (w != nullptr && w->locked) {
        HUnlock(w->pixels);
        w->locked = false;
    }
}

uint8_t* GetPixBaseAddr(PixMapHandle pm) {
    plat::GWorld* w = WorldOf(pm);
    if (w == nullptr || w->pixels == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<uint8_t*>(*w->pixels);
}
