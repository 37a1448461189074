#include "platform/toolbox/core/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, CalendarRoundTrips) {
    struct Case {
        DateTimeRec date;
        int64_t seconds;
    } cases[] = {
        {{1904, 1, 1, 0, 0, 0, 6}, 0},              // a Friday
        {{1970, 1, 1, 0, 0, 0, 5}, 2082844800},     // a Thursday
        {{2000, 2, 29, 12, 30, 15, 3}, 3034672215}, // a leap day, Tuesday
        {{2040, 2, 6, 6, 28, 16, 2}, 4294967296},   // where 32 bits run out, Monday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DateToSeconds64(c.date), c.seconds);
        DateTimeRec back{};
        SecondsToDate64(c.seconds, &back);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
        EXPECT_EQ(back.hour, c.date.hour);
        EXPECT_EQ(back.minute, c.date.minute);
        EXPECT_EQ(back.second, c.date.second);
        EXPECT_EQ(back.dayOfWeek, c.date.dayOfWeek);
    }
    // Fields out of range carry over.
    const DateTimeRec overflow{2023, 13, 1, 0, 0, 0, 0};
    const DateTimeRec next{2024, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(DateToSeconds64(overflow), DateToSeconds64(next));
}

TEST(DateTime, Clocks) {
    const uint64_t a = Microseconds();
    const uint32_t t = TickCount();
    const uint64_t b = Microseconds();
    EXPECT_LE(a, b);
    EXPECT_LE(TickCount() - t, 1u);
    uint32_t now = 0;
    GetDateTime(&now);
    EXPECT_GT(now, 3786825600u); // after 2024
}
