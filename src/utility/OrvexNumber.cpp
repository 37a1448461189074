#include "utility/OrvexNumber.h"

#include "imported/kpa/kpa_wcstod.h"

#include <cmath>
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

bool OrvexIsInf(double value) {
    return std::isinf(value);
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

bool ConvertStringToDoubleW(const unsigned short* text, double* value) {
    const unsigned short* end = text;
    double result = kpa_wcstod(text, &end);
    if (end == text)
        return false;
    *value = result;
    return true;
}
