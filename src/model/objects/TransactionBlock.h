#pragma once

#include "app/javascript/JSDeferClose.h"

class CDocumentPage;
class CException;
class TransactionDescriptor;

// The scoped wrapper of begin, end and abort on one page. Blocks stack while they live; the page
// counts the nesting, so only the outermost begin and end do work.
class TransactionBlock {
public:
    explicit TransactionBlock(CDocumentPage* page);
    ~TransactionBlock();
    TransactionBlock(const TransactionBlock&) = delete;
    TransactionBlock& operator=(const TransactionBlock&) = delete;

    // The id of the step being recorded, or -1 (also without a page).
    int BeginTransaction(int mode, const TransactionDescriptor& descriptor);
    void EndTransaction();
    void AbortTransaction(CException* e);

    static TransactionBlock* GetCurrentTransBlock() { return s_curTransactionBlock; }
    // Some page has its outermost transaction open.
    static bool IsOpen();

private:
    JSDeferClose m_deferClose;
    int m_id = -1;
    CDocumentPage* m_pPage;
    TransactionBlock* m_pPrevious;

    static TransactionBlock* s_curTransactionBlock;
};
