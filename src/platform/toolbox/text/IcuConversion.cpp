#include "platform/toolbox/text/IcuConversion.h"

#include <algorithm>
#include <vector>

namespace IcuConversion {
namespace {

struct TableRow {
    TextEncodingBase base;
    const char* icuName;
};

// Canonical ICU names, so that no alias is ambiguous.
constexpr TableRow kTable[] = {
    {kTextEncodingMacRoman, "macos-0_2-10.2"},
    {kTextEncodingMacJapanese, "ibm-943_P15A-2003"},
    {kTextEncodingMacChineseTrad, "windows-950-2000"},
    {kTextEncodingMacKorean, "ibm-970_P110_P110-2006_U2"},
    {kTextEncodingMacCyrillic, "macos-7_3-10.2"},
    {kTextEncodingMacChineseSimp, "ibm-1383_P110-1999"},
    {kTextEncodingMacCentralEurRoman, "macos-29-10.2"},
    {kTextEncodingMacTurkish, "macos-35-10.2"},
    {0x201, "ISO-8859-1"},
    {0x202, "ISO-8859-2"},
    {0x203, "ISO-8859-3"},
    {0x204, "ISO-8859-4"},
    {0x205, "ISO-8859-5"},
    {0x206, "ISO-8859-6"},
    {0x207, "ISO-8859-7"},
    {0x208, "ISO-8859-8"},
    {0x209, "ISO-8859-9"},
    {kTextEncodingDOSJapanese, "ibm-943_P15A-2003"},
    {kTextEncodingWindowsLatin1, "ibm-5348_P100-1997"},
    {kTextEncodingGB_2312_80, "ibm-1383_P110-1999"},
    {kTextEncodingISO_2022_JP, "ISO_2022,locale=ja,version=0"},
    {kTextEncodingEUC_JP, "euc-jp-2007"},
    {kTextEncodingEUC_CN, "ibm-1383_P110-1999"},
    {kTextEncodingEUC_KR, "ibm-970_P110_P110-2006_U2"},
    {kTextEncodingShiftJIS, "ibm-943_P15A-2003"},
    {kTextEncodingKOI8_R, "ibm-878_P100-1996"},
    {kTextEncodingBig5, "windows-950-2000"},
    {kTextEncodingThai, "windows-874-2000"},
};

bool IsUnicodeBase(TextEncodingBase base) {
    return base >= 0x100 && base <= 0x1FF;
}

// Counts the elements a substituting callback replaced during the current conversion.
thread_local int t_substitutions = 0;

void ToUSubstituteUnassigned(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits,
                             int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
    if (reason == UCNV_UNASSIGNED) {
        ++t_substitutions;
        UCNV_TO_U_CALLBACK_SUBSTITUTE(context, args, codeUnits, length, reason, error);
    }
}

void FromUSubstitute(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                     int32_t length, UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* error) {
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR) {
        ++t_substitutions;
        *error = U_ZERO_ERROR;
        UCNV_FROM_U_CALLBACK_SUBSTITUTE(context, args, codeUnits, length, codePoint, UCNV_UNASSIGNED, error);
    }
}

// The number of target elements that can be kept so that the next one starts a new source
// element; the offsets map every target element to its source element.
size_t WholeElements(const std::vector<int32_t>& offsets, size_t produced, size_t room) {
    if (room >= produced) {
        return produced;
    }
    size_t keep = room;
    while (keep > 0 && (offsets[keep] < 0 || offsets[keep] == offsets[keep - 1])) {
        --keep;
    }
    return keep;
}

} // namespace

UConverter* Open(TextEncoding encoding) {
    TextEncodingBase base = GetTextEncodingBase(encoding);
    const char* name = nullptr;
    if (IsUnicodeBase(base)) {
        name = GetTextEncodingFormat(encoding) == kUnicodeUTF8Format ? "UTF-8" : "UTF-16LE";
    } else {
        for (const TableRow& row : kTable) {
            if (row.base == base) {
                name = row.icuName;
                break;
            }
        }
    }
    if (name == nullptr) {
        return nullptr;
    }
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &error);
    if (U_FAILURE(error)) {
        return nullptr;
    }
    error = U_ZERO_ERROR;
    ucnv_setSubstChars(converter, "?", 1, &error);
    return converter;
}

void SetPolicy(UConverter* converter, Policy policy) {
    UErrorCode error = U_ZERO_ERROR;
    if (policy == Policy::Substitute) {
        ucnv_setToUCallBack(converter, ToUSubstituteUnassigned, nullptr, nullptr, nullptr, &error);
        ucnv_setFromUCallBack(converter, FromUSubstitute, nullptr, nullptr, nullptr, &error);
    } else {
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    }
    ucnv_setFallback(converter, policy == Policy::Substitute);
}

OSStatus StatusForError(UErrorCode error) {
    switch (error) {
    case U_ZERO_ERROR:
        return 0;
    case U_BUFFER_OVERFLOW_ERROR:
        return kTECOutputBufferFullStatus;
    case U_TRUNCATED_CHAR_FOUND:
        return kTECPartialCharErr;
    case U_ILLEGAL_CHAR_FOUND:
    case U_ILLEGAL_ESCAPE_SEQUENCE:
    case U_UNSUPPORTED_ESCAPE_SEQUENCE:
        return kTextMalformedInputErr;
    case U_INVALID_CHAR_FOUND:
        return kTextUndefinedElementErr;
    default:
        return U_SUCCESS(error) ? 0 : kTextMalformedInputErr;
    }
}

namespace {

struct ToUnicodeDirection {
    using Source = char;
    using Target = UChar;
    static void Run(UConverter* c, UChar** t, UChar* tLimit, const char** s, const char* sLimit,
                    int32_t* offsets, UErrorCode* error) {
        ucnv_toUnicode(c, t, tLimit, s, sLimit, offsets, true, error);
    }
    static void Reset(UConverter* c) { ucnv_resetToUnicode(c); }
    static size_t MaxTarget(UConverter*, size_t n) { return 2 * n + 16; }
    static int InvalidLength(UConverter* c) {
        char invalid[32];
        int8_t length = sizeof invalid;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_getInvalidChars(c, invalid, &length, &error);
        return U_SUCCESS(error) ? length : 0;
    }
    static OSStatus Status(UErrorCode error) { return StatusForError(error); }
};

struct FromUnicodeDirection {
    using Source = UChar;
    using Target = char;
    static void Run(UConverter* c, char** t, char* tLimit, const UChar** s, const UChar* sLimit,
                    int32_t* offsets, UErrorCode* error) {
        ucnv_fromUnicode(c, t, tLimit, s, sLimit, offsets, true, error);
    }
    static void Reset(UConverter* c) { ucnv_resetFromUnicode(c); }
    static size_t MaxTarget(UConverter* c, size_t n) {
        return size_t(UCNV_GET_MAX_BYTES_FOR_STRING(n, ucnv_getMaxCharSize(c))) + 16;
    }
    static int InvalidLength(UConverter* c) {
        UChar invalid[32];
        int8_t length = sizeof invalid / sizeof invalid[0];
        UErrorCode error = U_ZERO_ERROR;
        ucnv_getInvalidUChars(c, invalid, &length, &error);
        return U_SUCCESS(error) ? length : 0;
    }
    static OSStatus Status(UErrorCode error) {
        return error == U_INVALID_CHAR_FOUND ? kTECUnmappableElementErr : StatusForError(error);
    }
};

template <typename Direction>
Result Convert(UConverter* converter, const typename Direction::Source* source, size_t sourceLength,
               typename Direction::Target* target, size_t room) {
    Result result;
    t_substitutions = 0;
    UErrorCode error = U_ZERO_ERROR;
    const typename Direction::Source* s = source;
    typename Direction::Target* t = target;
    Direction::Run(converter, &t, target + room, &s, source + sourceLength, nullptr, &error);
    result.produced = size_t(t - target);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        // ICU keeps what did not fit; convert again aside and keep only whole characters.
        Direction::Reset(converter);
        std::vector<typename Direction::Target> scratch(Direction::MaxTarget(converter, sourceLength));
        std::vector<int32_t> offsets(scratch.size(), -1);
        error = U_ZERO_ERROR;
        t_substitutions = 0;
        s = source;
        t = scratch.data();
        Direction::Run(converter, &t, scratch.data() + scratch.size(), &s, source + sourceLength,
                       offsets.data(), &error);
        size_t produced = size_t(t - scratch.data());
        size_t keep = WholeElements(offsets, produced, room);
        std::copy(scratch.begin(), scratch.begin() + ptrdiff_t(keep), target);
        result.produced = keep;
        if (keep < produced) {
            result.status = kTECOutputBufferFullStatus;
            result.consumed = size_t(offsets[keep]);
            Direction::Reset(converter);
            return result;
        }
    }
    result.consumed = size_t(s - source);
    if (U_FAILURE(error)) {
        result.consumed -= std::min(result.consumed, size_t(Direction::InvalidLength(converter)));
        result.status = Direction::Status(error);
        Direction::Reset(converter);
    } else if (t_substitutions > 0) {
        result.status = kTECUsedFallbacksStatus;
    }
    return result;
}

} // namespace

Result ToUnicode(UConverter* converter, const char* source, size_t sourceLength, UChar* target, size_t room) {
    return Convert<ToUnicodeDirection>(converter, source, sourceLength, target, room);
}

Result FromUnicode(UConverter* converter, const UChar* source, size_t sourceLength, char* target,
                   size_t room) {
    return Convert<FromUnicodeDirection>(converter, source, sourceLength, target, room);
}

} // namespace IcuConversion
