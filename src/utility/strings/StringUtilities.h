#pragma once

#include "imported/coretypes/CString.h"

class CStringArray;

// Localised comparison with letter case counting: -1, 0 or 1. A length of -1 means up to the
// terminator.
int CompareIntlStrings(const unsigned short* a, const unsigned short* b);
int CompareIntlStrings(const unsigned short* a, const unsigned short* b, int lengthA, int lengthB);

// Natural order: runs of digits compare by value ("file2" before "file10"), the rest by the
// localised comparison; negative, zero or positive.
int NaturalOrderStringCompare(const unsigned short* a, int lengthA, const unsigned short* b, int lengthB);
int NaturalOrderStringCompare(const CString& a, const CString& b);

// Sorts in natural order, in place (not stable).
void SortStringArray(CStringArray& array, int first, int last);
void SortStringArray(CStringArray& array);

// Each tab becomes spaces up to the next multiple of the width; the column counts every
// character written since the start of the text, line breaks included.
CString TabsToSpaces(const CString& text, int tabWidth);
// CR LF and lone CR become "/n/r"; a lone LF stays.
void ReplaceLineFeeds(CString& text);
// Every "/n/r" becomes one CR.
void RebuildLineFeeds(CString& text);
// Spaces removed, the leading run of identifier characters kept, "_" before a leading digit.
CString ConvertToIdentifier(const CString& text);
// Trims white space, then replaces every occurrence of ch by the replacement; always true.
bool MakeURLString(CString& text, unsigned short ch, const unsigned short* replacement);

inline int PixelToTwips(int x) {
    return 20 * x;
}
inline int TwipsToPixel(int x) {
    return x / 20;
}
// The single-precision pi, as the stored angles were made with it.
constexpr double kStoredPi = double(3.14159265358979323846f);
inline double DegreesToRadians(double x) {
    return kStoredPi * x / 180;
}
inline double RadiansToDegrees(double x) {
    return 180 * x / kStoredPi;
}
