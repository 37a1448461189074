#include "utility/strings/UnicodeConversion.h"

#include "platform/toolbox/text/ScriptManager.h"
#include "utility/strings/ASErrException.h"
#include "utility/strings/CUTFConversion.h"

#include <vector>

namespace {

int32_t EncodingOf(const labkit::EncodingInfo* encoding) {
    return encoding != nullptr ? encoding->encoding : 0;
}

// One UTF-8 sequence for the unit (or pair) at units[i]: its bytes and the units it takes; an
// unpaired surrogate cannot be encoded and stands as "?".
size_t EncodeOne(const unsigned short* units, uint32_t n, uint32_t i, uint8_t out[4], uint32_t& taken) {
    uint32_t u = units[i];
    taken = 1;
    if (u < 0x80) {
        out[0] = uint8_t(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = uint8_t(0xC0 | (u >> 6));
        out[1] = uint8_t(0x80 | (u & 0x3F));
        return 2;
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
        if (u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            uint32_t cp = ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u) + 0x10000;
            out[0] = uint8_t(0xF0 | (cp >> 18));
            out[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
            out[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
            out[3] = uint8_t(0x80 | (cp & 0x3F));
            taken = 2;
            return 4;
        }
        out[0] = '?';
        return 1;
    }
    out[0] = uint8_t(0xE0 | (u >> 12));
    out[1] = uint8_t(0x80 | ((u >> 6) & 0x3F));
    out[2] = uint8_t(0x80 | (u & 0x3F));
    return 3;
}

FromUnicode& LegacyFromUnicode() {
    static FromUnicode s_converter;
    return s_converter;
}

ToUnicode& LegacyToUnicode() {
    static ToUnicode s_converter;
    return s_converter;
}

int32_t ErrorFor(const OSStatusException& exception) {
    return exception.GetStatus() == kTECOutputBufferFullStatus ? ASErrException::kBufferTooSmall
                                                               : ASErrException::kConversionFailed;
}

} // namespace

namespace UnicodeConversion {

int32_t ToUnicodeSize(const uint8_t* bytes, uint32_t n, uint32_t* size,
                      const labkit::EncodingInfo* encoding) {
    if (EncodingOf(encoding) != 0) {
        int needed =
            n == 0 ? 1
                   : CUTFConversion::UTF8ToWideChar(reinterpret_cast<const char*>(bytes), int(n), nullptr, 0);
        *size = uint32_t(needed > 0 ? needed - 1 : 0);
        return 0;
    }
    *size = LegacyToUnicode().GetSize(bytes, n);
    return 0;
}

int32_t FromUnicodeSize(const unsigned short* units, uint32_t n, uint32_t* size,
                        const labkit::EncodingInfo* encoding) {
    if (EncodingOf(encoding) != 0) {
        uint32_t bytes = 1;
        uint8_t sequence[4];
        for (uint32_t i = 0; i < n;) {
            uint32_t taken = 0;
            bytes += uint32_t(EncodeOne(units, n, i, sequence, taken));
            i += taken;
        }
        *size = bytes;
        return 0;
    }
    *size = LegacyFromUnicode().GetSize(units, n);
    return 0;
}

int32_t ConvertToUnicode(const uint8_t* bytes, uint32_t n, unsigned short* out, uint32_t capacity,
                         const labkit::EncodingInfo* encoding) {
    if (EncodingOf(encoding) == 1) {
        if (n == 0) {
            return 0;
        }
        const auto* text = reinterpret_cast<const char*>(bytes);
        int needed = CUTFConversion::UTF8ToWideChar(text, int(n), nullptr, 0);
        if (needed <= 0 || uint32_t(needed - 1) > capacity) {
            return ASErrException::kParameter;
        }
        std::vector<unsigned short> units(static_cast<size_t>(needed));
        CUTFConversion::UTF8ToWideChar(text, int(n), units.data(), needed);
        std::copy(units.begin(), units.end() - 1, out);
        return 0;
    }
    try {
        LegacyToUnicode().Convert(bytes, n, out, capacity);
    } catch (const OSStatusException& exception) {
        return ErrorFor(exception);
    }
    return 0;
}

int32_t ConvertFromUnicode(const unsigned short* units, uint32_t n, uint8_t* out, uint32_t capacity,
                           uint32_t* written, const labkit::EncodingInfo* encoding) {
    *written = 0;
    if (n == 0) {
        return 0;
    }
    if (EncodingOf(encoding) == 1) {
        uint8_t sequence[4];
        for (uint32_t i = 0; i < n;) {
            uint32_t taken = 0;
            size_t length = EncodeOne(units, n, i, sequence, taken);
            if (*written + length > capacity) {
                break;
            }
            std::copy(sequence, sequence + length, out + *written);
            *written += uint32_t(length);
            i += taken;
        }
        return 0;
    }
    try {
        *written = LegacyFromUnicode().Convert(units, n, out, capacity);
    } catch (const OSStatusException& exception) {
        return ErrorFor(exception);
    }
    return 0;
}

} // namespace UnicodeConversion

FromUnicode::FromUnicode() : m_encoding(CreateTextEncoding(GetApplicationTextEncoding(), 0, 0)) {
    OSStatus status = CreateUnicodeToTextInfoByEncoding(m_encoding, &m_info);
    if (status != 0) {
        throw OSStatusException(status);
    }
}

FromUnicode::~FromUnicode() {
    DisposeUnicodeToTextInfo(&m_info);
}

uint32_t FromUnicode::Convert(const unsigned short* units, uint32_t n, uint8_t* out, uint32_t capacity) {
    if (n == 0) {
        return 0;
    }
    ByteCount read = 0;
    ByteCount written = 0;
    OSStatus status = ConvertFromUnicodeToText(m_info, ByteCount(n) * 2, units, kUnicodeUseFallbacksMask,
                                               capacity, &read, &written, out);
    if (status != 0 && status != kTECUsedFallbacksStatus) {
        throw OSStatusException(status);
    }
    return uint32_t(written);
}

uint32_t FromUnicode::GetSize(const unsigned short* units, uint32_t n) {
    TextEncodingBase base = GetTextEncodingBase(m_encoding);
    size_t perUnit = base == 1 || base == 2 || base == 3 || base == 25 ? 2 : 1;
    std::vector<uint8_t> scratch(size_t(n) * perUnit + 1);
    try {
        return Convert(units, n, scratch.data(), uint32_t(scratch.size())) + 1;
    } catch (const OSStatusException&) {
        return 0;
    }
}

ToUnicode::ToUnicode() : m_encoding(CreateTextEncoding(GetApplicationTextEncoding(), 0, 0)) {
    OSStatus status = CreateTextToUnicodeInfoByEncoding(m_encoding, &m_info);
    if (status != 0) {
        throw OSStatusException(status);
    }
}

ToUnicode::~ToUnicode() {
    DisposeTextToUnicodeInfo(&m_info);
}

uint32_t ToUnicode::Convert(const uint8_t* bytes, uint32_t n, unsigned short* out, uint32_t capacity) {
    if (n == 0) {
        return 0;
    }
    ByteCount read = 0;
    ByteCount written = 0;
    OSStatus status = ConvertFromTextToUnicode(m_info, n, bytes, kUnicodeUseFallbacksMask,
                                               ByteCount(capacity) * 2, &read, &written, out);
    if (status != 0 && status != kTECUsedFallbacksStatus) {
        throw OSStatusException(status);
    }
    return uint32_t(written / 2);
}

uint32_t ToUnicode::GetSize(const uint8_t* bytes, uint32_t n) {
    uint32_t characters = 0;
    for (uint32_t i = 0; i < n; ++characters) {
        i += IsLeadByteOfEncoding(m_encoding, bytes[i]) && i + 1 < n ? 2 : 1;
    }
    return characters;
}
