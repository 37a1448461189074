#include "utility/strings/FArrayUnicodeSorter.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr uint16_t kNotInTable = 0xFFFF;

// The base letter a Latin letter is filed with ('A' to 'Z' or 'a' to 'z'), from its character
// name: the letter after "LATIN CAPITAL LETTER " or "LATIN SMALL LETTER ", alone or before " WITH"
// and ligatures by their first letter; eth, thorn and sharp s as their nearest base letters. 0 for
// anything else.
char BaseLetter(UChar32 c) {
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, name, sizeof(name), &status);
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(sizeof(name)))
        return 0;
    std::string_view text(name, size_t(length));
    bool capital = false;
    if (text.starts_with("LATIN CAPITAL LETTER ")) {
        capital = true;
        text.remove_prefix(21);
    } else if (text.starts_with("LATIN SMALL LETTER ")) {
        text.remove_prefix(19);
    } else {
        return 0;
    }
    const std::string_view letter = text.substr(0, text.find(" WITH"));
    char base = 0;
    if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z')
        base = letter[0];
    else if (letter == "AE" || letter == "OE")
        base = letter[0];
    else if (letter == "ETH")
        base = 'D';
    else if (letter == "THORN")
        base = 'T';
    else if (letter == "SHARP S")
        return 'S'; // filed with the capital, as German sorts it
    if (base == 0)
        return 0;
    return capital ? base : char(base - 'A' + 'a');
}

// Every UTF-16 unit's place in the collation string, or kNotInTable.
std::vector<uint16_t> BuildTable() {
    std::array<std::vector<char16_t>, 52> groups; // 'A'..'Z', then 'a'..'z'
    for (int i = 0; i < 26; ++i) {
        groups[size_t(i)].push_back(char16_t('A' + i));
        groups[size_t(26 + i)].push_back(char16_t('a' + i));
    }
    const std::pair<char16_t, char16_t> ranges[] = {{0x00C0, 0x024F}, {0x1E00, 0x1EFF}};
    for (const auto& [first, last] : ranges) {
        for (char16_t c = first; c <= last; ++c) {
            const char base = BaseLetter(c);
            if (base >= 'A' && base <= 'Z')
                groups[size_t(base - 'A')].push_back(c);
            else if (base >= 'a' && base <= 'z')
                groups[size_t(26 + base - 'a')].push_back(c);
        }
    }
    std::vector<uint16_t> table(0x10000, kNotInTable);
    uint16_t next = 0;
    for (const auto& group : groups)
        for (char16_t c : group)
            table[c] = next++;
    return table;
}

uint16_t IndexOf(unsigned short unit) {
    static const std::vector<uint16_t> table = BuildTable();
    return table[unit];
}

} // namespace

bool FArrayUnicodeSorter::operator()(const CString& a, const CString& b) const {
    const bool fallback = a < b;
    const int common = std::min(a.GetLength(), b.GetLength());
    const unsigned short* pa = a.GetAsUniCharStr();
    const unsigned short* pb = b.GetAsUniCharStr();
    for (int i = 0; i < common; ++i) {
        const uint16_t ia = IndexOf(pa[i]);
        const uint16_t ib = IndexOf(pb[i]);
        if (ia == kNotInTable && ib == kNotInTable)
            return fallback;
        if (ia != ib)
            return ia < ib; // kNotInTable sorts after every letter in the table
    }
    return fallback;
}
