#pragma once

#include "platform/toolbox/text/TextCommon.h"

// The Unicode converters: one-way conversions between UTF-16 (host order) and one text
// encoding. Every call converts its whole input and starts from a clean state; the amounts
// consumed and produced never split a character.
struct OpaqueTextToUnicodeInfo;
struct OpaqueUnicodeToTextInfo;
using TextToUnicodeInfo = OpaqueTextToUnicodeInfo*;
using UnicodeToTextInfo = OpaqueUnicodeToTextInfo*;
using OptionBits = uint32_t;

constexpr OptionBits kUnicodeUseFallbacksMask = 0x1;
constexpr OptionBits kUnicodeLooseMappingsMask = 0x20;
// Bytes and units 00-7F map to themselves, also where a table trades control characters.
constexpr OptionBits kUnicodeForceASCIIRangeMask = 0x200;

OSStatus CreateTextToUnicodeInfoByEncoding(TextEncoding encoding, TextToUnicodeInfo* info);
OSStatus CreateUnicodeToTextInfoByEncoding(TextEncoding encoding, UnicodeToTextInfo* info);
OSStatus DisposeTextToUnicodeInfo(TextToUnicodeInfo* info);
OSStatus DisposeUnicodeToTextInfo(UnicodeToTextInfo* info);
OSStatus ResetTextToUnicodeInfo(TextToUnicodeInfo info);
OSStatus ResetUnicodeToTextInfo(UnicodeToTextInfo info);

// Lengths in bytes. Without kUnicodeUseFallbacksMask an element without a mapping stops the
// conversion (kTextUndefinedElementErr, kTECUnmappableElementErr); with it, the element is
// substituted and the call answers kTECUsedFallbacksStatus. Malformed input stops it with
// kTextMalformedInputErr, a character cut by the end with kTECPartialCharErr. The amount read
// excludes the element that stopped the conversion.
OSStatus ConvertFromTextToUnicode(TextToUnicodeInfo info, ByteCount sourceLength, const void* source,
                                  OptionBits controlFlags, ByteCount outputBufferLength,
                                  ByteCount* sourceRead, ByteCount* unicodeLength, UniChar* output);
OSStatus ConvertFromUnicodeToText(UnicodeToTextInfo info, ByteCount unicodeLength, const UniChar* source,
                                  OptionBits controlFlags, ByteCount outputBufferLength, ByteCount* inputRead,
                                  ByteCount* outputLength, void* output);
