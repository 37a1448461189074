#include "utility/xml/XMLParser.h"

#include "imported/coretypes/char16.h"
#include "utility/xml/XMLScanner.h"
#include "utility/xml/XMLError.h"
#include "utility/xml/XMLUtilities.h"

#include <cstring>

namespace {

// The text of a slice with its references resolved; most slices hold none.
CString Unescaped(const unsigned short* text, size_t count) {
    CString result(text, int(count));
    for (size_t i = 0; i < count; ++i)
        if (text[i] == '&') {
            XMLUtilities::UnescapeXML(result);
            break;
        }
    return result;
}

} // namespace

XMLParser::~XMLParser() {
    delete[] m_text;
}

void XMLParser::StartParse(unsigned short* text, bool copy, bool skipWhitespace, int firstLine) {
    delete[] m_text;
    m_text = nullptr;
    m_length = text != nullptr ? char16_wcslen(text) : 0;
    if (copy && text != nullptr) {
        m_text = new unsigned short[m_length + 1];
        std::memcpy(m_text, text, (m_length + 1) * sizeof(unsigned short));
    } else {
        m_text = text;
    }
    m_pos = 0;
    m_linePos = 0;
    m_line = firstLine;
    m_skipWhitespace = skipWhitespace;
}

int XMLParser::UpdateLineNumber() {
    if (m_pos > m_linePos) {
        m_line += XMLScanner(m_text, m_length).CountLines(m_linePos, m_pos);
        m_linePos = m_pos;
    }
    return m_line;
}

// The name of an element or processing instruction starting at start: up to whitespace, ">",
// "/>" (and "?" for the xul-overlay instruction).
int XMLParser::ReadName(XMLTag& tag, size_t start, bool stopAtQuestion) {
    m_pos = XMLScanner(m_text, m_length).NameEnd(start, stopAtQuestion);
    if (m_pos >= m_length || m_pos == start)
        return XMLError::kMalformedElement;
    tag.m_name = Unescaped(m_text + start, m_pos - start);
    return 0;
}

int XMLParser::GetNext(XMLTag& tag) {
    const XMLScanner scan(m_text, m_length);
    // Comments are passed over in this loop, never by recursion: a long run of them costs no stack.
    for (;;) {
        tag.Clear();
        if (m_text == nullptr || m_pos >= m_length)
            return -1;
        if (m_skipWhitespace) {
            m_pos = scan.SkipBlanksBeforeTag(m_pos);
            if (m_pos >= m_length)
                return -1;
        }
        int result = 0;
        // Declarations, instructions, comments and sections start "<?" or "<!"; the rest is
        // tested without them.
        const bool special = m_text[m_pos] == '<' && m_pos + 1 < m_length &&
                             (m_text[m_pos + 1] == '?' || m_text[m_pos + 1] == '!');
        if (special && scan.At(m_pos, "<?xml", true)) {
            const size_t end = scan.Find(m_pos + 5, "?>");
            if (end == XMLScanner::npos)
                return XMLError::kDeclError;
            tag.m_name = CString(m_text + m_pos, int(end + 2 - m_pos));
            tag.m_kind = XMLTag::kDeclaration;
            m_pos = end + 2;
        } else if (special && scan.At(m_pos, "<?xul-overlay", true)) {
            if ((result = ReadName(tag, m_pos + 2, true)) != 0)
                return result;
            tag.m_kind = XMLTag::kXulOverlay;
            if ((result = ExtractAttributes(tag)) != 0)
                return result;
        } else if (special && scan.At(m_pos, "<!DOCTYPE", true)) {
            const size_t end = scan.MatchingClose(m_pos);
            if (end == XMLScanner::npos)
                return XMLError::kDoctypeError;
            tag.m_name = CString(m_text + m_pos, int(end - m_pos));
            tag.m_kind = XMLTag::kDoctype;
            m_pos = end;
        } else if (special && scan.At(m_pos, "<![CDATA[", true)) {
            const size_t start = m_pos + 9;
            const size_t end = scan.Find(start, "]]>");
            if (end == XMLScanner::npos)
                return XMLError::kCDataError;
            tag.m_name = CString(m_text + start, int(end - start));
            tag.m_kind = XMLTag::kCData;
            m_pos = end + 3;
        } else if (special && scan.At(m_pos, "<!--")) {
            const size_t end = scan.CommentEnd(m_pos);
            if (end == XMLScanner::npos)
                return XMLError::kCommentError;
            m_pos = end;
            UpdateLineNumber();
            continue;
        } else if (m_text[m_pos] == '<') {
            if ((result = ReadName(tag, m_pos + 1, false)) != 0)
                return result;
            tag.m_kind = XMLTag::kElement;
            if ((result = ExtractAttributes(tag)) != 0)
                return result;
        } else {
            const size_t start = m_pos;
            m_pos = scan.TextEnd(m_pos);
            tag.m_name = Unescaped(m_text + start, m_pos - start);
            tag.m_kind = XMLTag::kText;
        }
        tag.m_lineNumber = UpdateLineNumber();
        return 0;
    }
}

int XMLParser::ExtractAttributes(XMLTag& tag) {
    const XMLScanner scan(m_text, m_length);
    static constexpr XMLScanner::Rules kRules{true, true};
    for (;;) {
        size_t nameStart = 0, nameEnd = 0, valueStart = 0, valueEnd = 0;
        switch (scan.NextAttribute(m_pos, kRules, nameStart, nameEnd, valueStart, valueEnd)) {
        case XMLScanner::Attribute::closed:
            return 0;
        case XMLScanner::Attribute::closedEmpty:
            tag.m_bEmptyElement = true;
            return 0;
        case XMLScanner::Attribute::malformed:
            return XMLError::kMalformedElement;
        case XMLScanner::Attribute::brokenValue:
            return XMLError::kAttributeError;
        case XMLScanner::Attribute::found:
            break;
        }
        CString name = Unescaped(m_text + nameStart, nameEnd - nameStart);
        CheckAllCaps(name);
        tag.AddAttr(name, Unescaped(m_text + valueStart, valueEnd - valueStart));
    }
}
