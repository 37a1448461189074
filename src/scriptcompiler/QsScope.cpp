#include "scriptcompiler/QsScope.h"

#include "scriptcompiler/QsClassScopeMap.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsTypeTable.h"

#include <cassert>

QsScope::QsScope(const QsScope& other)
    : m_typeID(other.m_typeID), m_superTypeID(other.m_superTypeID), m_isDynamic(other.m_isDynamic),
      m_isIntrinsic(other.m_isIntrinsic), m_isInterface(other.m_isInterface), m_className(other.m_className),
      m_superClassName(other.m_superClassName) {
    for (const auto& [name, node] : other.m_properties)
        AddProperty(name, node);
    for (const auto& [name, order] : other.m_dependencies)
        RegisterDependency(name, order);
    for (const auto& name : other.m_runtimeDependencies)
        SetDependencyFlag(name, -1);
    for (const auto& name : other.m_implementedNames)
        RegisterImplementedName(name);
}

QsScope::~QsScope() {
    for (auto& entry : m_properties)
        entry.second->Release();
}

int QsScope::Release() {
    assert(m_refCount > 0 && "m_refCount");
    int count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

void QsScope::AddProperty(const char16string& name, QsNode* node) {
    assert(node);
    node->AddRef();
    m_properties.emplace_hint(m_properties.upper_bound(name), name, node);
}

QsNode* QsScope::LookupProperty(const char16string& name) const {
    auto it = m_properties.find(name);
    return it == m_properties.end() ? nullptr : it->second;
}

int QsScope::GetNumProperties(const char16string& name) const {
    return static_cast<int>(m_properties.count(name));
}

QsNode* QsScope::GetPropertyAt(const char16string& name, int index) const {
    auto it = m_properties.find(name);
    if (it == m_properties.end())
        return nullptr;
    for (; index > 0 && it != m_properties.end(); --index)
        ++it;
    return it == m_properties.end() ? nullptr : it->second;
}

void QsScope::AddDependency(const char16string& name, int order) {
    if (order <= 0)
        order = ++m_dependencyCount;
    m_dependencies[name] = order;
}

bool QsScope::LookupDependency(const char16string& name) const {
    return m_dependencies.count(name) != 0;
}

bool QsScope::LookupRuntimeDependency(const char16string& name) const {
    return m_runtimeDependencies.count(name) != 0;
}

void QsScope::SetDependencyFlag(const char16string& name, int order) {
    if (order == -1)
        m_runtimeDependencies.insert(name);
}

void QsScope::RegisterDependency(const char16string& name, int order) {
    if (!LookupDependency(name))
        AddDependency(name, order);
    SetDependencyFlag(name, order);
}

int QsScope::GetDependencyOrder(const char16string& name) const {
    auto it = m_dependencies.find(name);
    return it == m_dependencies.end() ? 0 : it->second;
}

void QsScope::RegisterImplementedName(const char16string& full) {
    m_implementedNames.insert(full);
}

int QsScope::GetImplemented(int index) const {
    assert(index >= 0 && index < GetNumImplemented());
    return m_implemented[static_cast<size_t>(index)];
}

void QsScope::LoadTypeIDs(QsTypeTable* types, QsClassScopeMap* classes, QsImportTable* imports) {
    if (!m_className.empty())
        m_typeID = types->LookupType(m_className);
    if (!m_superClassName.empty())
        m_superTypeID = types->LookupType(m_superClassName);
    if (!m_implementedNames.empty()) {
        m_implemented.clear();
        for (const auto& name : m_implementedNames)
            m_implemented.push_back(types->LookupType(name));
    }
    for (auto& entry : m_properties)
        entry.second->LoadTypeIDs(types, classes, imports);
    if (m_isInterface || m_isDynamic || !classes)
        return;
    // A chain that leads back to a class seen before ends the walk.
    std::set<int> seen{m_typeID};
    const char16string object = QsWide("Object");
    const char16string movieClip = QsWide("MovieClip");
    for (int id = m_superTypeID; seen.insert(id).second;) {
        QsScope* ancestor = classes->LookupClassScope(id);
        if (!ancestor)
            break;
        if (ancestor->m_isDynamic && ancestor->m_className != object && ancestor->m_className != movieClip) {
            m_isDynamic = true;
            break;
        }
        id = ancestor->m_superTypeID;
    }
}

void QsScope::StoreTypeNamesQS(QsTypeTable* types) {
    m_className = types->GetTypeName(m_typeID);
    if (m_superClassName.empty())
        m_superClassName = types->GetTypeName(m_superTypeID);
    for (int id : m_implemented)
        RegisterImplementedName(types->GetTypeName(id));
    for (auto& entry : m_properties)
        entry.second->StoreTypeNamesQS(types);
}
