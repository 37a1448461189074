#pragma once

#include <cstddef>

// The scanning that the program's two small XML pull parsers (the configuration reader and the
// script compiler's) share: openers, searches, comments, document types, element names and
// attributes, and line counting, over UTF-16 text that the caller keeps. Positions are unit
// indexes; npos stands for "not found". What the parsers do with the pieces (entities, errors,
// how attributes are kept) stays with each of them.
class XMLScanner {
public:
    static constexpr size_t npos = size_t(-1);

    XMLScanner(const unsigned short* text, size_t length) : m_text(text), m_length(length) {}

    static bool IsBlank(unsigned short c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // Whether the ASCII literal stands at pos, with or without regard to ASCII letter case.
    bool At(size_t pos, const char* literal, bool ignoreCase = false) const;
    // The first occurrence of the ASCII literal at or after from that ends at or before limit.
    size_t Find(size_t from, const char* literal, size_t limit = npos) const;
    size_t SkipBlanks(size_t pos) const {
        while (pos < m_length && IsBlank(m_text[pos]))
            ++pos;
        return pos;
    }
    // Where blanks before a "<" or the end are passed over; pos itself when text follows them.
    size_t SkipBlanksBeforeTag(size_t pos) const {
        const size_t next = SkipBlanks(pos);
        return next >= m_length || m_text[next] == '<' ? next : pos;
    }
    // The end of a text that starts at pos: the next "<", or the end.
    size_t TextEnd(size_t pos) const {
        while (pos < m_length && m_text[pos] != '<')
            ++pos;
        return pos;
    }
    // Past the "-->" of the comment whose "<!--" stands at pos; npos when it does not end or
    // holds another "<!--".
    size_t CommentEnd(size_t pos) const;
    // Past the ">" that closes the "<" at pos, counting nested pairs; npos at the end of the text.
    size_t MatchingClose(size_t pos) const;
    // The end of a name starting at pos: a blank, ">", "/>", or with stopAtQuestion a "?".
    size_t NameEnd(size_t pos, bool stopAtQuestion) const;

    enum class Attribute { found, closed, closedEmpty, malformed, brokenValue };
    struct Rules {
        bool questionCloses;   // "?>" ends a tag as "/>" does
        bool lineBreakInValue; // a CR or LF inside a value is allowed
    };
    // Reads at pos: the end of the tag (">", "/>" and by the rules "?>"), or one attribute
    // name="value" (single or double quotes) whose name and value are the ranges [nameStart,
    // nameEnd) and [valueStart, valueEnd). pos moves past what was read. An empty name, a missing
    // "=" or quote, a "<" in the value and the end of the text outside a value are malformed; the
    // end of the text inside a value (or by the rules a line break) is a broken value.
    Attribute NextAttribute(size_t& pos, const Rules& rules, size_t& nameStart, size_t& nameEnd,
                            size_t& valueStart, size_t& valueEnd) const;

    // The line breaks (LF, CR LF, or a lone CR, each counted once) in [from, to).
    int CountLines(size_t from, size_t to) const;

private:
    const unsigned short* m_text;
    size_t m_length;
};
