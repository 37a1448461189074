#include "utility/appservices/BusyInfo.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(BusyInfoTest, LoadsEightDistinctFramesAndRewinds) {
    theBusyInfo.frame = 5;
    theBusyInfo.timer = 1234;
    InitBusyInfo();
    EXPECT_EQ(theBusyInfo.frame, 0);
    EXPECT_EQ(theBusyInfo.timer, 0);
    for (int i = 0; i < BusyInfo::kFrames; ++i) {
        SCOPED_TRACE(i);
        const Cursor& c = theBusyInfo.cursors[i];
        EXPECT_EQ(std::memcmp(&c, *GetCursor(int16_t(5000 + i)), sizeof(Cursor)), 0);
        bool anyInk = false;
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(c.data[row] & ~c.mask[row], 0); // every inked pixel is masked in
            anyInk = anyInk || c.data[row] != 0;
        }
        EXPECT_TRUE(anyInk);
        EXPECT_TRUE(c.hotSpot.h >= 0 && c.hotSpot.h < 16 && c.hotSpot.v >= 0 && c.hotSpot.v < 16);
        const Cursor& next = theBusyInfo.cursors[(i + 1) % BusyInfo::kFrames];
        EXPECT_NE(std::memcmp(c.data, next.data, sizeof(c.data)), 0); // the hand moves every frame
    }
    EXPECT_EQ(GetCursor(4999), nullptr);
    EXPECT_EQ(GetCursor(5008), nullptr);
}
