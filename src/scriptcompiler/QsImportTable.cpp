#include "scriptcompiler/QsImportTable.h"

#include "scriptcompiler/QscArchive.h"

void QsImportTable::InsertFullName(const char16string& full) {
    size_t dot = full.rfind(u'.');
    char16string simple = dot == char16string::npos ? full : full.substr(dot + 1);
    m_fullNamesBySimpleName[simple] = full;
    m_simpleNamesByFullName[full] = simple;
}

int QsImportTable::RegisterFullName(const char16string& full) {
    if (LookupFullName(full))
        return 0;
    InsertFullName(full);
    return 1;
}

bool QsImportTable::LookupFullName(const char16string& full) const {
    return m_simpleNamesByFullName.count(full) != 0;
}

bool QsImportTable::LookupFullName(const char16string& full, char16string& simple) const {
    auto it = m_simpleNamesByFullName.find(full);
    if (it == m_simpleNamesByFullName.end())
        return false;
    simple = it->second;
    return true;
}

bool QsImportTable::LookupSimpleName(const char16string& simple, char16string& full) const {
    auto it = m_fullNamesBySimpleName.find(simple);
    if (it == m_fullNamesBySimpleName.end())
        return false;
    full = it->second;
    return true;
}

void QsImportTable::GetNames(std::vector<char16string>& names) const {
    for (const auto& entry : m_simpleNamesByFullName)
        names.push_back(entry.first);
}

void QsImportTable::ImportNames(const QsImportTable& other) {
    std::vector<char16string> names;
    other.GetNames(names);
    for (const auto& name : names)
        RegisterFullName(name);
}

void QsImportTable::ClearNames() {
    m_fullNamesBySimpleName.clear();
    m_simpleNamesByFullName.clear();
}

void QsImportTable::Serialize(QscArchive& archive) {
    if (archive.IsStoring()) {
        archive.GetOutput().PutByte(0);
        archive.GetOutput().PutDWord(static_cast<uint32_t>(m_fullNamesBySimpleName.size()));
        for (const auto& entry : m_fullNamesBySimpleName)
            archive << entry.second;
        return;
    }
    QscMemInputStream& in = archive.GetInput();
    unsigned char version = 0;
    uint32_t count = 0;
    if (archive.HasFailed())
        return;
    // Each name takes at least its four-byte count.
    if (!in.GetByte(version) || !in.GetDWord(count) || count > archive.GetRemaining() / 4) {
        archive.SetFailed();
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        char16string full;
        archive >> full;
        if (archive.HasFailed())
            return;
        InsertFullName(full);
    }
}
