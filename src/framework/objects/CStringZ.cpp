#include "framework/objects/CStringZ.h"

#include "imported/kpa/Localizer.h"
#include "imported/kpa/StringUtilities.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

std::u16string Localized(const char* literal) {
    return kpacore::config::Localizer::Get().GetLocalizedString(literal);
}

std::u16string ToU16(const CString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()), size_t(s.GetLength()));
}

void AssignText(CString& target, const std::u16string& text) {
    target.Empty();
    target.Append(reinterpret_cast<const unsigned short*>(text.data()), int(text.size()));
}

} // namespace

BOOL CStringZ::LoadString(const char* literal) {
    AssignText(*this, Localized(literal));
    return TRUE;
}

void CStringZ::Format(const char* literal, ...) {
    CStringZ format;
    format.LoadString(literal);
    va_list args;
    va_start(args, literal);
    FormatV(format.GetAsUniCharStr(), args);
    va_end(args);
}

void CStringZ::ReplaceInString(const char* literal, const CString& a0, const CString& a1, const CString& a2,
                               const CString& a3, const CString& a4, const CString& a5, const CString& a6,
                               const CString& a7, const CString& a8, const CString& a9) {
    std::array<std::u16string, 10> args = {ToU16(a0), ToU16(a1), ToU16(a2), ToU16(a3), ToU16(a4),
                                           ToU16(a5), ToU16(a6), ToU16(a7), ToU16(a8), ToU16(a9)};
    AssignText(*this, kpacore::utility::ReplaceInString(Localized(literal), args));
}

void CStringZ::ReplaceInString(const char* literal, int a0, int a1, int a2, int a3, int a4, int a5, int a6,
                               int a7, int a8, int a9) {
    std::array<std::u16string, 10> args;
    int values[10] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
    for (size_t i = 0; i < 10; ++i) {
        args[i] = kpacore::utility::NumberToString(values[i]);
    }
    AssignText(*this, kpacore::utility::ReplaceInString(Localized(literal), args));
}

int AfxLoadString(UINT id, unsigned short* buffer, UINT capacity) {
    if (capacity == 0 || buffer == nullptr) {
        return 0;
    }
    CString text;
    text.LoadString(id);
    int n = std::min(text.GetLength(), int(std::min<UINT>(capacity - 1, 0x7FFFFFFF)));
    std::copy(text.GetAsUniCharStr(), text.GetAsUniCharStr() + n, buffer);
    buffer[n] = 0;
    return n;
}
