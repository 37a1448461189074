#pragma once

#include <cstdint>

// The small string functions of script values. Strings are NUL-terminated and 8-bit (UTF-8 for
// movies of version 6 and later); new strings come from new[] and go back through FreeStrA. A
// missing input gives a missing result.

// A followed by b; none when either is missing.
char* ConcatStrA(const char* a, const char* b);
// The slot-name hash: letters a to z fold to upper case, so names that differ only in case
// always share a bucket.
uint32_t StrHashKey(const char* name);
// The multibyte string actions work on bytes.
bool PlayerIsMultiByte();
int PlayerStringLength(const char* text, bool multiByte);
// Byte-wise: negative, zero or positive.
int PlayerStringCompare(const char* a, const char* b);
// The bytes from `start` (clamped to the string) on; a negative count or one running past the
// end takes the rest.
char* PlayerStringExtract(const char* text, int start, int count, bool multiByte);

// Text to UTF-16: UTF-8 decoding when utf8 is set, else the system code page, through the
// Windows-to-Mac character mapping first when map is set. None when nothing converts. The text
// must be present.
unsigned short* CreateStrByteToWide(const char* text, bool utf8, bool map);
// UTF-16 to text, the reverse; none when nothing converts.
char* CreateStrWideToByte(const unsigned short* text, bool utf8, bool map);
