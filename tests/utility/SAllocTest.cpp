#include "utility/collections/SAlloc.h"

#include <gtest/gtest.h>


TEST(SAllocTest, ZeroSizesGiveAndTakeNull) {
    void* p = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(SAlloc(0, &p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(SResize(0, &p), 0); // null stays null
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(SAlloc(16, &p), 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(SResize(0, &p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(SFree(nullptr), 0);
}

TEST(SAllocTest, ResizeKeepsContentsAndAllocatesFromNull) {
    int* table = nullptr;
    for (int n = 1; n <= 100; ++n) {
        ASSERT_EQ(SResize(static_cast<unsigned long>(n * sizeof(int)), &table), 0);
        table[n - 1] = n;
    }
    for (int n = 1; n <= 100; ++n)
        ASSERT_EQ(table[n - 1], n);
    EXPECT_EQ(SFree(table), 0);
}
