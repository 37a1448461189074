#pragma once

#include "imported/coretypes/char16.h"

#include <map>
#include <vector>

class QscArchive;

// The classes a file imports: short names to full dotted names and back. Of two full names
// with one short name, the later one answers for the short name; both stay known.
class QsImportTable {
public:
    void InsertFullName(const char16string& full);
    // 0 when the full name is already known, else inserts it and answers 1.
    int RegisterFullName(const char16string& full);
    bool LookupFullName(const char16string& full) const;
    bool LookupFullName(const char16string& full, char16string& simple) const;
    bool LookupSimpleName(const char16string& simple, char16string& full) const;
    void GetNames(std::vector<char16string>& names) const;
    void ImportNames(const QsImportTable& other);
    void ClearNames();
    // The full names, each read back with InsertFullName.
    void Serialize(QscArchive& archive);

private:
    std::map<char16string, char16string> m_fullNamesBySimpleName;
    std::map<char16string, char16string> m_simpleNamesByFullName;
};
