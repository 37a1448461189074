#include "scriptcompiler/QsPackageLevel.h"

#include "scriptcompiler/QsPackageName.h"

// Names come from scripts and may be as deep as they are long: nothing here recurses.
QsPackageLevel::~QsPackageLevel() {
    std::vector<std::unique_ptr<QsPackageLevel>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<QsPackageLevel> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

int QsPackageLevel::IsChild(const char16string& component) const {
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_name == component)
            return static_cast<int>(i);
    }
    return -1;
}

QsPackageLevel* QsPackageLevel::GetChild(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

void QsPackageLevel::InsertName(const QsPackageName& name) {
    QsPackageLevel* level = this;
    for (size_t i = 0; i < name.GetCount(); ++i) {
        char16string component = name.GetAt(i);
        int index = level->IsChild(component);
        if (index < 0) {
            level->m_children.push_back(std::make_unique<QsPackageLevel>(component));
            index = static_cast<int>(level->m_children.size()) - 1;
        }
        level = level->m_children[static_cast<size_t>(index)].get();
    }
}

bool QsPackageLevel::LookupName(const QsPackageName& name, char16string& out) const {
    const QsPackageLevel* level = this;
    for (size_t i = 0; i < name.GetCount(); ++i) {
        char16string component = name.GetAt(i);
        if (!out.empty())
            out.push_back('.');
        out += component;
        int index = level->IsChild(component);
        if (index < 0)
            return false;
        level = level->m_children[static_cast<size_t>(index)].get();
        if (level->m_children.empty())
            return true;
    }
    out.clear();
    return name.GetCount() > 0;
}

bool QsPackageLevel::RemoveName(const QsPackageName& name) {
    // The nodes along the name, then the removal from the deepest one back up.
    std::vector<std::pair<QsPackageLevel*, size_t>> path;
    QsPackageLevel* level = this;
    for (size_t i = 0; i < name.GetCount(); ++i) {
        int index = level->IsChild(name.GetAt(i));
        if (index < 0)
            break;
        path.emplace_back(level, static_cast<size_t>(index));
        level = level->m_children[static_cast<size_t>(index)].get();
    }
    // A name that leaves the tree, or runs on past a class, removes nothing.
    if (path.empty() || path.size() < name.GetCount())
        return false;
    bool removeChild = true;
    for (size_t i = path.size(); i-- > 0 && removeChild;) {
        auto [parent, index] = path[i];
        parent->m_children.erase(parent->m_children.begin() + static_cast<std::ptrdiff_t>(index));
        removeChild = parent->m_children.empty();
    }
    return removeChild;
}
