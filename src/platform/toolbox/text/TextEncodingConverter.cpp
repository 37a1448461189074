#include "platform/toolbox/text/TextEncodingConverter.h"

#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/text/IcuConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

struct OpaqueTECObjectRef {
    UConverter* input = nullptr;
    UConverter* output = nullptr;
    UChar pivot[1024];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    bool reset = true;
};

namespace {

OSStatus Run(TECObjectRef converter, const char* input, size_t inputLength, ByteCount* inputRead,
             uint8_t* output, size_t outputLength, ByteCount* outputWritten, bool flush) {
    UErrorCode error = U_ZERO_ERROR;
    char* target = reinterpret_cast<char*>(output);
    const char* source = input;
    ucnv_convertEx(converter->output, converter->input, &target, target + outputLength, &source,
                   input + inputLength, converter->pivot, &converter->pivotSource, &converter->pivotTarget,
                   converter->pivot + std::size(converter->pivot), converter->reset, flush, &error);
    converter->reset = false;
    size_t read = size_t(source - input);
    *outputWritten = ByteCount(target - reinterpret_cast<char*>(output));
    OSStatus status = IcuConversion::StatusForError(error);
    if (U_FAILURE(error) && error != U_BUFFER_OVERFLOW_ERROR) {
        // What was read before the bad element still goes out.
        UErrorCode pending = U_ZERO_ERROR;
        const UChar* pivotSource = converter->pivotSource;
        ucnv_fromUnicode(converter->output, &target, reinterpret_cast<char*>(output) + outputLength,
                         &pivotSource, converter->pivotTarget, nullptr, false, &pending);
        *outputWritten = ByteCount(target - reinterpret_cast<char*>(output));
        char invalid[32];
        int8_t invalidLength = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter->input, invalid, &invalidLength, &ignored);
        read -= std::min(read, size_t(U_SUCCESS(ignored) ? invalidLength : 0));
        if (error == U_INVALID_CHAR_FOUND && converter->pivotSource != converter->pivotTarget) {
            status = kTECUnmappableElementErr;
        }
        TECClearConverterContextInfo(converter);
    }
    if (inputRead != nullptr) {
        *inputRead = read;
    }
    return status;
}

} // namespace

OSStatus TECCreateConverter(TECObjectRef* converter, TextEncoding inputEncoding,
                            TextEncoding outputEncoding) {
    if (converter == nullptr) {
        return paramErr;
    }
    *converter = nullptr;
    UConverter* input = IcuConversion::Open(inputEncoding);
    UConverter* output = IcuConversion::Open(outputEncoding);
    if (input == nullptr || output == nullptr) {
        ucnv_close(input);
        ucnv_close(output);
        return kTECNoConversionPathErr;
    }
    IcuConversion::SetPolicy(input, IcuConversion::Policy::Stop);
    IcuConversion::SetPolicy(output, IcuConversion::Policy::Stop);
    *converter = new OpaqueTECObjectRef;
    (*converter)->input = input;
    (*converter)->output = output;
    return noErr;
}

OSStatus TECDisposeConverter(TECObjectRef converter) {
    if (converter == nullptr) {
        return paramErr;
    }
    ucnv_close(converter->input);
    ucnv_close(converter->output);
    delete converter;
    return noErr;
}

OSStatus TECClearConverterContextInfo(TECObjectRef converter) {
    if (converter == nullptr) {
        return paramErr;
    }
    ucnv_reset(converter->input);
    ucnv_reset(converter->output);
    converter->pivotSource = converter->pivotTarget = converter->pivot;
    converter->reset = true;
    return noErr;
}

OSStatus TECConvertText(TECObjectRef converter, const uint8_t* input, ByteCount inputLength,
                        ByteCount* inputRead, uint8_t* output, ByteCount outputLength,
                        ByteCount* outputWritten) {
    if (converter == nullptr || outputWritten == nullptr || (inputLength > 0 && input == nullptr) ||
        (outputLength > 0 && output == nullptr)) {
        return paramErr;
    }
    return Run(converter, reinterpret_cast<const char*>(input), inputLength, inputRead, output, outputLength,
               outputWritten, false);
}

OSStatus TECFlushText(TECObjectRef converter, uint8_t* output, ByteCount outputLength,
                      ByteCount* outputWritten) {
    if (converter == nullptr || outputWritten == nullptr || (outputLength > 0 && output == nullptr)) {
        return paramErr;
    }
    static const char kNothing = 0;
    OSStatus status = Run(converter, &kNothing, 0, nullptr, output, outputLength, outputWritten, true);
    if (status == noErr) {
        TECClearConverterContextInfo(converter);
    }
    return status;
}

OSStatus TECGetTextEncodingFromInternetName(TextEncoding* encoding, const unsigned char* name) {
    if (encoding == nullptr || name == nullptr) {
        return paramErr;
    }
    std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    UErrorCode error = U_ZERO_ERROR;
    const char* wanted = ucnv_getAlias(text.c_str(), 0, &error);
    bool internetName = ucnv_getStandardName(text.c_str(), "MIME", &error) != nullptr ||
                        ucnv_getStandardName(text.c_str(), "IANA", &error) != nullptr;
    if (wanted == nullptr || !internetName) {
        return kTextUnsupportedEncodingErr;
    }
    // Where several encodings share a converter, the internet's own one is preferred to the
    // Mac script encodings.
    static constexpr TextEncoding kPreferred[] = {kTextEncodingUTF8,
                                                  kTextEncodingUnicodeDefault,
                                                  0x201,
                                                  0x202,
                                                  0x203,
                                                  0x204,
                                                  0x205,
                                                  0x206,
                                                  0x207,
                                                  0x208,
                                                  0x209,
                                                  kTextEncodingWindowsLatin1,
                                                  kTextEncodingShiftJIS,
                                                  kTextEncodingKOI8_R,
                                                  kTextEncodingBig5,
                                                  kTextEncodingGB_2312_80,
                                                  kTextEncodingISO_2022_JP,
                                                  kTextEncodingEUC_JP,
                                                  kTextEncodingEUC_CN,
                                                  kTextEncodingEUC_KR,
                                                  kTextEncodingDOSJapanese,
                                                  kTextEncodingThai,
                                                  kTextEncodingMacRoman,
                                                  kTextEncodingMacJapanese,
                                                  kTextEncodingMacChineseTrad,
                                                  kTextEncodingMacKorean,
                                                  kTextEncodingMacCyrillic,
                                                  kTextEncodingMacChineseSimp,
                                                  kTextEncodingMacCentralEurRoman,
                                                  kTextEncodingMacTurkish};
    for (TextEncoding candidate : kPreferred) {
        UConverter* converter = IcuConversion::Open(candidate);
        UErrorCode nameError = U_ZERO_ERROR;
        bool same = converter != nullptr && std::strcmp(ucnv_getName(converter, &nameError), wanted) == 0;
        ucnv_close(converter);
        if (same) {
            *encoding = candidate;
            return noErr;
        }
    }
    return kTextUnsupportedEncodingErr;
}
