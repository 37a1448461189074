#include "model/objects/CUndoTransaction.h"

#include "model/objects/CUndoItem.h"

CUndoTransaction* CUndoTransaction::theUndo = nullptr;
CDocumentPage* CUndoTransaction::theCurrentPage = nullptr;
uint32_t CUndoTransaction::theUndoId = 0;
unsigned char CUndoTransaction::m_undoDisabled = 0;

CUndoTransaction::~CUndoTransaction() {
    while (m_pItems) {
        CUndoItem* next = m_pItems->m_pNext;
        delete m_pItems;
        m_pItems = next;
    }
}

void CUndoTransaction::AddItem(CUndoItem* item) {
    if (!item)
        return;
    item->m_pNext = m_pItems;
    m_pItems = item;
}
