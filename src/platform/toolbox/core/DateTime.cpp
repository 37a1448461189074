#include "platform/toolbox/core/DateTime.h"

#include "platform/host/HostClock.h"

#include <ctime>

namespace {

// The host's clock: virtual time on the headless host, so that tests can move it.
uint64_t MonotonicNanoseconds() {
    return HostClock::Nanoseconds();
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = yoe + era * 400 + (*m <= 2);
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The zone offset [s] at a UTC instant given as Unix seconds.
bool ZoneOffsetAt(int64_t unixSecs, int64_t* offset) {
    const time_t t = time_t(unixSecs);
    tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return false;
    *offset = local.tm_gmtoff;
    return true;
}

} // namespace

uint32_t TickCount() {
    return uint32_t(MonotonicNanoseconds() * 60u / 1000000000u);
}

uint64_t Microseconds() {
    return MonotonicNanoseconds() / 1000u;
}

int64_t GetCurrentUTCSeconds() {
    return int64_t(time(nullptr)) + kMacEpochToUnix;
}

void GetDateTime(uint32_t* secs) {
    int64_t local = 0;
    if (ConvertUTCToLocalSeconds(GetCurrentUTCSeconds(), &local) != 0)
        local = GetCurrentUTCSeconds();
    *secs = uint32_t(local);
}

int64_t DateToSeconds64(const DateTimeRec& date) {
    // Out-of-range fields carry over, as the toolbox does.
    int64_t month = date.month - 1;
    const int64_t year = date.year + FloorDiv(month, 12);
    month -= FloorDiv(month, 12) * 12;
    const int64_t days = DaysFromCivil(year, month + 1, 1) + (date.day - 1) - DaysFromCivil(1904, 1, 1);
    return days * 86400 + int64_t(date.hour) * 3600 + int64_t(date.minute) * 60 + date.second;
}

void SecondsToDate64(int64_t secs, DateTimeRec* date) {
    const int64_t days = FloorDiv(secs, 86400);
    const int64_t rest = secs - days * 86400;
    int64_t y = 0, m = 0, d = 0;
    const int64_t unixDays = days + DaysFromCivil(1904, 1, 1);
    CivilFromDays(unixDays, &y, &m, &d);
    date->year = int16_t(y);
    date->month = int16_t(m);
    date->day = int16_t(d);
    date->hour = int16_t(rest / 3600);
    date->minute = int16_t(rest / 60 % 60);
    date->second = int16_t(rest % 60);
    // 1970-01-01 was a Thursday (5 with Sunday = 1).
    date->dayOfWeek = int16_t((unixDays % 7 + 7 + 4) % 7 + 1);
}

void DateToSeconds(const DateTimeRec* date, uint32_t* secs) {
    *secs = uint32_t(DateToSeconds64(*date));
}

void SecondsToDate(uint32_t secs, DateTimeRec* date) {
    SecondsToDate64(int64_t(secs), date);
}

int16_t ConvertUTCToLocalSeconds(int64_t utcSecs, int64_t* localSecs) {
    int64_t offset = 0;
    if (!ZoneOffsetAt(utcSecs - kMacEpochToUnix, &offset))
        return -50;
    *localSecs = utcSecs + offset;
    return 0;
}

int16_t ConvertLocalToUTCSeconds(int64_t localSecs, int64_t* utcSecs) {
    // The offset at the guessed instant, refined once so that a zone change between the
    // two readings is honoured.
    int64_t offset = 0;
    if (!ZoneOffsetAt(localSecs - kMacEpochToUnix, &offset))
        return -50;
    int64_t refined = 0;
    if (!ZoneOffsetAt(localSecs - offset - kMacEpochToUnix, &refined))
        return -50;
    *utcSecs = localSecs - refined;
    return 0;
}
