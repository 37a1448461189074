#pragma once

#include "imported/coretypes/char16.h"
#include "utility/xml/XMLScanner.h"

class QscXMLTag;

// A small pull parser over UTF-16 XML text: each call gives the next element tag, text,
// declaration or CDATA section; comments are skipped. After an error the parse is over.
class QscXMLParser {
public:
    enum Result {
        kOk = 0,
        kEnd = -1,
        kOpenCData = -2,
        kOpenDeclaration = -3,
        kOpenDoctype = -4,
        kOpenComment = -5,
        kMalformedTag = -6,
        kNoMemory = -7,
        kBrokenValue = -8,
    };

    void StartParse(const char16string& text, bool skipWhitespace);
    int GetNext(QscXMLTag& tag);
    // Decodes the five named entities and decimal character references in place.
    static void Unescape(char16string& text);

private:
    XMLScanner Scanner() const;
    int CountLines(size_t end);
    int ParseElement(QscXMLTag& tag);

    char16string m_text;
    size_t m_cursor = 0;
    size_t m_linePosition = 0;
    int m_line = 0;
    bool m_skipWhitespace = false;
    bool m_failed = false;
};
