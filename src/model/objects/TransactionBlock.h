#pragma once

class CDocumentPage;
class CException;
class TransactionDescriptor;

// The scoped wrapper of begin, end and abort on one page. Blocks stack while they live; only the
// outermost begin and end count.
// FIXME: records nothing yet; begin and end keep the nesting depth only.
class TransactionBlock {
public:
    explicit TransactionBlock(CDocumentPage* page);
    ~TransactionBlock();
    TransactionBlock(const TransactionBlock&) = delete;
    TransactionBlock& operator=(const TransactionBlock&) = delete;

    // Answers the nesting depth after the begin, or -1 while recording is disabled.
    int BeginTransaction(int mode, const TransactionDescriptor& descriptor);
    void EndTransaction();
    void AbortTransaction(CException* e);

    static TransactionBlock* GetCurrentTransBlock() { return s_curTransactionBlock; }
    // Begins not yet matched by an end, over every block.
    static int GetDepth() { return s_depth; }
    static bool IsOpen() { return s_depth > 0; }

private:
    int m_id = -1;
    CDocumentPage* m_pPage;
    TransactionBlock* m_pPrevious;
    int m_begun = 0;

    static TransactionBlock* s_curTransactionBlock;
    static int s_depth;
};
