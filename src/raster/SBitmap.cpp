#include "raster/SBitmap.h"

#include "framework/archive/CArchive.h"
#include "framework/drawing/WinBitmapInfo.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/objects/MemoryReserve.h"
#include "raster/RColor.h"
#include "raster/SColorInfo.h"
#include "utility/appservices/Spin.h"
#include "utility/files/COxlIoFile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

static_assert(std::endian::native == std::endian::little,
              "stored integers are written as they stand in memory");
static_assert(sizeof(SColorTable) == 1028);

const uint8_t pix16Expand[32] = {0,   15,  23,  31,  39,  47,  55,  63,  71,  79,  87,
                                 95,  103, 111, 119, 127, 135, 143, 151, 159, 167, 175,
                                 183, 191, 199, 207, 215, 223, 231, 239, 247, 255};

bool (*SBitmap::s_clipTransferActive)() = nullptr;

namespace {

constexpr int kChunkSize = 2048;
constexpr size_t kStreamBuffer = 16 * kChunkSize;
constexpr int kStoredVersion = 3;
constexpr size_t kMaxPixelBytes = size_t(1) << 31;
constexpr int kScreenDPI = 96; // FIXME: read the screen context's logical resolution once it exists.

bool IsIndexed(int format) {
    return format >= bm1Bit && format <= bm8Bit;
}

// The format of a pixel size of 1, 2, 4, 8, 16 or 32 bits; -1 for any other.
int FormatOfBits(int bits) {
    for (int format = bm1Bit; format <= bm32Bit; format++) {
        if (bits == 1 << format) {
            return format;
        }
    }
    return -1;
}

bool HasPalette(int format, const SColorTable* palette) {
    return !IsIndexed(format) || palette != nullptr;
}

int32_t PaletteTransparency(const SColorTable* t) {
    for (int i = 0; i < t->count; i++) {
        if (t->colors[i].alpha != 255) {
            return 1;
        }
    }
    return 0;
}

SColorTable* CopyPalette(const SColorTable* src) {
    auto* t = static_cast<SColorTable*>(std::calloc(1, sizeof(SColorTable)));
    if (t != nullptr) {
        int count = std::clamp(src->count, 0, 256);
        t->count = count;
        std::memcpy(t->colors, src->colors, size_t(count) * sizeof(RGB8));
    }
    return t;
}

void FreePalette(SColorTable*& t) {
    std::free(t);
    t = nullptr;
}

size_t PixelBytes(const SBitmapCore& bm) {
    return bm.rowBytes > 0 && bm.height > 0 ? size_t(bm.rowBytes) * size_t(bm.height) : 0;
}

uint32_t PixelWord(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

void SetPixelWord(uint8_t* p, uint32_t w) {
    std::memcpy(p, &w, 4);
}

uint16_t PixelHalf(const uint8_t* p) {
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

// Pixel x of a packed indexed row: format 0..3 is 1, 2, 4 or 8 bits.
int PackedIndex(const uint8_t* row, int format, int x) {
    int shift = 3 - format; // pixels a byte = 1 << shift
    int bits = 1 << format;
    int slot = x & ((1 << shift) - 1);
    return (row[x >> shift] >> (8 - bits - slot * bits)) & ((1 << bits) - 1);
}

void SetPackedIndex(uint8_t* row, int format, int x, int value) {
    int shift = 3 - format;
    int bits = 1 << format;
    int slot = x & ((1 << shift) - 1);
    int pos = 8 - bits - slot * bits;
    int mask = ((1 << bits) - 1) << pos;
    row[x >> shift] = uint8_t((row[x >> shift] & ~mask) | ((value << pos) & mask));
}

// Channels 0..255 of one pixel or palette entry, as the alpha passes read and repair them.
struct Channels {
    uint8_t* blue;
    uint8_t* green;
    uint8_t* red;
    uint8_t* alpha;
};

// Visits the palette entries of an indexed bitmap, or the format-5 pixels from firstRow on, under a lock.
template <class Fn> void ForEachEntry(SBitmap& bm, int firstRow, bool withPalette, Fn fn) {
    if (IsIndexed(bm.bmFormat)) {
        if (withPalette && bm.cTab != nullptr) {
            for (int i = 0; i < bm.cTab->count; i++) {
                RGB8& c = bm.cTab->colors[i];
                fn(Channels{&c.blue, &c.green, &c.red, &c.alpha});
            }
        }
        return;
    }
    if (bm.bmFormat != bm32Bit) {
        return;
    }
    bm.LockBits();
    if (bm.baseAddr != nullptr) {
        for (int y = std::max(firstRow, 0); y < bm.height; y++) {
            uint8_t* p = bm.baseAddr + size_t(y) * size_t(bm.rowBytes);
            for (int x = 0; x < bm.width; x++, p += 4) {
                fn(Channels{p, p + 1, p + 2, p + 3});
            }
        }
    }
    bm.UnlockBits();
}

// Ends a z_stream on every path; the normal end is checked by the caller.
template <int (*End)(z_streamp)> struct StreamGuard {
    z_stream* zs;
    bool active = true;
    ~StreamGuard() {
        if (active) {
            End(zs);
        }
    }
};
using DeflateGuard = StreamGuard<deflateEnd>;
using InflateGuard = StreamGuard<inflateEnd>;

// The record's byte sinks and sources. The archive throws on failure; the package file answers false.
// A malformed stream is an archive error, or simply a failed read of the package file.
class ArchiveIO {
public:
    explicit ArchiveIO(CArchive& ar) : m_ar(ar) {}
    bool Put(uint8_t v) {
        m_ar << v;
        return true;
    }
    bool Put(uint16_t v) {
        m_ar << v;
        return true;
    }
    bool Put(const SRECT& r) {
        m_ar << r;
        return true;
    }
    bool PutBytes(const uint8_t* p, size_t n) {
        if (n > 0) {
            m_ar.Write(p, UINT(n));
        }
        return true;
    }
    bool PutStream(const uint8_t* p, size_t n) {
        Compress(m_ar, p, n);
        return true;
    }
    bool Get(uint8_t& v) {
        m_ar >> v;
        return true;
    }
    bool Get(uint16_t& v) {
        m_ar >> v;
        return true;
    }
    bool Get(SRECT& r) {
        m_ar >> r;
        return true;
    }
    bool GetBytes(uint8_t* p, size_t n) {
        if (n > 0 && m_ar.Read(p, UINT(n)) != n) {
            AfxThrowArchiveException(CArchiveException::endOfFile, nullptr);
        }
        return true;
    }
    bool GetStream(uint8_t* p, size_t n) {
        Expand(m_ar, p, n);
        return true;
    }
    [[noreturn]] bool Malformed() { AfxThrowArchiveException(CArchiveException::badSchema, nullptr); }

private:
    CArchive& m_ar;
};

class FileIO {
public:
    explicit FileIO(COxlIoFile& file) : m_file(file) {}
    bool Put(uint8_t v) { return m_file.Write(&v, 1); }
    bool Put(uint16_t v) { return m_file.Write(&v, 2); }
    bool Put(const SRECT& r) {
        int32_t v[4] = {r.xmin, r.xmax, r.ymin, r.ymax};
        return m_file.Write(v, sizeof v);
    }
    bool PutBytes(const uint8_t* p, size_t n) {
        return n == 0 || m_file.Write(const_cast<uint8_t*>(p), unsigned(n));
    }
    bool PutStream(const uint8_t* p, size_t n) { return Compress(m_file, p, n) != 0; }
    bool Get(uint8_t& v) { return m_file.Read(&v, 1) == 1; }
    bool Get(uint16_t& v) { return m_file.Read(&v, 2) == 2; }
    bool Get(SRECT& r) {
        int32_t v[4];
        if (m_file.Read(v, sizeof v) != sizeof v) {
            return false;
        }
        r.xmin = v[0];
        r.xmax = v[1];
        r.ymin = v[2];
        r.ymax = v[3];
        return true;
    }
    bool GetBytes(uint8_t* p, size_t n) { return n == 0 || m_file.Read(p, unsigned(n)) == n; }
    bool GetStream(uint8_t* p, size_t n) { return Expand(m_file, p, n) != 0; }
    bool Malformed() { return false; }

private:
    COxlIoFile& m_file;
};

// Keeps the pixels in stored order only while they are written, whatever the writer throws.
class StoredOrderScope {
public:
    explicit StoredOrderScope(SBitmap& bm) : m_bm(bm) {
        m_bm.LockBits();
        if (m_bm.baseAddr != nullptr) {
            SBitmapSwapBits(m_bm.baseAddr, PixelBytes(m_bm), m_bm.bmFormat);
        }
    }
    ~StoredOrderScope() {
        if (m_bm.baseAddr != nullptr) {
            SBitmapSwapBits(m_bm.baseAddr, PixelBytes(m_bm), m_bm.bmFormat);
        }
        m_bm.UnlockBits();
    }
    StoredOrderScope(const StoredOrderScope&) = delete;
    StoredOrderScope& operator=(const StoredOrderScope&) = delete;

private:
    SBitmap& m_bm;
};

class LockScope {
public:
    explicit LockScope(SBitmapCore& bm) : m_bm(bm) { m_bm.LockBits(); }
    ~LockScope() { m_bm.UnlockBits(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    SBitmapCore& m_bm;
};

template <class IO> bool StoreRecord(SBitmap& bm, IO& io) {
    if (!(io.Put(uint8_t(kStoredVersion)) && io.Put(uint8_t(bm.bmFormat)) && io.Put(uint16_t(bm.rowBytes)) &&
          io.Put(uint16_t(bm.width)) && io.Put(uint16_t(bm.height)) && io.Put(bm.bounds) &&
          io.Put(uint8_t(bm.transparent)))) {
        return false;
    }
    if (IsIndexed(bm.bmFormat)) {
        int count = bm.cTab != nullptr ? bm.cTab->count : 0;
        if (!io.Put(uint16_t(count))) {
            return false;
        }
        for (int i = 0; i < count; i++) {
            const RGB8& c = bm.cTab->colors[i];
            uint8_t argb[4] = {c.alpha, c.red, c.green, c.blue};
            if (!io.PutBytes(argb, 4)) {
                return false;
            }
        }
    }
    StoredOrderScope stored(bm);
    size_t n = PixelBytes(bm);
    const uint8_t* pixels = bm.baseAddr;
    if (pixels == nullptr) {
        n = 0;
    }
    if (SBitmap::s_clipTransferActive != nullptr && SBitmap::s_clipTransferActive()) {
        return io.Put(uint8_t(0)) && io.PutBytes(pixels, n);
    }
    return io.Put(uint8_t(1)) && io.PutStream(pixels, n);
}

template <class IO> bool LoadRecord(SBitmap& bm, IO& io) {
    bm.Free();
    uint8_t version = 0;
    uint8_t format = 0;
    uint16_t rowBytes = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    if (!(io.Get(version) && io.Get(format) && io.Get(rowBytes) && io.Get(width) && io.Get(height) &&
          io.Get(bm.bounds))) {
        return false;
    }
    bm.bmFormat = format;
    bm.rowBytes = rowBytes;
    bm.width = width;
    bm.height = height;
    bm.transparent = 0;
    if (version > 2) {
        uint8_t flag = 0;
        if (!io.Get(flag)) {
            return false;
        }
        bm.transparent = flag;
    }
    if (IsIndexed(bm.bmFormat)) {
        uint16_t count = 0;
        if (!io.Get(count)) {
            return false;
        }
        if (count > 256) {
            return io.Malformed();
        }
        bm.cTab = static_cast<SColorTable*>(std::calloc(1, sizeof(SColorTable)));
        if (bm.cTab == nullptr) {
            AfxThrowMemoryException();
        }
        bm.cTab->count = count;
        for (int i = 0; i < count; i++) {
            RGB8& c = bm.cTab->colors[i];
            if (version > 2) {
                uint8_t argb[4];
                if (!io.GetBytes(argb, 4)) {
                    return false;
                }
                c = RGB8{argb[3], argb[2], argb[1], argb[0]};
            } else {
                uint16_t r = 0, g = 0, b = 0;
                if (!(io.Get(r) && io.Get(g) && io.Get(b))) {
                    return false;
                }
                c = RGB8{uint8_t(b >> 8), uint8_t(g >> 8), uint8_t(r >> 8), 255};
            }
        }
    }
    bm.DoCreate();
    size_t n = PixelBytes(bm);
    if (bm.bitsHandle == nullptr) {
        n = 0;
    }
    if (n == 0 && std::is_same_v<IO, FileIO>) {
        return true;
    }
    bool ok = true;
    {
        LockScope lock(bm);
        uint8_t compressed = version == 0 ? 0 : 1;
        if (version > 1) {
            ok = io.Get(compressed);
        }
        if (ok) {
            ok = compressed ? io.GetStream(bm.baseAddr, n) : io.GetBytes(bm.baseAddr, n);
        }
        if (n != 0) {
            SBitmapSwapBits(bm.baseAddr, n, bm.bmFormat);
        }
    }
    if (version <= 2 && bm.bmFormat == bm32Bit) {
        bm.SetAlpha();
    }
    return ok;
}

// Deflate works through a larger buffer whose output is cut into chunks: the chunks come out as
// if deflate had been handed one chunk of room at a time, at a fraction of the calls.
template <class IO> bool CompressTo(IO& io, const uint8_t* bytes, size_t length) {
    z_stream zs{};
    if (deflateInit(&zs, Z_BEST_SPEED) != Z_OK) {
        AfxThrowMemoryException();
    }
    DeflateGuard guard{&zs};
    uint8_t out[kStreamBuffer];
    size_t remaining = length;
    zs.next_in = const_cast<Bytef*>(bytes);
    for (;;) {
        if (zs.avail_in == 0 && remaining > 0) {
            uInt take = uInt(std::min<size_t>(remaining, 1u << 30));
            zs.avail_in = take;
            remaining -= take;
        }
        zs.next_out = out;
        zs.avail_out = sizeof out;
        int rc = deflate(&zs, remaining == 0 && zs.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            AfxThrowMemoryException();
        }
        size_t produced = sizeof out - zs.avail_out;
        for (size_t at = 0; at < produced; at += kChunkSize) {
            uint16_t n = uint16_t(std::min<size_t>(kChunkSize, produced - at));
            if (!(io.Put(n) && io.PutBytes(out + at, n))) {
                return false;
            }
        }
        if (rc == Z_STREAM_END) {
            break;
        }
    }
    guard.active = false;
    if (deflateEnd(&zs) != Z_OK) {
        AfxThrowMemoryException();
    }
    return io.Put(uint16_t(0));
}

// Every inflate failure is reported as the memory exception, as stored documents have always been read.
template <class IO> bool ExpandFrom(IO& io, uint8_t* bytes, size_t length) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        AfxThrowMemoryException();
    }
    InflateGuard guard{&zs};
    uint8_t in[kStreamBuffer];
    size_t remaining = length;
    auto giveOutput = [&] {
        if (zs.avail_out == 0 && remaining > 0) {
            zs.avail_out = uInt(std::min<size_t>(remaining, 1u << 30));
            remaining -= zs.avail_out;
        }
    };
    zs.next_out = bytes;
    giveOutput();
    uint16_t len = 1;
    bool ended = false;
    while (!ended && zs.avail_out > 0) {
        // Several chunks are gathered for each inflate call; the stream is read to its terminator in any
        // case.
        size_t have = 0;
        do {
            if (!io.Get(len)) {
                return false;
            }
            if (len > kChunkSize) {
                return io.Malformed();
            }
            if (!io.GetBytes(in + have, len)) {
                return false;
            }
            have += len;
        } while (len != 0 && have + kChunkSize <= sizeof in);
        zs.next_in = in;
        zs.avail_in = uInt(have);
        while (zs.avail_in > 0 && zs.avail_out > 0) {
            int rc = inflate(&zs, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (rc != Z_OK) {
                AfxThrowMemoryException();
            }
            giveOutput();
        }
    }
    while (len != 0) {
        if (!io.Get(len)) {
            return false;
        }
        if (len > kChunkSize) {
            return io.Malformed();
        }
        if (!io.GetBytes(in, len)) {
            return false;
        }
    }
    guard.active = false;
    if (inflateEnd(&zs) != Z_OK) {
        AfxThrowMemoryException();
    }
    return true;
}

} // namespace

int SBitmapBitsPerPixel(int format) {
    return format >= bm1Bit && format <= bm32Bit ? 1 << format : 0;
}

int SBitmapCalcRowbytes(int format, int width) {
    switch (format) {
    case bm1Bit:
        return ((width + 31) >> 3) & ~3;
    case bm2Bit:
        return ((width + 15) >> 2) & ~3;
    case bm4Bit:
        return ((width + 7) >> 1) & ~3;
    case bm8Bit:
        return (width + 3) & ~3;
    case bm16Bit:
        return (2 * width + 3) & ~3;
    case bm32Bit:
        return 4 * width;
    default:
        return 0;
    }
}

void SBitmapSwapBits(uint8_t* bytes, size_t length, int format) {
    if (format != bm16Bit && format != bm32Bit) {
        return;
    }
    size_t groups = length / 4;
    for (size_t i = 0; i < groups; i++, bytes += 4) {
        uint32_t w = PixelWord(bytes);
        w = format == bm32Bit ? __builtin_bswap32(w) : ((w & 0x00FF00FFu) << 8) | ((w >> 8) & 0x00FF00FFu);
        SetPixelWord(bytes, w);
        Spin();
    }
}

void SBitmapCore::PIInit() {
    baseAddr = nullptr;
    cTab = nullptr;
    lockCount = 0;
    transparent = 0;
    bitsHandle = nullptr;
    bitsExternal = 0;
}

int SBitmapCore::PICreate(int format, int w, int h, const SColorTable* palette, bool purgeable) {
    baseAddr = nullptr;
    cTab = nullptr;
    lockCount = 0;
    if (!HasPalette(format, palette)) {
        return 0;
    }
    transparent = palette != nullptr ? PaletteTransparency(palette) : 0;
    bmFormat = format;
    width = w;
    height = h;
    rowBytes = SBitmapCalcRowbytes(format, w);
    if (IsIndexed(format)) {
        cTab = CopyPalette(palette);
        if (cTab == nullptr) {
            return 0;
        }
    }
    if (MemIsLow() || w < 0 || h < 0 || PixelBytes(*this) >= kMaxPixelBytes) {
        return 0;
    }
    PreMemAllowFail();
    bitsHandle = NewHandle(Size(PixelBytes(*this)));
    PostMemAllowFail(false);
    if (bitsHandle != nullptr && purgeable) {
        HPurge(bitsHandle);
    }
    return bitsHandle != nullptr ? 1 : 0;
}

void SBitmapCore::PIFree() {
    FreePalette(cTab);
    DisposeHandle(bitsHandle);
    bitsHandle = nullptr;
}

void SBitmapCore::LockBits() {
    if (lockCount++ == 0 && !bitsExternal) {
        if (bitsHandle != nullptr) {
            HLock(bitsHandle);
            baseAddr = reinterpret_cast<uint8_t*>(*bitsHandle);
        } else {
            baseAddr = nullptr;
        }
    }
}

void SBitmapCore::UnlockBits() {
    if (--lockCount == 0 && !bitsExternal) {
        if (bitsHandle != nullptr) {
            HUnlock(bitsHandle);
        }
        baseAddr = nullptr;
    }
}

void SBitmapCore::GetRGBPixel(int x, int y, RGBI* out) const {
    if (bmFormat < bm1Bit || bmFormat > bm32Bit || baseAddr == nullptr || width <= 0 || height <= 0) {
        return;
    }
    y = std::clamp(y, 0, height - 1);
    x = std::clamp(x, 0, width - 1);
    const uint8_t* row = baseAddr + size_t(y) * size_t(rowBytes);
    if (IsIndexed(bmFormat)) {
        if (cTab == nullptr) {
            return;
        }
        const RGB8& c = cTab->colors[PackedIndex(row, bmFormat, x)];
        *out = RGBI::FromChannels(c.red, c.green, c.blue, c.alpha);
    } else if (bmFormat == bm16Bit) {
        uint16_t p = PixelHalf(row + 2 * x);
        *out = RGBI::FromChannels(pix16Expand[(p >> 10) & 31], pix16Expand[(p >> 5) & 31],
                                  pix16Expand[p & 31], 255);
    } else {
        const uint8_t* p = row + 4 * x;
        *out = RGBI::FromChannels(p[2], p[1], p[0], p[3]);
    }
}

void SBitmapCore::GetSSRGBPixel(int32_t x, int32_t y, RGBI* out, const BltInfo& info) const {
    int w = info.width;
    int h = info.height;
    if (w <= 0 || h <= 0 || info.baseAddr == nullptr) {
        *out = RGBI{};
        return;
    }
    int ix = x < 0 ? 0 : std::min(x >> 16, w - 1);
    int iy = y < 0 ? 0 : std::min(y >> 16, h - 1);
    int dxp = x >= 0 && ix < w - 1 ? 1 : 0;
    int dyr = y >= 0 && iy < h - 1 ? 1 : 0;

    // Two words per pixel: 0x00GG00BB and 0x00AA00RR.
    auto words = [&](int px, int py, uint32_t& gb, uint32_t& ar) {
        const uint8_t* row = info.baseAddr + size_t(py) * size_t(info.rowBytes);
        uint32_t b = 0, g = 0, r = 0, a = 0;
        if (bmFormat == bm16Bit) {
            uint16_t p = PixelHalf(row + 2 * px);
            r = pix16Expand[(p >> 10) & 31];
            g = pix16Expand[(p >> 5) & 31];
            b = pix16Expand[p & 31];
            a = 255;
        } else if (bmFormat == bm32Bit) {
            const uint8_t* p = row + 4 * px;
            b = p[0];
            g = p[1];
            r = p[2];
            a = p[3];
        } else if (bmFormat == bm8Bit && info.palette != nullptr) {
            const RGB8& c = info.palette[row[px]];
            b = c.blue;
            g = c.green;
            r = c.red;
            a = c.alpha;
        }
        gb = g << 16 | b;
        ar = a << 16 | r;
    };
    uint32_t gb[4], ar[4];
    words(ix, iy, gb[0], ar[0]);
    words(ix + dxp, iy, gb[1], ar[1]);
    words(ix, iy + dyr, gb[2], ar[2]);
    words(ix + dxp, iy + dyr, gb[3], ar[3]);

    uint32_t fx = uint32_t(x >> 8) & 0xFF;
    uint32_t fy = uint32_t(y >> 8) & 0xFF;
    uint32_t wRight = ((256 - fy) * fx) >> 8;
    uint32_t wSelf = ((256 - fx) * (256 - fy)) >> 8;
    uint32_t wLower = ((256 - fx) * fy) >> 8;
    uint32_t wLowerRight = 256 - wRight - wSelf - wLower;
    uint32_t w0 = ((wSelf * gb[0] + wRight * gb[1] + wLower * gb[2] + wLowerRight * gb[3]) >> 8) & 0x00FF00FF;
    uint32_t w1 = ((wSelf * ar[0] + wRight * ar[1] + wLower * ar[2] + wLowerRight * ar[3]) >> 8) & 0x00FF00FF;
    *out = RGBI::FromWords(w0, w1);
}

SBitmap::SBitmap() : bounds{}, macCTab(nullptr) {
    PIInit();
    bmFormat = bm1Bit;
    width = 1;
    height = 1;
    rowBytes = 1;
    bounds.xmin = bounds.xmax = bounds.ymin = bounds.ymax = INT32_MIN; // empty
}

SBitmap::~SBitmap() {
    SBitmap::Free();
}

int SBitmap::Create(int format, int w, int h, const SColorTable* palette) {
    bmFormat = format;
    width = w;
    height = h;
    rowBytes = SBitmapCalcRowbytes(format, w);
    if (IsIndexed(format) && palette != nullptr) {
        FreePalette(cTab);
        cTab = CopyPalette(palette);
        if (cTab == nullptr) {
            AfxThrowMemoryException();
        }
        transparent = PaletteTransparency(palette);
    }
    bounds.xmin = 0;
    bounds.xmax = w;
    bounds.ymin = 0;
    bounds.ymax = h;
    return DoCreate();
}

int SBitmap::DoCreate() {
    rowBytes = SBitmapCalcRowbytes(bmFormat, width);
    if (rowBytes <= 0 || height < 0) {
        return 0;
    }
    // An indexed bitmap without a palette could not be read or drawn: refuse it.
    if (IsIndexed(bmFormat) && cTab == nullptr) {
        return -1;
    }
    if (macCTab != nullptr) {
        DisposeHandle(reinterpret_cast<Handle>(macCTab));
        macCTab = nullptr;
    }
    if (cTab != nullptr) {
        macCTab = CreateMacColorTable(cTab);
    }
    size_t bytes = PixelBytes(*this);
    if (bytes >= kMaxPixelBytes) {
        AfxThrowMemoryException();
    }
    if (!bitsExternal) {
        DisposeHandle(bitsHandle);
    }
    PreMemAllowFail();
    bitsHandle = NewHandle(Size(bytes));
    PostMemAllowFail(bitsHandle == nullptr);
    return 0;
}

void SBitmap::Free() {
    FreePalette(cTab);
    if (!bitsExternal) {
        DisposeHandle(bitsHandle);
    }
    bitsHandle = nullptr;
    if (macCTab != nullptr) {
        DisposeHandle(reinterpret_cast<Handle>(macCTab));
        macCTab = nullptr;
    }
}

void SBitmap::Create(const BitMap* bits, int w, int h) {
    SColorTable palette{};
    int format = bm1Bit;
    int32_t hRes = 72 << 16;
    int32_t vRes = 72 << 16;
    int32_t transparency = 0;
    if ((bits->rowBytes & 0x8000) == 0) {
        palette.count = 2;
        palette.colors[0] = RGB8{255, 255, 255, 255};
        palette.colors[1] = RGB8{0, 0, 0, 255};
    } else {
        const auto* pm = reinterpret_cast<const PixMap*>(bits);
        format = std::max(FormatOfBits(pm->pixelSize), int(bm1Bit));
        hRes = pm->hRes;
        vRes = pm->vRes;
        if (IsIndexed(format) && pm->pmTable != nullptr) {
            ConvertColorTable(pm->pmTable, &palette);
            for (int i = 0; i < palette.count; i++) {
                palette.colors[i].alpha = 255;
            }
        }
        transparency = format == bm32Bit && pm->cmpCount == 4 ? 1 : 0;
    }
    bool indexedWithoutTable = IsIndexed(format) && palette.count == 0;
    Create(format, w, h, indexedWithoutTable ? nullptr : &palette);
    if (format == bm32Bit) {
        transparent = transparency;
    }
    bounds.xmin = 0;
    bounds.ymin = 0;
    bounds.xmax = FixedMul(FixedDiv(1440 << 16, hRes), w);
    bounds.ymax = FixedMul(FixedDiv(1440 << 16, vRes), h);
    if (bitsHandle != nullptr) {
        ClearBits();
    }
}

int SBitmap::AddBand(int rows) {
    if (rows <= 0 || bitsExternal || bitsHandle == nullptr) {
        return 0;
    }
    size_t oldBytes = PixelBytes(*this);
    size_t newBytes = size_t(rowBytes) * (size_t(height) + size_t(rows));
    if (newBytes >= kMaxPixelBytes) {
        AfxThrowMemoryException();
    }
    PreMemAllowFail();
    SetHandleSize(bitsHandle, Size(newBytes));
    PostMemAllowFail(MemError() != noErr);
    {
        LockScope lock(*this);
        std::memset(baseAddr + oldBytes, 0, newBytes - oldBytes);
    }
    if (lockCount > 0) {
        baseAddr = reinterpret_cast<uint8_t*>(*bitsHandle);
    }
    bounds.ymax += FixedMul(FixedDiv(bounds.ymax - bounds.ymin, height), rows);
    height += rows;
    return rows;
}

void SBitmap::ClearBits() {
    LockScope lock(*this);
    if (baseAddr != nullptr) {
        std::memset(baseAddr, 0, PixelBytes(*this));
    }
}

void SBitmap::SetUpPixMap(PixMap* pm) const {
    *pm = PixMap{};
    pm->baseAddr = baseAddr;
    pm->rowBytes = int16_t(rowBytes | 0x8000);
    pm->bounds = Rect{0, 0, int16_t(height), int16_t(width)};
    pm->hRes = 72 << 16;
    pm->vRes = 72 << 16;
    int bits = SBitmapBitsPerPixel(bmFormat);
    if (IsIndexed(bmFormat)) {
        pm->pixelType = 0;
        pm->pixelSize = int16_t(bits);
        pm->cmpSize = int16_t(bits);
        pm->cmpCount = 1;
    } else if (bmFormat == bm16Bit) {
        pm->pixelType = 16;
        pm->pixelSize = 16;
        pm->cmpCount = 3;
        pm->cmpSize = 5;
    } else if (bmFormat == bm32Bit) {
        pm->pixelType = 16;
        pm->pixelSize = 32;
        pm->cmpCount = 3;
        pm->cmpSize = 8;
        pm->pixelFormat = k32BGRAPixelFormat;
    }
    pm->pmTable = macCTab;
}

int SBitmap::GetIndexPixel(int x, int y) const {
    if (!IsIndexed(bmFormat)) {
        return 0;
    }
    return PackedIndex(baseAddr + size_t(y) * size_t(rowBytes), bmFormat, x);
}

void SBitmap::SetAlpha() {
    transparent = 0;
    if (bitsHandle == nullptr && !bitsExternal) {
        return;
    }
    ForEachEntry(*this, 0, true, [](Channels c) { *c.alpha = 255; });
}

void SBitmap::GuessAlpha(int* kind, RGB8* colour, bool strict) {
    *kind = 0;
    *colour = RGB8{};
    if ((bitsHandle == nullptr && !bitsExternal) || bmFormat == bm16Bit || bmFormat > bm32Bit ||
        bmFormat < 0) {
        return;
    }
    bool anyNonOpaque = false;
    bool allClear = true;
    bool allPremultiplied = true;
    ForEachEntry(*this, 0, true, [&](Channels c) {
        uint8_t a = *c.alpha;
        anyNonOpaque |= a < 255;
        allClear &= a == 0;
        allPremultiplied &= *c.red <= a && *c.green <= a && *c.blue <= a;
        if (a == 0) {
            *colour = RGB8{*c.blue, *c.green, *c.red, 255};
        }
    });
    if ((!strict && allClear) || !anyNonOpaque) {
        return;
    }
    bool black = colour->red == 0 && colour->green == 0 && colour->blue == 0;
    *kind = !black || allPremultiplied ? 1 : 2;
}

void SBitmap::AdjustAlpha(int kind, RGB8 colour, int firstRow) {
    if (kind == 0) {
        SetAlpha();
        return;
    }
    if (bitsHandle == nullptr && !bitsExternal) {
        return;
    }
    transparent = 1;
    bool withPalette = firstRow <= 0;
    if (kind == 1) {
        if (colour.red == 0 && colour.green == 0 && colour.blue == 0) {
            return;
        }
        ForEachEntry(*this, firstRow, withPalette, [&](Channels c) {
            int a = *c.alpha;
            if (a == 0) {
                *c.red = *c.green = *c.blue = 0;
            } else if (a < 255) {
                auto unmatte = [&](uint8_t* ch, int matte) {
                    *ch = uint8_t(std::min(std::max(*ch - ((matte * (255 - a)) >> 8), 0), a));
                };
                unmatte(c.red, colour.red);
                unmatte(c.green, colour.green);
                unmatte(c.blue, colour.blue);
            }
        });
    } else if (kind == 2) {
        ForEachEntry(*this, firstRow, withPalette, [](Channels c) {
            int a = *c.alpha;
            if (a == 0) {
                *c.red = *c.green = *c.blue = 0;
            } else if (a < 255) {
                for (uint8_t* ch : {c.red, c.green, c.blue}) {
                    *ch = uint8_t(std::min((*ch * a) >> 8, a + 1));
                }
                *c.alpha = uint8_t(a + 1);
            }
        });
    }
}

void SBitmap::CleanUpAlpha() {
    int kind = 0;
    RGB8 colour{};
    GuessAlpha(&kind, &colour, false);
    AdjustAlpha(kind, colour, 0);
}

void SBitmap::CreateFromDIB(const tagBITMAPINFO* info, const void* bits, const SRECT* subRect) {
    const tagBITMAPINFOHEADER& hdr = info->bmiHeader;
    int bitCount = hdr.biBitCount;
    // 24-bit rows become 32-bit pixels; 2-bit DIBs do not exist.
    int format = bitCount == 24 ? bm32Bit : bitCount == 2 ? -1 : FormatOfBits(bitCount);
    bool withAlpha = bitCount == 32;
    if (format < 0) {
        return;
    }
    // Run-length and embedded-image DIBs are not rows of pixels.
    if (hdr.biCompression != BI_RGB && hdr.biCompression != BI_BITFIELDS) {
        return;
    }
    int64_t dibHeight = std::abs(int64_t(hdr.biHeight));
    int64_t dibWidth = hdr.biWidth;
    uint32_t colorsUsed = hdr.biClrUsed;
    if (colorsUsed == 0) {
        colorsUsed = bitCount == 4 ? 16 : bitCount == 8 ? 256 : bitCount == 1 ? 2 : 0;
    }
    if (dibWidth <= 0 || dibWidth > 0xFFFF || dibHeight > 0xFFFF || colorsUsed > 256) {
        return;
    }
    // The sub-rectangle is clamped to the DIB and its pixels are taken from where it lies.
    int64_t x0 = 0, x1 = dibWidth, y0 = 0, y1 = dibHeight;
    if (subRect != nullptr) {
        x0 = std::clamp<int64_t>(subRect->xmin, 0, dibWidth);
        x1 = std::clamp<int64_t>(subRect->xmax, x0, dibWidth);
        y0 = std::clamp<int64_t>(subRect->ymin, 0, dibHeight);
        y1 = std::clamp<int64_t>(subRect->ymax, y0, dibHeight);
    }
    Free();
    bmFormat = format;
    width = int(x1 - x0);
    height = int(y1 - y0);
    rowBytes = SBitmapCalcRowbytes(format, width);
    transparent = withAlpha ? 1 : 0;
    const auto* entries = reinterpret_cast<const uint8_t*>(info) + sizeof(tagBITMAPINFOHEADER);
    if (IsIndexed(format)) {
        cTab = static_cast<SColorTable*>(std::calloc(1, sizeof(SColorTable)));
        if (cTab == nullptr) {
            AfxThrowMemoryException();
        }
        cTab->count = int32_t(colorsUsed);
        for (uint32_t i = 0; i < colorsUsed; i++) {
            const uint8_t* q = entries + 4 * i;
            cTab->colors[i] = RGB8{q[0], q[1], q[2], 255};
        }
    }
    auto resolution = [](int32_t pelsPerMetre) {
        return pelsPerMetre < 787 || pelsPerMetre > 56692 ? FixedMul(kScreenDPI, 2580152) : pelsPerMetre;
    };
    bounds.xmin = 0;
    bounds.ymin = 0;
    bounds.xmax = int32_t(width * 56692.913385826774 / resolution(hdr.biXPelsPerMeter));
    bounds.ymax = int32_t(height * 56692.913385826774 / resolution(hdr.biYPelsPerMeter));
    DoCreate();

    if (hdr.biHeight != 0 && bitsHandle != nullptr) {
        LockScope lock(*this);
        const auto* src =
            bits != nullptr ? static_cast<const uint8_t*>(bits) : entries + 4 * size_t(colorsUsed);
        size_t srcRowBytes = size_t((dibWidth * bitCount + 31) / 32 * 4);
        bool bottomUp = hdr.biHeight > 0;
        for (int y = 0; y < height; y++) {
            int64_t dibRow = y0 + y;
            const uint8_t* s = src + size_t(bottomUp ? dibHeight - 1 - dibRow : dibRow) * srcRowBytes;
            uint8_t* d = baseAddr + size_t(y) * size_t(rowBytes);
            if (bitCount == 24) {
                s += 3 * x0;
                for (int x = 0; x < width; x++, s += 3, d += 4) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                    d[3] = 255;
                }
            } else if ((x0 * bitCount) % 8 == 0) {
                size_t offset = size_t(x0 * bitCount / 8);
                std::memcpy(d, s + offset, std::min(size_t(rowBytes), srcRowBytes - offset));
            } else {
                for (int x = 0; x < width; x++) {
                    SetPackedIndex(d, format, x, PackedIndex(s, format, int(x0) + x));
                }
            }
        }
    }
    if (transparent) {
        CleanUpAlpha();
    } else {
        SetAlpha();
    }
}

void SBitmap::Serialize(CArchive& ar) {
    ArchiveIO io(ar);
    if (ar.IsStoring()) {
        StoreRecord(*this, io);
    } else {
        LoadRecord(*this, io);
    }
}

int SBitmap::WriteOXLContent(COxlIoFile& file) {
    FileIO io(file);
    return StoreRecord(*this, io) ? 1 : 0;
}

int SBitmap::ReadOXLContent(COxlIoFile& file) {
    FileIO io(file);
    try {
        return LoadRecord(*this, io) ? 1 : 0;
    } catch (CException* e) {
        // A record too large to hold or a corrupt pixel stream: the package reader only needs the answer.
        e->Delete();
        return 0;
    }
}

void Compress(CArchive& ar, const uint8_t* bytes, size_t length) {
    ArchiveIO io(ar);
    CompressTo(io, bytes, length);
}

void Expand(CArchive& ar, uint8_t* bytes, size_t length) {
    ArchiveIO io(ar);
    ExpandFrom(io, bytes, length);
}

int Compress(COxlIoFile& file, const uint8_t* bytes, size_t length) {
    FileIO io(file);
    return CompressTo(io, bytes, length) ? 1 : 0;
}

int Expand(COxlIoFile& file, uint8_t* bytes, size_t length) {
    if (length == 0) {
        return 1;
    }
    FileIO io(file);
    return ExpandFrom(io, bytes, length) ? 1 : 0;
}
