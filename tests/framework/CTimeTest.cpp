#include "framework/objects/CTime.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the test body in a chosen zone and restores the previous one.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        m_old = m_had ? old : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

} // namespace

TEST(CTime, CalendarFields) {
    EXPECT_EQ(CTime(1904, 1, 1, 0, 0, 0).GetMacSeconds(), 0u);
    EXPECT_EQ(CTime().Format(char16_units(u"%Y")), CString(u"1904"));

    const CTime sunday(2024, 3, 17, 13, 14, 15);
    EXPECT_EQ(sunday.GetDayOfWeek(), 1);
    EXPECT_EQ(sunday.GetYear(), 2024);
    EXPECT_EQ(sunday.GetMonth(), 3);
    EXPECT_EQ(sunday.GetDay(), 17);
    EXPECT_EQ(sunday.GetHour(), 13);
    EXPECT_EQ(sunday.GetMinute(), 14);
    EXPECT_EQ(sunday.GetSecond(), 15);
    EXPECT_EQ(sunday.Format(char16_units(u"%a %Y-%m-%d %H:%M:%S")), CString(u"Sun 2024-03-17 13:14:15"));

    SYSTEMTIME st{};
    ASSERT_TRUE(sunday.GetAsSystemTime(st));
    EXPECT_EQ(st.wDayOfWeek, 1);
    EXPECT_EQ(CTime(st), sunday);

    // A format whose text needs more than 255 units gives nothing rather than a cut text.
    const std::u16string huge(300, u'x');
    EXPECT_TRUE(sunday.Format(char16_units(huge.c_str())).IsEmpty());
}

TEST(CTime, PosixAndUTCInAZone) {
    {
        ZoneScope utc("UTC");
        const CTime epoch(int32_t(0));
        EXPECT_EQ(epoch.GetMacSeconds(), 2082844800u);
        EXPECT_EQ(epoch.GetTime(), 0);
    }
    {
        ZoneScope berlin("Europe/Berlin");
        const CTime t(int32_t(1700000000)); // in winter: one hour ahead
        EXPECT_EQ(t.GetMacSeconds(), 1700000000u + 2082844800u + 3600u);
        EXPECT_EQ(t.GetTime(), 1700000000);
        UTCDateTime utc{};
        utc.lowSeconds = 1700000000u + 2082844800u;
        CTime fromUTC;
        fromUTC.SetFromUTCDateTime(&utc);
        EXPECT_EQ(fromUTC, t);
        UTCDateTime back{};
        fromUTC.GetUTCDateTime(&back);
        EXPECT_EQ(back.lowSeconds, utc.lowSeconds);
    }
}

TEST(CTime, ComparisonsAndSpans) {
    const CTime before2040 = CTime::FromMacSeconds(0x7FFFFFFF);
    const CTime after2040 = CTime::FromMacSeconds(0x80000000);
    EXPECT_TRUE(after2040 > before2040);
    EXPECT_TRUE(before2040 < after2040);
    EXPECT_EQ(CTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784);
    EXPECT_EQ((before2040 + CTimeSpan(1)), after2040);
    EXPECT_EQ((after2040 - before2040).GetTotalSeconds(), 1);
    EXPECT_TRUE(CTimeSpan(2) > CTimeSpan(-1));
}
