#include "model/symbols/CPicSymbol.h"

IMPLEMENT_SERIAL(CPicSymbol, CPicObj, 1)
IMPLEMENT_SERIAL(CPicButton, CPicSymbol, 1)
IMPLEMENT_SERIAL(CPicSprite, CPicSymbol, 1)

CPicSymbol::~CPicSymbol() {
    Detach();
}

void CPicSymbol::Attach(CDocumentPage* symbol) {
    Detach();
    m_pSymbol = symbol;
}

void CPicSymbol::Detach() {
    m_pSymbol = nullptr;
    m_pNextInstance = nullptr;
}
