#pragma once

#include "framework/objects/MapClasses.h"
#include "imported/coretypes/CString.h"

// One tag of the configuration XML reader.
class XMLTag {
public:
    enum Kind {
        kCleared = 0,
        kElement = 1, // start or end tag (an end tag's name begins with "/"), or "?name" for a PI
        kText = 3,    // the unescaped text
        kDeclaration = 4,
        kDoctype = 5,
        kCData = 6,
        kXulOverlay = 7,
    };

    XMLTag();
    XMLTag(const XMLTag&) = delete;
    XMLTag& operator=(const XMLTag&) = delete;

    void Clear();
    // Sets or replaces.
    void AddAttr(const CString& name, const CString& value);
    BOOL GetAttr(const unsigned short* name, CString& value) const;
    CString GetAttrStr(const unsigned short* name) const;
    // Decimal; false when absent or when no digit could be read.
    BOOL GetIntAttr(const unsigned short* name, int& value) const;
    // The value of the first attribute in map order, or empty.
    CString GetFirstAttr() const;
    // name="value" and a space for each attribute in map order; values are not escaped.
    CString GetAttrsAsString() const;

    CString m_name;
    int m_kind = kCleared;
    CMapStringToString m_attrs;
    bool m_bEmptyElement = false; // closed by "/>" or "?>"
    int m_lineNumber = -1;
};

// Lower-cases a name made only of ASCII capitals; any other name is left alone.
void CheckAllCaps(CString& name);
