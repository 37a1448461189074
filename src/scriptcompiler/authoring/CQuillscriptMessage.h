#pragma once

#include "imported/coretypes/CString.h"

#include <cstdint>

// The application resource that holds the compiler's message file.
constexpr uint32_t kQsMessagesResType = 0x584D4C20; // 'XML '
constexpr int16_t kQsMessagesResID = 1113;

// The compiler's message texts for the editors and panels. Each call makes sure the tables were
// loaded from the application's message resource first.
class CQuillscriptMessage {
public:
    static bool GetErrorMessage(int number, CString& out);
    static CString GetErrorMessage(int number);
    static CString GetFieldText(int number);
    static void ConvertNewlinesInText(CString& text);
    // Loads the tables from the resource unless they are loaded already.
    static void SetErrorPath();
};
