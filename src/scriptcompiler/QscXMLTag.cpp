#include "scriptcompiler/QscXMLTag.h"

#include "utility/strings/ConvertStringToIntegerW.h"

const unsigned short* QscXMLTag::GetAttr(const unsigned short* attrName) const {
    if (!attrName)
        return nullptr;
    for (auto it = m_attributes.rbegin(); it != m_attributes.rend(); ++it) {
        if (it->first == attrName)
            return it->second.c_str();
    }
    return nullptr;
}

bool QscXMLTag::GetIntAttr(const unsigned short* attrName, int* out) const {
    const unsigned short* value = GetAttr(attrName);
    return value && ConvertStringToIntegerW(value, out, 10, false);
}

void QscXMLTag::AddAttr(char16string attrName, char16string value) {
    m_attributes.emplace_back(std::move(attrName), std::move(value));
}

void QscXMLTag::Clear() {
    name.clear();
    m_attributes.clear();
    kind = kNone;
    empty = false;
    line = -1;
}
