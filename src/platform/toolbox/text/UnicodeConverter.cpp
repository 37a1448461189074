#include "platform/toolbox/text/UnicodeConverter.h"

#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/text/IcuConversion.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// Some tables trade control characters among themselves (cp932 reads byte 0x1A as U+001C).
// When the bytes 00-7F read singly as a permutation of U+0000-U+007F other than the identity,
// the force-ASCII-range flag undoes it: `unitOf` is what the table makes of a byte, `byteOf`
// the byte it reads as a unit.
struct AsciiPermutation {
    std::array<UChar, 128> unitOf;
    std::array<uint8_t, 128> byteOf;
};

std::unique_ptr<AsciiPermutation> FindAsciiPermutation(UConverter* converter) {
    auto permutation = std::make_unique<AsciiPermutation>();
    std::array<bool, 128> seen{};
    bool identity = true;
    for (int b = 0; b < 128; ++b) {
        const char byte = char(b);
        UChar unit[2] = {};
        IcuConversion::Result result = IcuConversion::ToUnicode(converter, &byte, 1, unit, 2);
        if (result.status != noErr || result.produced != 1 || unit[0] >= 128 || seen[unit[0]]) {
            return nullptr;
        }
        seen[unit[0]] = true;
        identity = identity && unit[0] == b;
        permutation->unitOf[size_t(b)] = unit[0];
        permutation->byteOf[unit[0]] = uint8_t(b);
    }
    return identity ? nullptr : std::move(permutation);
}

} // namespace

struct OpaqueTextToUnicodeInfo {
    UConverter* converter;
    IcuConversion::Policy policy;
    std::unique_ptr<AsciiPermutation> ascii;
};
struct OpaqueUnicodeToTextInfo {
    UConverter* converter;
    IcuConversion::Policy policy;
    std::unique_ptr<AsciiPermutation> ascii;
};

namespace {

template <typename Info> OSStatus CreateInfo(TextEncoding encoding, Info** info) {
    if (info == nullptr) {
        return paramErr;
    }
    *info = nullptr;
    UConverter* converter = IcuConversion::Open(encoding);
    if (converter == nullptr) {
        return kTextUnsupportedEncodingErr;
    }
    IcuConversion::SetPolicy(converter, IcuConversion::Policy::Stop);
    *info = new Info{converter, IcuConversion::Policy::Stop, FindAsciiPermutation(converter)};
    return noErr;
}

bool ForcesAscii(const std::unique_ptr<AsciiPermutation>& ascii, OptionBits controlFlags) {
    return ascii != nullptr && (controlFlags & kUnicodeForceASCIIRangeMask) != 0;
}

template <typename Info> OSStatus DisposeInfo(Info** info) {
    if (info == nullptr || *info == nullptr) {
        return paramErr;
    }
    ucnv_close((*info)->converter);
    delete *info;
    *info = nullptr;
    return noErr;
}

template <typename Info> void UsePolicy(Info* info, OptionBits controlFlags) {
    auto policy = (controlFlags & kUnicodeUseFallbacksMask) != 0 ? IcuConversion::Policy::Substitute
                                                                 : IcuConversion::Policy::Stop;
    if (policy != info->policy) {
        IcuConversion::SetPolicy(info->converter, policy);
        info->policy = policy;
    }
}

// Out of room before the first character: the buffer is below the minimum.
OSStatus RoomStatus(const IcuConversion::Result& result) {
    return result.status == kTECOutputBufferFullStatus && result.produced == 0 ? kTECBufferBelowMinimumSizeErr
                                                                               : result.status;
}

} // namespace

OSStatus CreateTextToUnicodeInfoByEncoding(TextEncoding encoding, TextToUnicodeInfo* info) {
    return CreateInfo(encoding, info);
}

OSStatus CreateUnicodeToTextInfoByEncoding(TextEncoding encoding, UnicodeToTextInfo* info) {
    return CreateInfo(encoding, info);
}

OSStatus DisposeTextToUnicodeInfo(TextToUnicodeInfo* info) {
    return DisposeInfo(info);
}

OSStatus DisposeUnicodeToTextInfo(UnicodeToTextInfo* info) {
    return DisposeInfo(info);
}

OSStatus ResetTextToUnicodeInfo(TextToUnicodeInfo info) {
    if (info == nullptr) {
        return paramErr;
    }
    ucnv_resetToUnicode(info->converter);
    return noErr;
}

OSStatus ResetUnicodeToTextInfo(UnicodeToTextInfo info) {
    if (info == nullptr) {
        return paramErr;
    }
    ucnv_resetFromUnicode(info->converter);
    return noErr;
}

OSStatus ConvertFromTextToUnicode(TextToUnicodeInfo info, ByteCount sourceLength, const void* source,
                                  OptionBits controlFlags, ByteCount outputBufferLength,
                                  ByteCount* sourceRead, ByteCount* unicodeLength, UniChar* output) {
    if (info == nullptr || sourceRead == nullptr || unicodeLength == nullptr ||
        (sourceLength > 0 && (source == nullptr || output == nullptr))) {
        return paramErr;
    }
    UsePolicy(info, controlFlags);
    IcuConversion::Result result =
        IcuConversion::ToUnicode(info->converter, static_cast<const char*>(source), sourceLength,
                                 reinterpret_cast<UChar*>(output), outputBufferLength / sizeof(UniChar));
    // Characters of more than one byte never read as a unit below 0x80.
    if (ForcesAscii(info->ascii, controlFlags)) {
        for (size_t i = 0; i < result.produced; ++i) {
            if (output[i] < 128) {
                output[i] = info->ascii->byteOf[output[i]];
            }
        }
    }
    *sourceRead = result.consumed;
    *unicodeLength = result.produced * sizeof(UniChar);
    return RoomStatus(result);
}

OSStatus ConvertFromUnicodeToText(UnicodeToTextInfo info, ByteCount unicodeLength, const UniChar* source,
                                  OptionBits controlFlags, ByteCount outputBufferLength, ByteCount* inputRead,
                                  ByteCount* outputLength, void* output) {
    if (info == nullptr || inputRead == nullptr || outputLength == nullptr ||
        (unicodeLength > 1 && (source == nullptr || output == nullptr))) {
        return paramErr;
    }
    UsePolicy(info, controlFlags);
    const size_t units = unicodeLength / sizeof(UniChar);
    const UChar* text = reinterpret_cast<const UChar*>(source);
    std::vector<UChar> forced;
    if (ForcesAscii(info->ascii, controlFlags)) {
        // Each unit below 0x80 becomes the unit the table writes as that byte.
        forced.assign(text, text + units);
        for (UChar& unit : forced) {
            if (unit < 128) {
                unit = info->ascii->unitOf[unit];
            }
        }
        text = forced.data();
    }
    IcuConversion::Result result = IcuConversion::FromUnicode(info->converter, text, units,
                                                              static_cast<char*>(output), outputBufferLength);
    *inputRead = result.consumed * sizeof(UniChar);
    *outputLength = result.produced;
    return RoomStatus(result);
}
