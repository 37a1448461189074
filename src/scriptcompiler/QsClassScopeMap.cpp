#include "scriptcompiler/QsClassScopeMap.h"

#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsTypeTable.h"
#include "scriptcompiler/QscArchive.h"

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

void QsClassScopeMap::Serialize(QscArchive& archive, int id) {
    if (archive.IsStoring()) {
        QsScope* scope = LookupClassScope(id);
        archive.GetOutput().PutByte(0);
        archive.GetOutput().PutByte(scope ? 1 : 0);
        if (scope)
            scope->Serialize(archive);
        return;
    }
    unsigned char version = 0;
    unsigned char present = 0;
    if (archive.HasFailed() || !archive.GetInput().GetByte(version) || !archive.GetInput().GetByte(present)) {
        archive.SetFailed();
        return;
    }
    if (!present)
        return;
    QsScope* scope = (new QsScope)->AddRef();
    scope->Serialize(archive);
    if (!archive.HasFailed())
        InsertClassScope(id, scope);
    scope->Release();
}
