#include "scriptcompiler/QsClassScopeMap.h"

#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsTypeTable.h"

QsClassScopeMap::~QsClassScopeMap() {
    for (auto& entry : m_scopes)
        entry.second->Release();
}

void QsClassScopeMap::InsertClassScope(int id, QsScope* scope) {
    if (!scope)
        return;
    if (m_scopes.empty())
        m_firstClassName = scope->m_className;
    scope->AddRef();
    auto [it, inserted] = m_scopes.emplace(id, scope);
    if (!inserted) {
        // The scope it replaces would otherwise never be freed.
        it->second->Release();
        it->second = scope;
    }
}

QsScope* QsClassScopeMap::LookupClassScope(int id) const {
    auto it = m_scopes.find(id);
    return it == m_scopes.end() ? nullptr : it->second;
}

void QsClassScopeMap::ImportClassScopeMap(QsTypeTable* types, const QsClassScopeMap& other) {
    for (const auto& entry : other.m_scopes) {
        int id = types->LookupType(entry.second->m_className);
        if (!LookupClassScope(id))
            InsertClassScope(id, new QsScope(*entry.second));
    }
}
