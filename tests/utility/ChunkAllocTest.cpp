#include "platform/toolbox/core/MacMemory.h"
#include "utility/collections/ChunkAlloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

class ChunkAllocTest : public ::testing::Test {
protected:
    void SetUp() override { m_baseline = plat::mem::BytesInUse(); }
    void TearDown() override { plat::mem::ResetTestHooks(); }
    size_t InUse() const { return plat::mem::BytesInUse() - m_baseline; }
    size_t m_baseline = 0;
};

} // namespace

TEST_F(ChunkAllocTest, BlocksAreDistinctWritableAndGivenBack) {
    ChunkAlloc pool(36, 10, 0, 0x22222222);
    std::vector<void*> blocks;
    std::set<void*> distinct;
    for (int i = 0; i < 35; ++i) {
        void* b = pool.Alloc();
        ASSERT_NE(b, nullptr);
        std::memset(b, i, 36);
        blocks.push_back(b);
        distinct.insert(b);
    }
    EXPECT_EQ(distinct.size(), blocks.size());
    for (int i = 0; i < 35; ++i) {
        const auto* bytes = static_cast<unsigned char*>(blocks[size_t(i)]);
        ASSERT_EQ(bytes[0], i);
        ASSERT_EQ(bytes[35], i);
    }
    EXPECT_GT(InUse(), 0u);
    for (void* b : blocks) {
        pool.Free(b);
    }
    EXPECT_EQ(InUse(), 0u); // chunks go as they empty
    pool.Free(nullptr);
}

TEST_F(ChunkAllocTest, KeptChunksWaitForFreeEmpties) {
    ChunkAlloc pool(16, 4, 1, 0x55555555);
    std::vector<void*> blocks;
    for (int i = 0; i < 9; ++i) {
        blocks.push_back(pool.Alloc());
    }
    const size_t threeChunks = InUse();
    for (int i = 0; i < 8; ++i) {
        pool.Free(blocks[size_t(i)]);
    }
    EXPECT_EQ(InUse(), threeChunks);
    pool.FreeEmpties();
    EXPECT_EQ(InUse(), threeChunks / 3); // the chunk still in use stays
    void* again = pool.Alloc();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(InUse(), threeChunks / 3);
}

TEST_F(ChunkAllocTest, AllocationPrefersOlderChunks) {
    ChunkAlloc pool(8, 2, 1, 0);
    void* a0 = pool.Alloc();
    pool.Alloc();
    void* b0 = pool.Alloc(); // second chunk
    pool.Free(a0);
    EXPECT_EQ(pool.Alloc(), a0);
    pool.Free(b0);
    EXPECT_EQ(pool.Alloc(), b0);
}

TEST_F(ChunkAllocTest, ExhaustionAnswersNullButFreeBlocksStillServe) {
    ChunkAlloc pool(24, 2, 0, 0);
    void* a = pool.Alloc();
    plat::mem::FailAllocationsAfter(0);
    void* b = pool.Alloc();
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(pool.Alloc(), nullptr);
    pool.Free(a);
    EXPECT_EQ(pool.Alloc(), a);
}

TEST_F(ChunkAllocTest, DestructionReleasesBlocksStillInUse) {
    {
        ChunkAlloc pool(100, 3, 1, 0);
        for (int i = 0; i < 7; ++i) {
            pool.Alloc();
        }
    }
    EXPECT_EQ(InUse(), 0u);
}
