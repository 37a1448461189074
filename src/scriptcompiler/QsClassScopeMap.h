#pragma once

#include "imported/coretypes/char16.h"

#include <map>

class QscArchive;
class QsScope;
class QsTypeTable;

// The scopes of the classes and interfaces a symbol table knows, by type id.
class QsClassScopeMap {
public:
    QsClassScopeMap() = default;
    QsClassScopeMap(const QsClassScopeMap&) = delete;
    QsClassScopeMap& operator=(const QsClassScopeMap&) = delete;
    ~QsClassScopeMap();

    // The first scope ever filed names the class the table was built for.
    void InsertClassScope(int id, QsScope* scope);
    QsScope* LookupClassScope(int id) const;
    // Copies in the other map's scopes under this table's ids; scopes held here stay.
    void ImportClassScopeMap(QsTypeTable* types, const QsClassScopeMap& other);
    // Stores the scope filed under `id`, or loads one and files it there.
    void Serialize(QscArchive& archive, int id);
    const char16string& GetFirstClassName() const { return m_firstClassName; }
    const std::map<int, QsScope*>& GetScopes() const { return m_scopes; }

private:
    std::map<int, QsScope*> m_scopes;
    char16string m_firstClassName;
};
