#pragma once

#include <string>

// The package library's error record; operations answer a pointer to one, null for success.
namespace xqrn {

struct QRNError {
    int category = 0;
    int code = 0;
    int severity = 0;
    std::string message;
};

} // namespace xqrn

// Prints a non-null error with its severity, context, source file and line to the standard
// output; always 0.
int LogOXLErrorToStdOutFunction(int severity, const char* context, const xqrn::QRNError* error,
                                const char* sourceFile, int line, const char* operation,
                                const void* document);
