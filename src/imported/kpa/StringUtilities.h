#pragma once

#include <array>
#include <string>

namespace kpacore::utility {

// The text with each placeholder @0 to @9 replaced by the argument of that number; replaced
// text is not searched again.
std::u16string ReplaceInString(const std::u16string& text, const std::array<std::u16string, 10>& args);
// The decimal form.
std::u16string NumberToString(int value);
// The text with the decimal point of each number in it (a '.' between two digits) written as
// the user's locale writes it, as "1,5" for "1.5" in German.
std::u16string InternationalizeNum(const std::u16string& text);

} // namespace kpacore::utility
