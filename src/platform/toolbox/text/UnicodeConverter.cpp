#include "platform/toolbox/text/UnicodeConverter.h"

#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/text/IcuConversion.h"

struct OpaqueTextToUnicodeInfo {
    UConverter* converter;
    IcuConversion::Policy policy;
};
struct OpaqueUnicodeToTextInfo {
    UConverter* converter;
    IcuConversion::Policy policy;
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
    *info = new Info{converter, IcuConversion::Policy::Stop};
    return noErr;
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
    IcuConversion::Result result = IcuConversion::FromUnicode(
        info->converter, reinterpret_cast<const UChar*>(source), unicodeLength / sizeof(UniChar),
        static_cast<char*>(output), outputBufferLength);
    *inputRead = result.consumed * sizeof(UniChar);
    *outputLength = result.produced;
    return RoomStatus(result);
}
