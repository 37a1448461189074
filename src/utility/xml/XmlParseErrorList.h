#pragma once

#include "imported/coretypes/CString.h"
#include "utility/collections/IEnumerator.h"

#include <cstdint>
#include <memory>

namespace QZ {

// The warnings and errors one parse reported.
class XmlParseErrorList {
public:
    enum ParseErrorType { kWarning = 0, kError = 1, kFatalError = 2 };
    struct ParseError {
        ParseErrorType type = kWarning;
        CString message;
        CString systemID;
        int32_t line = 0;
        int32_t column = 0;
    };

    virtual ~XmlParseErrorList() = default;
    virtual std::shared_ptr<IEnumerator<ParseError>> GetErrors() = 0;
    virtual int GetErrorCount() = 0;
};

// The outcome of a load.
struct XmlError {
    enum Status { kNoFailure = 0, kParseFailed = 2 };
    int status = kNoFailure;
    CString message;
    std::shared_ptr<XmlParseErrorList> errors;
};

} // namespace QZ
