#pragma once

// The UTF-16 form of ConvertStringToIntegerA (utility/strings/OrvexNumber.h), same rules.
bool ConvertStringToIntegerW(const unsigned short* text, int* value, int radix, bool strict);
