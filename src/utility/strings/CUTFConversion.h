#pragma once

#include "imported/coretypes/CString.h"

#include <cstddef>
#include <cstdint>
#include <string>

// UTF-8 and code-page conversions of UTF-16 text. Sizes and results count the unit named;
// a code page of -1 is the default code page.
namespace CUTFConversion {

// Up to the terminator. Size 0 measures (bytes needed, terminator included); otherwise the
// bytes written plus the terminator, or 0 when they do not fit. Unpaired surrogates are
// written as three-byte sequences.
int WideCharToUTF8(const unsigned short* text, char* buffer, int size);
// A count of -1 reads up to the 0 byte. Invalid bytes read as Latin-1 units. Size 0 measures
// (units needed, terminator included); otherwise the units written plus the terminator, or 0
// when the whole input and the terminator do not fit.
int UTF8ToWideChar(const char* bytes, int count, unsigned short* buffer, int size);
bool IsValidUTF8(const char* bytes, int count);

// One sequence: the bytes it takes, 0 when it is invalid. Writes one unit, or a surrogate pair
// for four bytes, when asked.
size_t _UTF8ToWideChar(const uint8_t* bytes, size_t left, unsigned short* out, bool write);

// Bytes written, the terminator excluded; a null buffer measures. 0 without a converter.
int WideCharToMBChar(const unsigned short* text, int count, char* buffer, int size, int codePage);
// Units written, the terminator excluded; a count of 0 or less reads up to the 0 byte; no
// buffer or size 0 measures. Unmappable bytes are skipped one at a time.
int MBCharToWideChar(const char* bytes, int count, unsigned short* buffer, int size, int codePage);

// The script of the system, or Mac Turkish on a Roman system whose preferred language is
// Turkish; worked out once.
int GetDefaultCP();

} // namespace CUTFConversion

namespace UTFMap {
// The same value as CUTFConversion::GetDefaultCP, remembered separately.
int GetDefaultCP();
} // namespace UTFMap

// The UTF-8 form in a new array (the caller deletes it); WideCharToUTF8's result.
int CStringToUTF8(char*& out, const CString& text);
// The UTF-8 form of the text, without a terminator of its own.
std::string ConvertCStringToUTF8(const CString& text);
// Empty for null bytes.
void UTF8ToCString(CString& out, const char* bytes);
void MBCSToCString(CString& out, const char* bytes);
// The default-code-page form in a new array of 2 × (length + 1) bytes; the bytes written.
int CStringToMBCS(char*& out, const CString& text);
// A new array of the low byte of every unit and a terminator.
void GetByteBufferFromCString(char*& out, const CString& text);
// The text in the code page with fallbacks, in a new array of 5 × units + 1 bytes that is the
// caller's even on failure; the bytes written, 0 on failure. Mac Roman comes out as
// Windows-1252. An empty text allocates nothing.
int WideStrToHtmlEncoding(int codePage, char*& out, const unsigned short* text);
// The low 16 bits of each character, in a new array, through the first one that is 0.
unsigned short* MakeChar16(const wchar_t* text);
