#pragma once

#include "scriptcompiler/QsClassScopeMap.h"
#include "scriptcompiler/QsTypeTable.h"

#include <memory>

class QscArchive;
class QsScope;

// What a compile knows about names: the type ids, the global scope and the class scopes.
class QsSymbolTable {
public:
    QsSymbolTable();
    QsSymbolTable(const QsSymbolTable&) = delete;
    QsSymbolTable& operator=(const QsSymbolTable&) = delete;
    ~QsSymbolTable();

    // Takes in the other table's types and class scopes; its global scope stays behind.
    void ImportSymbolTable(const QsSymbolTable& other);

    // The type entry of `id`, then the class scope filed under it; a load answers the stored
    // id through `id` and files the scope under it.
    void Serialize(QscArchive& archive, int& id);

    QsScope* GetGlobalScope() const { return m_globalScope; }
    QsTypeTable* GetTypeTable() const { return m_typeTable.get(); }
    QsClassScopeMap* GetClassScopeMap() const { return m_classScopeMap.get(); }

private:
    QsScope* m_globalScope;
    std::unique_ptr<QsTypeTable> m_typeTable;
    std::unique_ptr<QsClassScopeMap> m_classScopeMap;
};
