#include "package/client/QRNError.h"

#include <cstdio>

int LogOXLErrorToStdOutFunction(int severity, const char* context, const xqrn::QRNError* error,
                                const char* sourceFile, int line, const char* operation, const void*) {
    if (error == nullptr)
        return 0;
    static const char* const kSeverities[] = {"info", "warning", "error", "fatal"};
    const char* severityText = severity >= 0 && severity < 4 ? kSeverities[severity] : "unknown";
    std::printf("OXL %s%s: %s (category %d, code %d) at %s:%d in %s\n", severityText, context ? context : "",
                error->message.c_str(), error->category, error->code, sourceFile ? sourceFile : "?", line,
                operation ? operation : "?");
    return 0;
}
