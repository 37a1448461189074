#include "utility/strings/ConvertStringToIntegerW.h"

#include <cstdint>

namespace {

int DigitValue(unsigned short c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

} // namespace

bool ConvertStringToIntegerW(const unsigned short* text, int* value, int base, bool strict) {
    if (text == nullptr || base < 2 || base > 36)
        return false;
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    uint32_t result = 0;
    int digits = 0;
    for (int d; (d = DigitValue(*text)) < base; ++text, ++digits)
        result = result * uint32_t(base) + uint32_t(d);
    if (digits == 0 || (strict && *text != 0))
        return false;
    if (value != nullptr)
        *value = int32_t(negative ? 0u - result : result);
    return true;
}
