#include "utility/images/ImageData.h"

#include "framework/drawing/CDC.h"
#include "platform/toolbox/core/MacMemory.h"
#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/qd/PortCopyBits.h"
#include "utility/images/GifDecoder.h"
#include "utility/images/GifInfo.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool IsWhite(const uint8_t* rgb) {
    return rgb[0] == 0xFF && rgb[1] == 0xFF && rgb[2] == 0xFF;
}

bool IsBlack(const uint8_t* rgb) {
    return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
}

// Puts white first and black last, as indexed worlds expect; index maps each old palette entry to
// its new place.
void ArrangePalette(std::vector<uint8_t>& palette, std::vector<uint8_t>& index) {
    const size_t count = palette.size() / 3;
    index.resize(256);
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = uint8_t(i);
    auto exchange = [&](size_t a, size_t b) {
        for (int c = 0; c < 3; ++c)
            std::swap(palette[3 * a + size_t(c)], palette[3 * b + size_t(c)]);
        for (uint8_t& to : index)
            to = to == a ? uint8_t(b) : to == b ? uint8_t(a) : to;
    };
    if (count == 0)
        return;
    if (!IsWhite(&palette[0]))
        for (size_t i = 1; i < count; ++i)
            if (IsWhite(&palette[3 * i])) {
                exchange(0, i);
                break;
            }
    if (!IsBlack(&palette[3 * (count - 1)]))
        for (size_t i = 0; i + 1 < count; ++i)
            if (IsBlack(&palette[3 * i])) {
                exchange(i, count - 1);
                break;
            }
}

CTabHandle NewColorTable(const std::vector<uint8_t>& palette) {
    const size_t count = palette.size() / 3;
    auto table =
        reinterpret_cast<CTabHandle>(NewHandleClear(Size(sizeof(ColorTable) + count * sizeof(ColorSpec))));
    if (table == nullptr)
        return nullptr;
    (*table)->ctSeed = GetCTSeed();
    (*table)->ctSize = int16_t(count - 1);
    ColorSpec* entries = CTabEntries(*table);
    for (size_t i = 0; i < count; ++i) {
        entries[i].value = int16_t(i);
        entries[i].rgb = RGBColor{uint16_t(palette[3 * i] * 0x101), uint16_t(palette[3 * i + 1] * 0x101),
                                  uint16_t(palette[3 * i + 2] * 0x101)};
    }
    return table;
}

bool MaskBit(PixMapHandle mask, int x, int y) {
    if (mask == nullptr)
        return true;
    const uint8_t* row = GetPixBaseAddr(mask) + size_t(y) * size_t((*mask)->rowBytes & 0x3FFF);
    return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
}

// Copies the opaque pixels of source (all of them without a mask) in runs; dimmed keeps only every
// other pixel, the look of the system's gray pattern over a disabled picture.
void CopyThroughMask(PixMapHandle image, PixMapHandle mask, const Rect& source, CGrafPtr port,
                     const Rect& destination, bool dimmed) {
    const Rect& bounds = (*image)->bounds;
    const int width = std::min(
        {source.right - source.left, destination.right - destination.left, bounds.right - source.left});
    const int height = std::min(
        {source.bottom - source.top, destination.bottom - destination.top, bounds.bottom - source.top});
    for (int y = std::max(0, -source.top); y < height; ++y) {
        int x = std::max(0, -source.left);
        while (x < width) {
            auto opaque = [&](int at) {
                return MaskBit(mask, source.left + at, source.top + y) && (!dimmed || ((at + y) & 1) == 0);
            };
            if (!opaque(x)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < width && opaque(end))
                ++end;
            const Rect from{int16_t(source.top + y), int16_t(source.left + x), int16_t(source.top + y + 1),
                            int16_t(source.left + end)};
            const Rect to{int16_t(destination.top + y), int16_t(destination.left + x),
                          int16_t(destination.top + y + 1), int16_t(destination.left + end)};
            CopyBitsToPort(**image, from, port, to, srcCopy);
            x = end;
        }
    }
}

} // namespace

ImageData::~ImageData() {
    DisposeWorlds();
}

void ImageData::DisposeWorlds() {
    if (m_maskWorld != nullptr)
        DisposeGWorld(m_maskWorld);
    if (m_imageWorld != nullptr)
        DisposeGWorld(m_imageWorld);
    m_maskWorld = nullptr;
    m_imageWorld = nullptr;
}

OSErr ImageData::GetImageDataHandle() {
    int16_t fork = 0;
    if (const OSErr error = FSOpenFork(&m_file, fsRdPerm, &fork); error != 0)
        return error;
    int64_t size = 0;
    OSErr error = FSGetForkSize(fork, &size);
    if (error == 0 && (size < 0 || size > kMaxFileBytes))
        error = memFullErr;
    if (error == 0) {
        m_fileData.resize(size_t(size));
        size_t got = 0;
        error = FSReadFork(fork, m_fileData.size(), m_fileData.data(), &got);
        if (error == 0 && got != m_fileData.size())
            error = eofErr;
    }
    FSCloseFork(fork);
    if (error != 0) {
        m_fileData.clear();
        return error;
    }
    // The Finder type when the file has one, else what its first bytes say.
    FSCatalogInfo info{};
    m_fileType = FSGetCatalogInfo(&m_file, kFSCatInfoFinderInfo, &info, nullptr, nullptr) == 0
                     ? info.finderInfo.fileType
                     : 0;
    if (m_fileType == 0 && m_fileData.size() >= 3 && std::memcmp(m_fileData.data(), "GIF", 3) == 0)
        m_fileType = kGifFileType;
    return 0;
}

QDErr ImageData::InitializeGWorld(bool update, const Point* size, int16_t depth) {
    if (depth == 24)
        depth = 32;
    if (depth != 0 && depth != 8 && depth != 32)
        return paramErr;
    if (m_fileData.empty())
        if (const OSErr error = GetImageDataHandle(); error != 0)
            return error;
    GifImage gif;
    if (m_fileType != kGifFileType || DecodeGif(m_fileData.data(), m_fileData.size(), gif) != 0) {
        DisposeWorlds();
        return kGifFormatError;
    }
    // The natural bounds: the logical screen, grown to hold the image when the file says less.
    const int32_t naturalWidth = std::max(gif.screenWidth, gif.imageLeft + gif.imageWidth);
    const int32_t naturalHeight = std::max(gif.screenHeight, gif.imageTop + gif.imageHeight);
    const int32_t width = size ? size->h : naturalWidth;
    const int32_t height = size ? size->v : naturalHeight;
    if (width <= 0 || height <= 0) {
        DisposeWorlds();
        return 0;
    }
    if (width > 0x7FFF || height > 0x7FFF || size_t(width) * size_t(height) > kGifMaxPixels) {
        DisposeWorlds();
        return paramErr;
    }
    if (depth == 0)
        depth = 8;
    std::vector<uint8_t> remap;
    ArrangePalette(gif.palette, remap);
    const int32_t transparent = gif.transparentIndex >= 0 ? remap[size_t(gif.transparentIndex)] : -1;
    const Rect rect{0, 0, int16_t(height), int16_t(width)};
    CTabHandle table = NewColorTable(gif.palette);
    if (table == nullptr)
        return memFullErr;
    const GWorldFlags flags = (m_flags & kPurgeable) ? GWorldFlags(pixPurge) : GWorldFlags(0);
    QDErr error = 0;
    if (update && m_imageWorld != nullptr) {
        if (UpdateGWorld(&m_imageWorld, depth, &rect, table, nullptr, flags) & gwFlagErr)
            error = memFullErr;
    } else {
        DisposeWorlds();
        error = NewGWorld(&m_imageWorld, depth, &rect, table, nullptr, flags);
    }
    DisposeHandle(reinterpret_cast<Handle>(table));
    if (error != 0 || m_imageWorld == nullptr) {
        DisposeWorlds();
        return error != 0 ? error : memFullErr;
    }
    PixMapHandle pixels = GetGWorldPixMap(m_imageWorld);
    if (!LockPixels(pixels)) {
        DisposeWorlds();
        return memFullErr;
    }
    uint8_t* base = GetPixBaseAddr(pixels);
    const size_t rowBytes = size_t((*pixels)->rowBytes & 0x3FFF);
    // Pixels the image does not cover stay transparent, or white without a transparent colour.
    const uint8_t background = transparent >= 0 ? uint8_t(transparent) : 0;
    auto rgb = [&](uint8_t index) -> uint32_t {
        if (int32_t(index) == transparent)
            return 0;
        const size_t at = 3 * size_t(index);
        if (at + 2 >= gif.palette.size())
            return 0xFF000000u;
        return 0xFF000000u | uint32_t(gif.palette[at]) << 16 | uint32_t(gif.palette[at + 1]) << 8 |
               gif.palette[at + 2];
    };
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = base + size_t(y) * rowBytes;
        // Nearest pixel of the natural bounds for each pixel of the target rectangle.
        const int32_t sy = int32_t(int64_t(y) * naturalHeight / height) - gif.imageTop;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = int32_t(int64_t(x) * naturalWidth / width) - gif.imageLeft;
            uint8_t index = background;
            if (sx >= 0 && sy >= 0 && sx < gif.imageWidth && sy < gif.imageHeight)
                index = remap[gif.indices[size_t(sy) * size_t(gif.imageWidth) + size_t(sx)]];
            if (depth == 8) {
                row[x] = index;
            } else {
                const uint32_t pixel = rgb(index);
                std::memcpy(row + 4 * size_t(x), &pixel, 4);
            }
        }
    }
    m_width = width;
    m_height = height;
    m_flags &= ~kHasMask;
    m_maskIndex = -1;
    if (m_maskWorld != nullptr) {
        DisposeGWorld(m_maskWorld);
        m_maskWorld = nullptr;
    }
    if (transparent >= 0) {
        int32_t count = 0;
        error = CreateImageMask(m_imageWorld, &m_maskWorld, transparent, &count, rect);
        if (error == 0 && m_maskWorld != nullptr && count == 0) {
            DisposeGWorld(m_maskWorld);
            m_maskWorld = nullptr;
        } else if (error == 0 && m_maskWorld != nullptr) {
            m_flags |= kHasMask;
            m_maskIndex = transparent;
        }
    }
    UnlockPixels(pixels);
    if (error != 0)
        DisposeWorlds();
    return error;
}

int ImageData::DrawImage(CDC* dc, const CRect& destination, const CRect& source, int mode) {
    CGrafPtr port = nullptr;
    CRect target = destination;
    if (dc != nullptr) {
        port = dc->m_port;
        dc->OffsetOrigin(target);
    } else {
        GetPort(&port);
    }
    if (port == nullptr || !IsValidPort(port))
        return 0;
    const bool keep = (m_flags & kUseOffscreen) != 0;
    if (m_imageWorld == nullptr || !LockPixels(GetGWorldPixMap(m_imageWorld))) {
        if (InitializeGWorld(m_imageWorld != nullptr, nullptr, 0) != 0 || m_imageWorld == nullptr)
            return 0;
        LockPixels(GetGWorldPixMap(m_imageWorld));
    }
    PixMapHandle image = GetGWorldPixMap(m_imageWorld);
    PixMapHandle mask = m_maskWorld != nullptr ? GetGWorldPixMap(m_maskWorld) : nullptr;
    if (mask != nullptr)
        LockPixels(mask);
    GrafPtr savedPort = nullptr;
    GetPort(&savedPort);
    SetPort(port);
    RGBColor savedBack{};
    GetBackColor(&savedBack);
    const Rect from{int16_t(source.top), int16_t(source.left), int16_t(source.bottom), int16_t(source.right)};
    const Rect to{int16_t(target.top), int16_t(target.left), int16_t(target.bottom), int16_t(target.right)};
    if (mask != nullptr || mode == kDrawDimmed) {
        CopyThroughMask(image, mask, from, port, to, mode == kDrawDimmed);
    } else {
        if (mode == kDrawTransparent)
            RGBBackColor(&m_backColor);
        CopyBitsToPort(**image, from, port, to, mode == kDrawTransparent ? transparent : srcCopy);
    }
    RGBBackColor(&savedBack);
    SetPort(savedPort);
    if (mask != nullptr)
        UnlockPixels(mask);
    UnlockPixels(image);
    if (!keep)
        DisposeWorlds();
    return 1;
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
