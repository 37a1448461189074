#pragma once

#include "imported/coretypes/CString.h"

#include <cstdint>

// The internationalisation settings and queries of the shared utilities: scripts, character
// sets, byte-order marks and character classes for word selection.
namespace ibIntl {

// Character classes of GetCharInfo.
enum : uint32_t {
    kCharWord = 0x001,
    kCharDigit = 0x002,
    kCharSpace = 0x004,
    kCharPunct = 0x008,
    kCharCapital = 0x010,
    kCharWide = 0x020,
    kCharKatakana = 0x040,
    kCharHiragana = 0x080,
    kCharIdeograph = 0x100,
};

struct CharSetLabelInfo {
    CString m_label;
};

// Zero at start; nothing in the system writes them.
extern int16_t gMacSystemScript;
extern int16_t gApplicationScript;
extern unsigned short gSystemFontName[255];
extern unsigned short gAppFontName[255];
extern uint32_t gApplicationDocEncoding;
extern CharSetLabelInfo gLastCharSetLookup;

int16_t IntlGetSystemScript();
int16_t IntlGetApplicationScript();
const unsigned short* IntlGetSystemFontName();
const unsigned short* IntlGetAppFontName();
bool IntlIsJapaneseSystem();
bool IntlIsKoreanSystem();
bool IntlIsTChineseSystem();
bool IntlIsSChineseSystem();
// The script of the current keyboard.
int16_t KeyboardLayout();
// 126 stands for the application script.
int CharSetToCodePage(int charSet);
uint32_t IntlGetApplicationDocEncoding();

// The mark of the encoding (only UTF-8 has one) written into the buffer when it fits, a 0
// byte after it when there is room; the mark's length.
int GetBOMForEncoding(uint8_t* buffer, int size, uint32_t encoding);
// EF BB BF, FE FF or 00 00 FE FF: sets the encoding and answers the mark's length; 0 otherwise.
// The bytes must hold at least 4.
int GetEncodingFromBOM(const uint8_t* bytes, uint32_t& encoding);

// The class bits of a unit; the script is not used.
uint32_t GetCharInfo(unsigned short unit, int16_t script, bool hyphenIsWordChar);
// Whether a word selection breaks before the unit, given the state of the unit before (0 at
// the start of a run), which it replaces.
bool IsWordSelBreak(unsigned short unit, int16_t script, uint32_t& state, bool separatorsFormClass,
                    bool hyphenIsWordChar);

} // namespace ibIntl

bool IntlIsRomanScript(int16_t script);
bool IntlIsUnicodeScript(int16_t script);
bool IntlIsDoubleByteScript(int16_t script);
bool IntlContainsMoreThanHiAscii(const unsigned short* text);
uint16_t IntlEncodingToCharSet(uint32_t encoding);
uint32_t IntlCharSetToEncoding(uint16_t charSet);
