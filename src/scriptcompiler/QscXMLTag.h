#pragma once

#include "imported/coretypes/char16.h"

#include <utility>
#include <vector>

// One item of the compiler's XML pull parser: an element tag, a text, a declaration or a CDATA
// section, with the tag's attributes.
class QscXMLTag {
public:
    enum Kind { kNone = 0, kElement = 1, kText = 3, kDeclaration = 4, kDoctype = 5, kCData = 6 };

    // The value of the last attribute of that name written in the tag, or null.
    const unsigned short* GetAttr(const unsigned short* name) const;
    // The attribute read as a decimal integer; false when it is missing or has no digit.
    bool GetIntAttr(const unsigned short* name, int* out) const;
    void AddAttr(char16string name, char16string value);
    void Clear();

    // The element name (an end tag keeps its slash), or the item's text.
    char16string name;
    Kind kind = kNone;
    bool empty = false;
    int line = -1;

private:
    std::vector<std::pair<char16string, char16string>> m_attributes; // in the order written
};
