#include "utility/images/ImageData.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageData, MaskClearsTheTransparentIndexOfEightBitWorldsOnly) {
    const Rect bounds{0, 0, 3, 10};
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), 0);
    PixMapHandle pixels = GetGWorldPixMap(world);
    uint8_t* base = GetPixBaseAddr(pixels);
    const size_t rowBytes = static_cast<size_t>((*pixels)->rowBytes & 0x3FFF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            base[y * rowBytes + x] = (x == 9 || (x == 0 && y == 1)) ? 7 : 1;

    GWorldPtr mask = nullptr;
    int32_t count = -1;
    ASSERT_EQ(ImageData::CreateImageMask(world, &mask, 7, &count, bounds), 0);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(count, 4);
    PixMapHandle bits = GetGWorldPixMap(mask);
    const uint8_t* maskBase = GetPixBaseAddr(bits);
    const size_t maskRowBytes = static_cast<size_t>((*bits)->rowBytes & 0x3FFF);
    EXPECT_EQ(maskBase[0], 0xFF);
    EXPECT_EQ(maskBase[1] & 0xC0, 0x80);         // x = 9 is transparent, x = 8 opaque
    EXPECT_EQ(maskBase[maskRowBytes] & 0x80, 0); // (0, 1)
    DisposeGWorld(mask);

    GWorldPtr deep = nullptr;
    ASSERT_EQ(NewGWorld(&deep, 32, &bounds, nullptr, nullptr, 0), 0);
    mask = nullptr;
    EXPECT_EQ(ImageData::CreateImageMask(deep, &mask, 7, &count, bounds), 0);
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(count, 0);
    DisposeGWorld(deep);
    DisposeGWorld(world);
}

TEST(ImageData, ImageRectIsTheImageSize) {
    ImageData image;
    image.m_width = 16;
    image.m_height = 12;
    EXPECT_EQ(image.GetImageRect(nullptr), 0);
    tagRECT rect{5, 5, 5, 5};
    EXPECT_EQ(image.GetImageRect(&rect), 1);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 16);
    EXPECT_EQ(rect.bottom, 12);
}

} // namespace
