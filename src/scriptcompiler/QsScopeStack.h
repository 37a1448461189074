#pragma once

#include <cstddef>
#include <vector>

class QsScope;

// The scopes open at the parser's position, innermost last; one reference per entry.
class QsScopeStack {
public:
    QsScopeStack() = default;
    QsScopeStack(const QsScopeStack&) = delete;
    QsScopeStack& operator=(const QsScopeStack&) = delete;
    ~QsScopeStack() { Clear(); }

    QsScope* Push(QsScope* scope);
    void Pop();
    QsScope* Back() const { return m_scopes.empty() ? nullptr : m_scopes.back(); }
    size_t GetLength() const { return m_scopes.size(); }
    bool Empty() const { return m_scopes.empty(); }
    QsScope* operator[](size_t index) const { return m_scopes[index]; }
    void Clear();

private:
    std::vector<QsScope*> m_scopes;
};
