#pragma once

#include "imported/coretypes/char16.h"

#include <cstddef>
#include <string>

// Text conversions at the compiler's edges. The system code page is Windows-1252.
namespace QscText {

// Invalid sequences become U+FFFD, one per offending byte run.
char16string DecodeUTF8(const char* bytes, size_t count);
char16string DecodeCP1252(const char* bytes, size_t count);
// Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
std::string EncodeUTF8(const unsigned short* text, size_t count);
// Characters without a Windows-1252 byte become '?'.
std::string EncodeCP1252(const unsigned short* text, size_t count);

} // namespace QscText

// A letter: ASCII letters below 128, the Unicode letter classes from 128 on.
bool qsc_iswalpha(unsigned short c);
// An ASCII digit.
bool qsc_iswdigit(unsigned short c);
// After one optional sign the text starts with "0x" (lower-case x only).
bool IsHexNumberW(const unsigned short* text);
// After one optional sign the text is "0" and then only the digits 0 to 7.
bool IsOctalNumberW(const unsigned short* text);
