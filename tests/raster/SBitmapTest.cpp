#include "raster/SBitmap.h"

#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/drawing/WinBitmapInfo.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CMemoryException.h"
#include "platform/toolbox/core/MacMemory.h"
#include "raster/RColor.h"
#include "raster/SColorInfo.h"
#include "utility/files/COxlIoFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

std::vector<uint8_t> Contents(CMemFile& file) {
    std::vector<uint8_t> bytes(file.GetLength());
    file.Seek(0, CFile::begin);
    if (!bytes.empty()) {
        file.Read(bytes.data(), UINT(bytes.size()));
    }
    return bytes;
}

std::vector<uint8_t> StoreToArchive(SBitmap& bm) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        bm.Serialize(ar);
    }
    return Contents(file);
}

// Loads through the archive; answers the kind of exception thrown, or "" when the record loaded.
std::string LoadFromArchive(std::vector<uint8_t> bytes, SBitmap& bm) {
    CMemFile file(bytes.data(), UINT(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        bm.Serialize(ar);
    } catch (CException* e) {
        std::string kind = dynamic_cast<CArchiveException*>(e)  ? "archive"
                           : dynamic_cast<CMemoryException*>(e) ? "memory"
                                                                : "other";
        e->Delete();
        return kind;
    }
    return "";
}

// Test processes run in parallel: each gets its own file names.
std::string TempPath(const char* name) {
    return testing::TempDir() + "sbitmap_" + std::to_string(getpid()) + "_" + name;
}

std::vector<uint8_t> StoreToPackage(SBitmap& bm, int* answer = nullptr) {
    std::string path = TempPath("store.bin");
    {
        COxlIoFile file;
        EXPECT_TRUE(file.Open(path.c_str(), COxlIoFile::kWrite));
        int ok = bm.WriteOXLContent(file);
        if (answer != nullptr) {
            *answer = ok;
        }
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        bytes.push_back(uint8_t(c));
    }
    std::fclose(f);
    return bytes;
}

int LoadFromPackage(const std::vector<uint8_t>& bytes, SBitmap& bm) {
    std::string path = TempPath("load.bin");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    std::fclose(f);
    COxlIoFile file;
    EXPECT_TRUE(file.Open(path.c_str(), COxlIoFile::kRead));
    return bm.ReadOXLContent(file);
}

std::vector<uint8_t> Pixels(SBitmap& bm) {
    bm.LockBits();
    std::vector<uint8_t> p(bm.baseAddr, bm.baseAddr + size_t(bm.rowBytes) * size_t(bm.height));
    bm.UnlockBits();
    return p;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) {
        b = uint8_t(rng());
    }
    return bytes;
}

SColorTable RandomPalette(std::mt19937& rng, int count) {
    SColorTable t{};
    t.count = count;
    for (int i = 0; i < count; i++) {
        uint32_t w = rng();
        std::memcpy(&t.colors[i], &w, 4);
    }
    return t;
}

// A bitmap of random pixels whose palette (indexed formats) has some translucent entries.
void MakeRandomBitmap(SBitmap& bm, int format, int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    SColorTable palette = RandomPalette(rng, 1 << std::min(SBitmapBitsPerPixel(format), 8));
    bm.Create(format, width, height, &palette);
    bm.bounds = SRECT{-40, 20 * width, 7, 20 * height + 7};
    bm.LockBits();
    for (int i = 0; i < bm.rowBytes * bm.height; i++) {
        bm.baseAddr[i] = uint8_t(rng());
    }
    bm.UnlockBits();
}

void ExpectSameBitmap(SBitmap& a, SBitmap& b) {
    EXPECT_EQ(a.bmFormat, b.bmFormat);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.rowBytes, b.rowBytes);
    EXPECT_EQ(a.transparent, b.transparent);
    EXPECT_EQ(0, std::memcmp(&a.bounds, &b.bounds, sizeof(SRECT)));
    ASSERT_EQ(a.cTab == nullptr, b.cTab == nullptr);
    if (a.cTab != nullptr) {
        ASSERT_EQ(a.cTab->count, b.cTab->count);
        EXPECT_EQ(0, std::memcmp(a.cTab->colors, b.cTab->colors, size_t(a.cTab->count) * 4));
    }
    EXPECT_EQ(Pixels(a), Pixels(b));
}

// Writes a record by hand, in the byte layout both stored forms share.
struct RecordWriter {
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void I32(int32_t v) {
        U16(uint16_t(uint32_t(v)));
        U16(uint16_t(uint32_t(v) >> 16));
    }
    void Header(int version, int format, int width, int height) {
        U8(uint8_t(version));
        U8(uint8_t(format));
        U16(uint16_t(SBitmapCalcRowbytes(format, width)));
        U16(uint16_t(width));
        U16(uint16_t(height));
        for (int32_t v : {0, 20 * width, 0, 20 * height}) {
            I32(v);
        }
    }
    // The chunked stream of a zlib-compressed copy of data, in chunks of at most chunkSize bytes.
    void Stream(const std::vector<uint8_t>& data, size_t chunkSize = 2048) {
        uLongf size = compressBound(uLong(data.size()));
        std::vector<uint8_t> z(size);
        compress2(z.data(), &size, data.data(), uLong(data.size()), 1);
        for (size_t at = 0; at < size; at += chunkSize) {
            size_t n = std::min<size_t>(chunkSize, size - at);
            U16(uint16_t(n));
            bytes.insert(bytes.end(), z.begin() + long(at), z.begin() + long(at + n));
        }
        U16(0);
    }
};

} // namespace

TEST(SBitmapFormat, RowBytesAndBitsFollowTheFormatTable) {
    struct Case {
        int format, width, rowBytes, bits;
    } cases[] = {{0, 1, 4, 1},  {0, 33, 8, 1},  {1, 16, 4, 2}, {2, 9, 8, 4},  {3, 5, 8, 8},
                 {4, 3, 8, 16}, {5, 3, 12, 32}, {6, 10, 0, 0}, {-1, 10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(SBitmapCalcRowbytes(c.format, c.width), c.rowBytes);
        EXPECT_EQ(SBitmapBitsPerPixel(c.format), c.bits);
    }
}

TEST(SBitmapFormat, SwapBitsGivesStoredOrderAndBack) {
    uint8_t argb[] = {0x00, 0x00, 0xFF, 0x80, 0x11, 0x22, 0x33};
    SBitmapSwapBits(argb, sizeof argb, bm32Bit);
    EXPECT_EQ(std::vector<uint8_t>(argb, argb + 7),
              (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x00, 0x11, 0x22, 0x33}));
    SBitmapSwapBits(argb, sizeof argb, bm32Bit);
    EXPECT_EQ(argb[3], 0x80);

    uint8_t red16[] = {0x00, 0x7C, 0x1F, 0x00};
    SBitmapSwapBits(red16, 4, bm16Bit);
    EXPECT_EQ(std::vector<uint8_t>(red16, red16 + 4), (std::vector<uint8_t>{0x7C, 0x00, 0x00, 0x1F}));

    uint8_t indexed[] = {1, 2, 3, 4};
    SBitmapSwapBits(indexed, 4, bm8Bit);
    EXPECT_EQ(indexed[0], 1);
}

TEST(SBitmapFormat, FiveBitChannelsExpandToDistinctLevels) {
    EXPECT_EQ(pix16Expand[0], 0);
    EXPECT_EQ(pix16Expand[31], 255);
    for (int v = 1; v < 32; v++) {
        EXPECT_EQ(pix16Expand[v], 8 * v + 7);
        EXPECT_GT(pix16Expand[v], pix16Expand[v - 1]);
    }
}

TEST(SBitmapStore, BothFormsRoundTripEveryFormatAndLeaveTheSourceAlone) {
    for (int format = bm1Bit; format <= bm32Bit; format++) {
        for (bool package : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << format << (package ? " package" : " archive"));
            SBitmap source;
            MakeRandomBitmap(source, format, 37, 5, uint32_t(format));
            source.transparent = 1;
            std::vector<uint8_t> before = Pixels(source);
            int wrote = 0;
            std::vector<uint8_t> bytes = package ? StoreToPackage(source, &wrote) : StoreToArchive(source);
            if (package) {
                EXPECT_EQ(wrote, 1);
            }
            EXPECT_EQ(bytes[0], 3);
            EXPECT_EQ(Pixels(source), before);

            SBitmap loaded;
            if (package) {
                ASSERT_EQ(LoadFromPackage(bytes, loaded), 1);
            } else {
                ASSERT_EQ(LoadFromArchive(bytes, loaded), "");
            }
            ExpectSameBitmap(source, loaded);
            EXPECT_EQ(package ? StoreToPackage(loaded) : StoreToArchive(loaded), bytes);
        }
    }
}

TEST(SBitmapStore, BothFormsWriteTheSameBytes) {
    SBitmap bm;
    MakeRandomBitmap(bm, bm8Bit, 300, 40, 7);
    EXPECT_EQ(StoreToArchive(bm), StoreToPackage(bm));
}

TEST(SBitmapStore, AFailedPackageWriteAnswersZeroAndKeepsThePixels) {
    SBitmap bm;
    MakeRandomBitmap(bm, bm32Bit, 8, 8, 12);
    std::vector<uint8_t> before = Pixels(bm);
    std::string path = TempPath("readonly.bin");
    std::fclose(std::fopen(path.c_str(), "wb"));
    COxlIoFile file;
    ASSERT_TRUE(file.Open(path.c_str(), COxlIoFile::kRead)); // every write fails
    EXPECT_EQ(bm.WriteOXLContent(file), 0);
    EXPECT_EQ(Pixels(bm), before);
    COxlIoFile closed;
    EXPECT_EQ(bm.WriteOXLContent(closed), 0);
    EXPECT_EQ(bm.ReadOXLContent(closed), 0);
}

TEST(SBitmapStore, ClipboardTransfersStorePixelsRaw) {
    SBitmap source;
    MakeRandomBitmap(source, bm16Bit, 9, 4, 3);
    SBitmap::s_clipTransferActive = [] { return true; };
    std::vector<uint8_t> bytes = StoreToArchive(source);
    SBitmap::s_clipTransferActive = nullptr;
    size_t pixelBytes = size_t(source.rowBytes) * size_t(source.height);
    ASSERT_EQ(bytes.size(), 1 + 1 + 6 + 16 + 1 + 1 + pixelBytes);
    EXPECT_EQ(bytes[25], 0);
    SBitmap loaded;
    ASSERT_EQ(LoadFromArchive(bytes, loaded), "");
    ExpectSameBitmap(source, loaded);
}

TEST(SBitmapStore, OldVersionsLoad) {
    // Version 1: no transparency byte, colours as three 16-bit values, pixels always compressed.
    RecordWriter v1;
    v1.Header(1, bm8Bit, 4, 2);
    v1.U16(2);
    for (uint16_t v : {0xFF00, 0x8000, 0x0000, 0x0000, 0x0000, 0x40FF}) {
        v1.U16(v);
    }
    std::vector<uint8_t> indices = {0, 1, 1, 0, 1, 0, 0, 1};
    v1.Stream(indices);
    // Version 0: raw pixels. Version 2 of format 5: a compression byte, and the pixels made opaque.
    RecordWriter v0;
    v0.Header(0, bm32Bit, 2, 1);
    std::vector<uint8_t> argb = {0x10, 0x20, 0x30, 0x40, 0x00, 0x50, 0x60, 0x70}; // stored order
    v0.bytes.insert(v0.bytes.end(), argb.begin(), argb.end());
    RecordWriter v2;
    v2.Header(2, bm32Bit, 2, 1);
    v2.U8(1);
    v2.Stream(argb);

    for (bool package : {false, true}) {
        SCOPED_TRACE(package ? "package" : "archive");
        auto load = [&](const std::vector<uint8_t>& bytes, SBitmap& bm) {
            if (package) {
                ASSERT_EQ(LoadFromPackage(bytes, bm), 1);
            } else {
                ASSERT_EQ(LoadFromArchive(bytes, bm), "");
            }
        };
        SBitmap a;
        load(v1.bytes, a);
        ASSERT_NE(a.cTab, nullptr);
        EXPECT_EQ(a.cTab->count, 2);
        EXPECT_EQ((std::vector<int>{a.cTab->colors[0].red, a.cTab->colors[0].green, a.cTab->colors[0].blue,
                                    a.cTab->colors[0].alpha}),
                  (std::vector<int>{0xFF, 0x80, 0, 255}));
        EXPECT_EQ(a.cTab->colors[1].blue, 0x40);
        a.LockBits();
        EXPECT_EQ(a.GetIndexPixel(1, 0), 1);
        EXPECT_EQ(a.GetIndexPixel(3, 1), 1);
        EXPECT_EQ(a.GetIndexPixel(1, 1), 0);
        a.UnlockBits();

        for (const std::vector<uint8_t>* bytes : {&v0.bytes, &v2.bytes}) {
            SBitmap b;
            load(*bytes, b);
            EXPECT_EQ(b.transparent, 0);
            b.LockBits();
            RGBI p{};
            b.GetRGBPixel(1, 0, &p);
            EXPECT_EQ((std::vector<int>{p.alpha, p.red, p.green, p.blue}),
                      (std::vector<int>{255, 0x50, 0x60, 0x70}));
            b.UnlockBits();
        }
    }
}

TEST(SBitmapStore, CorruptRecordsFailCleanly) {
    SBitmap good;
    MakeRandomBitmap(good, bm4Bit, 70, 90, 11);
    std::vector<uint8_t> valid = StoreToArchive(good);

    RecordWriter tooManyColours;
    tooManyColours.Header(3, bm8Bit, 4, 4);
    tooManyColours.U8(0);
    tooManyColours.U16(257);

    RecordWriter huge; // 65535 x 65535 x 4 bytes
    huge.Header(3, bm32Bit, 65535, 65535);
    huge.U8(0);
    huge.U8(1);
    huge.U16(0);

    RecordWriter garbage;
    garbage.Header(3, bm32Bit, 8, 8);
    garbage.U8(0);
    garbage.U8(1);
    garbage.U16(6);
    for (uint8_t b : {0x78, 0x01, 0xFF, 0xEE, 0xDD, 0xCC}) {
        garbage.U8(b);
    }
    garbage.U16(0);

    RecordWriter longChunk;
    longChunk.Header(3, bm32Bit, 8, 8);
    longChunk.U8(0);
    longChunk.U8(1);
    longChunk.U16(2049);
    longChunk.bytes.resize(longChunk.bytes.size() + 2049, 0);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* archiveError;
    } cases[] = {{"colour count above 256", tooManyColours.bytes, "archive"},
                 {"pixels of 2^31 bytes or more", huge.bytes, "memory"},
                 {"garbage zlib", garbage.bytes, "memory"},
                 {"chunk longer than 2048", longChunk.bytes, "archive"},
                 {"stream cut short", std::vector<uint8_t>(valid.begin(), valid.end() - 40), "archive"},
                 {"no terminator", std::vector<uint8_t>(valid.begin(), valid.end() - 2), "archive"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SBitmap a;
        EXPECT_EQ(LoadFromArchive(c.bytes, a), c.archiveError);
        SBitmap b;
        EXPECT_EQ(LoadFromPackage(c.bytes, b), 0);
    }
}

TEST(SBitmapStore, EveryTruncationOfARecordFails) {
    SBitmap good;
    MakeRandomBitmap(good, bm2Bit, 16, 3, 5);
    std::vector<uint8_t> valid = StoreToArchive(good);
    for (size_t n = 0; n < valid.size(); n++) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> cut(valid.begin(), valid.begin() + long(n));
        SBitmap a;
        EXPECT_EQ(LoadFromArchive(cut, a), "archive");
        SBitmap b;
        EXPECT_EQ(LoadFromPackage(cut, b), 0);
    }
}

TEST(SBitmapStream, ExpandReadsChunksAndConsumesTheTerminator) {
    std::vector<uint8_t> data = RandomBytes(4100, 1);
    RecordWriter w;
    w.Stream(data);
    w.U8(0xA5); // what follows the stream
    CMemFile file(w.bytes.data(), UINT(w.bytes.size()));
    CArchive ar(&file, CArchive::load);
    std::vector<uint8_t> out(data.size());
    Expand(ar, out.data(), out.size());
    EXPECT_EQ(out, data);
    uint8_t next = 0;
    ar >> next;
    EXPECT_EQ(next, 0xA5);
}

TEST(SBitmapStream, CompressWritesChunksOfAtMost2048Bytes) {
    std::vector<uint8_t> data = RandomBytes(20000, 2);
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        Compress(ar, data.data(), data.size());
    }
    std::vector<uint8_t> stream = Contents(mem);
    size_t at = 0;
    int chunks = 0;
    for (;;) {
        ASSERT_LE(at + 2, stream.size());
        uint16_t n = uint16_t(stream[at] | stream[at + 1] << 8);
        at += 2;
        if (n == 0) {
            break;
        }
        EXPECT_LE(n, 2048);
        at += n;
        chunks++;
    }
    EXPECT_EQ(at, stream.size());
    EXPECT_GT(chunks, 9);
}

TEST(SBitmapCreate, IndexedFormatWithoutPaletteIsRefused) {
    SBitmap bm;
    EXPECT_NE(bm.Create(bm8Bit, 4, 4, nullptr), 0);
    EXPECT_EQ(bm.bitsHandle, nullptr);
    SBitmapCore core;
    core.PIInit();
    EXPECT_EQ(core.PICreate(bm2Bit, 4, 4, nullptr, false), 0);
    core.PIFree();
}

TEST(SBitmapCreate, AllocationFailureIsContained) {
    plat::mem::FailAllocationsAfter(0);
    SBitmapCore core;
    core.PIInit();
    EXPECT_EQ(core.PICreate(bm32Bit, 64, 64, nullptr, true), 0);
    core.PIFree();
    SBitmap bm;
    EXPECT_THROW(bm.Create(bm32Bit, 64, 64, nullptr), CMemoryException*);
    plat::mem::ResetTestHooks();

    bm.Create(bm32Bit, 16, 16, nullptr);
    plat::mem::FailAllocationsAfter(0);
    EXPECT_THROW(bm.AddBand(1000), CMemoryException*);
    plat::mem::ResetTestHooks();
    EXPECT_EQ(bm.height, 16);
}

TEST(SBitmapCreate, AddBandGrowsDownwardsWithClearedRows) {
    SBitmap bm;
    MakeRandomBitmap(bm, bm32Bit, 5, 4, 9);
    bm.bounds = SRECT{0, 100, 0, 80};
    std::vector<uint8_t> before = Pixels(bm);
    EXPECT_EQ(bm.AddBand(2), 2);
    EXPECT_EQ(bm.height, 6);
    EXPECT_EQ(bm.bounds.ymax, 120);
    std::vector<uint8_t> after = Pixels(bm);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_TRUE(
        std::all_of(after.begin() + long(before.size()), after.end(), [](uint8_t b) { return b == 0; }));
}

TEST(SBitmapCreate, PlainOneBitToolboxBitmap) {
    BitMap bits{};
    bits.rowBytes = 4;
    SBitmap bm;
    bm.Create(&bits, 30, 10);
    EXPECT_EQ(bm.bmFormat, bm1Bit);
    ASSERT_NE(bm.cTab, nullptr);
    EXPECT_EQ(bm.cTab->count, 2);
    uint32_t white, black;
    std::memcpy(&white, &bm.cTab->colors[0], 4);
    std::memcpy(&black, &bm.cTab->colors[1], 4);
    EXPECT_EQ(white, 0xFFFFFFFFu);
    EXPECT_EQ(black, 0xFF000000u);
    EXPECT_EQ(bm.bounds.xmax, 600);
    EXPECT_EQ(bm.bounds.ymax, 200);
    EXPECT_EQ(bm.transparent, 0);

    PixMap pm;
    bm.SetUpPixMap(&pm);
    EXPECT_EQ(pm.rowBytes & 0x3FFF, bm.rowBytes);
    EXPECT_EQ(pm.pixelSize, 1);
    EXPECT_EQ(pm.bounds.right, 30);
    EXPECT_EQ(pm.pmTable, bm.macCTab);
}

TEST(SBitmapCreate, ToolboxPixelMapsGiveFormatPaletteAndAlpha) {
    SColorTable t{};
    t.count = 3;
    t.colors[2] = RGB8{10, 20, 30, 0};
    CTabHandle ctab = CreateMacColorTable(&t);
    PixMap indexed{};
    indexed.rowBytes = int16_t(0x8000 | 8);
    indexed.pixelSize = 8;
    indexed.hRes = indexed.vRes = 144 << 16;
    indexed.pmTable = ctab;
    SBitmap a;
    a.Create(reinterpret_cast<const BitMap*>(&indexed), 8, 2);
    EXPECT_EQ(a.bmFormat, bm8Bit);
    ASSERT_NE(a.cTab, nullptr);
    EXPECT_TRUE(ColorTableEqual(a.cTab, &t));
    EXPECT_EQ(a.cTab->colors[2].alpha, 255);
    EXPECT_EQ(a.transparent, 0);
    EXPECT_EQ(a.bounds.xmax, 80); // 10 twips a pixel at 144 dots per inch
    DisposeHandle(reinterpret_cast<Handle>(ctab));

    PixMap direct = indexed;
    direct.pixelSize = 32;
    direct.cmpCount = 4;
    direct.pmTable = nullptr;
    SBitmap b;
    b.Create(reinterpret_cast<const BitMap*>(&direct), 2, 2);
    EXPECT_EQ(b.bmFormat, bm32Bit);
    EXPECT_EQ(b.transparent, 1);
}

TEST(SBitmapPixels, ReadsClampToTheEdges) {
    SBitmap bm;
    MakeRandomBitmap(bm, bm16Bit, 6, 3, 4);
    bm.LockBits();
    auto same = [&](int x, int y, int ex, int ey) {
        RGBI a{}, b{};
        bm.GetRGBPixel(x, y, &a);
        bm.GetRGBPixel(ex, ey, &b);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << x << "," << y;
        EXPECT_EQ(a.alpha, 255);
    };
    same(-5, -5, 0, 0);
    same(99, 1, 5, 1);
    same(2, 99, 2, 2);
    bm.UnlockBits();
}

TEST(SBitmapPixels, BilinearSampleIsExactAtPixelsAndBlendsBetween) {
    SColorTable palette{};
    palette.count = 2;
    palette.colors[0] = RGB8{0, 0, 0, 255};
    palette.colors[1] = RGB8{200, 100, 50, 255};
    SBitmap bm;
    bm.Create(bm8Bit, 2, 2, &palette);
    bm.LockBits();
    bm.baseAddr[0] = 0;
    bm.baseAddr[1] = 1;
    bm.baseAddr[bm.rowBytes] = 0;
    bm.baseAddr[bm.rowBytes + 1] = 1;
    BltInfo info{};
    info.baseAddr = bm.baseAddr;
    info.rowBytes = bm.rowBytes;
    info.palette = bm.cTab->colors;
    info.width = 2;
    info.height = 2;
    RGBI at{}, last{}, mid{};
    bm.GetSSRGBPixel(1 << 16, 0, &at, info);
    bm.GetSSRGBPixel((1 << 16) + 0x8000, 0x8000, &last, info); // the last column blends with itself
    bm.GetSSRGBPixel(0x8000, 0, &mid, info);
    bm.UnlockBits();
    EXPECT_EQ((std::vector<int>{at.blue, at.green, at.red, at.alpha}), (std::vector<int>{200, 100, 50, 255}));
    EXPECT_EQ(std::memcmp(&at, &last, sizeof at), 0);
    EXPECT_EQ((std::vector<int>{mid.blue, mid.green, mid.red, mid.alpha}),
              (std::vector<int>{100, 50, 25, 255}));
}

TEST(SBitmapAlpha, GuessAndAdjust) {
    struct Pixel {
        uint8_t a, r, g, b;
    };
    struct Case {
        const char* name;
        std::vector<Pixel> pixels;
        int kind;
        uint8_t colourRed;
    } cases[] = {
        {"opaque", {{255, 10, 20, 30}, {255, 1, 2, 3}}, 0, 0},
        {"clear white matte", {{255, 10, 20, 30}, {0, 255, 255, 255}}, 1, 255},
        {"unpremultiplied over black", {{128, 200, 0, 0}, {0, 0, 0, 0}}, 2, 0},
        {"premultiplied over black", {{128, 100, 0, 0}, {0, 0, 0, 0}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SBitmap bm;
        bm.Create(bm32Bit, int(c.pixels.size()), 1, nullptr);
        bm.LockBits();
        for (size_t i = 0; i < c.pixels.size(); i++) {
            uint8_t* p = bm.baseAddr + 4 * i;
            p[0] = c.pixels[i].b;
            p[1] = c.pixels[i].g;
            p[2] = c.pixels[i].r;
            p[3] = c.pixels[i].a;
        }
        bm.UnlockBits();
        int kind = -1;
        RGB8 colour{};
        bm.GuessAlpha(&kind, &colour, false);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(colour.red, c.colourRed);
    }

    SBitmap bm;
    EXPECT_EQ(bm.Create(bm32Bit, 2, 1, nullptr), 0);
    bm.LockBits();
    // A translucent pixel is premultiplied; an opaque one is left alone.
    const uint8_t px[8] = {0, 0, 255, 128, 10, 20, 30, 255};
    std::memcpy(bm.baseAddr, px, 8);
    bm.UnlockBits();
    bm.AdjustAlpha(2, RGB8{}, 0);
    bm.LockBits();
    EXPECT_EQ(bm.baseAddr[3], 129);
    EXPECT_EQ(bm.baseAddr[2], 127);
    EXPECT_TRUE(std::equal(px + 4, px + 8, bm.baseAddr + 4));
    bm.UnlockBits();
    EXPECT_EQ(bm.transparent, 1);
}

namespace {

// A DIB in one block: header, colour entries, rows.
std::vector<uint8_t> MakeDIB(int width, int height, int bitCount, int pelsPerMetre,
                             const std::vector<uint32_t>& colours, const std::vector<uint8_t>& rows) {
    tagBITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bitCount);
    h.biXPelsPerMeter = pelsPerMetre;
    h.biYPelsPerMeter = pelsPerMetre;
    h.biClrUsed = DWORD(colours.size());
    std::vector<uint8_t> dib(40);
    std::memcpy(dib.data(), &h, 40);
    for (uint32_t c : colours) {
        dib.insert(dib.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
    }
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

} // namespace

TEST(SBitmapDIB, BottomUp24BitRowsArePaddedAndFlipped) {
    // 3 pixels of 3 bytes, padded to 12 bytes a row; the first source row is the bottom one.
    std::vector<uint8_t> rows(24, 0);
    rows[0] = 1;
    rows[12] = 2;
    std::vector<uint8_t> dib = MakeDIB(3, 2, 24, 2835, {}, rows);
    SBitmap bm;
    bm.CreateFromDIB(reinterpret_cast<const tagBITMAPINFO*>(dib.data()), nullptr, nullptr);
    ASSERT_EQ(bm.bmFormat, bm32Bit);
    EXPECT_EQ(bm.bounds.xmax, 59);
    bm.LockBits();
    EXPECT_EQ(bm.baseAddr[0], 2);
    EXPECT_EQ(bm.baseAddr[bm.rowBytes], 1);
    EXPECT_EQ(bm.baseAddr[3], 255);
    bm.UnlockBits();
}

TEST(SBitmapDIB, ResolutionGivesTheBounds) {
    SBitmap bm;
    std::vector<uint8_t> dib = MakeDIB(100, -1, 32, 2835, {}, std::vector<uint8_t>(400, 0xFF));
    bm.CreateFromDIB(reinterpret_cast<const tagBITMAPINFO*>(dib.data()), nullptr, nullptr);
    EXPECT_EQ(bm.bounds.xmax, 1999);
    // Outside 20..1440 dots per inch the screen's 96 stands in.
    SBitmap screen;
    dib = MakeDIB(96, -1, 32, 5, {}, std::vector<uint8_t>(384, 0xFF));
    screen.CreateFromDIB(reinterpret_cast<const tagBITMAPINFO*>(dib.data()), nullptr, nullptr);
    EXPECT_NEAR(screen.bounds.xmax, 1440, 1);
}

TEST(SBitmapDIB, SubRectangleIsClampedAndTakesItsOwnPixels) {
    // A top-down 8-bit DIB 8 x 4 whose pixel (x, y) holds index y * 8 + x.
    std::vector<uint32_t> colours(32);
    std::vector<uint8_t> rows(32);
    for (int i = 0; i < 32; i++) {
        colours[size_t(i)] = uint32_t(i);
        rows[size_t(i)] = uint8_t(i);
    }
    std::vector<uint8_t> dib = MakeDIB(8, -4, 8, 2835, colours, rows);
    SRECT sub{5, 100, 2, 100};
    SBitmap bm;
    bm.CreateFromDIB(reinterpret_cast<const tagBITMAPINFO*>(dib.data()), nullptr, &sub);
    ASSERT_EQ(bm.width, 3);
    ASSERT_EQ(bm.height, 2);
    bm.LockBits();
    EXPECT_EQ(bm.GetIndexPixel(0, 0), 2 * 8 + 5);
    EXPECT_EQ(bm.GetIndexPixel(2, 1), 3 * 8 + 7);
    bm.UnlockBits();
}

TEST(SBitmapDIB, UnsupportedBitCountCreatesNothing) {
    std::vector<uint8_t> dib = MakeDIB(4, 4, 2, 2835, {}, std::vector<uint8_t>(16, 0));
    SBitmap bm;
    bm.CreateFromDIB(reinterpret_cast<const tagBITMAPINFO*>(dib.data()), nullptr, nullptr);
    EXPECT_EQ(bm.bitsHandle, nullptr);
    EXPECT_EQ(bm.bmFormat, bm1Bit);
}
