#pragma once

#include <cstdint>

// Windows-1252 and Mac Roman bytes 0x80-0xFF, mapped in place through a 128-entry table that
// pairs each Windows byte with one Mac byte (0xE9 and 0x8E are é); bytes below 0x80 are left
// alone. The tables are inverse to each other, so that text survives a round trip.

// When non-zero, the counted form changes nothing.
extern int32_t gSuppressMapping;

// A non-zero direction maps Mac Roman to Windows-1252, 0 the other way; the text ends at its
// 0 byte. Answers the last value mapped (0 when none was).
int MapCharsForString(char* text, int direction);
// Windows-1252 to Mac Roman, count bytes, unless gSuppressMapping is set.
void MapCharsForString(char* bytes, long count);
