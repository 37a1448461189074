#include "imported/kpa/StringUtilities.h"

#include <unicode/unum.h>

#include <memory>

namespace kpacore::utility {

std::u16string ReplaceInString(const std::u16string& text, const std::array<std::u16string, 10>& args) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'@' && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'9') {
            out += args[size_t(text[i + 1] - u'0')];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u16string NumberToString(int value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

namespace {

// The default locale's decimal separator; a point when it cannot be had.
std::u16string DecimalSeparator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
        unum_open(UNUM_DECIMAL, nullptr, 0, nullptr, nullptr, &status), &unum_close);
    if (U_FAILURE(status))
        return u".";
    UChar symbol[8];
    const int32_t length = unum_getSymbol(format.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL, symbol, 8, &status);
    if (U_FAILURE(status) || length <= 0 || length > 8)
        return u".";
    return std::u16string(reinterpret_cast<const char16_t*>(symbol), size_t(length));
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

std::u16string InternationalizeNum(const std::u16string& text) {
    const std::u16string separator = DecimalSeparator();
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'.' && i > 0 && i + 1 < text.size() && IsDigit(text[i - 1]) && IsDigit(text[i + 1]))
            out += separator;
        else
            out += text[i];
    }
    return out;
}

} // namespace kpacore::utility
