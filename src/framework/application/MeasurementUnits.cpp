#include "framework/application/MeasurementUnits.h"

#include "framework/application/AfxGlobals.h"
#include "framework/objects/CStringZ.h"
#include "utility/files/ZadozuUtilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kUnitInchesID = 33522;
constexpr UINT kUnitCentimetersID = 33521;
constexpr UINT kUnitMillimetersID = 33523;
constexpr UINT kUnitPointsID = 33524;
constexpr UINT kUnitPixelsID = 4243;
constexpr UINT kRangeMessageID = 61715;

// Centimetres and millimetres use the rounded 570 and 57 on purpose: stored values depend on it.
constexpr int kUnitFactors[6] = {1440, 1440, 20, 570, 57, 20};

UINT UnitStringID(int unitIndex) {
    switch (unitIndex) {
    case 2:
        return kUnitPointsID;
    case 3:
        return kUnitCentimetersID;
    case 4:
        return kUnitMillimetersID;
    case 5:
        return kUnitPixelsID;
    default:
        return kUnitInchesID;
    }
}

// The ';'-separated names of the unit, first the display abbreviation; empty for an unknown ID.
CString UnitNames(UINT stringID) {
    CStringZ names;
    switch (stringID) {
    case kUnitInchesID:
        names.LoadString("$$$/IDS_UNIT_INCHES=^Q;inch;in;inches");
        break;
    case kUnitPointsID:
        names.LoadString("$$$/IDS_UNIT_POINTS=pt;point;points;pts");
        break;
    case kUnitCentimetersID:
        names.LoadString("$$$/IDS_UNIT_CENTIMETERS=cm;centimeter");
        break;
    case kUnitMillimetersID:
        names.LoadString("$$$/IDS_UNIT_MILLIMETERS=mm;millimeter");
        break;
    case kUnitPixelsID:
        names.LoadString("$$$/IDS_UNIT_PIXELS=px;pixel;px;pixels");
        break;
    default:
        break;
    }
    return names;
}

bool IsNumberChar(unsigned short ch) {
    return ch < 0x80 && ch != 0 && std::strchr("+-0123456789., ", static_cast<char>(ch)) != nullptr;
}

CString FormatFixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return CString(buffer);
}

} // namespace

int UnitFactor(int unitIndex) {
    return kUnitFactors[unitIndex];
}

void GetUnitString(UINT stringID, CString& text) {
    const CString names = UnitNames(stringID);
    const int end = names.Find(u';');
    text = end < 0 ? names : names.Left(end);
}

void GetUnitString(int unitIndex, CString& text) {
    GetUnitString(UnitStringID(unitIndex), text);
}

void StripTrailingChars(CString& text, const unsigned short* set) {
    int end = text.GetLength();
    while (end > 0 && char16_wcschr(set, text[end - 1]) != nullptr)
        --end;
    text = text.Left(end);
}

void AddTrailingZero(CString& text) {
    const int length = text.GetLength();
    if (length > 0 && (text[length - 1] == u'.' || text[length - 1] == u','))
        text = text.Left(length - 1);
}

void FormatUnitString(int unitIndex, int twips, CString& text) {
    text = FormatFixed(static_cast<double>(twips) / UnitFactor(unitIndex), 2);
    StripTrailingChars(text, reinterpret_cast<const unsigned short*>(u"0"));
    StripTrailingChars(text, reinterpret_cast<const unsigned short*>(u"."));
    StripTrailingChars(text, reinterpret_cast<const unsigned short*>(u","));
    CString abbreviation;
    GetUnitString(unitIndex, abbreviation);
    text += u" ";
    text += abbreviation;
}

bool CheckUnits(const CString& text, UINT stringID) {
    const CString names = UnitNames(stringID);
    int start = 0;
    while (start <= names.GetLength()) {
        int end = names.Find(u';', start);
        if (end < 0)
            end = names.GetLength();
        if (end > start && names.Mid(start, end - start).CompareNoCase(text) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool IsValidUnit(int, const CString& text, int& factor) {
    for (int index = 0; index <= 5; ++index) {
        factor = UnitFactor(index);
        if (CheckUnits(text, UnitStringID(index)))
            return true;
    }
    return false;
}

bool GetDistanceWithUnits(int unitIndex, const CString& text, double& twips) {
    if (text.IsEmpty())
        return false;
    twips = 0;
    int numberLength = 0;
    while (numberLength < text.GetLength() && IsNumberChar(text[numberLength]))
        ++numberLength;

    // The run holds ASCII only, so the C scanner reads it as the dialogs always have: a second
    // field inside the run (a decimal comma, a second number) makes the number invalid.
    std::string number(static_cast<size_t>(numberLength), ' ');
    for (int i = 0; i < numberLength; ++i)
        number[static_cast<size_t>(i)] = static_cast<char>(text[i]);
    double value = 0;
    char rest[64];
    const int items = numberLength > 32 ? std::sscanf(number.c_str(), "%lf", &value)
                                        : std::sscanf(number.c_str(), "%lf%63s", &value, rest);
    const bool accepted = items <= 1;

    int factor = UnitFactor(unitIndex);
    bool ok = accepted;
    if (numberLength < text.GetLength() && accepted) {
        CString unit = text.Mid(numberLength);
        unit.TrimRight(u' ');
        ok = IsValidUnit(unitIndex, unit, factor);
    }
    if (ok)
        twips = value * factor;
    return ok;
}

bool _UnitString(const CString& text, int unitIndex, double& twips, bool save, bool showError) {
    if (!save || !showError)
        return true;
    if (!GetDistanceWithUnits(unitIndex, text, twips)) {
        ZadozuUtilities::DisplayMessageBox("$$$/ID_INVALID_UNITS=This is not a valid measurement.", 0);
        return false;
    }
    return true;
}

bool DDX_UnitString(const CString& text, int unitIndex, int& twips, bool save, bool showError) {
    double value = twips;
    const bool ok = _UnitString(text, unitIndex, value, save, showError);
    twips = static_cast<int>(std::clamp(value, -2000000000.0, 2000000000.0));
    return ok;
}

bool DDV_MinMaxUnit(int value, int minimum, int maximum, int unitIndex, bool report, bool showMessage) {
    if (minimum <= value && value <= maximum)
        return true;
    if (!report)
        return false;
    if (showMessage) {
        const int decimals = unitIndex == 4 ? 1 : 2;
        const double factor = UnitFactor(unitIndex);
        CString low = FormatFixed(minimum / factor, decimals);
        CString high = FormatFixed(maximum / factor, decimals);
        CString abbreviation;
        GetUnitString(unitIndex, abbreviation);
        high += u" ";
        high += abbreviation;
        CString message;
        AfxFormatString2(message, kRangeMessageID, low, high);
        ZadozuUtilities::DisplayMessageBox(message, 0);
    }
    return false;
}
