#pragma once

#include "utility/strings/ValueString.h"

class WSTRING;

// A copy-on-write string of bytes.
class STRING : public ValueString<char> {
public:
    using ValueString::ValueString;
    using ValueString::operator=;

    bool IsValidUTF8() const;
    void WideToUTF8(const unsigned short* units);
    void WideToUTF8(const WSTRING& text);
    // The text in the default code page.
    void WideToMBCS(const WSTRING& text);
};
