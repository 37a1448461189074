#include "utility/strings/MacTECConverter.h"

OSStatus MacTECConverter::SetInputOutputEncodings(TextEncodingBase inBase, TextEncodingVariant inVariant,
                                                  TextEncodingFormat inFormat, TextEncodingBase outBase,
                                                  TextEncodingVariant outVariant,
                                                  TextEncodingFormat outFormat) {
    if (GetConverter() != nullptr &&
        SameEncodings(inBase, inVariant, inFormat, outBase, outVariant, outFormat)) {
        return TECClearConverterContextInfo(GetConverter());
    }
    return TECConverter::SetInputOutputEncodings(inBase, inVariant, inFormat, outBase, outVariant, outFormat);
}

OSStatus MacTextToUnicodeConverter::SetInputEncoding(TextEncoding encoding) {
    if (GetInfo() != nullptr && encoding == GetEncoding()) {
        return ResetTextToUnicodeInfo(GetInfo());
    }
    return TextToUnicodeConverter::SetInputEncoding(encoding);
}

OSStatus MacUnicodeToTextConverter::SetOutputEncoding(TextEncoding encoding) {
    if (GetInfo() != nullptr && GetTextEncodingBase(encoding) == GetEncoding()) {
        return ResetUnicodeToTextInfo(GetInfo());
    }
    return UnicodeToTextConverter::SetOutputEncoding(encoding);
}
