#pragma once

#include "imported/coretypes/CString.h"

#include <cstdint>

class CArchive;

// The identity of a library item: two 32-bit words, unique within a document.
class TLibraryItemID {
public:
    constexpr TLibraryItemID() = default;
    constexpr TLibraryItemID(uint32_t high, uint32_t low) : m_high(high), m_low(low) {}

    uint32_t High() const { return m_high; }
    uint32_t Low() const { return m_low; }
    bool operator==(const TLibraryItemID&) const = default;

    // Two 32-bit words.
    void Serialize(CArchive& ar);
    // Sixteen hexadecimal digits, high word first; empty for the null id when asked to omit it.
    CString ToString(int omitNull) const;
    // False (and the id unchanged) for text that is not sixteen hexadecimal digits.
    bool FromString(const CString& text, int allowNull);

    // A new id not handed out before in this process.
    static TLibraryItemID GenerateUniqueID();

private:
    uint32_t m_high = 0;
    uint32_t m_low = 0;
};

inline constexpr TLibraryItemID kNullItemID{0, 0};
inline constexpr TLibraryItemID kNoParentID{0xFFFFFFFFu, 0xFFFFFFFFu};
inline constexpr TLibraryItemID kTrashFolderID{0xFFFFFFFEu, 0xFFFFFFFEu};
