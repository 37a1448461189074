#pragma once

#include "imported/coretypes/CString.h"

// The code-page and UTF-8 conversions of the string helpers. Multibyte results come back in a
// CString whose buffer carries the bytes packed two to a unit and whose length is the number
// of bytes; readers take the buffer as bytes. Code page 126 stands for the application script
// (ConvertMBStrToWideStr) or the system script (ConvertWideStrToMBStr).
namespace GranitStringOps {

// The bytes of UTF-16 written.
int ConvertMBStrToWideStr(const char* bytes, int count, CString& out, int codePage);
// Into a buffer of at least count + 1 units; the bytes written, a terminator after them.
int ConvertMBStrToWideStrBuffer(unsigned short* out, const char* bytes, int count, int codePage);
// Leaves the string as it is.
int ConvertMBStrToWideStr(CString& text);
// byteCount counts the bytes of the UTF-16 input; the bytes written. usedFallbacks, when
// given, tells whether a character was substituted.
int ConvertWideStrToMBStr(CString& out, const unsigned short* units, int byteCount, int codePage,
                          bool* usedFallbacks);
int ConvertWideStrToMBStr(CString& out, const unsigned short* units, int byteCount);
// A byte-order mark at the start is skipped. The byte length of the UTF-16 text; 0 and the
// string unchanged when the bytes are not UTF-8.
int ConvertUTF8StrToWideStr(const char* bytes, int count, CString& out);
// The UTF-8 bytes written; 0 and the string unchanged when the conversion fails.
int ConvertWideStrToUTF8Str(CString& out, const unsigned short* units, int byteCount);

} // namespace GranitStringOps

// The text in the system script, cut to size - 1 bytes and terminated; the bytes copied.
int _wcstombsz(char* out, const unsigned short* text, int size);
