#include "raster/CBitBuffer.h"

#include "framework/drawing/CDC.h"
#include "framework/drawing/SwitchPort.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/MemoryReserve.h"
#include "framework/objects/WinDef.h"
#include "platform/host/HeadlessScreen.h"
#include "platform/toolbox/core/MacMemory.h"
#include "platform/toolbox/qd/PortCopyBits.h"
#include "raster/SColorInfo.h"

#include <cstring>

const int mapPixelFormatToDepth[9] = {1, 2, 4, 8, 16, 16, 24, 32, 32};

namespace {

constexpr int kRawPixelFormat = 8;
constexpr size_t kMaxRawBytes = size_t(1) << 31;

// Pixel format index of a depth, or -1.
int FormatOfDepth(int depth, bool has24) {
    switch (depth) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    case 24:
        return has24 ? 6 : -1;
    case 32:
        return 7;
    default:
        return -1;
    }
}

bool FitsRect(int width, int height) {
    return width >= 0 && height >= 0 && width <= INT16_MAX && height <= INT16_MAX;
}

Rect QDRect(const tagRECT& r) {
    return Rect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}

} // namespace

CBitBuffer::CBitBuffer()
    : bottomUp(0), pixelFormat(0), depth(0), baseAddr(nullptr), rowBytes(0), width(0), height(0),
      pixelOffset(0), colorInfo(nullptr), purgeable(0), gWorld(nullptr), device(nullptr), deviceSeed(0),
      lockCount(0), worldNotOwned(0), rawBits(0), tempMemory(0) {}

CBitBuffer::~CBitBuffer() {
    FreeBits();
}

int CBitBuffer::CreateBits(int newDepth, SColorInfo* info, int w, int h, int) {
    width = w;
    height = h;
    int format = FormatOfDepth(newDepth, true);
    if (format >= 0) {
        pixelFormat = format;
    }
    depth = newDepth;
    if (!FitsRect(w, h)) {
        return 0;
    }
    CTabHandle ctab = info != nullptr ? CreateMacColorTable(&info->ctab) : nullptr;
    GWorldFlags flags = nativeEndianPixMap | (tempMemory ? useTempMem : keepLocal);
    if (purgeable) {
        flags |= pixPurge;
    }
    Rect bounds{0, 0, int16_t(h), int16_t(w)};
    QDErr err = NewGWorld(&gWorld, int16_t(newDepth), &bounds, ctab, nullptr, flags);
    DisposeHandle(reinterpret_cast<Handle>(ctab));
    if (err != noErr || gWorld == nullptr) {
        gWorld = nullptr;
        return 0;
    }
    InitFromGWorld();
    return 1;
}

int CBitBuffer::CreateScreenBits(const tagRECT& globalRect) {
    FreeBits();
    width = globalRect.right - globalRect.left;
    height = globalRect.bottom - globalRect.top;
    if (!FitsRect(width, height)) {
        return 0;
    }
    Rect bounds = QDRect(globalRect);
    allowMemFailure = TRUE;
    QDErr err;
    if (purgeable) {
        err = NewGWorld(&gWorld, 0, &bounds, nullptr, nullptr, 0x10F);
        if (err != noErr) {
            err = NewGWorld(&gWorld, 0, &bounds, nullptr, nullptr, 0x10B);
        }
    } else {
        err = NewGWorld(&gWorld, 0, &bounds, nullptr, nullptr, 0x10A);
    }
    allowMemFailure = FALSE;
    if (err != noErr || gWorld == nullptr) {
        gWorld = nullptr;
        return 0;
    }
    InitFromGWorld();
    return gWorld != nullptr ? 1 : 0;
}

int CBitBuffer::CreateRawBits(int w, int h) {
    try {
        pixelFormat = kRawPixelFormat;
        depth = 32;
        bottomUp = 0;
        rowBytes = 4 * w;
        pixelOffset = 0;
        width = w;
        height = h;
        if (w < 0 || h < 0) {
            return 0;
        }
        Rect bounds{0, 0, int16_t(h), int16_t(w)};
        if (FitsRect(w, h) &&
            QTNewGWorld(&gWorld, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0) == noErr) {
            InitFromGWorld();
            if (LockBits()) {
                std::memset(baseAddr, 0, size_t(rowBytes) * size_t(height));
                UnlockBits();
            }
        } else {
            gWorld = nullptr;
            size_t bytes = size_t(rowBytes) * size_t(h);
            Ptr p = bytes < kMaxRawBytes ? NewPtrClear(Size(bytes)) : nullptr;
            if (p == nullptr) {
                FreeBits();
                return 0;
            }
            baseAddr = reinterpret_cast<uint8_t*>(p);
            m_ownsBase = true;
        }
        rawBits = 1;
        return 1;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

void CBitBuffer::InitFromGWorld() {
    device = GetGWorldDevice(gWorld);
    deviceSeed = device != nullptr ? device->iTabSeed : 0;
    bottomUp = 0;
    PixMapHandle pm = GetGWorldPixMap(gWorld);
    rowBytes = (*pm)->rowBytes & 0x3FFF;
    pixelOffset = -(*pm)->bounds.left;
    int format = FormatOfDepth((*pm)->pixelSize, false);
    if (format < 0) {
        FreeBits();
        return;
    }
    pixelFormat = format;
    depth = mapPixelFormatToDepth[format];
    if ((*pm)->pixelSize <= 8 && (*pm)->pmTable != nullptr) {
        SColorTable palette{};
        ConvertColorTable((*pm)->pmTable, &palette);
        ReleaseColorInfo(colorInfo);
        colorInfo = GetColorInfo(&palette);
    }
}

void CBitBuffer::FreeBits() {
    ReleaseColorInfo(colorInfo);
    colorInfo = nullptr;
    if (gWorld != nullptr && !worldNotOwned) {
        DisposeGWorld(gWorld);
    }
    gWorld = nullptr;
    device = nullptr;
    lockCount = 0;
    if (rawBits && baseAddr != nullptr) {
        if (m_ownsBase) {
            DisposePtr(reinterpret_cast<Ptr>(baseAddr));
        }
        rawBits = 0;
    }
    m_ownsBase = false;
    baseAddr = nullptr;
    worldNotOwned = 0;
}

int CBitBuffer::LockBits() {
    if (lockCount > 0) {
        lockCount++;
        return 1;
    }
    if (gWorld == nullptr) {
        if (rawBits && baseAddr != nullptr) {
            lockCount++;
            return 1;
        }
        return 0;
    }
    PixMapHandle pm = GetGWorldPixMap(gWorld);
    if (!LockPixels(pm)) {
        return 0;
    }
    baseAddr = GetPixBaseAddr(pm);
    lockCount++;
    return 1;
}

int CBitBuffer::UnlockBits() {
    if (lockCount <= 0) {
        return 0;
    }
    if (--lockCount == 0 && gWorld != nullptr) {
        UnlockPixels(GetGWorldPixMap(gWorld));
        baseAddr = nullptr;
    }
    return lockCount;
}

int CBitBuffer::BitsValid() {
    if (!LockBits()) {
        return 0;
    }
    UnlockBits();
    return 1;
}

void CBitBuffer::UpdateScreenBits(const tagRECT& globalRect) {
    bool keep = BitsValid() && globalRect.right - globalRect.left == width &&
                globalRect.bottom - globalRect.top == height;
    if (keep) {
        Rect bounds = QDRect(globalRect);
        GWorldFlags changes = UpdateGWorld(&gWorld, 0, &bounds, nullptr, nullptr, clipPix);
        keep = (changes & (gwFlagErr | 0x701B0000)) == 0;
    }
    if (keep && device != nullptr) {
        keep = device->iTabSeed == deviceSeed;
    }
    if (!keep) {
        FreeBits();
    }
}

const PixMap* CBitBuffer::SourcePixMap(PixMap& raw) const {
    if (gWorld != nullptr) {
        return *GetGWorldPixMap(gWorld);
    }
    raw.baseAddr = baseAddr;
    raw.rowBytes = int16_t(rowBytes | 0x8000);
    raw.bounds = Rect{0, 0, int16_t(height), int16_t(width)};
    raw.pixelSize = 32;
    return &raw;
}

int CBitBuffer::CopyToScreen(const tagRECT& rect, int x, int y, int mode) {
    if (!LockBits()) {
        return 0;
    }
    PixMap raw{};
    const PixMap* src = SourcePixMap(raw);
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    Rect srcRect{int16_t(y), int16_t(x), int16_t(y + h), int16_t(x + w)};
    plat::HeadlessScreen::Main().CopyBits(*src, srcRect, QDRect(rect), int16_t(mode));
    UnlockBits();
    return 0;
}

int CBitBuffer::CopyToScreen(CDC* dc, const tagRECT& rect, int x, int y, int mode) {
    if (!LockBits()) {
        return 0;
    }
    {
        SwitchPort switched(dc);
        int left = rect.left;
        int top = rect.top;
        dc->OffsetOrigin(left, top);
        // Toolbox rectangles are 16-bit: the values are truncated, as the toolbox does.
        int64_t w = int64_t(rect.right) - rect.left;
        int64_t h = int64_t(rect.bottom) - rect.top;
        Rect dstRect{int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w)};
        Rect srcRect{int16_t(y), int16_t(x), int16_t(y + h), int16_t(x + w)};
        SetupCopyBits blackOnWhite;
        PixMap raw{};
        CopyBitsToPort(*SourcePixMap(raw), srcRect, dc->m_port, dstRect, int16_t(mode));
    }
    UnlockBits();
    return 0;
}

int CBitBuffer::VisualOrOnTarget(CDC* dc, const CRect& rect, uint32_t color) {
    if (!LockBits()) {
        return 0;
    }
    CGrafPtr savedPort;
    GDHandle savedDevice;
    ::GetGWorld(&savedPort, &savedDevice);
    ::SetGWorld(dc->m_port, nullptr);
    tagPOINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoGP(dc, corners, 2);
    Rect dstRect{int16_t(corners[0].y), int16_t(corners[0].x), int16_t(corners[1].y), int16_t(corners[1].x)};
    Rect srcRect{int16_t(rect.top), int16_t(rect.left), int16_t(rect.bottom), int16_t(rect.right)};
    // Each 8-bit channel goes into the high byte of its 16-bit channel. The colours stay set.
    const RGBColor fore{uint16_t((color & 0xFF) << 8), uint16_t(color & 0xFF00),
                        uint16_t(((color >> 16) & 0xFF) << 8)};
    const RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&fore);
    RGBBackColor(&back);
    PixMap raw{};
    CopyBitsToPort(*SourcePixMap(raw), srcRect, dc->m_port, dstRect, srcCopy);
    ::SetGWorld(savedPort, savedDevice);
    CheckinPort(dc, 0);
    return UnlockBits();
}
