#pragma once

#include "imported/coretypes/char16.h"

#include <map>
#include <set>
#include <vector>

class QsClassScopeMap;
class QsImportTable;
class QsNode;
class QscArchive;
class QsTypeTable;

// The names declared in a class, an interface, a function body or the global code, with the
// class's place in the type hierarchy and the classes it depends on. Reference counted.
class QsScope {
public:
    QsScope() = default;
    // Shares the declaration nodes; the implemented ids are rebuilt by LoadTypeIDs.
    QsScope(const QsScope& other);
    QsScope& operator=(const QsScope&) = delete;

    QsScope* AddRef() {
        ++m_refCount;
        return this;
    }
    // Deletes the scope when the last reference goes; answers the new count.
    int Release();

    // Several declarations may share a name (a property's getter and setter), in insertion order.
    void AddProperty(const char16string& name, QsNode* node);
    QsNode* LookupProperty(const char16string& name) const;
    int GetNumProperties(const char16string& name) const;
    // The declaration `index` places after the first one stored under the name.
    QsNode* GetPropertyAt(const char16string& name, int index) const;

    // An order of 0 or below takes the next number.
    void AddDependency(const char16string& name, int order);
    bool LookupDependency(const char16string& name) const;
    bool LookupRuntimeDependency(const char16string& name) const;
    // -1 marks a class needed when this one is defined.
    void SetDependencyFlag(const char16string& name, int order);
    void RegisterDependency(const char16string& name, int order);
    int GetDependencyOrder(const char16string& name) const;
    void RegisterImplementedName(const char16string& full);

    int GetNumImplemented() const { return static_cast<int>(m_implemented.size()); }
    int GetImplemented(int index) const;
    void AddImplemented(int typeID) { m_implemented.push_back(typeID); }

    // Type names become ids of the table (after a copy or a load).
    void LoadTypeIDs(QsTypeTable* types, QsClassScopeMap* classes, QsImportTable* imports);
    // Ids become the table's names again.
    void StoreTypeNamesQS(QsTypeTable* types);
    // Names, flags, declarations and dependencies; `depth` is the node nesting around it.
    void Serialize(QscArchive& archive, int depth = 0);

    int m_typeID = 1;
    int m_superTypeID = 1;
    bool m_isDynamic = false;
    bool m_isIntrinsic = false;
    bool m_isInterface = false;
    char16string m_className;
    char16string m_superClassName;

private:
    ~QsScope();

    std::multimap<char16string, QsNode*> m_properties;
    std::map<char16string, int> m_dependencies;
    std::set<char16string> m_runtimeDependencies;
    std::vector<int> m_implemented;
    std::set<char16string> m_implementedNames;
    int m_refCount = 0;
    int m_dependencyCount = 0;
};
