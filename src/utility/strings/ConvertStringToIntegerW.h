#pragma once

// Reads a signed integer in a base from 2 to 36 from UTF-16 text: leading spaces, tabs, CRs and
// LFs and one sign are skipped; digits 0-9, a-z and A-Z below the base are read up to the first
// other character. With strict set any other character before the end fails. True when at least
// one digit was read; the value wraps at 32 bits.
bool ConvertStringToIntegerW(const unsigned short* text, int* value, int base, bool strict);
