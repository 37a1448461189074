#include "utility/strings/UnicodeConverterCache.h"

#include "platform/toolbox/text/ScriptManager.h"

TextToUnicodeConverter::~TextToUnicodeConverter() {
    if (m_info != nullptr) {
        DisposeTextToUnicodeInfo(&m_info);
    }
}

OSStatus TextToUnicodeConverter::SetInputEncoding(TextEncoding encoding) {
    if (m_info != nullptr && encoding == m_encoding) {
        return 0;
    }
    m_encoding = encoding;
    return CreateConverter();
}

OSStatus TextToUnicodeConverter::CreateConverter() {
    if (m_info != nullptr) {
        DisposeTextToUnicodeInfo(&m_info);
    }
    return CreateTextToUnicodeInfoByEncoding(m_encoding, &m_info);
}

UnicodeToTextConverter::~UnicodeToTextConverter() {
    if (m_info != nullptr) {
        DisposeUnicodeToTextInfo(&m_info);
    }
}

OSStatus UnicodeToTextConverter::SetOutputEncoding(TextEncoding encoding) {
    encoding = GetTextEncodingBase(encoding);
    if (m_info != nullptr && encoding == m_encoding) {
        return 0;
    }
    m_encoding = encoding;
    return CreateConverter();
}

OSStatus UnicodeToTextConverter::CreateConverter() {
    if (m_info != nullptr) {
        DisposeUnicodeToTextInfo(&m_info);
    }
    return CreateUnicodeToTextInfoByEncoding(m_encoding, &m_info);
}

namespace {
TextToUnicodeConverter s_SystemTextToUnicodeConverter;
TextToUnicodeConverter s_TextToUnicodeConverter;
UnicodeToTextConverter s_UnicodeToSystemTextConverter;
UnicodeToTextConverter s_UnicodeToTextConverter;
} // namespace

TextToUnicodeInfo GetTextToUnicodeInfo(TextEncoding encoding) {
    TextToUnicodeConverter& cache = encoding == TextEncoding(GetApplicationScript())
                                        ? s_SystemTextToUnicodeConverter
                                        : s_TextToUnicodeConverter;
    cache.SetInputEncoding(encoding);
    return cache.GetInfo();
}

UnicodeToTextInfo GetUnicodeToTextInfo(TextEncoding encoding) {
    UnicodeToTextConverter& cache = encoding == TextEncoding(GetApplicationScript())
                                        ? s_UnicodeToSystemTextConverter
                                        : s_UnicodeToTextConverter;
    cache.SetOutputEncoding(encoding);
    return cache.GetInfo();
}

size_t ConvertCodePageToUnicode(TextToUnicodeInfo info, const char* bytes, size_t length, UniChar* out,
                                size_t roomBytes) {
    // Without fallback characters the converter stops at an unmapped byte, which is then skipped.
    constexpr OptionBits flags = kUnicodeLooseMappingsMask | kUnicodeForceASCIIRangeMask;
    auto step = [info](const char* source, size_t count, size_t room, ByteCount* read, ByteCount* produced,
                       UniChar* output) {
        return ConvertFromTextToUnicode(info, count, source, flags, room, read, produced, output);
    };
    return ConvertWithSkipRecovery(step, bytes, length, out, roomBytes, nullptr);
}
