#pragma once

#include "platform/toolbox/text/UnicodeConverter.h"

#include <cstddef>

// Holders of one Unicode converter each, remade when asked for another encoding.
class TextToUnicodeConverter {
public:
    TextToUnicodeConverter() = default;
    virtual ~TextToUnicodeConverter();
    TextToUnicodeConverter(const TextToUnicodeConverter&) = delete;
    TextToUnicodeConverter& operator=(const TextToUnicodeConverter&) = delete;

    // Replaces the converter when the encoding differs or there is none; the status of making it.
    virtual OSStatus SetInputEncoding(TextEncoding encoding);
    OSStatus CreateConverter();
    TextToUnicodeInfo GetInfo() const { return m_info; }
    TextEncoding GetEncoding() const { return m_encoding; }

private:
    TextToUnicodeInfo m_info = nullptr;
    TextEncoding m_encoding = 0;
};

class UnicodeToTextConverter {
public:
    UnicodeToTextConverter() = default;
    virtual ~UnicodeToTextConverter();
    UnicodeToTextConverter(const UnicodeToTextConverter&) = delete;
    UnicodeToTextConverter& operator=(const UnicodeToTextConverter&) = delete;

    // Only the base encoding counts: variant and format default.
    virtual OSStatus SetOutputEncoding(TextEncoding encoding);
    OSStatus CreateConverter();
    UnicodeToTextInfo GetInfo() const { return m_info; }
    TextEncoding GetEncoding() const { return m_encoding; }

private:
    UnicodeToTextInfo m_info = nullptr;
    TextEncoding m_encoding = 0;
};

// The cached converters for a text-encoding value: the application script's encoding has its
// own cache; null when the encoding has no converter.
TextToUnicodeInfo GetTextToUnicodeInfo(TextEncoding encoding);
UnicodeToTextInfo GetUnicodeToTextInfo(TextEncoding encoding);

// Converts bytes to UTF-16 round by round, skipping one offending byte after a recoverable
// status as long as a unit still fits the room. `step` converts (source, length, room in
// bytes, read out, produced out, output) and answers a status. Answers the bytes produced;
// lastStatus receives the last non-zero status.
template <typename Step>
size_t ConvertWithSkipRecovery(Step step, const char* bytes, size_t length, UniChar* out, size_t roomBytes,
                               OSStatus* lastStatus) {
    size_t total = 0;
    size_t position = 0;
    size_t outBytes = 0;
    for (;;) {
        ByteCount read = 0;
        ByteCount produced = 0;
        OSStatus status = step(bytes + position, length - position, roomBytes - outBytes, &read, &produced,
                               out + outBytes / 2);
        total += produced;
        if (status != 0 && lastStatus != nullptr) {
            *lastStatus = status;
        }
        const bool outOfRoom =
            status == kTECOutputBufferFullStatus || status == kTECBufferBelowMinimumSizeErr;
        const bool recoverable = outOfRoom || status == kTECUsedFallbacksStatus ||
                                 status == kTECPartialCharErr || status == kTECUnmappableElementErr ||
                                 status == kTextUndefinedElementErr || status == kTextMalformedInputErr;
        size_t left = length - position - read;
        // A round that stops at its first byte still skips it: an offending byte at the start
        // of the text, or right after another one, must not end the conversion.
        if (!recoverable || left == 0 || (outOfRoom && read == 0)) {
            return total;
        }
        if (!outOfRoom) {
            ++read;
        }
        position += read;
        outBytes += produced & ~ByteCount(1);
        if (roomBytes - outBytes < sizeof(UniChar)) {
            return total;
        }
    }
}

// Default-code-page style text to UTF-16 through a cached converter: bytes the code page
// leaves unmapped or malformed are skipped one at a time, never replaced, and 00-7F read as
// ASCII. Answers the bytes produced.
size_t ConvertCodePageToUnicode(TextToUnicodeInfo info, const char* bytes, size_t length, UniChar* out,
                                size_t roomBytes);
