#include "model/objects/TransactionBlock.h"

#include "framework/exceptions/CException.h"
#include "model/objects/CPicObj.h"
#include "model/objects/CUndoTransaction.h"

TransactionBlock* TransactionBlock::s_curTransactionBlock = nullptr;
int TransactionBlock::s_depth = 0;

TransactionBlock::TransactionBlock(CDocumentPage* page) : m_pPage(page), m_pPrevious(s_curTransactionBlock) {
    s_curTransactionBlock = this;
}

TransactionBlock::~TransactionBlock() {
    while (m_begun > 0)
        EndTransaction();
    s_curTransactionBlock = m_pPrevious;
}

int TransactionBlock::BeginTransaction(int, const TransactionDescriptor&) {
    if (CUndoTransaction::m_undoDisabled)
        return -1;
    // Objects read since the last edit now belong to the document.
    if (s_depth == 0)
        CPicObj::FreeLostList(0);
    ++m_begun;
    return ++s_depth;
}

void TransactionBlock::EndTransaction() {
    if (CUndoTransaction::m_undoDisabled || m_begun == 0)
        return;
    --m_begun;
    --s_depth;
}

void TransactionBlock::AbortTransaction(CException*) {}
