#pragma once

#include "utility/collections/Buffer.h"
#include "utility/strings/labkit/ZString.h"

#include <cstdint>

// Conversions between byte encodings and UTF-16 through four replaceable hooks; a missing
// encoding means sDefaultEncoding. Every hook answers 0 or an error code, which the functions
// throw as ASErrException.
class UnicodeUtil {
public:
    using ToUnicodeSizeProc = int32_t (*)(const uint8_t* bytes, uint32_t n, uint32_t* size,
                                          const labkit::EncodingInfo* encoding);
    using ConvertToUnicodeProc = int32_t (*)(const uint8_t* bytes, uint32_t n, unsigned short* out,
                                             uint32_t capacity, const labkit::EncodingInfo* encoding);
    using FromUnicodeSizeProc = int32_t (*)(const unsigned short* units, uint32_t n, uint32_t* size,
                                            const labkit::EncodingInfo* encoding);
    using ConvertFromUnicodeProc = int32_t (*)(const unsigned short* units, uint32_t n, uint8_t* out,
                                               uint32_t capacity, uint32_t* written,
                                               const labkit::EncodingInfo* encoding);

    static const labkit::EncodingInfo* sDefaultEncoding; // null: the legacy encoding
    static ToUnicodeSizeProc sToUnicodeSizeProc;
    static ConvertToUnicodeProc sConvertToUnicodeProc;
    static FromUnicodeSizeProc sFromUnicodeSizeProc;
    static ConvertFromUnicodeProc sConvertFromUnicodeProc;

    static uint32_t StringLength(const unsigned short* units);
    // Units needed.
    static uint32_t ToUnicodeSize(const uint8_t* bytes, uint32_t n,
                                  const labkit::EncodingInfo* encoding = nullptr);
    // Bytes needed, a terminating zero included.
    static uint32_t FromUnicodeSize(const unsigned short* units, uint32_t n,
                                    const labkit::EncodingInfo* encoding = nullptr);
    // Converts into the buffer (grown as needed) and sets its count.
    static void StringToUnicode(const uint8_t* bytes, uint32_t n, Buffer<unsigned short>& buffer,
                                const labkit::EncodingInfo* encoding = nullptr);
    // Converts into at most size - 1 bytes and a zero byte.
    static void UnicodeToCString(const unsigned short* units, uint32_t n, uint8_t* buffer, uint32_t size,
                                 const labkit::EncodingInfo* encoding = nullptr);
};
