#include "model/symbols/CPicSymbol.h"

#include "model/objects/CDocumentPage.h"

IMPLEMENT_SERIAL(CPicSymbol, CPicObj, 1)
IMPLEMENT_SERIAL(CPicButton, CPicSymbol, 1)
IMPLEMENT_SERIAL(CPicSprite, CPicSymbol, 1)

CPicSymbol::~CPicSymbol() {
    Detach();
}

void CPicSymbol::Attach(CDocumentPage* symbol) {
    Detach();
    if (!symbol)
        return;
    m_pSymbol = symbol;
    m_pNextInstance = symbol->m_pInstances;
    symbol->m_pInstances = this;
}

void CPicSymbol::Detach() {
    if (m_pSymbol)
        for (CPicSymbol** link = &m_pSymbol->m_pInstances; *link; link = &(*link)->m_pNextInstance)
            if (*link == this) {
                *link = m_pNextInstance;
                break;
            }
    m_pSymbol = nullptr;
    m_pNextInstance = nullptr;
}
