#pragma once

#include "utility/collections/FHashKey.h"
#include "utility/strings/ValueString.h"

// A copy-on-write string of UTF-16 units.
class WSTRING : public ValueString<unsigned short> {
public:
    using ValueString::ValueString;
    using ValueString::operator=;
    WSTRING(const char16_t* text) : ValueString(reinterpret_cast<const unsigned short*>(text)) {}

    void SetAt(int index, unsigned short unit);
    int Find(unsigned short unit, int start = 0) const;
    int Find(const unsigned short* text, int start = 0) const;
    int ReverseFind(unsigned short unit) const;
    WSTRING Left(int n) const;
    WSTRING Mid(int first, int count) const;
    WSTRING Mid(int first) const { return Mid(first, GetLength()); }
    // Returns the length before; a range past the end is cut at the end.
    int Delete(int index, int count = 1);
    // ASCII letters only; other units stay.
    void MakeLower();
    // The difference of the first differing units (unsigned), 0 when equal.
    int Compare(const WSTRING& other) const;
    // ASCII letters folded; -1, 0 or 1.
    int CompareNoCase(const WSTRING& other) const;

    // The UTF-16 form of UTF-8 or default-code-page bytes (count -1: up to the terminator).
    void FromUTF8(const char* bytes, int count = -1);
    void FromMBCS(const char* bytes, int count = -1);

    friend WSTRING operator+(const WSTRING& a, const WSTRING& b);
    friend WSTRING operator+(const WSTRING& a, const unsigned short* b);
    friend WSTRING operator+(const unsigned short* a, const WSTRING& b);

private:
    static WSTRING ConcatCopy(const unsigned short* a, int na, const unsigned short* b, int nb);
};

bool operator==(const WSTRING& a, const WSTRING& b);

// Map key helpers; the fold is ASCII only, whatever the C library's tolower does above 0x7F.
template <> uint32_t FHashKey<WSTRING>(const WSTRING& key, bool caseSensitive);
template <> bool FCompareElements<WSTRING, WSTRING>(const WSTRING& a, const WSTRING& b, bool caseSensitive);
