#include "model/objects/TransactionDescriptor.h"

#include "app/javascript/JSInterp.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/CStringZ.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"

TransactionDescriptor::TransactionDescriptor() : m_undoText(u"???") {}

TransactionDescriptor::TransactionDescriptor(EDIT_TYPE type) : TransactionDescriptor() {
    SetType(type);
}

const EditTypeInfo* TransactionDescriptor::FindRow(EDIT_TYPE type) {
    for (const EditTypeInfo* row = gEditTypeInfo; row->type != -1; ++row)
        if (row->type == type)
            return row;
    return nullptr;
}

// The cache is trusted only while it belongs to the current type: assignment and merging change
// the type without touching it.
const EditTypeInfo* TransactionDescriptor::Row() const {
    if (m_pRow == nullptr || m_pRow->type != m_editType)
        m_pRow = FindRow(m_editType);
    return m_pRow;
}

void TransactionDescriptor::SetType(EDIT_TYPE type) {
    const EditTypeInfo* row = m_pRow != nullptr && m_pRow->type == type ? m_pRow : FindRow(type);
    m_pRow = row;
    if (row == nullptr)
        return;
    m_editType = type;
    CStringZ text;
    text.LoadString(row->undoKey);
    if (row->flags & kToolEdit) {
        CStringZ tool;
        tool.LoadString("$$$/IDS_PI_TOOL=Tool");
        text += u" ";
        text += tool;
    }
    m_undoText = text;
    m_script = row->scriptTemplate;
}

bool TransactionDescriptor::operator==(const TransactionDescriptor& other) const {
    return m_undoText == other.m_undoText && m_displayArgs == other.m_displayArgs &&
           m_scriptArgs == other.m_scriptArgs && m_script == other.m_script &&
           m_pIconBitmap == other.m_pIconBitmap && m_sealed == other.m_sealed &&
           m_hasBeenUndone == other.m_hasBeenUndone && m_editType == other.m_editType;
}

int TransactionDescriptor::GetIconID() const {
    const EditTypeInfo* row = Row();
    return row != nullptr ? row->iconID : -1;
}

uint32_t TransactionDescriptor::GetFlags() const {
    const EditTypeInfo* row = Row();
    return row != nullptr ? row->flags : 0;
}

void TransactionDescriptor::GetUserString(CString& out) const {
    out = m_undoText;
    if (m_displayArgs.IsEmpty())
        return;
    out += u": ";
    CString args = m_displayArgs;
    uint32_t flags = GetFlags();
    // Each further mark goes before the next comma after the previous mark.
    int from = 0;
    auto mark = [&](uint32_t bit) {
        if (!(flags & bit))
            return;
        int comma = args.Find(u',', from);
        if (comma < 0) {
            args += u'%';
            from = args.GetLength();
        } else {
            args.Insert(comma, u'%');
            from = comma + 2;
        }
    };
    mark(kFirstPercent);
    for (uint32_t bit : kFurtherPercent)
        mark(bit);
    out += args;
}

bool TransactionDescriptor::MergeException(const TransactionDescriptor* later) const {
    if (later == nullptr || later->m_editType != m_editType)
        return false;
    switch (m_editType) {
    case 11:
    case 158:
    case 351:
    case 352:
        return true;
    case 54:
    case 55:
    case 384: {
        int mine = m_displayArgs.Find(u',');
        int theirs = later->m_displayArgs.Find(u',');
        if (mine < 0 || theirs < 0)
            return false;
        return m_displayArgs.Left(mine) != later->m_displayArgs.Left(theirs);
    }
    default:
        return false;
    }
}

void TransactionDescriptor::Merge(const TransactionDescriptor* later) {
    if (later == nullptr)
        return;
    const EditTypeInfo* row = Row();
    if (later->m_editType == m_editType && !m_sealed && row != nullptr && row->mergeKind != 0) {
        if (row->scriptTemplate[0] != 0)
            MergeArguments(*later, row->mergeKind);
        return;
    }
    if (IsPhantomEdit() && later->IsPhantomEdit())
        return;
    CString script = m_script;
    SetType(6);
    m_displayArgs.Empty();
    script += !script.IsEmpty() && script[script.GetLength() - 1] == u';' ? u"\n" : u";\n";
    script += later->m_script;
    m_script = script;
}

int TransactionDescriptor::Execute(CDocumentPage* page) const {
    if (page == nullptr || m_script.IsEmpty() || page->GetZadozuDoc() == nullptr)
        return 0;
    TransactionBlock block(page);
    bool aborted = false;
    try {
        block.BeginTransaction(0x100, *this);
        JSInterp::ExecuteScript(page->GetZadozuDoc(), nullptr, m_script, nullptr);
        page->SaveUndo();
    } catch (CException* e) {
        TransactionBlock::GetCurrentTransBlock()->AbortTransaction(e);
        e->Delete();
        aborted = true;
    }
    TransactionBlock::GetCurrentTransBlock()->EndTransaction();
    return aborted ? 0 : 1;
}
