#pragma once

#include <cstdint>

// Number helpers of the player's script semantics, shared by the script compiler's constant
// folder and the player.

double OrvexNaN();
double OrvexInf();
bool OrvexIsNaN(double value);
// +1 for +infinity, -1 for -infinity, else 0.
int OrvexIsInf(double value);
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
// The C library's functions of the same names.
double OrvexFloor(double x);
double OrvexCeil(double x);
double OrvexAbs(double x);
double OrvexSqrt(double x);
double OrvexSin(double x);
double OrvexCos(double x);
double OrvexTan(double x);
double OrvexAsin(double x);
double OrvexAcos(double x);
double OrvexAtan(double x);
double OrvexExp(double x);
double OrvexLog(double x);
double OrvexAtan2(double y, double x);
double OrvexPow(double base, double exponent);
// The player's `int` conversion: truncation, with NaN, infinities and values outside the signed
// 32-bit range all giving -2147483648.
int32_t OrvexToInt32(double value);

// Reads the leading decimal number of UTF-16 text after spaces, tabs, CRs and LFs; false when
// there is none, or with `strict` when anything follows it. The value is left alone on failure.
bool ConvertStringToDoubleW(const unsigned short* text, double* value, int strict = 0);

// A new[] copy of the text with its terminator (null for null), or of `count` units plus one.
unsigned short* CreateStrW(const unsigned short* text);
unsigned short* CreateStrW(const unsigned short* text, int count);
void FreeStrW(unsigned short* text);
