#pragma once

// One saved state of one object inside a transaction; applying it restores that state.
class CUndoItem {
public:
    CUndoItem() = default;
    virtual ~CUndoItem() = default;
    CUndoItem(const CUndoItem&) = delete;
    CUndoItem& operator=(const CUndoItem&) = delete;

    virtual void Apply() = 0;

    CUndoItem* m_pNext = nullptr;
};
