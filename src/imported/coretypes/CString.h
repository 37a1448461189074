#pragma once

#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/files/Files.h"

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <type_traits>

// The UTF-16 value string of the whole system. One pointer to the units of a shared,
// reference-counted buffer; copies share the buffer until one of them changes it.
// Indexes and lengths count UTF-16 units. 8-bit text is in the system encoding (Mac Roman).
class CString {
public:
    CString();
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const unsigned short* text);
    CString(const unsigned short* text, int count);
    CString(const char16_t* text);
    CString(const char* text);
    CString(const char* text, int count);
    CString(unsigned short ch, int repeat = 1);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const unsigned short* text);
    CString& operator=(const char16_t* text);
    CString& operator=(const char* text);
    CString& operator=(unsigned short ch);

    CString& operator+=(const CString& other);
    CString& operator+=(const unsigned short* text);
    CString& operator+=(const char16_t* text);
    CString& operator+=(unsigned short ch);

    int GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty();
    unsigned short GetAt(int index) const;
    unsigned short operator[](int index) const { return GetAt(index); }
    void SetAt(int index, unsigned short ch);
    operator const unsigned short*() const { return m_pchData; }
    const unsigned short* GetAsUniCharStr() const { return m_pchData; }

    void Append(const unsigned short* text, int count);
    // Each answers the new length.
    int Delete(int index, int count = 1);
    int Insert(int index, unsigned short ch);
    int Insert(int index, const unsigned short* text);
    // Each answers the number of replacements or removals.
    int Replace(unsigned short oldCh, unsigned short newCh);
    int Replace(const unsigned short* oldText, const unsigned short* newText);
    int Remove(unsigned short ch);
    void TrimLeft();
    void TrimLeft(unsigned short ch);
    void TrimRight();
    void TrimRight(unsigned short ch);
    void MakeLower();
    void MakeUpper();
    void MakeReverse();

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const unsigned short* set) const;
    CString SpanExcluding(const unsigned short* set) const;

    // Indexes, or -1 when absent.
    int Find(unsigned short ch, int start = 0) const;
    int Find(const unsigned short* text, int start = 0) const;
    int ReverseFind(unsigned short ch) const;
    int FindOneOf(const unsigned short* set) const;

    // Negative, 0 or positive, unit by unit.
    int Compare(const unsigned short* text) const;
    // As Compare, with A-Z folded to a-z.
    int CompareNoCase(const unsigned short* text) const;

    // printf-style formatting with a UTF-16 format (see char16.h for the conversions). A string
    // argument goes as GetAsUniCharStr(): objects cannot travel through a variable argument list.
    template <typename... Args> void Format(const unsigned short* format, Args... args) {
        static_assert((!std::is_class_v<Args> && ...), "pass strings to Format as GetAsUniCharStr()");
        FormatArgs(format, args...);
    }
    template <typename... Args> void Format(const char16_t* format, Args... args) {
        static_assert((!std::is_class_v<Args> && ...), "pass strings to Format as GetAsUniCharStr()");
        FormatArgs16(format, args...);
    }
    void FormatV(const unsigned short* format, va_list args);

    // Direct access: room for at least minLength units plus a terminator, owned by this string
    // alone until ReleaseBuffer sets the length (-1: up to the first zero unit).
    unsigned short* GetBuffer(int minLength);
    unsigned short* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // A length-prefixed 8-bit string in the system encoding, cut to the buffer (at most 255).
    void ToMac(unsigned char* buffer, int size) const;
    void FromMac(const unsigned char* pascalText);
    // The text of a file-system name (at most 255 units).
    void SetFromHFSUniStr255(const HFSUniStr255& name);

    // The text of a numbered string from the tables searched; false (and the string left as it
    // was) when none holds it.
    BOOL LoadString(UINT id);
    // Adds a named table to those LoadString searches, after the ones added before.
    static void AddStringTableForSearch(const char* tableName);
    // The resource layer fills a named table; a later definition of an id replaces the earlier.
    static void DefineString(const char* tableName, UINT id, const unsigned short* text);

private:
    void FormatArgs(const unsigned short* format, ...);
    void FormatArgs16(const char16_t* format, ...);

    struct Data;
    Data* GetData() const;
    void Release();
    void AllocBuffer(int length);
    void CopyBeforeWrite();
    void AssignCopy(const unsigned short* text, int count);
    void AssignNarrow(const char* text, int count);
    void ConcatInPlace(const unsigned short* text, int count);

    unsigned short* m_pchData;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const unsigned short* b);
CString operator+(const unsigned short* a, const CString& b);
CString operator+(const CString& a, unsigned short ch);
CString operator+(unsigned short ch, const CString& a);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const unsigned short* b);
bool operator==(const CString& a, const char16_t* b);
// Text order, code unit by code unit, as Compare gives. Declared so that every ordering (<, >=, the
// ones std::pair and std::tuple derive) compares text: left to itself the conversion to a pointer
// would compare buffer addresses.
std::strong_ordering operator<=>(const CString& a, const CString& b);
std::strong_ordering operator<=>(const CString& a, const unsigned short* b);

// Upper-cases the ASCII letters of the text in place.
void CharUpper(unsigned short* text);
