#pragma once

#include <cstdint>

class CDocumentPage;
class CUndoItem;

// One step of the history. Until steps are recorded, no transaction is ever being recorded
// (theUndo stays null), so edits save no undo items.
class CUndoTransaction {
public:
    CUndoTransaction() = default;
    ~CUndoTransaction();
    CUndoTransaction(const CUndoTransaction&) = delete;
    CUndoTransaction& operator=(const CUndoTransaction&) = delete;

    // Pushes at the head; the transaction owns the item from then on.
    void AddItem(CUndoItem* item);

    CUndoItem* m_pItems = nullptr;
    int m_mode = 0;
    int m_holdsMedia = 0;

    static CUndoTransaction* theUndo;
    static CDocumentPage* theCurrentPage;
    static uint32_t theUndoId;
    static unsigned char m_undoDisabled;
};
