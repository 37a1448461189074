#pragma once

#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/CString.h"

class XMLTag;

// The error list of a configuration XML reader: localised messages with line numbers.
class XMLError {
public:
    enum Error {
        kEndOfText = -1,
        kCDataError = -2,
        kDeclError = -3,
        kDoctypeError = -4,
        kCommentError = -5,
        kMalformedElement = -6,
        kOutOfMemory = -7,
        kAttributeError = -8,
        kElementError = -9,
        kExpectedAttribute = -10,
        kExpectedValue = -11,
        kUnknownElement = -12,
        kIncludeError = -13,
        kExpectedElement = -14,
        kExpectedEOF = -15,
        kUnexpectedElement = -16,
        kInvalidActionID = -17,
        kExpectedTextNode = -18,
    };

    // Missing strings count as "?". The message starts with the tag's line + 1; a tag that is
    // not cleared follows on its own line, cut to 80 characters.
    void AddError(const XMLTag* tag, int code, const unsigned short* encountered = nullptr,
                  const unsigned short* expected = nullptr, const unsigned short* expected2 = nullptr);
    // The whole report: a heading, then each message after its source name. Empty without errors.
    CString GetReport() const;
    // Sends the report to the output panel: posted to the main window when post is set, else
    // appended at once. Nothing without errors.
    void DumpErrors(bool post) const;
    void Clear() { m_errors.RemoveAll(); }

    CString m_source;
    CStringArray m_errors;
};
