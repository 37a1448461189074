#pragma once

#include <cstdint>

// Number helpers of the player's script semantics, shared by the script compiler's constant
// folder and the player.

double OrvexNaN();
double OrvexInf();
bool OrvexIsNaN(double value);
bool OrvexIsInf(double value);
// x / 0 is +-infinity by the sign of x, 0 / 0 is NaN.
double OrvexDiv(double x, double y);
// The remainder with the sign of x; NaN for a zero divisor or an infinite x.
double OrvexMod(double x, double y);
// Equality where NaN equals nothing.
bool OrvexNumEquals(double x, double y);
double OrvexMin(double x, double y);
double OrvexMax(double x, double y);
// Rounds half up: floor(x + 0.5).
double OrvexRound(double x);
// The player's `int` conversion: truncation, with NaN, infinities and values outside the signed
// 32-bit range all giving -2147483648.
int32_t OrvexToInt32(double value);

// Reads the leading decimal number of UTF-16 text (white space first); false when there is none.
bool ConvertStringToDoubleW(const unsigned short* text, double* value);
