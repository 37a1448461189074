#include "scriptcompiler/QsScope.h"

#include "scriptcompiler/QsClassScopeMap.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsTypeTable.h"
#include "scriptcompiler/QscArchive.h"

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

namespace {

constexpr unsigned char kScopeVersion = 4;

// A stored count, refused when the entries could not fit in the data left (each takes at
// least `entryBytes`), so that a corrupt count never drives a long loop.
bool ReadCount(QscArchive& archive, uint32_t& count, size_t entryBytes) {
    if (archive.HasFailed() || !archive.GetInput().GetDWord(count) ||
        count > archive.GetRemaining() / entryBytes) {
        archive.SetFailed();
        return false;
    }
    return true;
}

} // namespace

void QsScope::Serialize(QscArchive& archive, int depth) {
    if (archive.IsStoring()) {
        QscMemOutputStream& out = archive.GetOutput();
        out.PutByte(kScopeVersion);
        archive << m_className << m_superClassName;
        out.PutDWord(m_isInterface ? 1 : 0);
        out.PutDWord(m_isDynamic ? 1 : 0);
        out.PutDWord(m_isIntrinsic ? 1 : 0);
        out.PutDWord(static_cast<uint32_t>(m_properties.size()));
        for (const auto& [name, node] : m_properties) {
            archive << name;
            out.PutDWord(static_cast<uint32_t>(node->kind));
            QsNode* slot = node;
            QsNode::SerializeNode(archive, slot, depth + 1);
        }
        out.PutDWord(static_cast<uint32_t>(m_dependencies.size()));
        for (const auto& [name, order] : m_dependencies) {
            archive << name;
            out.PutDWord(static_cast<uint32_t>(order));
        }
        out.PutDWord(static_cast<uint32_t>(m_runtimeDependencies.size()));
        for (const auto& name : m_runtimeDependencies)
            archive << name;
        out.PutDWord(static_cast<uint32_t>(m_implementedNames.size()));
        for (const auto& name : m_implementedNames)
            archive << name;
        return;
    }
    QscMemInputStream& in = archive.GetInput();
    unsigned char version = 0;
    uint32_t flag = 0;
    if (archive.HasFailed() || !in.GetByte(version)) {
        archive.SetFailed();
        return;
    }
    archive >> m_className >> m_superClassName;
    if (!archive.HasFailed() && in.GetDWord(flag))
        m_isInterface = flag != 0;
    else
        archive.SetFailed();
    if (version >= 1 && !archive.HasFailed()) {
        if (in.GetDWord(flag))
            m_isDynamic = flag != 0;
        else
            archive.SetFailed();
    }
    if (version >= 2 && !archive.HasFailed()) {
        if (in.GetDWord(flag))
            m_isIntrinsic = flag != 0;
        else
            archive.SetFailed();
    }
    // Name (4), kind (4) and node reference (1) at the least.
    uint32_t count = 0;
    if (!ReadCount(archive, count, 9))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        char16string name;
        uint32_t kind = 0;
        archive >> name;
        QsNode* node = nullptr;
        if (!archive.HasFailed() && !in.GetDWord(kind))
            archive.SetFailed();
        QsNode::SerializeNode(archive, node, depth + 1);
        if (archive.HasFailed() || !node) {
            if (node)
                node->Release();
            // A declaration without its node would leave the scope unusable.
            archive.SetFailed();
            return;
        }
        AddProperty(name, node);
        node->Release();
    }
    if (!ReadCount(archive, count, version >= 3 ? 8 : 4))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        char16string name;
        uint32_t order = 0;
        archive >> name;
        if (version >= 3 && !archive.HasFailed() && !in.GetDWord(order))
            archive.SetFailed();
        if (archive.HasFailed())
            return;
        RegisterDependency(name, static_cast<int>(order));
    }
    if (version >= 4) {
        if (!ReadCount(archive, count, 4))
            return;
        for (uint32_t i = 0; i < count; ++i) {
            char16string name;
            archive >> name;
            if (archive.HasFailed())
                return;
            SetDependencyFlag(name, -1);
        }
    }
    if (!ReadCount(archive, count, 4))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        char16string name;
        archive >> name;
        if (archive.HasFailed())
            return;
        RegisterImplementedName(name);
    }
}
