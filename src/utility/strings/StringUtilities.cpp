#include "utility/strings/StringUtilities.h"

#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/char16.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>

namespace {

UCollator* Collator() {
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open(nullptr, &status);
        if (U_FAILURE(status)) {
            return static_cast<UCollator*>(nullptr);
        }
        ucol_setStrength(c, UCOL_TERTIARY);
        return c;
    }();
    return collator;
}

bool IsDigit(unsigned short u) {
    return u >= '0' && u <= '9';
}

int Length(const unsigned short* text, int length) {
    return length >= 0 ? length : text == nullptr ? 0 : int(char16_wcslen(text));
}

} // namespace

int CompareIntlStrings(const unsigned short* a, const unsigned short* b) {
    return CompareIntlStrings(a, b, -1, -1);
}

int CompareIntlStrings(const unsigned short* a, const unsigned short* b, int lengthA, int lengthB) {
    lengthA = Length(a, lengthA);
    lengthB = Length(b, lengthB);
    static const UChar kEmpty[1] = {0};
    const auto* ua = lengthA > 0 ? reinterpret_cast<const UChar*>(a) : kEmpty;
    const auto* ub = lengthB > 0 ? reinterpret_cast<const UChar*>(b) : kEmpty;
    if (Collator() == nullptr) {
        int n = std::min(lengthA, lengthB);
        for (int i = 0; i < n; ++i) {
            if (ua[i] != ub[i]) {
                return ua[i] < ub[i] ? -1 : 1;
            }
        }
        return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
    }
    switch (ucol_strcoll(Collator(), ua, lengthA, ub, lengthB)) {
    case UCOL_LESS:
        return -1;
    case UCOL_GREATER:
        return 1;
    default:
        return 0;
    }
}

int NaturalOrderStringCompare(const unsigned short* a, int lengthA, const unsigned short* b, int lengthB) {
    lengthA = Length(a, lengthA);
    lengthB = Length(b, lengthB);
    int ia = 0;
    int ib = 0;
    while (ia < lengthA || ib < lengthB) {
        const int startA = ia;
        const int startB = ib;
        while (ia < lengthA && ib < lengthB && !(IsDigit(a[ia]) && IsDigit(b[ib]))) {
            if (a[ia] != b[ib]) {
                int result = CompareIntlStrings(a + startA, b + startB, ia - startA + 1, ib - startB + 1);
                if (result != 0) {
                    return result;
                }
            }
            ++ia;
            ++ib;
        }
        if (ia >= lengthA && ib >= lengthB) {
            return 0;
        }
        if (ia >= lengthA) {
            return -1;
        }
        if (ib >= lengthB) {
            return 1;
        }
        int zerosA = 0;
        int zerosB = 0;
        while (a[ia] == '0' && ia + 1 < lengthA && IsDigit(a[ia + 1])) {
            ++ia, ++zerosA;
        }
        while (b[ib] == '0' && ib + 1 < lengthB && IsDigit(b[ib + 1])) {
            ++ib, ++zerosB;
        }
        int endA = ia;
        int endB = ib;
        while (endA < lengthA && IsDigit(a[endA])) {
            ++endA;
        }
        while (endB < lengthB && IsDigit(b[endB])) {
            ++endB;
        }
        if (endA - ia != endB - ib) {
            return endA - ia > endB - ib ? 1 : -1;
        }
        for (; ia < endA; ++ia, ++ib) {
            if (a[ia] != b[ib]) {
                return CompareIntlStrings(a + ia, b + ib, 1, 1);
            }
        }
        if (zerosA != zerosB) {
            return zerosA > zerosB ? 1 : -1;
        }
        ib = endB;
    }
    return 0;
}

int NaturalOrderStringCompare(const CString& a, const CString& b) {
    return NaturalOrderStringCompare(a.GetAsUniCharStr(), a.GetLength(), b.GetAsUniCharStr(), b.GetLength());
}

void SortStringArray(CStringArray& array, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, int(array.GetSize()) - 1);
    while (first < last) {
        CString pivot = array[first];
        int l = first;
        int r = last;
        while (l < r) {
            while (l < r && NaturalOrderStringCompare(pivot, array[r]) < 0) {
                --r;
            }
            array[l] = array[r];
            while (l < r && NaturalOrderStringCompare(pivot, array[l]) >= 0) {
                ++l;
            }
            array[r] = array[l];
        }
        array[l] = pivot;
        if (l - first < last - l) {
            SortStringArray(array, first, l - 1);
            first = l + 1;
        } else {
            SortStringArray(array, l + 1, last);
            last = l - 1;
        }
    }
}

void SortStringArray(CStringArray& array) {
    SortStringArray(array, 0, int(array.GetSize()) - 1);
}

CString TabsToSpaces(const CString& text, int tabWidth) {
    CString out;
    int column = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        unsigned short u = text[i];
        if (u == '\t' && tabWidth > 0) {
            do {
                out += static_cast<unsigned short>(' ');
                ++column;
            } while (column % tabWidth != 0);
        } else {
            out += u;
            ++column;
        }
    }
    return out;
}

void ReplaceLineFeeds(CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\r') {
            out += reinterpret_cast<const unsigned short*>(u"/n/r");
            if (i + 1 < text.GetLength() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    text = out;
}

void RebuildLineFeeds(CString& text) {
    text.Replace(reinterpret_cast<const unsigned short*>(u"/n/r"),
                 reinterpret_cast<const unsigned short*>(u"\r"));
}

CString ConvertToIdentifier(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        unsigned short u = text[i];
        if (u == ' ') {
            continue;
        }
        bool identifier = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || IsDigit(u) || u == '_';
        if (!identifier) {
            break;
        }
        out += u;
    }
    if (!out.IsEmpty() && IsDigit(out[0])) {
        out = CString(static_cast<unsigned short>('_')) + out;
    }
    return out;
}

bool MakeURLString(CString& text, unsigned short ch, const unsigned short* replacement) {
    text.TrimLeft();
    text.TrimRight();
    unsigned short search[2] = {ch, 0};
    text.Replace(search, replacement);
    return true;
}
