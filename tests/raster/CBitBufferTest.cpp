#include "raster/CBitBuffer.h"

#include "framework/objects/WinDef.h"
#include "platform/host/HeadlessScreen.h"
#include "platform/toolbox/core/MacMemory.h"
#include "raster/SColorInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

SColorInfo* GreyInfo() {
    SColorTable t{};
    t.count = 256;
    for (int i = 0; i < 256; i++) {
        t.colors[i] = RGB8{uint8_t(i), uint8_t(i), uint8_t(i), 255};
    }
    return GetColorInfo(&t);
}

} // namespace

TEST(CBitBufferCreate, EveryDepthGivesItsFormat) {
    struct Case {
        int depth, format, rowBytes;
    } cases[] = {{1, 0, 4}, {2, 1, 4}, {4, 2, 8}, {8, 3, 12}, {16, 4, 24}, {32, 7, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CBitBuffer buf;
        ASSERT_EQ(buf.CreateBits(c.depth, nullptr, 12, 3), 1);
        EXPECT_EQ(buf.pixelFormat, c.format);
        EXPECT_EQ(buf.depth, c.depth);
        EXPECT_EQ(buf.rowBytes, c.rowBytes);
        EXPECT_EQ(buf.colorInfo != nullptr, c.depth <= 8);
        EXPECT_EQ(buf.rawBits, 0);
    }
}

TEST(CBitBufferCreate, IndexedBufferSharesThePaletteOfItsInfo) {
    SColorInfo* info = GreyInfo();
    {
        CBitBuffer buf;
        ASSERT_EQ(buf.CreateBits(8, info, 10, 20), 1);
        EXPECT_EQ(buf.width, 10);
        EXPECT_EQ(buf.height, 20);
        EXPECT_EQ(buf.pixelFormat, 3);
        EXPECT_EQ(buf.colorInfo, info);
        EXPECT_EQ(info->refCount, 2);
    }
    EXPECT_EQ(info->refCount, 1);
    ReleaseColorInfo(info);
}

TEST(CBitBufferLock, LockingFollowsThePixelStore) {
    CBitBuffer empty;
    EXPECT_EQ(empty.LockBits(), 0);

    CBitBuffer world;
    ASSERT_EQ(world.CreateBits(32, nullptr, 4, 4), 1);
    EXPECT_EQ(world.baseAddr, nullptr);
    ASSERT_EQ(world.LockBits(), 1);
    ASSERT_EQ(world.LockBits(), 1);
    EXPECT_NE(world.baseAddr, nullptr);
    EXPECT_EQ(world.UnlockBits(), 1);
    EXPECT_EQ(world.UnlockBits(), 0);
    EXPECT_EQ(world.baseAddr, nullptr);
}

TEST(CBitBufferRaw, SmallBuffersUseAWorldLargeOnesPlainMemory) {
    struct Case {
        int width, format;
        bool keepsBase;
    } cases[] = {{16, 7, false}, {5000, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CBitBuffer buf;
        ASSERT_EQ(buf.CreateRawBits(c.width, 2), 1);
        EXPECT_EQ(buf.rawBits, 1);
        EXPECT_EQ(buf.pixelFormat, c.format);
        EXPECT_EQ(buf.rowBytes, 4 * c.width);
        ASSERT_EQ(buf.LockBits(), 1);
        uint8_t* base = buf.baseAddr;
        EXPECT_TRUE(std::all_of(base, base + 8 * c.width, [](uint8_t b) { return b == 0; }));
        buf.UnlockBits();
        EXPECT_EQ(buf.baseAddr != nullptr, c.keepsBase);
    }
}

TEST(CBitBufferRaw, FreeingALockedWorldBufferLeavesTheWorldsPixelsToTheWorld) {
    CBitBuffer buf;
    ASSERT_EQ(buf.CreateRawBits(8, 8), 1);
    ASSERT_EQ(buf.LockBits(), 1);
    buf.FreeBits(); // the sanitizer would flag freeing the world's pixels as plain memory
    EXPECT_EQ(buf.baseAddr, nullptr);
    EXPECT_EQ(buf.gWorld, nullptr);
}

TEST(CBitBufferRaw, AllocationFailureAnswersZero) {
    plat::mem::FailAllocationsAfter(0);
    CBitBuffer buf;
    EXPECT_EQ(buf.CreateRawBits(64, 64), 0);
    EXPECT_EQ(buf.CreateBits(32, nullptr, 64, 64), 0);
    plat::mem::ResetTestHooks();
    EXPECT_EQ(buf.LockBits(), 0);
}

TEST(CBitBufferScreen, PurgedPixelsMustBeMadeAgain) {
    CBitBuffer buf;
    buf.purgeable = 1;
    ASSERT_EQ(buf.CreateScreenBits(tagRECT{10, 20, 30, 25}), 1);
    EXPECT_EQ(buf.pixelOffset, -10);
    EXPECT_EQ(buf.BitsValid(), 1);
    ASSERT_TRUE(buf.LockBits());
    EXPECT_FALSE(plat::PurgeGWorld(buf.gWorld)); // locked pixels stay
    buf.UnlockBits();
    EXPECT_TRUE(plat::PurgeGWorld(buf.gWorld));
    EXPECT_EQ(buf.LockBits(), 0);
    EXPECT_EQ(buf.BitsValid(), 0);
    buf.UpdateScreenBits(tagRECT{10, 20, 30, 25});
    EXPECT_EQ(buf.gWorld, nullptr);
}

TEST(CBitBufferScreen, UpdateKeepsOnlyAnUnchangedBuffer) {
    struct Case {
        const char* name;
        tagRECT rect;
        bool changeScreenTable;
        bool kept;
    } cases[] = {{"same size", {0, 0, 40, 30}, false, true},
                 {"moved", {5, 5, 45, 35}, false, true},
                 {"other size", {0, 0, 41, 30}, false, false},
                 {"screen colours changed", {0, 0, 40, 30}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitBuffer buf;
        ASSERT_EQ(buf.CreateScreenBits(tagRECT{0, 0, 40, 30}), 1);
        if (c.changeScreenTable) {
            plat::MainDevice()->iTabSeed++;
        }
        buf.UpdateScreenBits(c.rect);
        EXPECT_EQ(buf.gWorld != nullptr, c.kept);
    }
}

TEST(CBitBufferScreen, CopyToScreenInSourceAndTransparentModes) {
    plat::HeadlessScreen& screen = plat::HeadlessScreen::Main();
    screen.Fill(0xFF0000FF);
    CBitBuffer buf;
    ASSERT_EQ(buf.CreateBits(32, nullptr, 4, 4), 1);
    ASSERT_EQ(buf.LockBits(), 1);
    for (int y = 0; y < 4; y++) {
        auto* row = reinterpret_cast<uint32_t*>(buf.baseAddr + y * buf.rowBytes);
        for (int x = 0; x < 4; x++) {
            row[x] = x == y ? 0xFFFFFFFF : 0xFF000000 | uint32_t(x * 16 + y);
        }
    }
    buf.UnlockBits();

    // The buffer's rectangle at (1, 1), 2 x 2, onto the screen at (100, 50).
    EXPECT_EQ(buf.CopyToScreen(tagRECT{100, 50, 102, 52}, 1, 1, srcCopy), 0);
    EXPECT_EQ(screen.PixelAt(100, 50), 0xFFFFFFFFu);
    EXPECT_EQ(screen.PixelAt(101, 50), 0xFF000000u | (2 * 16 + 1));
    EXPECT_EQ(screen.PixelAt(102, 50), 0xFF0000FFu);

    screen.Fill(0xFF0000FF);
    buf.CopyToScreen(tagRECT{0, 0, 4, 4}, 0, 0, transparent);
    EXPECT_EQ(screen.PixelAt(1, 1), 0xFF0000FFu); // white source pixels are left out
    EXPECT_EQ(screen.PixelAt(2, 1), 0xFF000000u | (2 * 16 + 1));
}

TEST(CBitBufferScreen, IndexedPixelsReachTheScreenThroughThePalette) {
    SColorTable t{};
    t.count = 2;
    t.colors[0] = RGB8{0, 0, 0, 255};
    t.colors[1] = RGB8{0x30, 0x20, 0x10, 255};
    SColorInfo* info = GetColorInfo(&t);
    CBitBuffer buf;
    ASSERT_EQ(buf.CreateBits(8, info, 8, 1), 1);
    ASSERT_EQ(buf.LockBits(), 1);
    buf.baseAddr[1] = 1;
    buf.UnlockBits();
    buf.CopyToScreen(tagRECT{0, 0, 8, 1}, 0, 0, srcCopy);
    EXPECT_EQ(plat::HeadlessScreen::Main().PixelAt(1, 0), 0xFF102030u);
    EXPECT_EQ(plat::HeadlessScreen::Main().PixelAt(0, 0), 0xFF000000u);
    ReleaseColorInfo(info);
}
