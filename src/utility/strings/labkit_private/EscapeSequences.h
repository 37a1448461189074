#pragma once

#include <cstdint>
#include <string>

namespace labkit_private {

// Switches the "^e" escape on; the choice is taken once, at the first conversion.
void EnableExtendedHatEscapes(bool enable);

// The hat and backslash escapes, then the #{name} and #{U+XXXX} character references; the
// result is never longer than the text.
void ConvertEscapeSequences(std::u16string& text);

// The bucket of a key among 1021, from at most nine sampled bytes.
uint32_t HashFunc(const uint8_t* key, uint32_t n, uint32_t modulus = 1021);

} // namespace labkit_private
