#pragma once

#include "model/objects/CFrameSelection.h"
#include "model/objects/TransactionDescriptor.h"

#include <cstdint>

class CDocumentPage;
class CPicLayer;
class CUndoItem;
class CZadozuDoc;

// One step of the history: the undo items one transaction recorded, with the editing view's
// timeline state at its beginning. A step lives on exactly one undo or redo list, linked from the
// newest step (the head) towards the oldest.
class CUndoTransaction {
public:
    // Takes a use of the page for the step's lifetime.
    explicit CUndoTransaction(CDocumentPage* page = nullptr);
    // Deletes the items; never the neighbouring steps.
    ~CUndoTransaction();
    CUndoTransaction(const CUndoTransaction&) = delete;
    CUndoTransaction& operator=(const CUndoTransaction&) = delete;

    // Applies the items from the last recorded to the first; each lets its object record the
    // state it replaces into the transaction being recorded.
    void Apply();
    // Pushes at the head; the transaction owns the item from then on.
    void AddItem(CUndoItem* item);
    // No items, and not one of the edits that count without any (edit modes, copy, package edits).
    int IsEmpty() const;
    bool IsPhantom() const { return m_descriptor.IsPhantomEdit(); }

    CUndoTransaction* m_pOlder = nullptr;
    CUndoTransaction* m_pNewer = nullptr;
    CUndoItem* m_pItems = nullptr;
    int m_mode = 0;
    int m_holdsMedia = 0;
    int m_timelineHadFocus = 0;
    CFrameSelectionList m_frameSelections;
    int m_activeFrame = 0;
    CPicLayer* m_pCurrentLayer = nullptr;
    TransactionDescriptor m_descriptor;
    uint32_t m_id;
    CDocumentPage* m_pPage;
    CZadozuDoc* m_pDoc = nullptr;

    static CUndoTransaction* theUndo;
    static CDocumentPage* theCurrentPage;
    static uint32_t theUndoId;
    static int maxUndoDepth;
    static unsigned char m_undoDisabled;
};

// Deletes the step at which the count of steps that are not phantom edits reaches keep, with every
// older step; phantom steps before it stay.
void DeleteTransactions(CUndoTransaction*& list, int keep);
