#include "player/script/RandomNumber.h"

#include <gtest/gtest.h>

TEST(RandomNumberTest, OneSeedGivesOneSequence) {
    // Worked out by hand from the register and mixing steps.
    uint32_t reg = 12345;
    EXPECT_EQ(NextRandomNumber(&reg), 1342973806);
    EXPECT_EQ(reg, (12345u >> 1) ^ 0xA3000000u);
    EXPECT_EQ(NextRandomNumber(&reg), 30870055);
    EXPECT_EQ(NextRandomNumber(&reg), 1087021010);
}

TEST(RandomNumberTest, SharedGeneratorMovesAndStaysNonNegative) {
    int32_t first = GenerateRandomNumber();
    bool changed = false;
    for (int i = 0; i < 100; ++i) {
        int32_t value = GenerateRandomNumber();
        EXPECT_GE(value, 0);
        changed = changed || value != first;
    }
    EXPECT_TRUE(changed);
}
