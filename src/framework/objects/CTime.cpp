#include "framework/objects/CTime.h"

#include <ctime>
#include <cwchar>
#include <string>

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int) {
    const DateTimeRec date{
        int16_t(nYear), int16_t(nMonth), int16_t(nDay), int16_t(nHour), int16_t(nMin), int16_t(nSec), 0};
    DateToSeconds(&date, &m_time);
}

CTime::CTime(const SYSTEMTIME& st, int) {
    const DateTimeRec date{int16_t(st.wYear),   int16_t(st.wMonth),  int16_t(st.wDay),      int16_t(st.wHour),
                           int16_t(st.wMinute), int16_t(st.wSecond), int16_t(st.wDayOfWeek)};
    DateToSeconds(&date, &m_time);
}

CTime::CTime(int32_t posixTime) {
    *this = posixTime;
}

CTime::CTime(const FILETIME& ft, int) {
    int64_t local = 0;
    if (ConvertUTCToLocalSeconds(int64_t(ft.dwLowDateTime), &local) == 0)
        m_time = uint32_t(local);
}

CTime& CTime::operator=(int32_t posixTime) {
    m_time = 0;
    int64_t local = 0;
    if (ConvertUTCToLocalSeconds(int64_t(posixTime) + kMacEpochToUnix, &local) == 0)
        m_time = uint32_t(local);
    return *this;
}

CTime CTime::FromMacSeconds(uint32_t secs) {
    CTime t;
    t.m_time = secs;
    return t;
}

void CTime::SetFromUTCDateTime(const UTCDateTime* utc) {
    m_time = 0;
    int64_t local = 0;
    if (ConvertUTCToLocalSeconds(int64_t(utc->lowSeconds), &local) == 0)
        m_time = uint32_t(local);
}

void CTime::GetUTCDateTime(UTCDateTime* utc) const {
    int64_t seconds = 0;
    if (ConvertLocalToUTCSeconds(int64_t(m_time), &seconds) == 0)
        utc->lowSeconds = uint32_t(seconds);
}

int32_t CTime::GetTime() const {
    int64_t seconds = 0;
    if (ConvertLocalToUTCSeconds(int64_t(m_time), &seconds) != 0)
        seconds = m_time;
    return int32_t(uint32_t(seconds - kMacEpochToUnix));
}

DateTimeRec CTime::GetDate() const {
    DateTimeRec date{};
    SecondsToDate(m_time, &date);
    return date;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    const DateTimeRec d = GetDate();
    st.wYear = WORD(d.year);
    st.wMonth = WORD(d.month);
    st.wDayOfWeek = WORD(d.dayOfWeek);
    st.wDay = WORD(d.day);
    st.wHour = WORD(d.hour);
    st.wMinute = WORD(d.minute);
    st.wSecond = WORD(d.second);
    return TRUE;
}

int CTime::GetYear() const {
    return GetDate().year;
}
int CTime::GetMonth() const {
    return GetDate().month;
}
int CTime::GetDay() const {
    return GetDate().day;
}
int CTime::GetHour() const {
    return GetDate().hour;
}
int CTime::GetMinute() const {
    return GetDate().minute;
}
int CTime::GetSecond() const {
    return GetDate().second;
}
int CTime::GetDayOfWeek() const {
    return GetDate().dayOfWeek;
}

CTime CTime::GetCurrentTime() {
    uint32_t secs = 0;
    GetDateTime(&secs);
    return FromMacSeconds(secs);
}

CString CTime::Format(const unsigned short* pFormat) const {
    if (pFormat == nullptr)
        return CString();
    const DateTimeRec d = GetDate();
    tm t{};
    t.tm_sec = d.second;
    t.tm_min = d.minute;
    t.tm_hour = d.hour;
    t.tm_mday = d.day;
    t.tm_mon = d.month - 1;
    t.tm_year = d.year - 1900;
    t.tm_wday = d.dayOfWeek - 1;
    t.tm_yday = 0;
    t.tm_isdst = -1;
    // The host's wide characters are UTF-32; formats and results stay within the BMP here.
    std::wstring format;
    for (const unsigned short* p = pFormat; *p != 0; ++p)
        format.push_back(wchar_t(*p));
    wchar_t buffer[256];
    const size_t n = std::wcsftime(buffer, 256, format.c_str(), &t);
    CString result;
    for (size_t i = 0; i < n; ++i)
        result += static_cast<unsigned short>(buffer[i] <= 0xFFFF ? buffer[i] : 0xFFFD);
    return result;
}
