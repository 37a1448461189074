#include "scriptcompiler/QsScopeStack.h"

#include "scriptcompiler/QsScope.h"

QsScope* QsScopeStack::Push(QsScope* scope) {
    if (scope)
        m_scopes.push_back(scope->AddRef());
    return scope;
}

void QsScopeStack::Pop() {
    if (m_scopes.empty())
        return;
    QsScope* scope = m_scopes.back();
    m_scopes.pop_back();
    scope->Release();
}

void QsScopeStack::Clear() {
    while (!m_scopes.empty())
        Pop();
}
