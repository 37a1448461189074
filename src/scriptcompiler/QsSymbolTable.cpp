#include "scriptcompiler/QsSymbolTable.h"

#include "scriptcompiler/QsScope.h"

QsSymbolTable::QsSymbolTable()
    : m_globalScope((new QsScope)->AddRef()), m_typeTable(std::make_unique<QsTypeTable>()),
      m_classScopeMap(std::make_unique<QsClassScopeMap>()) {}

QsSymbolTable::~QsSymbolTable() {
    m_globalScope->Release();
}

void QsSymbolTable::ImportSymbolTable(const QsSymbolTable& other) {
    m_typeTable->ImportTypes(*other.m_typeTable);
    m_classScopeMap->ImportClassScopeMap(m_typeTable.get(), *other.m_classScopeMap);
}

void QsSymbolTable::Serialize(QscArchive& archive, int& id) {
    m_typeTable->Serialize(archive, id);
    m_classScopeMap->Serialize(archive, id);
}
