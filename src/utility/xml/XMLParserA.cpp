#include "utility/xml/XMLParserA.h"

#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

const char* XMLTagA::GetAttr(const char* name) const {
    auto it = m_attrs.find(name);
    return it == m_attrs.end() ? nullptr : it->second.c_str();
}

void XMLTagA::Clear() {
    m_name.clear();
    m_attrs.clear();
}

XMLParserA::~XMLParserA() {
    delete[] m_text;
}

void XMLParserA::StartParse(char* text, bool copy) {
    delete[] m_text;
    m_pos = 0;
    m_text = text;
    if (copy && text != nullptr) {
        const size_t length = std::strlen(text);
        m_text = new char[length + 1];
        std::memcpy(m_text, text, length + 1);
    }
}

int XMLParserA::GetNext(XMLTagA& tag) {
    tag.Clear();
    if (m_text == nullptr)
        return -1;
    const char* t = m_text;
    while (t[m_pos] != 0 && t[m_pos] != '<')
        ++m_pos;
    if (t[m_pos] == 0)
        return -1;
    ++m_pos;
    const size_t nameStart = m_pos;
    while (t[m_pos] != 0 && !IsSpace(t[m_pos]) && t[m_pos] != '>' &&
           !(t[m_pos] == '/' && t[m_pos + 1] == '>'))
        ++m_pos;
    if (t[m_pos] == 0 || m_pos == nameStart)
        return -6;
    tag.m_name.assign(t + nameStart, m_pos - nameStart);
    for (;;) {
        while (IsSpace(t[m_pos]))
            ++m_pos;
        if (t[m_pos] == '>') {
            ++m_pos;
            return 0;
        }
        if (t[m_pos] == '/' && t[m_pos + 1] == '>') {
            m_pos += 2;
            return 0;
        }
        const size_t attrStart = m_pos;
        while (t[m_pos] != 0 && !IsSpace(t[m_pos]) && t[m_pos] != '=' && t[m_pos] != '>')
            ++m_pos;
        if (t[m_pos] == 0 || m_pos == attrStart)
            return -6;
        std::string name(t + attrStart, m_pos - attrStart);
        while (IsSpace(t[m_pos]))
            ++m_pos;
        if (t[m_pos] != '=')
            return -6;
        ++m_pos;
        while (IsSpace(t[m_pos]))
            ++m_pos;
        const char quote = t[m_pos];
        if (quote != '"' && quote != '\'')
            return -6;
        const size_t valueStart = ++m_pos;
        while (t[m_pos] != 0 && t[m_pos] != quote)
            ++m_pos;
        if (t[m_pos] == 0)
            return -6;
        tag.m_attrs[name].assign(t + valueStart, m_pos - valueStart);
        ++m_pos;
    }
}
