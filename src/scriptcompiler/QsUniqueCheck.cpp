#include "scriptcompiler/QsUniqueCheck.h"

#include "scriptcompiler/QsKeywords.h"

bool QsUniqueCheck::Insert(const char16string& name) {
    return m_names.insert(m_caseSensitive ? name : QsFoldCase(name)).second;
}
