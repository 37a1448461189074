#include "imported/kpa/StringUtilities.h"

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

} // namespace kpacore::utility
