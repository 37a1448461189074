#pragma once

class CZadozuDoc;

// Held while an edit runs on a document: script requests to close, revert or synchronise the
// document wait until the last guard of that document ends.
// FIXME: the held-back requests arrive with the script host; only the count is kept.
class JSDeferClose {
public:
    explicit JSDeferClose(CZadozuDoc* doc);
    ~JSDeferClose();
    JSDeferClose(const JSDeferClose&) = delete;
    JSDeferClose& operator=(const JSDeferClose&) = delete;

    // Guards alive on the document.
    static int GetCount(CZadozuDoc* doc);

private:
    CZadozuDoc* m_pDoc;
};
