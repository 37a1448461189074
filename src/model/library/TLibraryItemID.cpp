#include "model/library/TLibraryItemID.h"

#include "framework/archive/CArchive.h"

#include <ctime>

void TLibraryItemID::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_high << m_low;
    } else {
        ar >> m_high >> m_low;
    }
}

CString TLibraryItemID::ToString(int omitNull) const {
    if (omitNull && *this == kNullItemID)
        return CString();
    CString text;
    text.Format(u"%08x%08x", m_high, m_low);
    return text;
}

bool TLibraryItemID::FromString(const CString& text, int allowNull) {
    if (text.GetLength() != 16)
        return false;
    uint64_t value = 0;
    for (int i = 0; i < 16; ++i) {
        const unsigned short ch = text[i];
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return false;
        value = value << 4 | uint64_t(digit);
    }
    const TLibraryItemID parsed(uint32_t(value >> 32), uint32_t(value));
    if (!allowNull && parsed == kNullItemID)
        return false;
    *this = parsed;
    return true;
}

TLibraryItemID TLibraryItemID::GenerateUniqueID() {
    // The creation time keeps ids of different sessions apart; the counter those of one session.
    static uint32_t counter = 0;
    static const uint32_t session = uint32_t(std::time(nullptr));
    return TLibraryItemID(session, ++counter);
}
