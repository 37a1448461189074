#include "utility/strings/labkit_private/EscapeSequences.h"

#include "utility/strings/HexDigit.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace labkit_private {

namespace {

struct Escape {
    char16_t after;
    char16_t becomes;
};

// The extended view starts at "e", the standard one at "Q".
constexpr Escape kHatEscapeTable[] = {
    {u'e', 0x00E9}, {u'Q', 0x0022}, {u'[', 0x201C}, {u']', 0x201D}, {u'{', 0x2018}, {u'}', 0x2019},
    {u'C', 0x00A9}, {u'R', 0x00AE}, {u'T', 0x2122}, {u'D', 0x00B0}, {u'B', 0x2022}, {u'#', 0x2318},
    {u'!', 0x00AC}, {u'I', 0x2206}, {u'S', 0x2211}, {u'n', 0x000A}, {u'r', 0x000D},
};
constexpr Escape kBackslashEscapeTable[] = {
    {u'"', 0x0022}, {u'n', 0x000A}, {u'r', 0x000D}, {u't', 0x0009}, {u'b', 0x0008},
};

bool sExtendedHatEscapes = false;

std::basic_string_view<Escape> HatEscapeTable() {
    static const std::basic_string_view<Escape> sHatEscapeTable =
        sExtendedHatEscapes
            ? std::basic_string_view<Escape>(kHatEscapeTable, std::size(kHatEscapeTable))
            : std::basic_string_view<Escape>(kHatEscapeTable + 1, std::size(kHatEscapeTable) - 1);
    return sHatEscapeTable;
}

std::optional<char16_t> FindEscape(std::basic_string_view<Escape> table, char16_t after) {
    for (const Escape& e : table) {
        if (e.after == after) {
            return e.becomes;
        }
    }
    return std::nullopt;
}

struct Entity {
    std::u16string_view name;
    char16_t unit;
};

// This system's four names, the Latin-1 set in code-point order, then the special set.
constexpr std::u16string_view kLatin1Names[96] = {
    u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",   u"uml",
    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",   u"deg",    u"plusmn",
    u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot", u"cedil",  u"sup1",   u"ordm",
    u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest", u"Agrave", u"Aacute", u"Acirc",  u"Atilde",
    u"Auml",   u"Aring",  u"AElig",  u"Ccedil", u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave",
    u"Iacute", u"Icirc",  u"Iuml",   u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde",
    u"Ouml",   u"times",  u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",
    u"szlig",  u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
    u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",   u"eth",
    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide", u"oslash", u"ugrave",
    u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
};
constexpr Entity kOwnAndSpecial[] = {
    {u"endl", 0x000D},   {u"tab", 0x0009},    {u"cr", 0x000D},     {u"lf", 0x000A},     {u"quot", 0x0022},
    {u"amp", 0x0026},    {u"lt", 0x003C},     {u"gt", 0x003E},     {u"OElig", 0x0152},  {u"oelig", 0x0153},
    {u"Scaron", 0x0160}, {u"scaron", 0x0161}, {u"Yuml", 0x0178},   {u"circ", 0x02C6},   {u"tilde", 0x02DC},
    {u"ensp", 0x2002},   {u"emsp", 0x2003},   {u"thinsp", 0x2009}, {u"zwnj", 0x200C},   {u"zwj", 0x200D},
    {u"lrm", 0x200E},    {u"rlm", 0x200F},    {u"ndash", 0x2013},  {u"mdash", 0x2014},  {u"lsquo", 0x2018},
    {u"rsquo", 0x2019},  {u"sbquo", 0x201A},  {u"ldquo", 0x201C},  {u"rdquo", 0x201D},  {u"bdquo", 0x201E},
    {u"dagger", 0x2020}, {u"Dagger", 0x2021}, {u"permil", 0x2030}, {u"lsaquo", 0x2039}, {u"rsaquo", 0x203A},
    {u"euro", 0x20AC},
};

// The named reference at the start of rest: its unit and length.
std::optional<std::pair<char16_t, size_t>> CharEntityReference(std::u16string_view rest) {
    auto matches = [&](std::u16string_view name) { return rest.substr(0, name.size()) == name; };
    for (size_t i = 0; i < 4; ++i) {
        if (matches(kOwnAndSpecial[i].name)) {
            return std::pair(kOwnAndSpecial[i].unit, kOwnAndSpecial[i].name.size());
        }
    }
    for (size_t i = 0; i < std::size(kLatin1Names); ++i) {
        if (matches(kLatin1Names[i])) {
            return std::pair(char16_t(0x00A0 + i), kLatin1Names[i].size());
        }
    }
    for (size_t i = 4; i < std::size(kOwnAndSpecial); ++i) {
        if (matches(kOwnAndSpecial[i].name)) {
            return std::pair(kOwnAndSpecial[i].unit, kOwnAndSpecial[i].name.size());
        }
    }
    return std::nullopt;
}

// The numeric reference at the start of rest: its unit and length.
std::optional<std::pair<char16_t, size_t>> CharEntityReferenceCharByCodePoint(std::u16string_view rest) {
    size_t prefix = 0;
    if (rest.size() >= 3 && rest.substr(0, 2) == u"U+") {
        prefix = 2;
    } else if (rest.size() >= 2 && rest[0] == u'u') {
        prefix = 1;
    } else if (rest.empty()) {
        return std::nullopt;
    }
    uint32_t value = 0;
    size_t digits = 0;
    while (digits < 4 && prefix + digits < rest.size() && HexDigitValue(rest[prefix + digits]) >= 0) {
        value = value * 16 + uint32_t(HexDigitValue(rest[prefix + digits]));
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return std::pair(char16_t(value), prefix + digits);
}

void ConvertEscapeSequencesHat(std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if ((u != u'^' && u != u'\\') || i + 1 == text.size()) {
            out += u;
            continue;
        }
        char16_t next = text[i + 1];
        auto replacement =
            FindEscape(u == u'^' ? HatEscapeTable()
                                 : std::basic_string_view<Escape>(kBackslashEscapeTable,
                                                                  std::size(kBackslashEscapeTable)),
                       next);
        if (replacement) {
            out += *replacement;
        } else {
            out += u;
            if (next != u) {
                out += next;
            }
        }
        ++i;
    }
    text = std::move(out);
}

void ConvertEscapeSequencesISO(std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'#' || text.size() - i < 4 || text[i + 1] != u'{') {
            out += text[i];
            continue;
        }
        std::u16string_view rest = std::u16string_view(text).substr(i + 2);
        auto reference = CharEntityReference(rest);
        if (!reference) {
            reference = CharEntityReferenceCharByCodePoint(rest);
        }
        if (reference && reference->second < rest.size() && rest[reference->second] == u'}') {
            out += reference->first;
            i += 2 + reference->second;
        } else {
            out += text[i];
        }
    }
    text = std::move(out);
}

} // namespace

void EnableExtendedHatEscapes(bool enable) {
    sExtendedHatEscapes = enable;
}

void ConvertEscapeSequences(std::u16string& text) {
    ConvertEscapeSequencesHat(text);
    ConvertEscapeSequencesISO(text);
}

uint32_t HashFunc(const uint8_t* key, uint32_t n, uint32_t modulus) {
    uint32_t step = std::max<uint32_t>(n / 5, 1);
    uint32_t h = 0;
    for (uint64_t i = 0; i < n; i += step) {
        h = (h * 32 + key[i]) % modulus;
    }
    return h;
}

} // namespace labkit_private
