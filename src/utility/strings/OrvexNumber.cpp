#include "utility/strings/OrvexNumber.h"

#include "imported/kpa/kpa_wcstod.h"

#include <cmath>
#include <cstring>
#include <limits>

double OrvexNaN() {
    return std::numeric_limits<double>::quiet_NaN();
}

double OrvexInf() {
    return std::numeric_limits<double>::infinity();
}

bool OrvexIsNaN(double value) {
    return std::isnan(value);
}

int OrvexIsInf(double value) {
    if (!std::isinf(value))
        return 0;
    return value > 0 ? 1 : -1;
}

double OrvexDiv(double x, double y) {
    if (y == 0.0) {
        if (x == 0.0 || std::isnan(x))
            return OrvexNaN();
        return std::signbit(x) != std::signbit(y) ? -OrvexInf() : OrvexInf();
    }
    return x / y;
}

double OrvexMod(double x, double y) {
    if (y == 0.0 || std::isinf(x) || std::isnan(x) || std::isnan(y))
        return OrvexNaN();
    return std::fmod(x, y);
}

bool OrvexNumEquals(double x, double y) {
    return x == y;
}

double OrvexMin(double x, double y) {
    if (std::isnan(x) || std::isnan(y))
        return OrvexNaN();
    return x < y ? x : y;
}

double OrvexMax(double x, double y) {
    if (std::isnan(x) || std::isnan(y))
        return OrvexNaN();
    return x > y ? x : y;
}

double OrvexRound(double x) {
    return std::floor(x + 0.5);
}

int32_t OrvexToInt32(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

double OrvexFloor(double x) {
    return std::floor(x);
}
double OrvexCeil(double x) {
    return std::ceil(x);
}
double OrvexAbs(double x) {
    return std::fabs(x);
}
double OrvexSqrt(double x) {
    return std::sqrt(x);
}
double OrvexSin(double x) {
    return std::sin(x);
}
double OrvexCos(double x) {
    return std::cos(x);
}
double OrvexTan(double x) {
    return std::tan(x);
}
double OrvexAsin(double x) {
    return std::asin(x);
}
double OrvexAcos(double x) {
    return std::acos(x);
}
double OrvexAtan(double x) {
    return std::atan(x);
}
double OrvexExp(double x) {
    return std::exp(x);
}
double OrvexLog(double x) {
    return std::log(x);
}
double OrvexAtan2(double y, double x) {
    return std::atan2(y, x);
}
double OrvexPow(double base, double exponent) {
    return std::pow(base, exponent);
}

bool ConvertStringToDoubleW(const unsigned short* text, double* value, int strict) {
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        ++text;
    // The reader would skip vertical tabs and form feeds too; they are not white space here.
    if (*text == 11 || *text == 12)
        return false;
    const unsigned short* end = text;
    double result = kpa_wcstod(text, &end);
    if (end == text || (strict && *end != 0))
        return false;
    *value = result;
    return true;
}

unsigned short* CreateStrW(const unsigned short* text) {
    if (!text)
        return nullptr;
    size_t count = 0;
    while (text[count])
        ++count;
    auto* copy = new unsigned short[count + 1];
    std::memcpy(copy, text, count * sizeof(unsigned short));
    copy[count] = 0;
    return copy;
}

unsigned short* CreateStrW(const unsigned short* text, int count) {
    size_t n = text && count > 0 ? static_cast<size_t>(count) : 0;
    auto* copy = new unsigned short[n + 1];
    if (n)
        std::memcpy(copy, text, n * sizeof(unsigned short));
    copy[n] = 0;
    return copy;
}

void FreeStrW(unsigned short* text) {
    delete[] text;
}
