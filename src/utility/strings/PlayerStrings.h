#pragma once

// Small text helpers of the embedded player that the utilities share.

// Just after the prefix when the text starts with it (ASCII letters compared without case),
// else null.
const unsigned short* StripPrefixW(const unsigned short* text, const unsigned short* prefix);
// Both present and equal, ASCII letters compared without case.
bool StrEqualA(const char* a, const char* b);
// No script of this system has lead bytes.
bool PlayerIsLeadByte(unsigned char byte);
