#include "utility/strings/CStringComparer.h"

#include "imported/coretypes/char16.h"

#include <unicode/ucol.h>

namespace {
UCollator* OpenCaseInsensitive(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale, &status);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) {
        if (collator != nullptr) {
            ucol_close(collator);
        }
        return nullptr;
    }
    ucol_setStrength(collator, UCOL_SECONDARY);
    return collator;
}
} // namespace

CStringComparer::CStringComparer(const char* localeIdentifier)
    : m_collator(localeIdentifier != nullptr && *localeIdentifier != 0 ? OpenCaseInsensitive(localeIdentifier)
                                                                       : nullptr) {}

CStringComparer::CStringComparer(const CStringComparer& other) {
    *this = other;
}

CStringComparer& CStringComparer::operator=(const CStringComparer& other) {
    if (this != &other) {
        if (m_collator != nullptr) {
            ucol_close(m_collator);
        }
        UErrorCode status = U_ZERO_ERROR;
        m_collator = other.m_collator != nullptr ? ucol_clone(other.m_collator, &status) : nullptr;
        if (U_FAILURE(status)) {
            m_collator = nullptr;
        }
    }
    return *this;
}

CStringComparer::~CStringComparer() {
    if (m_collator != nullptr) {
        ucol_close(m_collator);
    }
}

bool CStringComparer::Compare(const CString& a, const CString& b) const {
    if (m_collator == nullptr) {
        return char16_wcsicmp(a.GetAsUniCharStr(), b.GetAsUniCharStr()) < 0;
    }
    return ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(a.GetAsUniCharStr()), a.GetLength(),
                        reinterpret_cast<const UChar*>(b.GetAsUniCharStr()), b.GetLength()) == UCOL_LESS;
}
