#include "model/objects/TransactionBlock.h"

#include "app/application/CZadozuApp.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionDescriptor.h"

TransactionBlock* TransactionBlock::s_curTransactionBlock = nullptr;

TransactionBlock::TransactionBlock(CDocumentPage* page)
    : m_deferClose(page != nullptr ? page->GetZadozuDoc() : nullptr), m_pPage(page),
      m_pPrevious(s_curTransactionBlock) {
    s_curTransactionBlock = this;
}

TransactionBlock::~TransactionBlock() {
    s_curTransactionBlock = m_pPrevious;
}

bool TransactionBlock::IsOpen() {
    return CUndoTransaction::theCurrentPage != nullptr;
}

int TransactionBlock::BeginTransaction(int mode, const TransactionDescriptor& descriptor) {
    if (m_pPage == nullptr)
        return -1;
    int id = m_pPage->BeginTransaction(mode, descriptor);
    if (CZadozuApp* app = GetZadozuApp())
        app->LogUMVEvent("Command", descriptor.GetUndoString());
    return id;
}

void TransactionBlock::EndTransaction() {
    if (m_pPage != nullptr)
        m_pPage->EndTransaction(-1);
}

void TransactionBlock::AbortTransaction(CException* e) {
    if (m_pPage != nullptr)
        m_pPage->AbortTransaction(e);
}
