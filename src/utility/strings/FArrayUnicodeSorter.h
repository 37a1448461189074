#pragma once

#include "imported/coretypes/CString.h"

// The sorter of FArray<CString, FArrayUnicodeSorter>: Latin letters in the order of a fixed
// collation string (the capitals A to Z, each followed by its accented and variant forms, then
// the small letters the same way); letters in the string sort before every other character. At
// the first position where neither character is in the string, and when one text is a prefix
// of the other, the plain comparison of the two texts decides.
struct FArrayUnicodeSorter {
    bool operator()(const CString& a, const CString& b) const;
};
