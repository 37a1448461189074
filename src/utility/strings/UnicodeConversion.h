#pragma once

#include "platform/toolbox/text/UnicodeConverter.h"
#include "utility/strings/UnicodeUtil.h"

#include <cstdint>

// A failing status of the platform's text converters.
class OSStatusException {
public:
    explicit OSStatusException(OSStatus status) : m_status(status) {}
    OSStatus GetStatus() const { return m_status; }

private:
    OSStatus m_status;
};

// The default hooks of UnicodeUtil: UTF-8 for encoding 1, the application's legacy text
// encoding otherwise.
namespace UnicodeConversion {
int32_t ToUnicodeSize(const uint8_t* bytes, uint32_t n, uint32_t* size, const labkit::EncodingInfo* encoding);
int32_t FromUnicodeSize(const unsigned short* units, uint32_t n, uint32_t* size,
                        const labkit::EncodingInfo* encoding);
int32_t ConvertToUnicode(const uint8_t* bytes, uint32_t n, unsigned short* out, uint32_t capacity,
                         const labkit::EncodingInfo* encoding);
int32_t ConvertFromUnicode(const unsigned short* units, uint32_t n, uint8_t* out, uint32_t capacity,
                           uint32_t* written, const labkit::EncodingInfo* encoding);
} // namespace UnicodeConversion

// UTF-16 to the application's legacy text encoding, with fallback characters.
class FromUnicode {
public:
    FromUnicode();
    ~FromUnicode();
    FromUnicode(const FromUnicode&) = delete;
    FromUnicode& operator=(const FromUnicode&) = delete;

    // The bytes written; throws OSStatusException unless the status is 0 or used-fallbacks.
    uint32_t Convert(const unsigned short* units, uint32_t n, uint8_t* out, uint32_t capacity);
    // The bytes the units need plus 1, or 0 when they do not convert.
    uint32_t GetSize(const unsigned short* units, uint32_t n);

private:
    UnicodeToTextInfo m_info = nullptr;
    TextEncoding m_encoding;
};

class ToUnicode {
public:
    ToUnicode();
    ~ToUnicode();
    ToUnicode(const ToUnicode&) = delete;
    ToUnicode& operator=(const ToUnicode&) = delete;

    // The units written; throws OSStatusException as FromUnicode::Convert.
    uint32_t Convert(const uint8_t* bytes, uint32_t n, unsigned short* out, uint32_t capacity);
    // The characters of the bytes (a two-byte character counts once).
    uint32_t GetSize(const uint8_t* bytes, uint32_t n);

private:
    TextToUnicodeInfo m_info = nullptr;
    TextEncoding m_encoding;
};
