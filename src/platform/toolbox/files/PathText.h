#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between the system's UTF-16 text and the host's UTF-8 file names.

// False for an unpaired surrogate; the output then holds what was converted before it.
bool UTF16ToUTF8(const char16_t* text, size_t length, std::string* out);
// Malformed bytes become U+FFFD, so every host name can be shown.
std::u16string UTF8ToUTF16(std::string_view text);
