#include "scriptcompiler/QscXMLParser.h"

#include "scriptcompiler/QscXMLTag.h"
#include "utility/xml/XMLScanner.h"
#include "utility/strings/ConvertStringToIntegerW.h"

#include <cstring>

namespace {

struct Entity {
    const char* name;
    unsigned short unit;
};
const Entity kEntities[] = {{"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};

bool MatchesAt(const char16string& text, size_t at, const char* literal) {
    size_t length = std::strlen(literal);
    if (at + length > text.size())
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (text[at + i] != static_cast<unsigned char>(literal[i]))
            return false;
    }
    return true;
}

} // namespace

void QscXMLParser::StartParse(const char16string& text, bool skipWhitespace) {
    m_text = text;
    m_cursor = 0;
    m_linePosition = 0;
    m_line = 0;
    m_skipWhitespace = skipWhitespace;
    m_failed = false;
}

XMLScanner QscXMLParser::Scanner() const {
    return XMLScanner(reinterpret_cast<const unsigned short*>(m_text.data()), m_text.size());
}

int QscXMLParser::CountLines(size_t end) {
    if (end > m_linePosition) {
        m_line += Scanner().CountLines(m_linePosition, end);
        m_linePosition = end;
    }
    return m_line;
}

void QscXMLParser::Unescape(char16string& text) {
    char16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        size_t semicolon = text.find(';', i + 1);
        bool decoded = false;
        if (semicolon != char16string::npos) {
            char16string name = text.substr(i + 1, semicolon - i - 1);
            for (const Entity& entity : kEntities) {
                if (name.size() == std::strlen(entity.name) && MatchesAt(name, 0, entity.name)) {
                    out.push_back(entity.unit);
                    decoded = true;
                }
            }
            int value = 0;
            if (!decoded && name.size() > 1 && name[0] == '#' && name[1] != 'x' &&
                ConvertStringToIntegerW(name.c_str() + 1, &value, 10, false) && value >= 0) {
                if (value >= 256)
                    out.push_back(static_cast<unsigned short>((value >> 8) & 0xFF));
                out.push_back(static_cast<unsigned short>(value & 0xFF));
                decoded = true;
            }
        }
        if (decoded)
            i = semicolon;
        else
            out.push_back('&');
    }
    text.swap(out);
}

int QscXMLParser::GetNext(QscXMLTag& tag) {
    const XMLScanner scan = Scanner();
    for (;;) {
        tag.Clear();
        if (m_failed || m_cursor >= m_text.size())
            return kEnd;
        if (m_skipWhitespace) {
            m_cursor = scan.SkipBlanksBeforeTag(m_cursor);
            if (m_cursor >= m_text.size())
                return kEnd;
        }
        int result = kOk;
        if (m_text[m_cursor] != '<') {
            const size_t end = scan.TextEnd(m_cursor);
            tag.name = m_text.substr(m_cursor, end - m_cursor);
            Unescape(tag.name);
            tag.kind = QscXMLTag::kText;
            m_cursor = end;
        } else if (scan.At(m_cursor, "<?xml")) {
            const size_t end = scan.Find(m_cursor, "?>");
            if (end == XMLScanner::npos) {
                result = kOpenDeclaration;
            } else {
                tag.name = m_text.substr(m_cursor, end + 2 - m_cursor);
                tag.kind = QscXMLTag::kDeclaration;
                m_cursor = end + 2;
            }
        } else if (scan.At(m_cursor, "<!DOCTYPE")) {
            const size_t end = scan.MatchingClose(m_cursor);
            if (end == XMLScanner::npos) {
                result = kOpenDoctype;
            } else {
                tag.name = m_text.substr(m_cursor, end - m_cursor);
                tag.kind = QscXMLTag::kDoctype;
                m_cursor = end;
            }
        } else if (scan.At(m_cursor, "<![CDATA[")) {
            const size_t start = m_cursor + 9;
            const size_t end = scan.Find(start, "]]>");
            if (end == XMLScanner::npos) {
                result = kOpenCData;
            } else {
                tag.name = m_text.substr(start, end - start);
                tag.kind = QscXMLTag::kCData;
                m_cursor = end + 3;
            }
        } else if (scan.At(m_cursor, "<!--")) {
            const size_t end = scan.CommentEnd(m_cursor);
            if (end == XMLScanner::npos) {
                m_failed = true;
                return kOpenComment;
            }
            m_cursor = end;
            continue;
        } else {
            result = ParseElement(tag);
        }
        if (result != kOk) {
            m_failed = true;
            tag.Clear();
            return result;
        }
        tag.line = CountLines(m_cursor);
        return kOk;
    }
}

int QscXMLParser::ParseElement(QscXMLTag& tag) {
    const XMLScanner scan = Scanner();
    const size_t start = m_cursor + 1;
    size_t p = scan.NameEnd(start, false);
    if (p >= m_text.size() || p == start)
        return kMalformedTag;
    tag.name = m_text.substr(start, p - start);
    Unescape(tag.name);
    tag.kind = QscXMLTag::kElement;
    static constexpr XMLScanner::Rules kRules{false, false};
    for (;;) {
        size_t nameStart = 0, nameEnd = 0, valueStart = 0, valueEnd = 0;
        switch (scan.NextAttribute(p, kRules, nameStart, nameEnd, valueStart, valueEnd)) {
        case XMLScanner::Attribute::closed:
            m_cursor = p;
            return kOk;
        case XMLScanner::Attribute::closedEmpty:
            tag.empty = true;
            m_cursor = p;
            return kOk;
        case XMLScanner::Attribute::malformed:
            return kMalformedTag;
        case XMLScanner::Attribute::brokenValue:
            return kBrokenValue;
        case XMLScanner::Attribute::found:
            break;
        }
        char16string name = m_text.substr(nameStart, nameEnd - nameStart);
        char16string value = m_text.substr(valueStart, valueEnd - valueStart);
        Unescape(name);
        Unescape(value);
        tag.AddAttr(std::move(name), std::move(value));
    }
}
