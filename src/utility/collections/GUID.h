#pragma once

#include <cstdint>

// A globally unique identifier: a 32-bit field, two 16-bit fields and eight bytes.
struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using GUID = _GUID;
