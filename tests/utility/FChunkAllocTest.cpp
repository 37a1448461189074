#include "utility/collections/FChunkAlloc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

TEST(FChunkAllocTest, SlotSizeRoundsTheBlockUpAndAddsAHeader) {
    struct Case {
        int block, slot;
    } cases[] = {{1, 8}, {4, 8}, {5, 12}, {8, 12}, {9, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(FChunkAlloc(c.block, 4, false, 0).GetSlotSize(), c.slot);
    }
}

TEST(FChunkAllocTest, BlocksKeepTheAlignmentOfAnyTypeAndDoNotOverlap) {
    for (int size : {1, 13, 24, 100}) {
        SCOPED_TRACE(size);
        FChunkAlloc pool(size, 3, false, 0);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 7; ++i) {
            blocks.push_back(static_cast<unsigned char*>(pool.Alloc()));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks.back()) % alignof(std::max_align_t), 0u);
            std::memset(blocks.back(), i, size_t(size));
        }
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(blocks[size_t(i)][0], i);
            EXPECT_EQ(blocks[size_t(i)][size - 1], i);
            pool.Free(blocks[size_t(i)]);
        }
    }
}

TEST(FChunkAllocTest, EmptyChunkIsReleasedUnlessItIsTheOnlyRoom) {
    FChunkAlloc pool(16, 4, false, 0x08080808);
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) {
        blocks.push_back(pool.Alloc());
        std::memset(blocks.back(), i, 16);
    }
    EXPECT_EQ(pool.GetChunkCount(), 2);
    // The second chunk is current and the only one with room: it stays.
    pool.Free(blocks[4]);
    EXPECT_EQ(pool.GetChunkCount(), 2);
    blocks[4] = pool.Alloc();
    // Once the first chunk has room, emptying the second releases it.
    pool.Free(blocks[0]);
    pool.Free(blocks[4]);
    EXPECT_EQ(pool.GetChunkCount(), 1);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(static_cast<unsigned char*>(blocks[size_t(i)])[15], i);
        pool.Free(blocks[size_t(i)]);
    }
}

TEST(FChunkAllocTest, KeptChunksRefillOldestFirst) {
    FChunkAlloc pool(8, 2, true, 0);
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    void* c = pool.Alloc();
    pool.Free(c);
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.GetChunkCount(), 2);
    void* again = pool.Alloc();
    EXPECT_TRUE(again == a || again == b);
    pool.Free(again);
}

TEST(FChunkAllocTest, PlexChainLinksNewBlocksInFront) {
    FPlex* head = nullptr;
    FPlex* first = FPlex::Create(head, 10, 8);
    FPlex* second = FPlex::Create(head, 10, 8);
    EXPECT_EQ(head, second);
    EXPECT_EQ(second->next, first);
    std::memset(first->data(), 0, 80);
    head->FreeDataChain();
}
