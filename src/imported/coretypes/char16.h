#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <string>

// A standard-library string of UTF-16 units.
using char16string = std::basic_string<unsigned short>;

// The same UTF-16 text seen with the other unit type: char16_t literals for the interfaces
// that take `unsigned short`, and such text back as char16_t.
inline const unsigned short* char16_units(const char16_t* text) {
    return reinterpret_cast<const unsigned short*>(text);
}
inline const char16_t* char16_units(const unsigned short* text) {
    return reinterpret_cast<const char16_t*>(text);
}

// C-library style functions on zero-terminated UTF-16 text. Units are `unsigned short`.
// Formatting follows printf: in a UTF-16 format %s and %ls take UTF-16 text, %hs and %S take
// 8-bit text, %c a UTF-16 unit.

size_t char16_wcslen(const unsigned short* s);
unsigned short* char16_wcscpy(unsigned short* dst, const unsigned short* src);
// Copies at most n units and pads with zeros like wcsncpy (no terminator when src is longer).
unsigned short* char16_wcsncpy(unsigned short* dst, const unsigned short* src, size_t n);
unsigned short* char16_wcscat(unsigned short* dst, const unsigned short* src);
int char16_wcscmp(const unsigned short* a, const unsigned short* b);
int char16_wcsncmp(const unsigned short* a, const unsigned short* b, size_t n);
// Compares unit by unit with A-Z folded to a-z; -1, 0 or 1.
int char16_wcsicmp(const unsigned short* a, const unsigned short* b);
int char16_wcsnicmp(const unsigned short* a, const unsigned short* b, size_t n);
unsigned short* char16_wcschr(const unsigned short* s, unsigned short c);
unsigned short* char16_wcsrchr(const unsigned short* s, unsigned short c);
unsigned short* char16_wcsstr(const unsigned short* s, const unsigned short* sub);
unsigned short* char16_wcspbrk(const unsigned short* s, const unsigned short* set);
// A copy in a block from malloc (release with free), or null when the allocation fails.
unsigned short* char16_wcsdup(const unsigned short* s);

// Writes the value in the radix (2 to 36; others write nothing) as UTF-16 digits with upper-case
// letters and a leading minus for negative values; the buffer needs room for 34 units.
unsigned short* char16_itow(int value, unsigned short* buffer, int radix);

long char16_wcstol(const unsigned short* s, unsigned short** end, int radix);
unsigned long char16_wcstoul(const unsigned short* s, unsigned short** end, int radix);

// The UTF-16 text of a wide literal, interned for the life of the process.
const unsigned short* char16_literal(const wchar_t* literal);

// Formatting; the number of units written, without the terminator. The bounded forms write at
// most size - 1 units and a terminator, and answer -1 when the output was cut.
int char16_wsprintf(unsigned short* buffer, const unsigned short* format, ...);
int char16_swprintf(unsigned short* buffer, size_t size, const unsigned short* format, ...);
int char16_vswprintf(unsigned short* buffer, size_t size, const unsigned short* format, va_list args);
// The whole formatted text, however long.
char16string char16_vformat(const unsigned short* format, va_list args);
// Reads numbers only (%d %ld %u %x %f and their widths); the number of fields assigned.
int char16_swscanf(const unsigned short* text, const unsigned short* format, ...);

// Widens 8-bit text in the system encoding (Mac Roman); at most `count` units; the number of
// units written, excluding the terminator, which is added when there is room.
size_t char16_mbstowcs(unsigned short* out, const char* text, size_t count);
// Narrows UTF-16 text to the system encoding; units it cannot hold become '?'.
size_t char16_wcstombs(char* out, const unsigned short* text, size_t count);

// Opens a stream on a UTF-16 path with a UTF-16 mode ("r", "wb", ...), or null.
FILE* char16_fwopen(const unsigned short* path, const unsigned short* mode);

namespace veyra {
// The smallest table prime not below n * 6 / 5, or the largest one.
unsigned long hash_prime(unsigned long n);
} // namespace veyra
