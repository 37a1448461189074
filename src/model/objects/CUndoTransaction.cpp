#include "model/objects/CUndoTransaction.h"

#include "model/objects/CDocumentPage.h"
#include "model/objects/CUndoItem.h"

CUndoTransaction* CUndoTransaction::theUndo = nullptr;
CDocumentPage* CUndoTransaction::theCurrentPage = nullptr;
uint32_t CUndoTransaction::theUndoId = 0;
int CUndoTransaction::maxUndoDepth = 100;
unsigned char CUndoTransaction::m_undoDisabled = 0;

CUndoTransaction::CUndoTransaction(CDocumentPage* page) : m_id(++theUndoId), m_pPage(page) {
    if (m_pPage != nullptr)
        m_pPage->AddRef();
}

CUndoTransaction::~CUndoTransaction() {
    while (m_pItems) {
        CUndoItem* next = m_pItems->m_pNext;
        delete m_pItems;
        m_pItems = next;
    }
    if (m_pPage != nullptr)
        m_pPage->Release();
}

void CUndoTransaction::Apply() {
    if (theUndo != nullptr && m_holdsMedia)
        theUndo->m_holdsMedia = 1;
    for (CUndoItem* item = m_pItems; item; item = item->m_pNext)
        item->Apply();
}

void CUndoTransaction::AddItem(CUndoItem* item) {
    if (!item)
        return;
    item->m_pNext = m_pItems;
    m_pItems = item;
}

int CUndoTransaction::IsEmpty() const {
    switch (m_descriptor.GetEditType()) {
    case 23:
    case 37:
    case 38:
    case 269:
        return 0;
    default:
        return m_pItems == nullptr ? 1 : 0;
    }
}

void DeleteTransactions(CUndoTransaction*& list, int keep) {
    if (list == nullptr)
        return;
    // Media can hold so much memory that a very deep history is not kept past it.
    if (keep > 16000 && list->m_holdsMedia)
        keep = 0;
    // The step that uses up the count goes with everything older, so that a history trimmed
    // just before a new step is linked holds keep steps with it.
    CUndoTransaction* step = list;
    if (keep > 0)
        for (; step != nullptr; step = step->m_pOlder)
            if (!step->IsPhantom() && --keep == 0)
                break;
    if (step == nullptr)
        return;
    if (step->m_pNewer != nullptr)
        step->m_pNewer->m_pOlder = nullptr;
    else
        list = nullptr;
    while (step != nullptr) {
        CUndoTransaction* older = step->m_pOlder;
        delete step;
        step = older;
    }
}
