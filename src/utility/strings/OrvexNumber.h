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
// Truncation toward zero in doubles (NaN stays NaN).
double OrvexToInteger(double x);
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

// Reads a decimal number after spaces, tabs, CRs and LFs: optional sign, digits with an optional
// point, optional exponent. False when there is none, or with `strict` when anything follows it;
// the value is left alone on failure. Without `strict` later points are read through, so
// "1.2.3" is 1.23. Digits are summed by repeated multiplication, as the player always has.
bool ConvertStringToDoubleA(const char* text, double* value, int strict = 0);
bool ConvertStringToDoubleW(const unsigned short* text, double* value, int strict = 0);

// At most 15 significant digits: "0.1", "1e+15", "1e-6", "NaN", "-Infinity"; -0 gives "0".
// A new[] string; free it with FreeStrA.
char* ConvertDoubleToStringA(double value);

// Reads a signed integer in a radix from 2 to 36 after spaces, tabs, CRs and LFs; the value wraps
// at 32 bits. True when at least one digit was read. A bad radix, nothing after the sign, or with
// `strict` any character that is no digit fails with the value untouched; otherwise the value
// (0 when no digit was read) is stored.
bool ConvertStringToIntegerA(const char* text, int* value, int radix, bool strict);
// Like ConvertStringToIntegerA, accumulating in doubles; NaN when no digit is read or the radix
// lies outside 2 to 36.
double ParseInt(const char* text, int radix);
// Lower-case digits, "-" for negatives; null for a radix outside 2 to 36. New[] strings; free
// them with FreeStrA and FreeStrW.
char* ConvertIntegerToStringA(int value, int radix);
unsigned short* ConvertIntegerToStringW(int value, int radix);

// A new[] copy of the text with its terminator (null for null), or of `count` units plus one.
char* CreateStrA(const char* text);
char* CreateStrA(const char* text, int count);
unsigned short* CreateStrW(const unsigned short* text);
unsigned short* CreateStrW(const unsigned short* text, int count);
void FreeStrW(unsigned short* text);
void FreeStrA(char* text);
