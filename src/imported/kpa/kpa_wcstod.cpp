#include "imported/kpa/kpa_wcstod.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
bool IsDigit(unsigned short c) {
    return c >= '0' && c <= '9';
}
} // namespace

double kpa_wcstod(const unsigned short* text, const unsigned short** end) {
    const unsigned short* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13))
        ++p;
    std::string ascii;
    const unsigned short* q = p;
    if (*q == '+' || *q == '-')
        ascii.push_back(static_cast<char>(*q++));
    size_t digits = 0;
    while (IsDigit(*q)) {
        ascii.push_back(static_cast<char>(*q++));
        ++digits;
    }
    if (*q == '.') {
        const unsigned short* dot = q++;
        std::string fraction = ".";
        while (IsDigit(*q)) {
            fraction.push_back(static_cast<char>(*q++));
            ++digits;
        }
        if (fraction.size() == 1 && digits == 0)
            q = dot;
        else
            ascii += fraction;
    }
    if (digits == 0) {
        if (end)
            *end = text;
        return 0.0;
    }
    bool negativeExponent = false;
    if (*q == 'e' || *q == 'E') {
        const unsigned short* r = q + 1;
        std::string exponent = "e";
        if (*r == '+' || *r == '-') {
            negativeExponent = *r == '-';
            exponent.push_back(static_cast<char>(*r++));
        }
        if (IsDigit(*r)) {
            while (IsDigit(*r))
                exponent.push_back(static_cast<char>(*r++));
            ascii += exponent;
            q = r;
        }
    }
    if (end)
        *end = q;
    const char* first = ascii.data();
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    double value = 0.0;
    auto result = std::from_chars(first, ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : HUGE_VAL;
    return negative ? -value : value;
}
