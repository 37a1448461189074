#include "utility/xml/XMLScanner.h"

#include <cstring>

namespace {

unsigned short LowerAscii(unsigned short c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned short>(c + 32) : c;
}

} // namespace

bool XMLScanner::At(size_t pos, const char* literal, bool ignoreCase) const {
    const size_t n = std::strlen(literal);
    if (pos > m_length || m_length - pos < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned short expected = static_cast<unsigned char>(literal[i]);
        const unsigned short found = m_text[pos + i];
        if (ignoreCase ? LowerAscii(found) != LowerAscii(expected) : found != expected)
            return false;
    }
    return true;
}

size_t XMLScanner::Find(size_t from, const char* literal, size_t limit) const {
    const size_t n = std::strlen(literal);
    limit = limit < m_length ? limit : m_length;
    const unsigned short first = static_cast<unsigned char>(literal[0]);
    for (size_t i = from; i + n <= limit; ++i) {
        if (m_text[i] != first)
            continue;
        size_t k = 1;
        while (k < n && m_text[i + k] == static_cast<unsigned char>(literal[k]))
            ++k;
        if (k == n)
            return i;
    }
    return npos;
}

size_t XMLScanner::CommentEnd(size_t pos) const {
    const size_t end = Find(pos + 4, "-->");
    if (end == npos || Find(pos + 4, "<!--", end + 3) != npos)
        return npos;
    return end + 3;
}

size_t XMLScanner::MatchingClose(size_t pos) const {
    int depth = 0;
    for (size_t p = pos; p < m_length; ++p) {
        if (m_text[p] == '<')
            ++depth;
        else if (m_text[p] == '>' && --depth == 0)
            return p + 1;
    }
    return npos;
}

size_t XMLScanner::NameEnd(size_t pos, bool stopAtQuestion) const {
    while (pos < m_length) {
        const unsigned short c = m_text[pos];
        if (IsBlank(c) || c == '>' || (c == '/' && pos + 1 < m_length && m_text[pos + 1] == '>') ||
            (stopAtQuestion && c == '?'))
            break;
        ++pos;
    }
    return pos;
}

XMLScanner::Attribute XMLScanner::NextAttribute(size_t& pos, const Rules& rules, size_t& nameStart,
                                                size_t& nameEnd, size_t& valueStart, size_t& valueEnd) const {
    pos = SkipBlanks(pos);
    if (pos >= m_length)
        return Attribute::malformed;
    const unsigned short c = m_text[pos];
    if (c == '>') {
        ++pos;
        return Attribute::closed;
    }
    if ((c == '/' || (rules.questionCloses && c == '?')) && pos + 1 < m_length && m_text[pos + 1] == '>') {
        pos += 2;
        return Attribute::closedEmpty;
    }
    nameStart = pos;
    while (pos < m_length && !IsBlank(m_text[pos]) && m_text[pos] != '=' && m_text[pos] != '>')
        ++pos;
    nameEnd = pos;
    if (pos >= m_length || pos == nameStart)
        return Attribute::malformed;
    pos = SkipBlanks(pos);
    if (pos >= m_length || m_text[pos] != '=')
        return Attribute::malformed;
    pos = SkipBlanks(pos + 1);
    if (pos >= m_length || (m_text[pos] != '"' && m_text[pos] != '\''))
        return Attribute::malformed;
    const unsigned short quote = m_text[pos++];
    valueStart = pos;
    for (;; ++pos) {
        if (pos >= m_length)
            return Attribute::brokenValue;
        const unsigned short v = m_text[pos];
        if (v == quote)
            break;
        if (v == '<')
            return Attribute::malformed;
        if (!rules.lineBreakInValue && (v == '\r' || v == '\n'))
            return Attribute::brokenValue;
    }
    valueEnd = pos++;
    return Attribute::found;
}

int XMLScanner::CountLines(size_t from, size_t to) const {
    if (to > m_length)
        to = m_length;
    if (from >= to)
        return 0;
    // A LF after a CR ends the same line. The unit before from is looked at too, so that a pair
    // split across two calls still counts once.
    const unsigned short* text = m_text;
    int lines = int(text[from] == '\r') + int(text[from] == '\n' && (from == 0 || text[from - 1] != '\r'));
    // Without branches or a carried value, so that the loop runs at the speed of a scan.
    for (size_t i = from + 1; i < to; ++i)
        lines += int(text[i] == '\r') + int(text[i] == '\n') * int(text[i - 1] != '\r');
    return lines;
}
