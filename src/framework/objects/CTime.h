#pragma once

#include "framework/archive/WinFileTypes.h"
#include "imported/coretypes/CString.h"
#include "platform/toolbox/core/DateTime.h"

#include <cstdint>

// A difference of two times [s].
class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(int32_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(int32_t days, int hours, int minutes, int seconds)
        : m_timeSpan(int32_t(uint32_t(days) * 86400u + uint32_t(hours) * 3600u + uint32_t(minutes) * 60u +
                             uint32_t(seconds))) {}

    int32_t GetTotalSeconds() const { return m_timeSpan; }
    bool operator>(CTimeSpan other) const { return m_timeSpan > other.m_timeSpan; }

private:
    int32_t m_timeSpan = 0;
};

// A point in time: local seconds since midnight at the start of 1 January 1904. The value 0
// stands for "no time" in file status records. Values compare as unsigned numbers.
class CTime {
public:
    CTime() = default;
    // Year, month (1-12), day, hour, minute, second; the daylight-saving flag is not used.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);
    // From POSIX time (UTC seconds since 1970).
    explicit CTime(int32_t posixTime);
    // From the first word of a file time (UTC seconds since 1904).
    CTime(const FILETIME& ft, int nDST);
    CTime& operator=(int32_t posixTime);

    // The local value of the low 32 bits of a UTC time.
    void SetFromUTCDateTime(const UTCDateTime* utc);
    void GetUTCDateTime(UTCDateTime* utc) const;
    // The POSIX time.
    int32_t GetTime() const;
    uint32_t GetMacSeconds() const { return m_time; }
    static CTime FromMacSeconds(uint32_t secs);
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    static CTime GetCurrentTime();
    // The C library's time formatting; an empty string when the text needs more than 255 units.
    CString Format(const unsigned short* pFormat) const;

    CTime operator+(CTimeSpan span) const {
        return FromMacSeconds(m_time + uint32_t(span.GetTotalSeconds()));
    }
    CTime& operator+=(CTimeSpan span) {
        m_time += uint32_t(span.GetTotalSeconds());
        return *this;
    }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(int32_t(m_time - other.m_time)); }
    bool operator==(CTime other) const { return m_time == other.m_time; }
    bool operator!=(CTime other) const { return m_time != other.m_time; }
    bool operator<(CTime other) const { return m_time < other.m_time; }
    bool operator>(CTime other) const { return m_time > other.m_time; }

private:
    DateTimeRec GetDate() const;

    uint32_t m_time = 0;
};
