#pragma once

#include "imported/coretypes/CString.h"

// Lengths in twips shown and typed in the document's ruler unit. Unit indices: 0 and 1 inches,
// 2 points, 3 centimetres, 4 millimetres, 5 pixels.

// [twips] per unit; callers pass an index 0 to 5.
int UnitFactor(int unitIndex);
// The display abbreviation of the unit whose names the string stringID lists; empty when unknown.
void GetUnitString(UINT stringID, CString& text);
void GetUnitString(int unitIndex, CString& text);
// "1.5 pt": the value with two decimals at most, trailing zeros and separators removed.
void FormatUnitString(int unitIndex, int twips, CString& text);
// Removes the longest run at the end of the text made only of characters of the set.
void StripTrailingChars(CString& text, const unsigned short* set);
// Removes a trailing decimal separator left by number formatting.
void AddTrailingZero(CString& text);
// True when the text is, ignoring case, one of the names the string stringID lists.
bool CheckUnits(const CString& text, UINT stringID);
// Finds the unit named by the text and stores its factor; the unit index is not used.
bool IsValidUnit(int unitIndex, const CString& text, int& factor);
// Parses a number optionally followed by a unit name into [twips]; a named unit overrides the
// given one. An empty text fails and leaves the output alone.
bool GetDistanceWithUnits(int unitIndex, const CString& text, double& twips);
// Dialog data exchange of a length: only the save direction parses; a bad text shows a message
// when asked and fails.
bool _UnitString(const CString& text, int unitIndex, double& twips, bool save, bool showError);
// As _UnitString into an integer [twips] value clamped to +-2,000,000,000.
bool DDX_UnitString(const CString& text, int unitIndex, int& twips, bool save, bool showError);
// True when minimum <= value <= maximum; otherwise, when reporting, shows the range in the unit.
bool DDV_MinMaxUnit(int value, int minimum, int maximum, int unitIndex, bool report, bool showMessage);
