#pragma once

#include "imported/coretypes/CString.h"
#include "utility/strings/CUTFConversion.h"

// Languages and the text encodings that belong to them. Language ids: 1 English, 2 French,
// 3 German, 4 Japanese, 5 Korean, 6 Simplified Chinese, 7 Traditional Chinese, ... up to 71.
namespace UTFMap {

struct LanguageRow {
    int id;
    const char16_t* localeCode;
    const char16_t* englishName;
    const char16_t* isoCode;
};
// Rows -1 and 0, then 1 to 71 in id order.
extern const LanguageRow isoLanguageLookup[73];

// With interface set, the language of the interface texts; otherwise the system's, from its
// script and region.
int GetSystemLanguage(bool interface);
// The system script code of the interface language.
int GetSystemScript();
int GetCharacterSetCodeForLang(int language);
void GetCharacterSetString(int code, CString& name);
void GetCharacterSetStringForLang(int language, CString& name);
// The language code a movie's font definition carries for a font character set.
int GetLanguageEnum(int fontCharSet);
// Kinds: 1 locale code → English name, 2 English name → locale code, 3 ISO code → locale code,
// 4 locale code → ISO code. The id, or -1 with out unchanged.
int GetLangFrISOTable(int kind, const CString& key, CString& out);
// One character of a code page (-1: the default), lead byte in the high byte.
unsigned short MBWordToWideWord(int codePage, unsigned int code);
unsigned int WideWordToMBWord(int codePage, unsigned short unit, bool allowLong, bool* usedFallbacks);
// UTF-8 carried one byte per unit, re-encoded to the code page (-1: the default), one byte per
// unit; the text unchanged when it is not UTF-8.
CString UTF8StrToMB(int codePage, const CString& text);
void SwapUTF16Bytes(unsigned short* units, int count);

} // namespace UTFMap
