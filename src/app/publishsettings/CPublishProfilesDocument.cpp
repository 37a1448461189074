#include "app/publishsettings/CPublishProfilesDocument.h"

CPublishProfilesDocument::Key CPublishProfilesDocument::MakeKey(const CString& group, const CString& name) {
    auto text = [](const CString& s) {
        return std::u16string(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()), size_t(s.GetLength()));
    };
    return {text(group), text(name)};
}

bool CPublishProfilesDocument::GetBoolProperty(const CString& group, const CString& name, bool defaultValue) const {
    const auto found = m_properties.find(MakeKey(group, name));
    if (found == m_properties.end())
        return defaultValue;
    CString value = found->second;
    value.TrimLeft();
    value.TrimRight();
    if (value.CompareNoCase(CString(u"true")) == 0)
        return true;
    bool digitsOnly = !value.IsEmpty();
    bool nonZero = false;
    for (int i = 0; i < value.GetLength(); ++i) {
        const unsigned short ch = value[i];
        digitsOnly = digitsOnly && ch >= '0' && ch <= '9';
        nonZero = nonZero || (ch >= '1' && ch <= '9');
    }
    return digitsOnly && nonZero;
}

void CPublishProfilesDocument::SetProperty(const CString& group, const CString& name, const CString& value) {
    m_properties[MakeKey(group, name)] = value;
}

bool CPublishProfilesDocument::HasProperty(const CString& group, const CString& name) const {
    return m_properties.count(MakeKey(group, name)) != 0;
}

bool CPublishProfilesDocument::GetIncludeInvisibleLayers(bool defaultValue) const {
    return GetBoolProperty(CString(u"Vector"), CString(u"Invisible Layer"), defaultValue);
}
