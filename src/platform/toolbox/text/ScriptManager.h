#pragma once

#include "platform/toolbox/text/TextCommon.h"

#include <string>

// The Script Manager's answers, taken from the process locale (LC_ALL, else LANG): the
// language picks the script (ja 1, zh_TW 2, ko 3, zh_CN 25, ru 7, cs and pl 29, tr 35, else
// Roman 0) and the country the region code. Worked out on first use.
using ScriptCode = int16_t;

constexpr short smSysScript = 18;
constexpr short smKeyScript = 22;
constexpr short smDoubleByte = 36; // 1 when the system script has two-byte characters
constexpr short smRegionCode = 40;

constexpr short smSingleByte = 0;
constexpr short smFirstByte = -1;
constexpr short smLastByte = 1;

long GetScriptManagerVariable(short selector);
ScriptCode GetApplicationScript();
TextEncoding GetApplicationTextEncoding();
// The encoding that strings use when none is named.
TextEncoding CFStringGetSystemEncoding();
// The first entry of the user's preferred languages ("AppleLanguages"), such as "tr" or "en".
std::string GetPreferredLanguage();

// Whether the byte at offset starts a two-byte character, ends one, or stands alone, in the
// script's encoding; the text is read from its start.
short CharacterByteType(const char* text, short offset, ScriptCode script);
// True when the byte starts a two-byte character of the encoding.
bool IsLeadByteOfEncoding(TextEncoding encoding, uint8_t byte);

// For tests: locale settings read again from the environment on the next query.
void ResetScriptManagerForTesting();
