#include "imported/coretypes/CString.h"

#include "imported/coretypes/char16.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

// The buffer header, followed by the units and a terminator.
struct CString::Data {
    int nRefs; // -1: the shared empty buffer, never freed
    int nDataLength;
    int nAllocLength;

    unsigned short* data() { return reinterpret_cast<unsigned short*>(this + 1); }
};

namespace {

struct EmptyBuffer {
    int nRefs = -1;
    int nDataLength = 0;
    int nAllocLength = 0;
    unsigned short terminator[2] = {0, 0};
};
EmptyBuffer gEmptyBuffer;

unsigned short* EmptyText() {
    return gEmptyBuffer.terminator;
}

bool IsSpace(unsigned short c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

unsigned short LowerAscii(unsigned short c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned short>(c + ('a' - 'A')) : c;
}

unsigned short UpperAscii(unsigned short c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned short>(c - ('a' - 'A')) : c;
}

int LengthOf(const unsigned short* text) {
    return text == nullptr ? 0 : int(std::min<size_t>(char16_wcslen(text), INT_MAX / 2));
}

char16string FromChar16(const char16_t* text) {
    char16string out;
    for (; text != nullptr && *text != 0; ++text) {
        out += static_cast<unsigned short>(*text);
    }
    return out;
}

struct StringTables {
    std::unordered_map<std::string, std::unordered_map<UINT, char16string>> tables;
    std::vector<std::string> searchOrder;
};

StringTables& Tables() {
    static auto* tables = new StringTables;
    return *tables;
}

} // namespace

CString::CString() : m_pchData(EmptyText()) {}

CString::CString(const CString& other) : m_pchData(other.m_pchData) {
    if (GetData()->nRefs >= 0) {
        ++GetData()->nRefs;
    }
}

CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData) {
    other.m_pchData = EmptyText();
}

CString::CString(const unsigned short* text) : m_pchData(EmptyText()) {
    AssignCopy(text, LengthOf(text));
}

CString::CString(const unsigned short* text, int count) : m_pchData(EmptyText()) {
    AssignCopy(text, text == nullptr ? 0 : std::max(count, 0));
}

CString::CString(const char16_t* text) : m_pchData(EmptyText()) {
    const char16string units = FromChar16(text);
    AssignCopy(units.data(), int(units.size()));
}

CString::CString(const char* text) : m_pchData(EmptyText()) {
    AssignNarrow(text, text == nullptr ? 0 : int(std::min<size_t>(std::strlen(text), INT_MAX / 2)));
}

CString::CString(const char* text, int count) : m_pchData(EmptyText()) {
    AssignNarrow(text, text == nullptr ? 0 : std::max(count, 0));
}

CString::CString(unsigned short ch, int repeat) : m_pchData(EmptyText()) {
    if (repeat > 0) {
        AllocBuffer(repeat);
        std::fill_n(m_pchData, repeat, ch);
    }
}

CString::~CString() {
    Release();
}

CString& CString::operator=(const CString& other) {
    if (m_pchData != other.m_pchData) {
        Release();
        m_pchData = other.m_pchData;
        if (GetData()->nRefs >= 0) {
            ++GetData()->nRefs;
        }
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        Release();
        m_pchData = other.m_pchData;
        other.m_pchData = EmptyText();
    }
    return *this;
}

CString& CString::operator=(const unsigned short* text) {
    AssignCopy(text, LengthOf(text));
    return *this;
}

CString& CString::operator=(const char16_t* text) {
    const char16string units = FromChar16(text);
    AssignCopy(units.data(), int(units.size()));
    return *this;
}

CString& CString::operator=(const char* text) {
    AssignNarrow(text, text == nullptr ? 0 : int(std::min<size_t>(std::strlen(text), INT_MAX / 2)));
    return *this;
}

CString& CString::operator=(unsigned short ch) {
    AssignCopy(&ch, 1);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    const CString keep(other); // other may be this very string
    ConcatInPlace(keep.m_pchData, keep.GetLength());
    return *this;
}

CString& CString::operator+=(const unsigned short* text) {
    ConcatInPlace(text, LengthOf(text));
    return *this;
}

CString& CString::operator+=(const char16_t* text) {
    const char16string units = FromChar16(text);
    ConcatInPlace(units.data(), int(units.size()));
    return *this;
}

CString& CString::operator+=(unsigned short ch) {
    ConcatInPlace(&ch, 1);
    return *this;
}

CString::Data* CString::GetData() const {
    return reinterpret_cast<Data*>(m_pchData) - 1;
}

int CString::GetLength() const {
    return GetData()->nDataLength;
}

void CString::Release() {
    Data* data = GetData();
    if (data->nRefs >= 0 && --data->nRefs == 0) {
        ::operator delete(data);
    }
    m_pchData = EmptyText();
}

// A new buffer of its own for `length` units, terminated; the old one is released.
void CString::AllocBuffer(int length) {
    if (length <= 0) {
        Release();
        return;
    }
    if (length > INT_MAX / 2 - 16) {
        throw std::bad_alloc();
    }
    auto* data =
        static_cast<Data*>(::operator new(sizeof(Data) + (size_t(length) + 1) * sizeof(unsigned short)));
    data->nRefs = 1;
    data->nDataLength = length;
    data->nAllocLength = length;
    data->data()[length] = 0;
    Release();
    m_pchData = data->data();
}

void CString::CopyBeforeWrite() {
    if (GetData()->nRefs > 1) {
        const CString keep(*this);
        AllocBuffer(keep.GetLength());
        std::copy_n(keep.m_pchData, keep.GetLength(), m_pchData);
    }
}

void CString::AssignCopy(const unsigned short* text, int count) {
    if (count <= 0) {
        Release();
        return;
    }
    // text may lie inside this string's own buffer.
    const char16string copy(text, size_t(count));
    AllocBuffer(count);
    std::copy_n(copy.data(), count, m_pchData);
}

void CString::AssignNarrow(const char* text, int count) {
    char16string wide(size_t(count) + 1, 0);
    const size_t n = char16_mbstowcs(wide.data(), text, size_t(count));
    AssignCopy(wide.data(), int(n));
}

void CString::ConcatInPlace(const unsigned short* text, int count) {
    if (count <= 0) {
        return;
    }
    const int oldLength = GetLength();
    if (count > INT_MAX / 2 - oldLength) {
        throw std::bad_alloc();
    }
    const int newLength = oldLength + count;
    Data* data = GetData();
    if (data->nRefs == 1 && newLength <= data->nAllocLength) {
        std::memmove(m_pchData + oldLength, text, size_t(count) * sizeof(unsigned short));
        data->nDataLength = newLength;
        m_pchData[newLength] = 0;
        return;
    }
    const char16string appended(text, size_t(count));
    CString grown;
    grown.AllocBuffer(std::max(newLength, oldLength + oldLength / 2));
    std::copy_n(m_pchData, oldLength, grown.m_pchData);
    std::copy_n(appended.data(), count, grown.m_pchData + oldLength);
    grown.GetData()->nDataLength = newLength;
    grown.m_pchData[newLength] = 0;
    *this = std::move(grown);
}

void CString::Empty() {
    Release();
}

unsigned short CString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? m_pchData[index] : 0;
}

void CString::SetAt(int index, unsigned short ch) {
    if (index < 0 || index >= GetLength()) {
        return;
    }
    CopyBeforeWrite();
    m_pchData[index] = ch;
}

void CString::Append(const unsigned short* text, int count) {
    if (text != nullptr) {
        ConcatInPlace(text, count);
    }
}

int CString::Delete(int index, int count) {
    const int length = GetLength();
    index = std::max(index, 0);
    if (count > 0 && index < length) {
        count = std::min(count, length - index);
        CopyBeforeWrite();
        std::memmove(m_pchData + index, m_pchData + index + count,
                     size_t(length - index - count + 1) * sizeof(unsigned short));
        GetData()->nDataLength = length - count;
    }
    return GetLength();
}

int CString::Insert(int index, unsigned short ch) {
    const unsigned short text[2] = {ch, 0};
    return Insert(index, text);
}

int CString::Insert(int index, const unsigned short* text) {
    const int count = LengthOf(text);
    if (count == 0) {
        return GetLength();
    }
    index = std::clamp(index, 0, GetLength());
    const CString tail = Mid(index);
    const char16string inserted(text, size_t(count));
    Delete(index, GetLength() - index);
    ConcatInPlace(inserted.data(), count);
    *this += tail;
    return GetLength();
}

int CString::Replace(unsigned short oldCh, unsigned short newCh) {
    if (oldCh == newCh || Find(oldCh) < 0) {
        return 0;
    }
    CopyBeforeWrite();
    int count = 0;
    for (int i = 0; i < GetLength(); ++i) {
        if (m_pchData[i] == oldCh) {
            m_pchData[i] = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const unsigned short* oldText, const unsigned short* newText) {
    const int oldLength = LengthOf(oldText);
    if (oldLength == 0) {
        return 0;
    }
    char16string result;
    int count = 0;
    int i = 0;
    const int length = GetLength();
    while (i < length) {
        if (i <= length - oldLength && std::equal(oldText, oldText + oldLength, m_pchData + i)) {
            if (newText != nullptr) {
                result += newText;
            }
            i += oldLength;
            ++count;
        } else {
            result += m_pchData[i++];
        }
    }
    if (count > 0) {
        AssignCopy(result.data(), int(std::min<size_t>(result.size(), INT_MAX / 2)));
    }
    return count;
}

int CString::Remove(unsigned short ch) {
    char16string kept;
    for (int i = 0; i < GetLength(); ++i) {
        if (m_pchData[i] != ch) {
            kept += m_pchData[i];
        }
    }
    const int removed = GetLength() - int(kept.size());
    if (removed > 0) {
        AssignCopy(kept.data(), int(kept.size()));
    }
    return removed;
}

void CString::TrimLeft() {
    int i = 0;
    while (i < GetLength() && IsSpace(m_pchData[i])) {
        ++i;
    }
    Delete(0, i);
}

void CString::TrimLeft(unsigned short ch) {
    int i = 0;
    while (i < GetLength() && m_pchData[i] == ch) {
        ++i;
    }
    Delete(0, i);
}

void CString::TrimRight() {
    int n = GetLength();
    while (n > 0 && IsSpace(m_pchData[n - 1])) {
        --n;
    }
    Delete(n, GetLength() - n);
}

void CString::TrimRight(unsigned short ch) {
    int n = GetLength();
    while (n > 0 && m_pchData[n - 1] == ch) {
        --n;
    }
    Delete(n, GetLength() - n);
}

void CString::MakeLower() {
    CopyBeforeWrite();
    std::transform(m_pchData, m_pchData + GetLength(), m_pchData, LowerAscii);
}

void CString::MakeUpper() {
    CopyBeforeWrite();
    CharUpper(m_pchData);
}

void CString::MakeReverse() {
    CopyBeforeWrite();
    std::reverse(m_pchData, m_pchData + GetLength());
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    const int length = GetLength();
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    if (first == 0 && count == length) {
        return *this;
    }
    return CString(m_pchData + first, count);
}

CString CString::SpanIncluding(const unsigned short* set) const {
    int n = 0;
    while (n < GetLength() && set != nullptr && char16_wcschr(set, m_pchData[n]) != nullptr &&
           m_pchData[n] != 0) {
        ++n;
    }
    return Left(n);
}

CString CString::SpanExcluding(const unsigned short* set) const {
    int n = 0;
    while (n < GetLength() && (set == nullptr || char16_wcschr(set, m_pchData[n]) == nullptr)) {
        ++n;
    }
    return Left(n);
}

int CString::Find(unsigned short ch, int start) const {
    for (int i = std::max(start, 0); i < GetLength(); ++i) {
        if (m_pchData[i] == ch) {
            return i;
        }
    }
    return -1;
}

int CString::Find(const unsigned short* text, int start) const {
    const int n = LengthOf(text);
    const int length = GetLength();
    if (start < 0 || start > length) {
        return -1;
    }
    for (int i = start; i <= length - n; ++i) {
        if (std::equal(text, text + n, m_pchData + i)) {
            return i;
        }
    }
    return -1;
}

int CString::ReverseFind(unsigned short ch) const {
    for (int i = GetLength() - 1; i >= 0; --i) {
        if (m_pchData[i] == ch) {
            return i;
        }
    }
    return -1;
}

int CString::FindOneOf(const unsigned short* set) const {
    if (set == nullptr) {
        return -1;
    }
    const unsigned short* hit = char16_wcspbrk(m_pchData, set);
    return hit != nullptr ? int(hit - m_pchData) : -1;
}

int CString::Compare(const unsigned short* text) const {
    return char16_wcscmp(m_pchData, text != nullptr ? text : EmptyText());
}

int CString::CompareNoCase(const unsigned short* text) const {
    return char16_wcsicmp(m_pchData, text != nullptr ? text : EmptyText());
}

void CString::FormatArgs(const unsigned short* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatArgs16(const char16_t* format, ...) {
    const char16string units = FromChar16(format);
    va_list args;
    va_start(args, format);
    FormatV(units.c_str(), args);
    va_end(args);
}

void CString::FormatV(const unsigned short* format, va_list args) {
    const char16string text = char16_vformat(format != nullptr ? format : EmptyText(), args);
    if (text.size() > INT_MAX / 2) {
        throw std::bad_alloc();
    }
    AssignCopy(text.data(), int(text.size()));
}

unsigned short* CString::GetBuffer(int minLength) {
    Data* data = GetData();
    if (data->nRefs > 1 || minLength > data->nAllocLength) {
        const CString keep(*this);
        const int length = keep.GetLength();
        AllocBuffer(std::max({minLength, length, 1}));
        std::copy_n(keep.m_pchData, length, m_pchData);
        GetData()->nDataLength = length;
        m_pchData[length] = 0;
    }
    return m_pchData;
}

unsigned short* CString::GetBufferSetLength(int length) {
    length = std::max(length, 0);
    GetBuffer(length);
    if (GetData()->nRefs >= 0) {
        GetData()->nDataLength = length;
        m_pchData[length] = 0;
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int newLength) {
    Data* data = GetData();
    if (data->nRefs < 0) {
        return;
    }
    if (newLength < 0) {
        newLength = 0;
        while (newLength < data->nAllocLength && m_pchData[newLength] != 0) {
            ++newLength;
        }
    }
    newLength = std::min(newLength, data->nAllocLength);
    data->nDataLength = newLength;
    m_pchData[newLength] = 0;
}

void CString::ToMac(unsigned char* buffer, int size) const {
    if (buffer == nullptr || size <= 0) {
        return;
    }
    const int n = std::min({GetLength(), size - 1, 255});
    std::string narrow(size_t(n) + 1, '\0');
    char16_wcstombs(narrow.data(), m_pchData, size_t(n));
    buffer[0] = static_cast<unsigned char>(n);
    std::memcpy(buffer + 1, narrow.data(), size_t(n));
}

void CString::FromMac(const unsigned char* pascalText) {
    if (pascalText == nullptr) {
        Empty();
        return;
    }
    AssignNarrow(reinterpret_cast<const char*>(pascalText + 1), pascalText[0]);
}

void CString::SetFromHFSUniStr255(const HFSUniStr255& name) {
    const int n = std::min<int>(name.length, int(std::size(name.unicode)));
    char16string units(size_t(n), 0);
    std::copy_n(name.unicode, n, units.begin());
    AssignCopy(units.data(), n);
}

BOOL CString::LoadString(UINT id) {
    StringTables& t = Tables();
    for (const std::string& name : t.searchOrder) {
        auto table = t.tables.find(name);
        if (table == t.tables.end()) {
            continue;
        }
        auto entry = table->second.find(id);
        if (entry != table->second.end()) {
            AssignCopy(entry->second.data(), int(entry->second.size()));
            return TRUE;
        }
    }
    return FALSE;
}

void CString::AddStringTableForSearch(const char* tableName) {
    StringTables& t = Tables();
    if (tableName != nullptr &&
        std::find(t.searchOrder.begin(), t.searchOrder.end(), tableName) == t.searchOrder.end()) {
        t.searchOrder.emplace_back(tableName);
    }
}

void CString::DefineString(const char* tableName, UINT id, const unsigned short* text) {
    if (tableName != nullptr && text != nullptr) {
        Tables().tables[tableName][id] = text;
    }
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, const unsigned short* b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const unsigned short* a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, unsigned short ch) {
    CString result(a);
    result += ch;
    return result;
}

CString operator+(unsigned short ch, const CString& a) {
    CString result(ch);
    result += a;
    return result;
}

bool operator==(const CString& a, const CString& b) {
    return a.GetLength() == b.GetLength() && a.Compare(b) == 0;
}

bool operator==(const CString& a, const unsigned short* b) {
    return a.Compare(b) == 0;
}

bool operator==(const CString& a, const char16_t* b) {
    return a == CString(b);
}

std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.Compare(b) <=> 0;
}

std::strong_ordering operator<=>(const CString& a, const unsigned short* b) {
    return a.Compare(b) <=> 0;
}

void CharUpper(unsigned short* text) {
    for (; text != nullptr && *text != 0; ++text) {
        *text = UpperAscii(*text);
    }
}
