#pragma once

#include "imported/coretypes/char16.h"

// The compiler's public face over its message tables.
class QsMsgs {
public:
    static bool GetErrorMessage(int number, char16string& out);
    static char16string GetErrorMessage(int number);
    static char16string GetFieldText(int number);
    static void ConvertNewlinesInText(char16string& text);
};
