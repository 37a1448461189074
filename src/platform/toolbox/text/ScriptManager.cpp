#include "platform/toolbox/text/ScriptManager.h"

#include "platform/toolbox/text/IcuConversion.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct LocaleSettings {
    bool known = false;
    std::string language; // "ja"
    std::string country;  // "JP"
    ScriptCode script = 0;
    long region = 0;
};

LocaleSettings g_locale;

struct CountryRegion {
    const char* country;
    long region;
};

// Region codes of the toolbox by country; countries with several languages pick by language.
constexpr CountryRegion kRegions[] = {
    {"US", 0},  {"FR", 1},  {"GB", 2},  {"DE", 3},  {"IT", 4},  {"NL", 5},  {"BE", 6},  {"SE", 7},
    {"ES", 8},  {"DK", 9},  {"PT", 10}, {"NO", 12}, {"IL", 13}, {"JP", 14}, {"AU", 15}, {"FI", 17},
    {"GR", 20}, {"IS", 21}, {"MT", 22}, {"CY", 23}, {"TR", 24}, {"HR", 25}, {"IN", 33}, {"PK", 34},
    {"RO", 39}, {"LT", 41}, {"PL", 42}, {"HU", 43}, {"EE", 44}, {"LV", 45}, {"FO", 47}, {"IR", 48},
    {"RU", 49}, {"IE", 50}, {"KR", 51}, {"CN", 52}, {"TW", 53}, {"TH", 54}, {"CZ", 56}, {"SK", 57},
    {"BR", 71}, {"MX", 86}, {"LU", 91}, {"AT", 92},
};

long RegionFor(const std::string& language, const std::string& country) {
    if (country == "CA") {
        return language == "fr" ? 11 : 0;
    }
    if (country == "CH") {
        return language == "de" ? 19 : language == "it" ? 36 : 18;
    }
    for (const CountryRegion& row : kRegions) {
        if (country == row.country) {
            return row.region;
        }
    }
    return 0;
}

ScriptCode ScriptFor(const std::string& language, const std::string& country) {
    if (language == "ja") {
        return 1;
    }
    if (language == "zh") {
        return country == "TW" || country == "HK" ? 2 : 25;
    }
    if (language == "ko") {
        return 3;
    }
    if (language == "ru") {
        return 7;
    }
    if (language == "cs" || language == "pl") {
        return 29;
    }
    if (language == "tr") {
        return 35;
    }
    return 0;
}

const LocaleSettings& Locale() {
    if (!g_locale.known) {
        const char* value = std::getenv("LC_ALL");
        if (value == nullptr || *value == 0) {
            value = std::getenv("LANG");
        }
        std::string name = value != nullptr ? value : "";
        name = name.substr(0, name.find_first_of(".@"));
        size_t underscore = name.find('_');
        g_locale.language = name.substr(0, underscore);
        g_locale.country = underscore == std::string::npos ? "" : name.substr(underscore + 1);
        if (g_locale.language == "C" || g_locale.language == "POSIX" || g_locale.language.empty()) {
            g_locale.language = "en";
        }
        g_locale.script = ScriptFor(g_locale.language, g_locale.country);
        g_locale.region = RegionFor(g_locale.language, g_locale.country);
        g_locale.known = true;
    }
    return g_locale;
}

// 256 flags per encoding: the bytes that a converter takes as the start of a longer character.
const std::array<bool, 256>& LeadBytes(TextEncoding encoding) {
    static std::map<TextEncoding, std::array<bool, 256>> s_tables;
    auto found = s_tables.find(encoding);
    if (found != s_tables.end()) {
        return found->second;
    }
    std::array<bool, 256> table{};
    if (UConverter* converter = IcuConversion::Open(encoding)) {
        IcuConversion::SetPolicy(converter, IcuConversion::Policy::Stop);
        if (ucnv_getMaxCharSize(converter) > 1) {
            for (int byte = 0x80; byte < 0x100; ++byte) {
                char source = char(byte);
                UChar target[4];
                UErrorCode error = U_ZERO_ERROR;
                ucnv_resetToUnicode(converter);
                ucnv_toUChars(converter, target, 4, &source, 1, &error);
                table[size_t(byte)] = error == U_TRUNCATED_CHAR_FOUND;
            }
        }
        ucnv_close(converter);
    }
    return s_tables.emplace(encoding, table).first->second;
}

} // namespace

long GetScriptManagerVariable(short selector) {
    switch (selector) {
    case smSysScript:
    case smKeyScript:
        return Locale().script;
    case smRegionCode:
        return Locale().region;
    case smDoubleByte: {
        const ScriptCode script = Locale().script;
        return script == 1 || script == 2 || script == 3 || script == 25 ? 1 : 0;
    }
    default:
        return 0;
    }
}

ScriptCode GetApplicationScript() {
    return Locale().script;
}

TextEncoding GetApplicationTextEncoding() {
    return TextEncoding(Locale().script);
}

TextEncoding CFStringGetSystemEncoding() {
    return TextEncoding(Locale().script);
}

std::string GetPreferredLanguage() {
    const char* languages = std::getenv("LANGUAGE");
    if (languages != nullptr && *languages != 0) {
        std::string first(languages, std::strcspn(languages, ":"));
        return first.substr(0, first.find_first_of("_.@"));
    }
    return Locale().language;
}

bool IsLeadByteOfEncoding(TextEncoding encoding, uint8_t byte) {
    return LeadBytes(encoding)[byte];
}

short CharacterByteType(const char* text, short offset, ScriptCode script) {
    const std::array<bool, 256>& lead = LeadBytes(TextEncoding(script));
    for (short i = 0; i < offset; ++i) {
        if (lead[uint8_t(text[i])]) {
            if (i + 1 == offset) {
                return smLastByte;
            }
            ++i;
        }
    }
    return lead[uint8_t(text[offset])] ? smFirstByte : smSingleByte;
}

void ResetScriptManagerForTesting() {
    g_locale = LocaleSettings();
}
