#pragma once

#include <cstdint>

// The toolbox clocks and calendar over the host's monotonic clock and time zone.
// Mac seconds count from midnight at the start of 1 January 1904; "local" seconds are
// wall-clock seconds in the machine's zone, "UTC" seconds are zone-free.

constexpr uint32_t kMacEpochToUnix = 2082844800u; // [s] 1904-01-01 to 1970-01-01

struct UTCDateTime {
    uint16_t highSeconds;
    uint32_t lowSeconds;
    uint16_t fraction;
};

// The toolbox's calendar record: month 1..12, day 1..31, dayOfWeek 1 = Sunday .. 7 = Saturday.
struct DateTimeRec {
    int16_t year;
    int16_t month;
    int16_t day;
    int16_t hour;
    int16_t minute;
    int16_t second;
    int16_t dayOfWeek;
};

// [1/60 s] since an arbitrary start, wrapping at 32 bits.
uint32_t TickCount();
// [µs] on the monotonic clock.
uint64_t Microseconds();

// The current local time as Mac seconds (low 32 bits).
void GetDateTime(uint32_t* secs);
// The current UTC time as Mac seconds (full width).
int64_t GetCurrentUTCSeconds();

// Calendar arithmetic on local seconds; no zone is involved. Seconds wrap at 32 bits.
void DateToSeconds(const DateTimeRec* date, uint32_t* secs);
void SecondsToDate(uint32_t secs, DateTimeRec* date);
// 64-bit forms for callers that keep both words of a time.
int64_t DateToSeconds64(const DateTimeRec& date);
void SecondsToDate64(int64_t secs, DateTimeRec* date);

// UTC <-> local through the host zone at that instant; 0 on success, -50 for a time the host cannot convert.
int16_t ConvertUTCToLocalSeconds(int64_t utcSecs, int64_t* localSecs);
int16_t ConvertLocalToUTCSeconds(int64_t localSecs, int64_t* utcSecs);
