#include "scriptcompiler/QscXMLParser.h"

#include "scriptcompiler/QscXMLTag.h"
#include "utility/strings/ConvertStringToIntegerW.h"

#include <cstring>

namespace {

bool IsBlank(unsigned short c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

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

bool QscXMLParser::At(const char* literal) const {
    return MatchesAt(m_text, m_cursor, literal);
}

size_t QscXMLParser::Find(const char* literal, size_t from) const {
    for (size_t i = from; i < m_text.size(); ++i) {
        if (MatchesAt(m_text, i, literal))
            return i;
    }
    return char16string::npos;
}

int QscXMLParser::CountLines(size_t end) {
    for (; m_linePosition < end && m_linePosition < m_text.size(); ++m_linePosition) {
        unsigned short c = m_text[m_linePosition];
        if (c == '\n' ||
            (c == '\r' && (m_linePosition + 1 >= m_text.size() || m_text[m_linePosition + 1] != '\n')))
            ++m_line;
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
    for (;;) {
        tag.Clear();
        if (m_failed || m_cursor >= m_text.size())
            return kEnd;
        if (m_skipWhitespace) {
            size_t p = m_cursor;
            while (p < m_text.size() && IsBlank(m_text[p]))
                ++p;
            if (p >= m_text.size())
                return kEnd;
            if (m_text[p] == '<')
                m_cursor = p;
        }
        int result = kOk;
        if (m_text[m_cursor] != '<') {
            size_t end = m_text.find('<', m_cursor);
            if (end == char16string::npos)
                end = m_text.size();
            tag.name = m_text.substr(m_cursor, end - m_cursor);
            Unescape(tag.name);
            tag.kind = QscXMLTag::kText;
            m_cursor = end;
        } else if (At("<?xml")) {
            size_t end = Find("?>", m_cursor);
            if (end == char16string::npos) {
                result = kOpenDeclaration;
            } else {
                tag.name = m_text.substr(m_cursor, end + 2 - m_cursor);
                tag.kind = QscXMLTag::kDeclaration;
                m_cursor = end + 2;
            }
        } else if (At("<!DOCTYPE")) {
            int depth = 0;
            size_t p = m_cursor;
            for (; p < m_text.size(); ++p) {
                if (m_text[p] == '<')
                    ++depth;
                else if (m_text[p] == '>' && --depth == 0)
                    break;
            }
            if (p >= m_text.size()) {
                result = kOpenDoctype;
            } else {
                tag.name = m_text.substr(m_cursor, p + 1 - m_cursor);
                tag.kind = QscXMLTag::kDoctype;
                m_cursor = p + 1;
            }
        } else if (At("<![CDATA[")) {
            size_t start = m_cursor + 9;
            size_t end = Find("]]>", start);
            if (end == char16string::npos) {
                result = kOpenCData;
            } else {
                tag.name = m_text.substr(start, end - start);
                tag.kind = QscXMLTag::kCData;
                m_cursor = end + 3;
            }
        } else if (At("<!--")) {
            size_t end = Find("-->", m_cursor + 4);
            size_t nested = Find("<!--", m_cursor + 4);
            if (end == char16string::npos || (nested != char16string::npos && nested < end)) {
                m_failed = true;
                return kOpenComment;
            }
            m_cursor = end + 3;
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
    size_t p = m_cursor + 1;
    size_t start = p;
    while (p < m_text.size() && !IsBlank(m_text[p]) && m_text[p] != '>' && !MatchesAt(m_text, p, "/>"))
        ++p;
    if (p >= m_text.size() || p == start)
        return kMalformedTag;
    tag.name = m_text.substr(start, p - start);
    Unescape(tag.name);
    tag.kind = QscXMLTag::kElement;
    for (;;) {
        while (p < m_text.size() && IsBlank(m_text[p]))
            ++p;
        if (p >= m_text.size())
            return kMalformedTag;
        if (m_text[p] == '>') {
            m_cursor = p + 1;
            return kOk;
        }
        if (MatchesAt(m_text, p, "/>")) {
            tag.empty = true;
            m_cursor = p + 2;
            return kOk;
        }
        size_t nameStart = p;
        while (p < m_text.size() && !IsBlank(m_text[p]) && m_text[p] != '=' && m_text[p] != '>')
            ++p;
        if (p >= m_text.size() || p == nameStart)
            return kMalformedTag;
        char16string name = m_text.substr(nameStart, p - nameStart);
        while (p < m_text.size() && IsBlank(m_text[p]))
            ++p;
        if (p >= m_text.size() || m_text[p] != '=')
            return kMalformedTag;
        ++p;
        while (p < m_text.size() && IsBlank(m_text[p]))
            ++p;
        if (p >= m_text.size() || (m_text[p] != '"' && m_text[p] != '\''))
            return kMalformedTag;
        unsigned short quote = m_text[p++];
        size_t valueStart = p;
        for (;; ++p) {
            if (p >= m_text.size() || m_text[p] == '\r' || m_text[p] == '\n')
                return kBrokenValue;
            if (m_text[p] == '<')
                return kMalformedTag;
            if (m_text[p] == quote)
                break;
        }
        char16string value = m_text.substr(valueStart, p - valueStart);
        ++p;
        Unescape(name);
        Unescape(value);
        tag.AddAttr(std::move(name), std::move(value));
    }
}
