#include "utility/strings/WSTRING.h"

#include "imported/coretypes/char16.h"
#include "utility/strings/CUTFConversion.h"

namespace {
unsigned short AsciiLower(unsigned short unit) {
    return unit >= 'A' && unit <= 'Z' ? static_cast<unsigned short>(unit + ('a' - 'A')) : unit;
}
} // namespace

void WSTRING::SetAt(int index, unsigned short unit) {
    CopyBeforeWrite();
    m_chars[index] = unit;
}

int WSTRING::Find(unsigned short unit, int start) const {
    if (start >= GetLength()) {
        return -1;
    }
    // The terminator takes part, so searching for 0 gives the length.
    for (int i = std::max(start, 0); i <= GetLength(); ++i) {
        if (m_chars[i] == unit) {
            return i;
        }
    }
    return -1;
}

int WSTRING::Find(const unsigned short* text, int start) const {
    int length = GetLength();
    if (start > length || start < 0) {
        return -1;
    }
    int n = Measure(text);
    for (int i = start; i + n <= length; ++i) {
        if (std::equal(text, text + n, m_chars + i)) {
            return i;
        }
    }
    return -1;
}

int WSTRING::ReverseFind(unsigned short unit) const {
    for (int i = GetLength(); i >= 0; --i) {
        if (m_chars[i] == unit) {
            return i;
        }
    }
    return -1;
}

WSTRING WSTRING::Left(int n) const {
    return Mid(0, n);
}

WSTRING WSTRING::Mid(int first, int count) const {
    int length = GetLength();
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= length) {
        return WSTRING();
    }
    count = std::min(count, length - first);
    if (first == 0 && count == length) {
        return *this;
    }
    return WSTRING(m_chars + first, count);
}

int WSTRING::Delete(int index, int count) {
    int length = GetLength();
    index = std::max(index, 0);
    if (count > 0 && index < length) {
        count = std::min(count, length - index);
        CopyBeforeWrite();
        std::memmove(m_chars + index, m_chars + index + count, size_t(length - index - count) * 2);
        SetLength(length - count);
    }
    return length;
}

void WSTRING::MakeLower() {
    CopyBeforeWrite();
    for (int i = 0; i < GetLength(); ++i) {
        m_chars[i] = AsciiLower(m_chars[i]);
    }
}

int WSTRING::Compare(const WSTRING& other) const {
    const unsigned short* a = m_chars;
    const unsigned short* b = other.m_chars;
    for (;; ++a, ++b) {
        if (*a != *b || *a == 0) {
            return int(*a) - int(*b);
        }
    }
}

int WSTRING::CompareNoCase(const WSTRING& other) const {
    int result = char16_wcsicmp(m_chars, other.m_chars);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

void WSTRING::FromUTF8(const char* bytes, int count) {
    int needed = bytes == nullptr ? 0 : CUTFConversion::UTF8ToWideChar(bytes, count, nullptr, 0);
    if (needed <= 1) {
        Empty();
        return;
    }
    AllocBeforeWrite(needed - 1);
    int written = CUTFConversion::UTF8ToWideChar(bytes, count, m_chars, GetCapacity() + 1);
    SetLength(std::max(written - 1, 0));
}

void WSTRING::FromMBCS(const char* bytes, int count) {
    int needed = bytes == nullptr ? 0 : CUTFConversion::MBCharToWideChar(bytes, count, nullptr, 0, -1);
    if (needed <= 0) {
        Empty();
        return;
    }
    AllocBeforeWrite(needed);
    int written = CUTFConversion::MBCharToWideChar(bytes, count, m_chars, GetCapacity() + 1, -1);
    SetLength(std::clamp(written, 0, GetCapacity()));
}

WSTRING WSTRING::ConcatCopy(const unsigned short* a, int na, const unsigned short* b, int nb) {
    WSTRING result;
    if (na + nb > 0) {
        result.GetBufferSetLength(na + nb);
        std::memcpy(result.m_chars, a, size_t(na) * 2);
        std::memcpy(result.m_chars + na, b, size_t(nb) * 2);
    }
    return result;
}

WSTRING operator+(const WSTRING& a, const WSTRING& b) {
    return WSTRING::ConcatCopy(a, a.GetLength(), b, b.GetLength());
}

WSTRING operator+(const WSTRING& a, const unsigned short* b) {
    return WSTRING::ConcatCopy(a, a.GetLength(), b, WSTRING::Measure(b));
}

WSTRING operator+(const unsigned short* a, const WSTRING& b) {
    return WSTRING::ConcatCopy(a, WSTRING::Measure(a), b, b.GetLength());
}

bool operator==(const WSTRING& a, const WSTRING& b) {
    return a.Compare(b) == 0;
}

template <> uint32_t FHashKey<WSTRING>(const WSTRING& key, bool caseSensitive) {
    int32_t h = 0;
    for (const unsigned short* u = key; *u != 0; ++u) {
        unsigned short unit = caseSensitive ? *u : AsciiLower(*u);
        h = int32_t((h >> 28) ^ int32_t(uint32_t(h) << 4) ^ unit);
    }
    return uint32_t(h);
}

template <> bool FCompareElements<WSTRING, WSTRING>(const WSTRING& a, const WSTRING& b, bool caseSensitive) {
    return caseSensitive ? a.Compare(b) == 0 : a.CompareNoCase(b) == 0;
}
