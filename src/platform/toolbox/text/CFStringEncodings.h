#pragma once

#include "platform/toolbox/text/TextCommon.h"

#include <cstddef>
#include <string>

// The string conversions of the platform's string objects, for the encodings of the
// converters' table. Both are strict: nothing is substituted.

// The text of the bytes, as CFStringCreateWithBytes makes it; false when a byte sequence is
// malformed or has no mapping in the encoding.
bool CFStringCreateWithBytes(const uint8_t* bytes, size_t length, TextEncoding encoding,
                             std::u16string& text);

// As CFStringGetBytes with loss byte 0: converts whole characters from the start until one has
// no mapping or the room is used up; answers the units converted and sets the bytes used.
size_t CFStringGetBytes(const UniChar* units, size_t count, TextEncoding encoding, uint8_t* output,
                        size_t room, size_t* usedBytes);
