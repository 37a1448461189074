#include "utility/strings/ibIntl.h"

#include "platform/toolbox/text/ScriptManager.h"
#include "platform/toolbox/text/UnicodeUtilities.h"
#include "utility/strings/CPelmUnicodeConverter.h"
#include "utility/strings/DocEncoding.h"

namespace ibIntl {

int16_t gMacSystemScript = 0;
int16_t gApplicationScript = 0;
unsigned short gSystemFontName[255] = {};
unsigned short gAppFontName[255] = {};
uint32_t gApplicationDocEncoding = 0;
CharSetLabelInfo gLastCharSetLookup;

int16_t IntlGetSystemScript() {
    return gMacSystemScript;
}
int16_t IntlGetApplicationScript() {
    return gApplicationScript;
}
const unsigned short* IntlGetSystemFontName() {
    return gSystemFontName;
}
const unsigned short* IntlGetAppFontName() {
    return gAppFontName;
}
bool IntlIsJapaneseSystem() {
    return gMacSystemScript == 1;
}
bool IntlIsKoreanSystem() {
    return gMacSystemScript == 3;
}
bool IntlIsTChineseSystem() {
    return gMacSystemScript == 2;
}
bool IntlIsSChineseSystem() {
    return gMacSystemScript == 25;
}
int16_t KeyboardLayout() {
    return int16_t(GetScriptManagerVariable(smKeyScript));
}
int CharSetToCodePage(int charSet) {
    return charSet == 126 ? gApplicationScript : charSet;
}
uint32_t IntlGetApplicationDocEncoding() {
    return gApplicationDocEncoding;
}

int GetBOMForEncoding(uint8_t* buffer, int size, uint32_t encoding) {
    int length = 0;
    if (CPelmUnicodeConverter::EncodingIsUTF8(encoding) && size >= 3) {
        buffer[0] = 0xEF;
        buffer[1] = 0xBB;
        buffer[2] = 0xBF;
        length = 3;
    }
    if (size > length) {
        buffer[length] = 0;
    }
    return length;
}

int GetEncodingFromBOM(const uint8_t* bytes, uint32_t& encoding) {
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        encoding = 0x08000104;
        return 3;
    }
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        encoding = 0x100;
        return 2;
    }
    if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
        encoding = 0x103;
        return 4;
    }
    return 0;
}

uint32_t GetCharInfo(unsigned short unit, int16_t, bool hyphenIsWordChar) {
    UCCharPropertyValue category = kUCGenlCatOtherNotAssigned;
    if (UCGetCharProperty(&unit, 1, kUCCharPropTypeGenlCategory, &category) != 0) {
        category = kUCGenlCatOtherNotAssigned;
    }
    uint32_t info = 0;
    switch (category) {
    case kUCGenlCatNumberDecimalDigit:
    case kUCGenlCatNumberLetter:
    case kUCGenlCatNumberOther:
        info = kCharDigit;
        break;
    case kUCGenlCatSeparatorSpace:
    case kUCGenlCatSeparatorLine:
    case kUCGenlCatSeparatorParagraph:
        info = kCharSpace;
        break;
    case kUCGenlCatLetterUppercase:
    case kUCGenlCatLetterTitlecase:
        info = kCharWord | kCharCapital;
        break;
    case kUCGenlCatLetterLowercase:
    case kUCGenlCatLetterModifier:
    case kUCGenlCatLetterOther:
        info = kCharWord;
        break;
    case kUCGenlCatPunctConnector:
    case kUCGenlCatPunctDash:
    case kUCGenlCatPunctOpen:
    case kUCGenlCatPunctClose:
    case kUCGenlCatPunctInitialQuote:
    case kUCGenlCatPunctFinalQuote:
    case kUCGenlCatPunctOther:
    case kUCGenlCatSymbolMath:
    case kUCGenlCatSymbolCurrency:
    case kUCGenlCatSymbolModifier:
    case kUCGenlCatSymbolOther:
        info = kCharPunct;
        break;
    default:
        break;
    }
    if (unit >= 0x3040 && unit <= 0x309F) {
        info |= kCharHiragana | kCharWide;
    } else if (unit >= 0x30A0 && unit <= 0x30FF) {
        info |= kCharKatakana | kCharWide;
    } else if ((unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0x3400 && unit <= 0x9FAF) ||
               (unit >= 0x2FF0 && unit <= 0x2FFB)) {
        info |= kCharIdeograph | kCharWide;
    } else if (unit >= 0x2E80) {
        info |= kCharWide;
    }
    if (unit == '\n' || unit == '\r' || unit == '\t') {
        info |= kCharSpace;
    }
    if (unit == '_' && (info & kCharPunct) != 0) {
        info |= kCharWord;
    }
    if (hyphenIsWordChar && unit == '-' && info != 0) {
        return info | kCharWord;
    }
    return info == 0 ? kCharWord : info;
}

bool IsWordSelBreak(unsigned short unit, int16_t script, uint32_t& state, bool separatorsFormClass,
                    bool hyphenIsWordChar) {
    uint32_t info = GetCharInfo(unit, script, hyphenIsWordChar);
    if ((info & kCharDigit) != 0) {
        info = kCharWord;
    }
    uint32_t group = 0;
    if ((info & (kCharKatakana | kCharHiragana)) != 0) {
        if ((info & kCharKatakana) != 0 && (info & kCharHiragana) != 0) {
            group = (state & (kCharKatakana | kCharHiragana)) != 0 ? state : kCharKatakana | kCharHiragana;
        } else {
            group = info & (kCharKatakana | kCharHiragana);
        }
    } else if ((info & kCharIdeograph) != 0) {
        group = kCharIdeograph;
    } else if ((info & kCharWide) != 0) {
        group = kCharWide;
    } else if ((info & kCharWord) != 0) {
        group = kCharWord;
    } else if ((info & kCharPunct) != 0) {
        group = kCharPunct;
    } else if ((info & kCharSpace) != 0 && separatorsFormClass) {
        group = kCharSpace;
    } else {
        state = 0;
        return true;
    }
    uint32_t previous = state;
    state = group;
    return previous != 0 && (previous & group) == 0;
}

} // namespace ibIntl

bool IntlIsRomanScript(int16_t script) {
    return script == 0;
}
bool IntlIsUnicodeScript(int16_t) {
    return false;
}
bool IntlIsDoubleByteScript(int16_t script) {
    return script == 1 || script == 2 || script == 3 || script == 25;
}

bool IntlContainsMoreThanHiAscii(const unsigned short* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (*text >= 256) {
            return true;
        }
    }
    return false;
}

uint16_t IntlEncodingToCharSet(uint32_t encoding) {
    if (encoding == 0xFFFF) {
        return uint16_t(DocEncoding::GetDefaultEncoding());
    }
    return encodingInfo.GetCharSet(encoding);
}

uint32_t IntlCharSetToEncoding(uint16_t charSet) {
    if (CCharSetDoc* description = encodingInfo.LookupCharset(charSet)) {
        return uint32_t(description->GetEncoding());
    }
    return GetApplicationScript() != 0 ? GetApplicationTextEncoding() : kTextEncodingISOLatin1;
}
