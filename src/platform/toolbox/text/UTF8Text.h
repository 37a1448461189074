#pragma once

#include <string>
#include <string_view>

// The conversions at the boundary to the UTF-8 libraries below the toolbox (fontconfig, cairo).
std::u16string FromUTF8(std::string_view text);
// Unpaired surrogates are passed through as three-byte sequences.
std::string ToUTF8(std::u16string_view text);
