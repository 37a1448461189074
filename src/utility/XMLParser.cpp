#include "utility/XMLParser.h"

#include "imported/coretypes/char16.h"
#include "utility/XMLError.h"
#include "utility/XMLUtilities.h"

#include <cstring>

namespace {

constexpr size_t npos = size_t(-1);

bool IsSpace(unsigned short c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

unsigned short LowerAscii(unsigned short c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned short>(c + 32) : c;
}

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

bool XMLParser::At(const char* opener) const {
    const size_t n = std::strlen(opener);
    if (m_length - m_pos < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (m_text[m_pos + i] != static_cast<unsigned char>(opener[i]))
            return false;
    return true;
}

bool XMLParser::AtNoCase(const char* opener) const {
    const size_t n = std::strlen(opener);
    if (m_length - m_pos < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (LowerAscii(m_text[m_pos + i]) != LowerAscii(static_cast<unsigned char>(opener[i])))
            return false;
    return true;
}

size_t XMLParser::FindFrom(size_t from, const char* text, size_t limit) const {
    const size_t n = std::strlen(text);
    limit = limit < m_length ? limit : m_length;
    for (size_t i = from; i + n <= limit; ++i) {
        size_t k = 0;
        while (k < n && m_text[i + k] == static_cast<unsigned char>(text[k]))
            ++k;
        if (k == n)
            return i;
    }
    return npos;
}

void XMLParser::SkipSpaces() {
    while (m_pos < m_length && IsSpace(m_text[m_pos]))
        ++m_pos;
}

int XMLParser::UpdateLineNumber() {
    // Without branches, so that the count runs at the speed of the scan.
    unsigned short previous = m_linePos > 0 && m_linePos <= m_length ? m_text[m_linePos - 1] : 0;
    const size_t end = m_pos < m_length ? m_pos : m_length;
    int lines = 0;
    for (size_t i = m_linePos; i < end; ++i) {
        const unsigned short c = m_text[i];
        lines += int(c == '\r') | int(c == '\n' && previous != '\r');
        previous = c;
    }
    m_line += lines;
    if (m_pos > m_linePos)
        m_linePos = m_pos;
    return m_line;
}

// The name of an element or processing instruction starting at start: up to whitespace, ">",
// "/>" (and "?" for the xul-overlay instruction).
int XMLParser::ReadName(XMLTag& tag, size_t start, bool stopAtQuestion) {
    m_pos = start;
    while (m_pos < m_length) {
        const unsigned short c = m_text[m_pos];
        if (IsSpace(c) || c == '>' || (c == '/' && m_pos + 1 < m_length && m_text[m_pos + 1] == '>') ||
            (stopAtQuestion && c == '?'))
            break;
        ++m_pos;
    }
    if (m_pos >= m_length || m_pos == start)
        return XMLError::kMalformedElement;
    tag.m_name = Unescaped(m_text + start, m_pos - start);
    return 0;
}

int XMLParser::GetNext(XMLTag& tag) {
    // Comments are passed over in this loop, never by recursion: a long run of them costs no stack.
    for (;;) {
        tag.Clear();
        if (m_text == nullptr || m_pos >= m_length)
            return -1;
        if (m_skipWhitespace) {
            size_t p = m_pos;
            while (p < m_length && IsSpace(m_text[p]))
                ++p;
            if (p >= m_length || m_text[p] == '<')
                m_pos = p;
            if (m_pos >= m_length)
                return -1;
        }
        int result = 0;
        // Declarations, instructions, comments and sections start "<?" or "<!"; the rest is
        // tested without them.
        const bool special = m_text[m_pos] == '<' && m_pos + 1 < m_length &&
                             (m_text[m_pos + 1] == '?' || m_text[m_pos + 1] == '!');
        if (special && AtNoCase("<?xml")) {
            const size_t end = FindFrom(m_pos + 5, "?>");
            if (end == npos)
                return XMLError::kDeclError;
            tag.m_name = CString(m_text + m_pos, int(end + 2 - m_pos));
            tag.m_kind = XMLTag::kDeclaration;
            m_pos = end + 2;
        } else if (special && AtNoCase("<?xul-overlay")) {
            if ((result = ReadName(tag, m_pos + 2, true)) != 0)
                return result;
            tag.m_kind = XMLTag::kXulOverlay;
            if ((result = ExtractAttributes(tag)) != 0)
                return result;
        } else if (special && AtNoCase("<!DOCTYPE")) {
            size_t p = m_pos + 1;
            int depth = 1;
            while (p < m_length && depth > 0) {
                if (m_text[p] == '<')
                    ++depth;
                else if (m_text[p] == '>')
                    --depth;
                ++p;
            }
            if (depth > 0)
                return XMLError::kDoctypeError;
            tag.m_name = CString(m_text + m_pos, int(p - m_pos));
            tag.m_kind = XMLTag::kDoctype;
            m_pos = p;
        } else if (special && AtNoCase("<![CDATA[")) {
            const size_t start = m_pos + 9;
            const size_t end = FindFrom(start, "]]>");
            if (end == npos)
                return XMLError::kCDataError;
            tag.m_name = CString(m_text + start, int(end - start));
            tag.m_kind = XMLTag::kCData;
            m_pos = end + 3;
        } else if (special && At("<!--")) {
            const size_t end = FindFrom(m_pos + 4, "-->");
            if (end == npos || FindFrom(m_pos + 4, "<!--", end + 3) != npos)
                return XMLError::kCommentError;
            m_pos = end + 3;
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
            while (m_pos < m_length && m_text[m_pos] != '<')
                ++m_pos;
            tag.m_name = Unescaped(m_text + start, m_pos - start);
            tag.m_kind = XMLTag::kText;
        }
        tag.m_lineNumber = UpdateLineNumber();
        return 0;
    }
}

int XMLParser::ExtractAttributes(XMLTag& tag) {
    for (;;) {
        SkipSpaces();
        if (m_pos >= m_length)
            return XMLError::kMalformedElement;
        const unsigned short c = m_text[m_pos];
        if (c == '>') {
            ++m_pos;
            return 0;
        }
        if ((c == '/' || c == '?') && m_pos + 1 < m_length && m_text[m_pos + 1] == '>') {
            m_pos += 2;
            tag.m_bEmptyElement = true;
            return 0;
        }
        const size_t nameStart = m_pos;
        while (m_pos < m_length && !IsSpace(m_text[m_pos]) && m_text[m_pos] != '=' && m_text[m_pos] != '>')
            ++m_pos;
        if (m_pos >= m_length || m_pos == nameStart)
            return XMLError::kMalformedElement;
        CString name = Unescaped(m_text + nameStart, m_pos - nameStart);
        CheckAllCaps(name);
        SkipSpaces();
        if (m_pos >= m_length || m_text[m_pos] != '=')
            return XMLError::kMalformedElement;
        ++m_pos;
        SkipSpaces();
        if (m_pos >= m_length || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
            return XMLError::kMalformedElement;
        const unsigned short quote = m_text[m_pos++];
        const size_t valueStart = m_pos;
        while (m_pos < m_length && m_text[m_pos] != quote) {
            if (m_text[m_pos] == '<')
                return XMLError::kMalformedElement;
            ++m_pos;
        }
        if (m_pos >= m_length)
            return XMLError::kAttributeError;
        const CString value = Unescaped(m_text + valueStart, m_pos - valueStart);
        ++m_pos;
        tag.AddAttr(name, value);
    }
}
