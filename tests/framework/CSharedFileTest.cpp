#include "framework/application/AfxGlobals.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CSharedFile.h"
#include "framework/exceptions/CMemoryException.h"
#include "platform/toolbox/core/MacMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

HGLOBAL BlockWith(const char* text) {
    const size_t n = std::strlen(text);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    return h;
}

} // namespace

TEST(CSharedFile, DetachHandsOverABlockCutToTheLength) {
    const std::size_t before = plat::mem::BytesInUse();
    HGLOBAL detached = nullptr;
    {
        CSharedFile file(GMEM_MOVEABLE | 0x2000 | GMEM_ZEROINIT);
        std::vector<BYTE> data(5000, 9);
        file.Write(data.data(), UINT(data.size()));
        EXPECT_EQ(file.GetBufferSize(), 8192u);
        file.Seek(10, CFile::begin);
        detached = file.Detach();
        ASSERT_NE(detached, nullptr);
        EXPECT_EQ(file.GetPosition(), 10u);
        EXPECT_EQ(file.GetLength(), 5000u);
        EXPECT_EQ(file.GetBufferSize(), 0u);
        EXPECT_EQ(file.Detach(), nullptr);
    }
    // The file's end left the block alone.
    ASSERT_EQ(GlobalSize(detached), 5000u);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(detached));
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[4999], 9);
    GlobalUnlock(detached);
    EXPECT_EQ(GlobalFree(detached), nullptr);
    EXPECT_EQ(plat::mem::BytesInUse(), before);
}

TEST(CSharedFile, AdoptedBlocksGrowOnlyWhenAllowed) {
    const std::size_t before = plat::mem::BytesInUse();
    {
        CSharedFile fixed;
        fixed.SetHandle(BlockWith("abcdef"), FALSE);
        EXPECT_EQ(fixed.GetLength(), 6u);
        char text[8] = {};
        EXPECT_EQ(fixed.Read(text, 8), 6u);
        EXPECT_STREQ(text, "abcdef");
        fixed.Seek(2, CFile::begin);
        fixed.Write("XY", 2); // inside the block
        EXPECT_THROW(fixed.Write("0123456789", 10), CMemoryException*);
        fixed.Seek(0, CFile::begin);
        EXPECT_EQ(fixed.Read(text, 8), 6u);
        EXPECT_STREQ(text, "abXYef");

        // A second handle replaces the first, which is released.
        CSharedFile growing;
        growing.SetHandle(BlockWith("zz"), TRUE);
        growing.SetHandle(BlockWith("abc"), TRUE);
        growing.Seek(0, CFile::end);
        growing.Write("defg", 4);
        EXPECT_EQ(growing.GetLength(), 7u);
        HGLOBAL h = growing.Detach();
        EXPECT_EQ(std::memcmp(GlobalLock(h), "abcdefg", 7), 0);
        GlobalFree(h);
    }
    EXPECT_EQ(plat::mem::BytesInUse(), before);
}

TEST(CSharedFile, FailedAllocationsThrowTheMemoryException) {
    CSharedFile file;
    plat::mem::FailAllocationsAfter(0);
    EXPECT_THROW(file.Write("x", 1), CMemoryException*);
    plat::mem::ResetTestHooks();
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("x", 1);
    EXPECT_EQ(file.GetLength(), 1u);
}

TEST(CSharedFile, CarriesAnArchiveAcrossOwners) {
    HGLOBAL h = nullptr;
    {
        CSharedFile out;
        CArchive ar(&out, CArchive::store);
        for (int i = 0; i < 3000; ++i)
            ar << i;
        ar.Close();
        h = out.Detach();
    }
    ASSERT_EQ(GlobalSize(h), 12000u);
    CSharedFile in;
    in.SetHandle(h, FALSE);
    CArchive ar(&in, CArchive::load);
    int value = -1;
    for (int i = 0; i < 3000; ++i)
        ar >> value;
    EXPECT_EQ(value, 2999);
}
