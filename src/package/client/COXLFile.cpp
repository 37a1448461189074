#include "package/client/COXLFile.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr size_t kHeadCap = 1 << 20; // [bytes] the root start tag must end within this

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c) {
    return c != 0 && !IsSpace(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}

void AppendUTF8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool DecodeEntities(const std::string& raw, std::string& out) {
    static const std::pair<const char*, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const size_t semi = raw.find(';', i);
        if (semi == std::string::npos)
            return false;
        const std::string name = raw.substr(i + 1, semi - i - 1);
        bool known = false;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const char* digits = name.c_str() + (hex ? 2 : 1);
            char* end = nullptr;
            const unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
            if (*digits == 0 || *end != 0 || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            AppendUTF8(out, cp);
            known = true;
        }
        for (const auto& [entity, ch] : kNamed) {
            if (name == entity) {
                out += ch;
                known = true;
            }
        }
        if (!known)
            return false;
        i = semi;
    }
    return true;
}

// The attributes of the first element of the text; false when the text is not well-formed up to
// the end of that element's start tag.
bool ReadRootAttributes(const std::string& text, std::map<std::string, std::string>& attributes) {
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const auto skipPast = [&](const char* terminator) {
        const size_t found = text.find(terminator, i);
        if (found == std::string::npos)
            return false;
        i = found + std::strlen(terminator);
        return true;
    };
    for (;;) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '<')
            return false;
        if (text.compare(i, 2, "<?") == 0) {
            if (!skipPast("?>"))
                return false;
        } else if (text.compare(i, 4, "<!--") == 0) {
            if (!skipPast("-->"))
                return false;
        } else if (text.compare(i, 2, "<!") == 0) {
            const size_t close = text.find('>', i);
            const size_t subset = text.find('[', i);
            if (!skipPast(subset != std::string::npos && subset < close ? "]>" : ">"))
                return false;
        } else {
            break;
        }
    }
    ++i;
    const size_t nameStart = i;
    while (i < text.size() && IsNameChar(text[i]))
        ++i;
    if (i == nameStart)
        return false;
    for (;;) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size())
            return false;
        if (text[i] == '>' || text.compare(i, 2, "/>") == 0)
            return true;
        const size_t attrStart = i;
        while (i < text.size() && IsNameChar(text[i]))
            ++i;
        if (i == attrStart)
            return false;
        const std::string name = text.substr(attrStart, i - attrStart);
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '=')
            return false;
        ++i;
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            return false;
        const char quote = text[i++];
        const size_t close = text.find(quote, i);
        if (close == std::string::npos)
            return false;
        std::string value;
        if (!DecodeEntities(text.substr(i, close - i), value))
            return false;
        attributes[name] = value;
        i = close + 1;
    }
}

} // namespace

namespace egrt {

xqrn::QRNError* COXLFile::preParseOXLFileVersion(COQCoreDocAttributes& attributes, const char*) {
    std::string head;
    if (!ReadDocumentHead(&head, kHeadCap)) {
        attributes = COQCoreDocAttributes("");
        return nullptr;
    }
    std::map<std::string, std::string> found;
    if (!ReadRootAttributes(head, found)) {
        m_error = {1, 2, 3, "the document element of the package is not well-formed"};
        return &m_error;
    }
    const auto text = [&](const char* name) {
        const auto it = found.find(name);
        return it == found.end() ? std::string() : it->second;
    };
    const auto number = [&](const char* name) { return std::atoi(text(name).c_str()); };
    attributes.m_formatVersion = text("version");
    attributes.m_productName = text("productName");
    attributes.m_platform = text("platform");
    attributes.m_hasCreator = found.count("creator") != 0;
    attributes.m_creator = text("creator");
    attributes.m_majorVersion = number("majorVersion");
    attributes.m_minorVersion = number("minorVersion");
    attributes.m_buildNumber = number("buildNumber");
    return nullptr;
}

bool COXLFile::readItem(const char*, std::string*) {
    return false;
}

bool COXLFile::writeItem(const char*, const std::string&) {
    return false;
}

} // namespace egrt
