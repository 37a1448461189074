#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include <cstdint>

// Text-encoding values of the toolbox: base encoding in bits 0-15, variant in bits 16-25,
// format in bits 26-31.
using TextEncoding = uint32_t;
using TextEncodingBase = uint32_t;
using TextEncodingVariant = uint32_t;
using TextEncodingFormat = uint32_t;
using UniChar = unsigned short;
using ByteCount = unsigned long;
using ItemCount = unsigned long;

constexpr TextEncodingBase kTextEncodingMacRoman = 0;
constexpr TextEncodingBase kTextEncodingMacJapanese = 1;
constexpr TextEncodingBase kTextEncodingMacChineseTrad = 2;
constexpr TextEncodingBase kTextEncodingMacKorean = 3;
constexpr TextEncodingBase kTextEncodingMacCyrillic = 7;
constexpr TextEncodingBase kTextEncodingMacChineseSimp = 25;
constexpr TextEncodingBase kTextEncodingMacCentralEurRoman = 29;
constexpr TextEncodingBase kTextEncodingMacTurkish = 35;
constexpr TextEncodingBase kTextEncodingUnicodeDefault = 0x100;
constexpr TextEncodingBase kTextEncodingUnicodeV2_0 = 0x103;
constexpr TextEncodingBase kTextEncodingUnicodeV2_1 = 0x104;
constexpr TextEncodingBase kTextEncodingISOLatin1 = 0x201;
constexpr TextEncodingBase kTextEncodingDOSJapanese = 0x420;
constexpr TextEncodingBase kTextEncodingWindowsLatin1 = 0x500;
constexpr TextEncodingBase kTextEncodingGB_2312_80 = 0x630;
constexpr TextEncodingBase kTextEncodingISO_2022_JP = 0x820;
constexpr TextEncodingBase kTextEncodingEUC_JP = 0x920;
constexpr TextEncodingBase kTextEncodingEUC_CN = 0x930;
constexpr TextEncodingBase kTextEncodingEUC_KR = 0x940;
constexpr TextEncodingBase kTextEncodingShiftJIS = 0xA01;
constexpr TextEncodingBase kTextEncodingKOI8_R = 0xA02;
constexpr TextEncodingBase kTextEncodingBig5 = 0xA03;
constexpr TextEncodingBase kTextEncodingThai = 874;

constexpr TextEncodingVariant kTextEncodingDefaultVariant = 0;
constexpr TextEncodingFormat kTextEncodingDefaultFormat = 0;
constexpr TextEncodingFormat kUnicodeUTF8Format = 2;
constexpr TextEncoding kTextEncodingUTF8 = 0x08000100;

// Statuses of the converters (the toolbox's numbers).
constexpr OSStatus kTECOutputBufferFullStatus = -8785;
constexpr OSStatus kTECUsedFallbacksStatus = -8783;
constexpr OSStatus kTECGlobalsUnavailableErr = -8770;
constexpr OSStatus kTECPartialCharErr = -8755; // the input ends inside a character
constexpr OSStatus kTECUnmappableElementErr = -8754;
constexpr OSStatus kTECBufferBelowMinimumSizeErr = -8750;
constexpr OSStatus kTECNoConversionPathErr = -8749;
constexpr OSStatus kTextUndefinedElementErr = -8740;
constexpr OSStatus kTextMalformedInputErr = -8739;
constexpr OSStatus kTextUnsupportedEncodingErr = -8738;

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant,
                                TextEncodingFormat format);
inline TextEncodingBase GetTextEncodingBase(TextEncoding encoding) {
    return encoding & 0xFFFF;
}
inline TextEncodingVariant GetTextEncodingVariant(TextEncoding encoding) {
    return (encoding >> 16) & 0x3FF;
}
inline TextEncodingFormat GetTextEncodingFormat(TextEncoding encoding) {
    return encoding >> 26;
}
