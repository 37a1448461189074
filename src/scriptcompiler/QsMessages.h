#pragma once

#include "imported/coretypes/char16.h"

// The message texts of the compiler's error and warning numbers.
class QsMessages {
public:
    // The text with %1 to %3 replaced by the arguments (a null argument expands to nothing);
    // a number without a text reads "Unknown error ID #" and the number in four digits.
    static char16string FormatMessage(int number, const unsigned short* arg1, const unsigned short* arg2,
                                      const unsigned short* arg3);
};
