#include "utility/strings/OrvexNumber.h"

#include "utility/strings/ConvertStringToIntegerW.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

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
    // The sign of a zero divisor is ignored: 1 / -0 is +Infinity, as scripts have always seen.
    if (y == 0.0) {
        if (x == 0.0 || std::isnan(x))
            return OrvexNaN();
        return x < 0 ? -OrvexInf() : OrvexInf();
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

double OrvexToInteger(double x) {
    return x >= 0 || std::isnan(x) ? std::floor(x) : -std::floor(-x);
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

namespace {

// x times 10^power by binary powering; both the formatter and the reader depend on its drift.
double ScaleByPowerOfTen(double x, int power) {
    double factor = 10.0;
    for (unsigned bits = power < 0 ? 0u - unsigned(power) : unsigned(power); bits != 0;
         bits >>= 1, factor *= factor) {
        if (bits & 1u)
            x = power < 0 ? x / factor : x * factor;
    }
    return x;
}

// Reading adds one digit times a power of ten per digit. The products are looked up, not
// recomputed: the same binary powering fills the table, so the values do not change.
constexpr int kTablePowers = 400;

double DigitTimesPowerOfTen(int digit, int power) {
    static const std::vector<double> table = [] {
        std::vector<double> products(9 * (2 * kTablePowers + 1));
        for (int d = 1; d <= 9; ++d)
            for (int p = -kTablePowers; p <= kTablePowers; ++p)
                products[size_t((d - 1) * (2 * kTablePowers + 1) + p + kTablePowers)] =
                    ScaleByPowerOfTen(double(d), p);
        return products;
    }();
    if (power < -kTablePowers || power > kTablePowers)
        return ScaleByPowerOfTen(double(digit), power);
    return table[size_t((digit - 1) * (2 * kTablePowers + 1) + power + kTablePowers)];
}

template <typename Unit> bool IsBlank(Unit c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Unit> bool IsDigit(Unit c) {
    return c >= '0' && c <= '9';
}

// Far beyond any finite double's exponent, small enough that sums of it cannot overflow.
constexpr int kExponentLimit = 100000;

int ClampExponent(long long exponent) {
    return int(std::max<long long>(-kExponentLimit, std::min<long long>(kExponentLimit, exponent)));
}

// Moves past leading blanks and one sign; true for a minus.
template <typename Unit> bool SkipBlanksAndSign(const Unit*& text) {
    while (IsBlank(*text))
        ++text;
    if (*text != '+' && *text != '-')
        return false;
    return *text++ == '-';
}

template <typename Unit> bool ReadDouble(const Unit* text, double* value, int strict) {
    if (text == nullptr)
        return false;
    const bool negative = SkipBlanksAndSign(text);
    const Unit* digitsStart = text;
    const Unit* p = text;
    long long before = 0;
    long long after = 0;
    for (; IsDigit(*p); ++p)
        ++before;
    if (*p == '.')
        for (++p; IsDigit(*p); ++p)
            ++after;
    if (before + after == 0)
        return false;
    long long exponent = before - 1;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negativeExponent = false;
        if (*p == '+' || *p == '-') {
            negativeExponent = *p == '-';
            ++p;
        }
        long long written = 0;
        for (; IsDigit(*p); ++p)
            written = std::min<long long>(written * 10 + (*p - '0'), kExponentLimit);
        exponent += negativeExponent ? -written : written;
    }
    if (strict && *p != 0)
        return false;
    double result = 0.0;
    int power = ClampExponent(exponent);
    for (const Unit* q = digitsStart; IsDigit(*q) || *q == '.'; ++q) {
        if (*q == '.')
            continue;
        // Zero digits add nothing; skipping them keeps 0 * Infinity from turning "0e400" into NaN.
        if (*q != '0')
            result += DigitTimesPowerOfTen(int(*q - '0'), power);
        if (power > -kExponentLimit)
            --power;
    }
    *value = negative ? -result : result;
    return true;
}

int DigitValue(unsigned c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'z')
        return int(c - 'a') + 10;
    if (c >= 'A' && c <= 'Z')
        return int(c - 'A') + 10;
    return 99;
}

template <typename Unit> bool ReadInteger(const Unit* text, int* value, int radix, bool strict) {
    if (text == nullptr || radix < 2 || radix > 36)
        return false;
    const bool negative = SkipBlanksAndSign(text);
    if (*text == 0)
        return false;
    uint32_t result = 0;
    int digits = 0;
    for (; *text != 0; ++text, ++digits) {
        int d = DigitValue(unsigned(*text));
        if (d >= radix) {
            if (strict)
                return false;
            break;
        }
        result = result * uint32_t(radix) + uint32_t(d);
    }
    if (value != nullptr)
        *value = int32_t(negative ? 0u - result : result);
    return digits > 0;
}

// Adds one to the last digit of `text`, carrying over nines and skipping the point; true when the
// carry ran out of the front.
bool CarryIntoLastDigit(std::string& text, size_t first) {
    for (size_t i = text.size(); i-- > first;) {
        if (text[i] == '.')
            continue;
        if (text[i] != '9') {
            ++text[i];
            return false;
        }
        text[i] = '0';
    }
    return true;
}

} // namespace

bool ConvertStringToDoubleA(const char* text, double* value, int strict) {
    return ReadDouble(text, value, strict);
}

bool ConvertStringToDoubleW(const unsigned short* text, double* value, int strict) {
    return ReadDouble(text, value, strict);
}

bool ConvertStringToIntegerA(const char* text, int* value, int radix, bool strict) {
    return ReadInteger(text, value, radix, strict);
}

bool ConvertStringToIntegerW(const unsigned short* text, int* value, int radix, bool strict) {
    return ReadInteger(text, value, radix, strict);
}

double ParseInt(const char* text, int radix) {
    if (text == nullptr || radix < 2 || radix > 36)
        return OrvexNaN();
    const bool negative = SkipBlanksAndSign(text);
    double result = 0.0;
    int digits = 0;
    for (int d; *text != 0 && (d = DigitValue(unsigned(char(*text)))) < radix; ++text, ++digits)
        result = result * radix + d;
    if (digits == 0)
        return OrvexNaN();
    return negative ? -result : result;
}

char* ConvertIntegerToStringA(int value, int radix) {
    if (radix < 2 || radix > 36)
        return nullptr;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    char buffer[34];
    char* p = buffer + sizeof buffer;
    *--p = 0;
    do {
        *--p = kDigits[magnitude % uint32_t(radix)];
        magnitude /= uint32_t(radix);
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    return CreateStrA(p);
}

unsigned short* ConvertIntegerToStringW(int value, int radix) {
    char* text = ConvertIntegerToStringA(value, radix);
    if (text == nullptr)
        return nullptr;
    size_t count = std::strlen(text);
    auto* wide = new unsigned short[count + 1];
    for (size_t i = 0; i <= count; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    FreeStrA(text);
    return wide;
}

char* ConvertDoubleToStringA(double x) {
    if (std::isnan(x))
        return CreateStrA("NaN");
    if (std::isinf(x))
        return CreateStrA(x > 0 ? "Infinity" : "-Infinity");
    std::string out;
    if (x < 0) {
        out += '-';
        x = -x;
    }
    const size_t body = out.size();
    int binaryExponent = 0;
    std::frexp(x, &binaryExponent);
    double estimate = (binaryExponent - 1) * 0.301029995663981;
    int n = int(estimate >= 0 ? estimate + 0.5 : estimate - 0.5);
    double f = ScaleByPowerOfTen(x, -n);
    if (int(f) == 0) {
        --n;
        f = ScaleByPowerOfTen(x, -n);
    }
    int d = int(f);
    if (d > 9) {
        ++n;
        f = ScaleByPowerOfTen(x, -n);
        d = int(f);
    }
    // f stays below 10 from here, so the conversions to int are in range.
    auto nextDigit = [&] {
        f = (f - d) * 10.0;
        d = int(f);
        return char('0' + d);
    };
    int exponent = 0;
    if (n >= -5 && n <= -1) {
        out += "00.";
        out.append(size_t(-n - 1), '0');
        out += char('0' + d);
        for (int i = 1; i < 15; ++i)
            out += nextDigit();
    } else if (n >= 15) {
        out += char('0' + d);
        out += '.';
        for (int i = 1; i < 15; ++i)
            out += nextDigit();
        exponent = n;
    } else {
        out += '0';
        if (d != 0)
            out += char('0' + d);
        int written = 0;
        for (; n > 0 && written < n; ++written)
            out += nextDigit();
        out += '.';
        for (; written < 14; ++written)
            out += nextDigit();
        if (n <= -6)
            exponent = n;
    }
    if (nextDigit() >= '5' && CarryIntoLastDigit(out, body)) {
        // Only the exponent layout without a leading "0" can carry out of the front.
        out[body] = '1';
        ++exponent;
    }
    // In the exponent layouts a carry out of the leading digit gives "10.": that is 1 with the
    // exponent raised, so 9.999999999999999e-7 reads 1e-6 and not 10e-7.
    if (exponent != 0 && out.compare(body, 3, "10.") == 0) {
        out.replace(body, 3, "1.0");
        ++exponent;
    }
    while (out.back() == '0' && out.find('.') != std::string::npos)
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    if (exponent != 0) {
        out += 'e';
        if (exponent > 0)
            out += '+';
        out += std::to_string(exponent);
    }
    if (out.compare(body, 1, "0") == 0 && (out.size() == body + 1 || out[body + 1] != '.'))
        out.erase(body, 1);
    if (out.size() == body)
        out += '0';
    return CreateStrA(out.c_str(), static_cast<int>(out.size()));
}

char* CreateStrA(const char* text) {
    return text == nullptr ? nullptr : CreateStrA(text, static_cast<int>(std::strlen(text)));
}

char* CreateStrA(const char* text, int count) {
    size_t n = text && count > 0 ? static_cast<size_t>(count) : 0;
    auto* copy = new char[n + 1];
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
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

void FreeStrA(char* text) {
    delete[] text;
}
