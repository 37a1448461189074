#include "utility/xml/XMLTag.h"

#include "utility/strings/ConvertStringToIntegerW.h"

XMLTag::XMLTag() : m_attrs(10) {}

void XMLTag::Clear() {
    m_name.Empty();
    m_kind = kCleared;
    m_attrs.RemoveAll();
    m_bEmptyElement = false;
    m_lineNumber = -1;
}

// The value is shared, not copied: SetAt would copy it again from its text.
void XMLTag::AddAttr(const CString& name, const CString& value) {
    m_attrs[name] = value;
}

BOOL XMLTag::GetAttr(const unsigned short* name, CString& value) const {
    return m_attrs.Lookup(name, value);
}

CString XMLTag::GetAttrStr(const unsigned short* name) const {
    CString value;
    m_attrs.Lookup(name, value);
    return value;
}

BOOL XMLTag::GetIntAttr(const unsigned short* name, int& value) const {
    CString text;
    if (!m_attrs.Lookup(name, text))
        return FALSE;
    return ConvertStringToIntegerW(text, &value, 10, false);
}

CString XMLTag::GetFirstAttr() const {
    POSITION pos = m_attrs.GetStartPosition();
    if (pos == nullptr)
        return CString();
    CString name;
    CString value;
    m_attrs.GetNextAssoc(pos, name, value);
    return value;
}

CString XMLTag::GetAttrsAsString() const {
    CString result;
    CString name;
    CString value;
    for (POSITION pos = m_attrs.GetStartPosition(); pos != nullptr;) {
        m_attrs.GetNextAssoc(pos, name, value);
        result += name;
        result += u"=\"";
        result += value;
        result += u"\" ";
    }
    return result;
}

void CheckAllCaps(CString& name) {
    const unsigned short* units = name.GetAsUniCharStr();
    for (const unsigned short* c = units; *c != 0; ++c)
        if (*c < 'A' || *c > 'Z')
            return;
    if (*units != 0)
        name.MakeLower();
}
