#pragma once

#include "imported/coretypes/CString.h"

// A CString that fills itself from localisation literals such as "$$$/IDS_KEY=Default text"
// through the installed localizer.
class CStringZ : public CString {
public:
    using CString::CString;
    using CString::LoadString;
    CStringZ() = default;
    CStringZ(const CString& other) : CString(other) {}

    // Always true: a key without an entry gives the literal's default text.
    BOOL LoadString(const char* literal);
    // The localised text used as a printf-style format ("%s" takes UTF-16 text, "%i" an int).
    void Format(const char* literal, ...);
    // The localised text with @0 to @9 replaced by the arguments in order.
    void ReplaceInString(const char* literal, const CString& a0, const CString& a1 = CString(),
                         const CString& a2 = CString(), const CString& a3 = CString(),
                         const CString& a4 = CString(), const CString& a5 = CString(),
                         const CString& a6 = CString(), const CString& a7 = CString(),
                         const CString& a8 = CString(), const CString& a9 = CString());
    void ReplaceInString(const char* literal, int a0, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0,
                         int a5 = 0, int a6 = 0, int a7 = 0, int a8 = 0, int a9 = 0);
};

// The text of a numbered string into the buffer: at most capacity - 1 units and a terminator;
// the units written.
int AfxLoadString(UINT id, unsigned short* buffer, UINT capacity);
