#include "framework/application/MeasurementUnits.h"

#include "platform/host/Alerts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Text(const CString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()),
                          static_cast<size_t>(s.GetLength()));
}

} // namespace

TEST(Units, FormatStripsZerosAndAppendsAbbreviation) {
    struct Case {
        int unit;
        int twips;
        const char16_t* expected;
    } cases[] = {
        {0, 1440, u"1 "},  {1, 1441, u"1 "},     {2, 30, u"1.5 pt"},  {2, 0, u"0 pt"},
        {3, 570, u"1 cm"}, {4, 57 * 3, u"3 mm"}, {5, 25, u"1.25 px"}, {0, -720, u"-0.5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        CString text;
        FormatUnitString(c.unit, c.twips, text);
        // The inch abbreviation is the dictionary's text for a double quote.
        CString abbreviation;
        GetUnitString(c.unit, abbreviation);
        std::u16string expected = c.expected;
        if (c.unit <= 1)
            expected += Text(abbreviation);
        EXPECT_EQ(Text(text), expected);
    }
}

TEST(Units, ParseNumbersAndUnitNames) {
    struct Case {
        int unit;
        const char16_t* text;
        bool ok;
        double twips;
    } cases[] = {
        {3, u"2in", true, 2880},
        {2, u"1.5", true, 30},
        {3, u"3 cm", true, 1710},
        {0, u"2 CM", true, 1140},
        {0, u"2 centimeter", true, 1140},
        {3, u"10px", true, 200},
        {0, u"1 in", true, 1440},
        {2, u"  ", true, 0},
        {0, u"abc", false, 0},
        {0, u"1 2", false, 0},
        {0, u"1,5", false, 0},
        {0, u"3 furlongs", false, 0},
        {2, u"12 pt  ", true, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        double twips = -1;
        EXPECT_EQ(GetDistanceWithUnits(c.unit, CString(c.text), twips), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(twips, c.twips);
        }
    }
}

TEST(Units, FormattedTextParsesBack) {
    for (int unit = 0; unit <= 5; ++unit) {
        for (int twips : {0, 20, 1440, 5700, 28800}) {
            SCOPED_TRACE(unit * 100000 + twips);
            CString text;
            FormatUnitString(unit, twips, text);
            double back = -1;
            ASSERT_TRUE(GetDistanceWithUnits(0, text, back));
            EXPECT_NEAR(back, twips, UnitFactor(unit) * 0.005 + 1e-9);
        }
    }
}

TEST(Units, EmptyTextLeavesValueAndExchangeClampsAndReports) {
    double twips = 77;
    EXPECT_FALSE(GetDistanceWithUnits(0, CString(), twips));
    EXPECT_EQ(twips, 77);

    plat::ui::ClearAlerts();
    int value = 5;
    EXPECT_TRUE(DDX_UnitString(CString(u"99999999 in"), 0, value, true, true));
    EXPECT_EQ(value, 2000000000);
    EXPECT_TRUE(DDX_UnitString(CString(u"-99999999 in"), 0, value, true, true));
    EXPECT_EQ(value, -2000000000);
    EXPECT_TRUE(plat::ui::Alerts().empty());

    value = 5;
    EXPECT_FALSE(DDX_UnitString(CString(u"nonsense"), 0, value, true, true));
    ASSERT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_EQ(plat::ui::Alerts()[0].text, u"This is not a valid measurement.");
}

TEST(Units, RangeCheckReportsOutOfRangeOnly) {
    plat::ui::ClearAlerts();
    EXPECT_TRUE(DDV_MinMaxUnit(100, 0, 200, 2, true, true));
    EXPECT_FALSE(DDV_MinMaxUnit(300, 0, 200, 2, false, true));
    EXPECT_TRUE(plat::ui::Alerts().empty());
    EXPECT_FALSE(DDV_MinMaxUnit(300, 0, 200, 2, true, true));
    EXPECT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_FALSE(DDV_MinMaxUnit(300, 0, 200, 2, true, false));
}

TEST(Units, UnknownUnitStringIsEmptyAndTrailingSeparatorsStrip) {
    CString text(u"x");
    GetUnitString(UINT(12345), text);
    EXPECT_TRUE(text.IsEmpty());

    CString number(u"1.500");
    StripTrailingChars(number, reinterpret_cast<const unsigned short*>(u"0."));
    EXPECT_EQ(Text(number), u"1.5");
    CString comma(u"3,");
    AddTrailingZero(comma);
    EXPECT_EQ(Text(comma), u"3");
}
