#include "utility/xml/XMLConfigParser.h"

#include "imported/coretypes/char16.h"
#include "utility/xml/XMLUtilities.h"

namespace {} // namespace

XMLConfigParser::XMLConfigParser() : m_conditional(&m_error) {
    m_parser.StartParse(nullptr, false, false, -1);
    XMLConditional::InitMap();
    m_error.Clear();
}

bool XMLConfigParser::LoadBuffer(const unsigned short* text, const unsigned short* name, int firstLine) {
    if (text == nullptr)
        return false;
    m_error.m_source = name != nullptr ? CString(name) : CString();
    m_parser.StartParse(const_cast<unsigned short*>(text), true, true, firstLine);
    return true;
}

bool XMLConfigParser::LoadFileOrResource(const unsigned short* path, int resourceID, int flags, long start,
                                         long end) {
    m_error.m_source = path != nullptr ? CString(path) : CString();
    unsigned short* text = nullptr;
    if (!XMLUtilities::LoadFileOrResource(path, resourceID, text, flags, start, end))
        return false;
    m_parser.StartParse(text, false, true, 0);
    return true;
}

int XMLConfigParser::GetNext(XMLTag& tag) {
    for (;;) {
        const int result = m_parser.GetNext(tag);
        if (result == XMLError::kEndOfText)
            return result;
        if (result < 0) {
            m_error.AddError(&tag, result);
            return result;
        }
        if (m_conditional.Check(tag))
            return 0;
    }
}

int XMLConfigParser::GetNextSignificant(XMLTag& tag) {
    int result;
    do
        result = GetNext(tag);
    while (result == 0 && (tag.m_kind == XMLTag::kDeclaration || tag.m_kind == XMLTag::kDoctype));
    return result;
}

bool XMLConfigParser::ExpectTag(const unsigned short* name, XMLTag* tag) {
    XMLTag local;
    XMLTag& t = tag != nullptr ? *tag : local;
    if (GetNextSignificant(t) != 0)
        return false;
    const bool overlay = name != nullptr && char16_wcscmp(name, char16_units(u"xul-overlay")) == 0;
    if (t.m_kind == XMLTag::kElement && name != nullptr && t.m_name == name)
        return true;
    if (overlay && t.m_kind == XMLTag::kXulOverlay && t.m_name == name)
        return true;
    m_error.AddError(&t, XMLError::kExpectedElement, overlay ? nullptr : name);
    return false;
}

bool XMLConfigParser::ExpectTextNode(XMLTag* tag) {
    XMLTag local;
    XMLTag& t = tag != nullptr ? *tag : local;
    if (GetNextSignificant(t) != 0)
        return false;
    if (t.m_kind == XMLTag::kText)
        return true;
    m_error.AddError(&t, XMLError::kExpectedTextNode);
    return false;
}

bool XMLConfigParser::SkipUntilTag(const unsigned short* name) {
    XMLTag tag;
    while (GetNext(tag) == 0)
        if (tag.m_kind == XMLTag::kElement && name != nullptr && tag.m_name == name)
            return true;
    m_error.AddError(&tag, XMLError::kExpectedElement, name);
    return false;
}

bool XMLConfigParser::ExpectEOF() {
    XMLTag tag;
    int result;
    do
        result = GetNext(tag);
    while (result == 0 && tag.m_kind == XMLTag::kText && tag.m_name.IsEmpty());
    if (result == XMLError::kEndOfText)
        return true;
    m_error.AddError(&tag, XMLError::kExpectedEOF);
    return false;
}

int XMLConfigParser::GetBoolAttr(const XMLTag& tag, const unsigned short* name, int defaultValue) {
    CString value;
    if (!tag.GetAttr(name, value))
        return defaultValue;
    if (value == u"true")
        return 1;
    if (value == u"false")
        return 0;
    m_error.AddError(&tag, XMLError::kExpectedValue, tag.m_name, name, char16_units(u"true/false"));
    return defaultValue;
}
