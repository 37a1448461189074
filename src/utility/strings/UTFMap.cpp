#include "utility/strings/UTFMap.h"

#include "framework/objects/CStringZ.h"
#include "framework/objects/CStringZ.h"
#include "platform/toolbox/text/ScriptManager.h"
#include "utility/strings/GranitStringConversions.h"

#include <string>

namespace UTFMap {

const LanguageRow isoLanguageLookup[73] = {
    {-1, u"--", u"Unknown", u"--"},
    {0, u"--", u"Neutral", u"--"},
    {1, u"en_US", u"English", u"en"},
    {2, u"fr_FR", u"French", u"fr"},
    {3, u"de_DE", u"German", u"de"},
    {4, u"ja_JP", u"Japanese", u"ja"},
    {5, u"ko_KR", u"Korean", u"ko"},
    {6, u"zh_CN", u"Simplified Chinese", u"zh_cn"},
    {7, u"zh_TW", u"Traditional Chinese", u"zh_tw"},
    {8, u"es_ES", u"Spanish", u"es"},
    {9, u"it_IT", u"Italian", u"it"},
    {10, u"af", u"Afrikaans", u"af"},
    {11, u"sq", u"Albanian", u"sq"},
    {12, u"ar", u"Arabic", u"ar"},
    {13, u"hy", u"Armenian", u"hy"},
    {14, u"as", u"Assamese", u"as"},
    {15, u"az", u"Azeri", u"az"},
    {16, u"eu", u"Basque", u"eu"},
    {17, u"be", u"Belarusian", u"be"},
    {18, u"bn", u"Bengali", u"bn"},
    {19, u"bg", u"Bulgarian", u"bg"},
    {20, u"ca", u"Catalan", u"ca"},
    {21, u"hr", u"Croatian", u"hr"},
    {22, u"cs_CZ", u"Czech", u"cs"},
    {23, u"da", u"Danish", u"da"},
    {24, u"nl_NL", u"Dutch", u"nl"},
    {25, u"et", u"Estonian", u"et"},
    {26, u"fo", u"Faeroese", u"fo"},
    {27, u"NIL", u"", u""},
    {28, u"fi", u"Finnish", u"fi"},
    {29, u"ka", u"Georgian", u"ka"},
    {30, u"el", u"Greek", u"el"},
    {31, u"gu", u"Gujarati", u"gu"},
    {32, u"he", u"Hebrew", u"he"},
    {33, u"hi", u"Hindi", u"hi"},
    {34, u"hu", u"Hungarian", u"hu"},
    {35, u"is", u"Icelandic", u"is"},
    {36, u"id", u"Indonesian", u"id"},
    {37, u"kn", u"Kannada", u"kn"},
    {38, u"ks", u"Kashmiri", u"ks"},
    {39, u"kk", u"Kazak", u"kk"},
    {40, u"NIL", u"", u""},
    {41, u"lv", u"Latvian", u"lv"},
    {42, u"lt", u"Lithuanian", u"lt"},
    {43, u"mk", u"Macedonian", u"mk"},
    {44, u"ms", u"Malay", u"ms"},
    {45, u"ml", u"Malayalam", u"ml"},
    {46, u"NIL", u"", u""},
    {47, u"mr", u"Marathi", u"mr"},
    {48, u"ne", u"Nepali", u"ne"},
    {49, u"no", u"Norwegian", u"no"},
    {50, u"or", u"Oriya", u"or"},
    {51, u"pl_PL", u"Polish", u"pl"},
    {52, u"pt_BR", u"Portuguese", u"pt"},
    {53, u"NIL", u"", u""},
    {54, u"ro", u"Romanian", u"ro"},
    {55, u"ru_RU", u"Russian", u"ru"},
    {56, u"sa", u"Sanskrit", u"sa"},
    {57, u"sr", u"Serbian", u"sr"},
    {58, u"sd", u"Sindhi", u"sd"},
    {59, u"sk", u"Slovak", u"sk"},
    {60, u"sl", u"Slovenian", u"sl"},
    {61, u"sw", u"Swahili", u"sw"},
    {62, u"sv_SE", u"Swedish", u"sv"},
    {63, u"ta", u"Tamil", u"ta"},
    {64, u"tt", u"Tatar", u"tt"},
    {65, u"te", u"Telugu", u"te"},
    {66, u"th", u"Thai", u"th"},
    {67, u"tr_TR", u"Turkish", u"tr"},
    {68, u"uk", u"Ukrainian", u"uk"},
    {69, u"ur", u"Urdu", u"ur"},
    {70, u"uz", u"Uzbek", u"uz"},
    {71, u"vi", u"Vietnamese", u"vi"},
};

namespace {

struct IntPair {
    int key;
    int value;
};

struct NamedLanguage {
    const char16_t* name;
    int id;
};

constexpr NamedLanguage kInterfaceNames[] = {
    {u"English", 1},
    {u"Japanese", 4},
    {u"Korean", 5},
    {u"Chinese_Simplified", 6},
    {u"Chinese_Traditional", 7},
    {u"French", 2},
    {u"German", 3},
    {u"Italian", 9},
    {u"Spanish", 8},
    {u"Portuguese", 52},
    {u"Dutch", 24},
    {u"Swedish", 62},
    {u"Czech", 22},
    {u"Polish", 51},
    {u"Russian", 55},
    {u"Turkish", 67},
};

constexpr IntPair kScriptToLanguage[] = {
    {0, 1},   {1, 4},  {3, 5},   {25, 6},  {2, 7},   {4, 12}, {24, 13}, {13, 18}, {29, 22}, {23, 29}, {6, 30},
    {11, 31}, {5, 32}, {16, 37}, {17, 45}, {12, 50}, {7, 55}, {14, 63}, {15, 65}, {21, 66}, {30, 71},
};

constexpr IntPair kRegionToLanguage[] = {
    {0, 1},  {1, 2},  {91, 2}, {11, 2},  {18, 2},  {2, 1},   {3, 3},   {70, 3},
    {92, 3}, {19, 3}, {4, 9},  {36, 9},  {10, 52}, {71, 52}, {5, 24},  {8, 8},
    {86, 8}, {73, 8}, {7, 62}, {12, 49}, {56, 22}, {42, 51}, {49, 55}, {24, 67},
};

constexpr IntPair kLanguageToScript[] = {
    {4, 1},   {5, 3},  {6, 25},  {7, 2},   {12, 4},  {13, 24}, {18, 13}, {30, 6},
    {31, 11}, {32, 5}, {37, 16}, {45, 17}, {63, 14}, {65, 15}, {66, 21}, {71, 30},
};

constexpr IntPair kLanguageToCharSet[] = {
    {4, 2561}, {5, 2368}, {6, 1584}, {7, 2563}, {12, 518}, {19, 517}, {21, 514},  {22, 514}, {34, 514},
    {51, 514}, {54, 514}, {59, 514}, {25, 516}, {30, 519}, {32, 520}, {55, 2562}, {66, 874}, {67, 35},
};

struct CharSetName {
    int code;
    const char16_t* name;
};

constexpr CharSetName kCharSetNames[] = {
    {2561, u"shift_jis"},   {2368, u"euc-kr"},    {1584, u"gb2312"},    {2563, u"big5"},
    {518, u"iso-8859-6"},   {517, u"iso-8859-5"}, {514, u"iso-8859-2"}, {516, u"iso-8859-4"},
    {519, u"iso-8859-7"},   {520, u"iso-8859-8"}, {2562, u"koi8-r"},    {874, u"TIS-620"},
    {35, u"x-mac-turkish"}, {515, u"iso-8859-3"}, {521, u"iso-8859-9"},
};

template <size_t N> bool Lookup(const IntPair (&table)[N], int key, int& value) {
    for (const IntPair& row : table)
        if (row.key == key) {
            value = row.value;
            return true;
        }
    return false;
}

int s_lastLanguage = -1;
int s_lastScript = -1;

int CodePageOrDefault(int codePage) {
    return codePage == -1 ? CUTFConversion::GetDefaultCP() : codePage;
}

} // namespace

int GetSystemLanguage(bool interface) {
    if (interface) {
        CStringZ name;
        name.LoadString("$$$/IDS_LANGUAGE_ID=English");
        for (const NamedLanguage& row : kInterfaceNames)
            if (name == row.name)
                return row.id;
        return 1;
    }
    const int codePage = CUTFConversion::GetDefaultCP();
    if (codePage == 0 || codePage == 35) {
        const int region = codePage == 35 ? 24 : int(GetScriptManagerVariable(smRegionCode));
        int language = 1;
        Lookup(kRegionToLanguage, region, language);
        s_lastLanguage = language;
        s_lastScript = codePage;
    }
    if (codePage != s_lastScript || s_lastLanguage == -1) {
        s_lastScript = codePage;
        Lookup(kScriptToLanguage, codePage, s_lastLanguage);
    }
    return s_lastLanguage;
}

int GetSystemScript() {
    int script = 0;
    Lookup(kLanguageToScript, GetSystemLanguage(true), script);
    return script;
}

int GetCharacterSetCodeForLang(int language) {
    int code = 0;
    Lookup(kLanguageToCharSet, language, code);
    return code;
}

void GetCharacterSetString(int code, CString& name) {
    for (const CharSetName& row : kCharSetNames)
        if (row.code == code) {
            name = row.name;
            return;
        }
    name = u"iso-8859-1";
}

void GetCharacterSetStringForLang(int language, CString& name) {
    GetCharacterSetString(GetCharacterSetCodeForLang(language), name);
}

int GetLanguageEnum(int fontCharSet) {
    switch (fontCharSet) {
    case 128:
        return 2;
    case 129:
    case 130:
        return 3;
    case 134:
        return 4;
    case 136:
        return 5;
    default:
        return 1;
    }
}

int GetLangFrISOTable(int kind, const CString& key, CString& out) {
    for (const LanguageRow& row : isoLanguageLookup) {
        if (row.id < 1)
            continue;
        const char16_t* compared = nullptr;
        const char16_t* given = nullptr;
        switch (kind) {
        case 1:
            compared = row.localeCode;
            given = row.englishName;
            break;
        case 2:
            compared = row.englishName;
            given = row.localeCode;
            break;
        case 3:
            compared = row.isoCode;
            given = row.localeCode;
            break;
        case 4:
            compared = row.localeCode;
            given = row.isoCode;
            break;
        default:
            return -1;
        }
        if (key == compared) {
            out = given;
            return row.id;
        }
    }
    return -1;
}

unsigned short MBWordToWideWord(int codePage, unsigned int code) {
    codePage = CodePageOrDefault(codePage);
    if ((code & 0xFFFF) == 0)
        return 0;
    const unsigned char lead = (code >> 8) & 0xFF;
    char bytes[3] = {0, 0, 0};
    int count = 1;
    if (lead != 0) {
        bytes[0] = char(lead);
        bytes[1] = char(code & 0xFF);
        count = 2;
    } else {
        bytes[0] = char(code & 0xFF);
    }
    for (int page : {codePage, 0}) {
        unsigned short units[4] = {0, 0, 0, 0};
        if (CUTFConversion::MBCharToWideChar(bytes, count, units, 3, page) > 0 && units[0] != 0)
            return units[0];
    }
    return 0;
}

unsigned int WideWordToMBWord(int codePage, unsigned short unit, bool allowLong, bool* usedFallbacks) {
    codePage = CodePageOrDefault(codePage);
    CString packed;
    const int count = GranitStringOps::ConvertWideStrToMBStr(packed, &unit, 2, codePage, usedFallbacks);
    const auto* b = reinterpret_cast<const unsigned char*>(packed.GetAsUniCharStr());
    if (count == 1)
        return b[0];
    if (count == 2 || (count > 2 && allowLong))
        return unsigned(b[0]) << 8 | b[1];
    return 0;
}

CString UTF8StrToMB(int codePage, const CString& text) {
    codePage = CodePageOrDefault(codePage);
    // The UTF-8 bytes come one per unit; the low byte of each unit is the byte.
    std::string utf8;
    utf8.reserve(size_t(text.GetLength()));
    for (int i = 0; i < text.GetLength(); ++i)
        utf8 += char(text[i] & 0xFF);
    if (utf8.empty() || !CUTFConversion::IsValidUTF8(utf8.data(), int(utf8.size())))
        return text;
    CString wide;
    UTF8ToCString(wide, utf8.c_str());
    const int needed = CUTFConversion::WideCharToMBChar(wide, wide.GetLength(), nullptr, 0, codePage);
    if (needed <= 0)
        return text;
    std::string bytes(size_t(needed) + 1, '\0');
    const int written =
        CUTFConversion::WideCharToMBChar(wide, wide.GetLength(), bytes.data(), needed + 1, codePage);
    CString result;
    for (int i = 0; i < written && bytes[size_t(i)] != 0; ++i)
        result += static_cast<unsigned short>(static_cast<unsigned char>(bytes[size_t(i)]));
    return result;
}

void SwapUTF16Bytes(unsigned short* units, int count) {
    for (int i = 0; i < count; ++i)
        units[i] = static_cast<unsigned short>(units[i] << 8 | units[i] >> 8);
}

} // namespace UTFMap
