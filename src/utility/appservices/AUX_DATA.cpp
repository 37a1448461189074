#include "utility/appservices/AUX_DATA.h"

const AUX_DATA afxData = {
    16,       16,       32,     32,           0,
    0,        72,       72,     {0, 0, 0},    0xFFFFFF,
    0x808080, 0xC0C0C0, {0, 0}, 0xE0E0E0,     {0, 0, 0, 0, 0, 0},
    5,        1,        1,      {0, 0, 0, 0},
};
