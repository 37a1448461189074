#include "scriptcompiler/QsPackageName.h"

QsPackageName::QsPackageName(const char16string& fullName) : m_fullName(fullName) {
    size_t start = 0;
    for (size_t dot = fullName.find('.'); dot != char16string::npos; dot = fullName.find('.', start)) {
        m_components.push_back(fullName.substr(start, dot - start));
        start = dot + 1;
    }
    if (start < fullName.size())
        m_components.push_back(fullName.substr(start));
}

char16string QsPackageName::GetAt(size_t index) const {
    return index < m_components.size() ? m_components[index] : char16string();
}

char16string QsPackageName::GetQSPathAtLevel(size_t level, unsigned short separator) const {
    char16string path;
    if (level == 0 || m_components.size() < level)
        return path;
    for (size_t i = 0; i + level < m_components.size() + 1; ++i) {
        if (i > 0)
            path.push_back(separator);
        path += m_components[i];
    }
    return path;
}

char16string QsPackageName::GetQSOPathAtLevel(size_t level, bool withName, unsigned short separator) const {
    char16string path;
    if (level == 0 || m_components.size() < level)
        return path;
    for (size_t i = 0; i + level < m_components.size(); ++i) {
        path += m_components[i];
        path.push_back(separator);
    }
    if (withName)
        path += m_fullName;
    return path;
}
