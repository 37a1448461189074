#include <gtest/gtest.h>

#include <cstdint>

// The stored formats assume these sizes; a toolchain that breaks them must fail loudly.
TEST(BuildSanity, PlatformTypeSizes) {
    EXPECT_EQ(sizeof(std::int32_t), 4u);
    EXPECT_EQ(sizeof(char16_t), 2u);
    EXPECT_EQ(sizeof(unsigned short), 2u);
}
