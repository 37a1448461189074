#include "platform/toolbox/text/UnicodeUtilities.h"

#include "platform/toolbox/core/MacErrors.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

OSStatus UCGetCharProperty(const UniChar* text, unsigned long length, UCCharPropertyType type,
                           UCCharPropertyValue* value) {
    if (text == nullptr || length == 0 || value == nullptr || type != kUCCharPropTypeGenlCategory) {
        return paramErr;
    }
    UChar32 c = text[0];
    if (U16_IS_LEAD(text[0]) && length > 1 && U16_IS_TRAIL(text[1])) {
        c = U16_GET_SUPPLEMENTARY(text[0], text[1]);
    }
    switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
        *value = kUCGenlCatLetterUppercase;
        break;
    case U_LOWERCASE_LETTER:
        *value = kUCGenlCatLetterLowercase;
        break;
    case U_TITLECASE_LETTER:
        *value = kUCGenlCatLetterTitlecase;
        break;
    case U_MODIFIER_LETTER:
        *value = kUCGenlCatLetterModifier;
        break;
    case U_OTHER_LETTER:
        *value = kUCGenlCatLetterOther;
        break;
    case U_NON_SPACING_MARK:
        *value = kUCGenlCatMarkNonSpacing;
        break;
    case U_ENCLOSING_MARK:
        *value = kUCGenlCatMarkEnclosing;
        break;
    case U_COMBINING_SPACING_MARK:
        *value = kUCGenlCatMarkSpacingCombining;
        break;
    case U_DECIMAL_DIGIT_NUMBER:
        *value = kUCGenlCatNumberDecimalDigit;
        break;
    case U_LETTER_NUMBER:
        *value = kUCGenlCatNumberLetter;
        break;
    case U_OTHER_NUMBER:
        *value = kUCGenlCatNumberOther;
        break;
    case U_SPACE_SEPARATOR:
        *value = kUCGenlCatSeparatorSpace;
        break;
    case U_LINE_SEPARATOR:
        *value = kUCGenlCatSeparatorLine;
        break;
    case U_PARAGRAPH_SEPARATOR:
        *value = kUCGenlCatSeparatorParagraph;
        break;
    case U_CONTROL_CHAR:
        *value = kUCGenlCatOtherControl;
        break;
    case U_FORMAT_CHAR:
        *value = kUCGenlCatOtherFormat;
        break;
    case U_PRIVATE_USE_CHAR:
        *value = kUCGenlCatOtherPrivateUse;
        break;
    case U_SURROGATE:
        *value = kUCGenlCatOtherSurrogate;
        break;
    case U_DASH_PUNCTUATION:
        *value = kUCGenlCatPunctDash;
        break;
    case U_START_PUNCTUATION:
        *value = kUCGenlCatPunctOpen;
        break;
    case U_END_PUNCTUATION:
        *value = kUCGenlCatPunctClose;
        break;
    case U_CONNECTOR_PUNCTUATION:
        *value = kUCGenlCatPunctConnector;
        break;
    case U_OTHER_PUNCTUATION:
        *value = kUCGenlCatPunctOther;
        break;
    case U_MATH_SYMBOL:
        *value = kUCGenlCatSymbolMath;
        break;
    case U_CURRENCY_SYMBOL:
        *value = kUCGenlCatSymbolCurrency;
        break;
    case U_MODIFIER_SYMBOL:
        *value = kUCGenlCatSymbolModifier;
        break;
    case U_OTHER_SYMBOL:
        *value = kUCGenlCatSymbolOther;
        break;
    case U_INITIAL_PUNCTUATION:
        *value = kUCGenlCatPunctInitialQuote;
        break;
    case U_FINAL_PUNCTUATION:
        *value = kUCGenlCatPunctFinalQuote;
        break;
    default:
        *value = kUCGenlCatOtherNotAssigned;
        break;
    }
    return noErr;
}
