#pragma once

#include "imported/coretypes/char16.h"

#include <memory>
#include <vector>

class QsPackageName;

// One node of a tree of dotted names: a node with children is a package, one without a class.
class QsPackageLevel {
public:
    explicit QsPackageLevel(char16string name) : m_name(std::move(name)) {}
    ~QsPackageLevel();
    QsPackageLevel(const QsPackageLevel&) = delete;
    QsPackageLevel& operator=(const QsPackageLevel&) = delete;

    const char16string& GetName() const { return m_name; }
    size_t GetCount() const { return m_children.size(); }
    // The index of the child of exactly that name, or -1.
    int IsChild(const char16string& component) const;
    // Null past the end.
    QsPackageLevel* GetChild(size_t index) const;

    void InsertName(const QsPackageName& name);
    // True when the name leads to a class (`out` is its dotted name, even with components left
    // over: a.b.C.x finds a.b.C) or is a package (`out` is empty).
    bool LookupName(const QsPackageName& name, char16string& out) const;
    // Removes the name's last node and every package left empty by that; true when this node has
    // no children left.
    bool RemoveName(const QsPackageName& name);

private:
    char16string m_name;
    std::vector<std::unique_ptr<QsPackageLevel>> m_children;
};
