#pragma once

#include "utility/xml/XMLConditional.h"
#include "utility/xml/XMLError.h"
#include "utility/xml/XMLParser.h"

// Configuration XML from a file, a built-in resource or a text: the pull parser with conditional
// sections, expect operations and a list of localised errors.
class XMLConfigParser {
public:
    XMLConfigParser();

    // Parses a private copy with whitespace skipping; false for a missing text.
    bool LoadBuffer(const unsigned short* text, const unsigned short* name, int firstLine);
    // False when nothing could be loaded. The error list is named after the path.
    bool LoadFileOrResource(const unsigned short* path, int resourceID, int flags, long start = -1,
                            long end = -1);

    // The next tag the conditional sections let through; parser errors are listed and returned.
    int GetNext(XMLTag& tag);
    // Passing over declarations: an element of exactly that name (or the xul-overlay
    // instruction when that is the name) gives true; anything else lists an error.
    bool ExpectTag(const unsigned short* name, XMLTag* tag);
    bool ExpectTextNode(XMLTag* tag);
    bool SkipUntilTag(const unsigned short* name);
    // Empty texts are passed over; true at the end of the text.
    bool ExpectEOF();
    // "true" 1, "false" 0, a missing attribute the default; any other value lists an error.
    int GetBoolAttr(const XMLTag& tag, const unsigned short* name, int defaultValue);
    void DumpErrors(bool post) { m_error.DumpErrors(post); }

    XMLError& GetError() { return m_error; }

private:
    // The next tag, declarations and DOCTYPEs passed over.
    int GetNextSignificant(XMLTag& tag);

    XMLParser m_parser;
    XMLConditional m_conditional;
    XMLError m_error;
};
