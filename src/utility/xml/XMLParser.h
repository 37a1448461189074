#pragma once

#include "utility/xml/XMLTag.h"

#include <cstddef>

// The small pull parser of configuration XML: cuts zero-terminated UTF-16 text into tags, one per
// GetNext. Not validating and not namespace-aware; callers check structure themselves.
class XMLParser {
public:
    XMLParser() = default;
    ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Frees the previous text and takes the new one: a private copy when copy is set, else the
    // text itself (from new[]), which the parser then frees. Lines count from firstLine.
    void StartParse(unsigned short* text, bool copy, bool skipWhitespace, int firstLine);
    // 0 for a tag, -1 at the end of the text, or a negative XMLError::Error code. After an error
    // the position stays where the error was found.
    int GetNext(XMLTag& tag);
    // Reads the attributes of the tag just named, up to and including its closing ">".
    int ExtractAttributes(XMLTag& tag);
    // Counts lines up to the current position; a line ends at LF, CR LF or a lone CR.
    int UpdateLineNumber();

private:
    int ReadName(XMLTag& tag, size_t start, bool stopAtQuestion);

    unsigned short* m_text = nullptr;
    size_t m_length = 0;
    size_t m_pos = 0;
    size_t m_linePos = 0;
    int m_line = 0;
    bool m_skipWhitespace = false;
};
