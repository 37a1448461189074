#include "app/application/CZadozuApp.h"
#include "app/history/TransactionDescriptorArray.h"
#include "app/screens/CScreenTemplateVetoException.h"
#include "app/stage/CStagePlayer.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stageview/CZadozuView.h"
#include "framework/application/AfxMessageBox.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/exceptions/CNotSupportedException.h"
#include "framework/objects/CStringZ.h"
#include "framework/objects/MemoryReserve.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CDocumentPageUndoItem.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CPicUpdate.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"

#include <algorithm>
#include <vector>

int CDocumentPage::m_bAllowDecoTool = 0;
int CDocumentPage::suppressIncrementModTime = 0;

namespace {

// Application broadcasts.
enum {
    kMsgDocumentModified = 39,
    kMsgUndone = 69,
    kMsgRedone = 70,
    kMsgSelectionChanged = 71,
    kMsgDocumentEdited = 83,
    kMsgEditNotified = 89,
};

void BroadcastToApp(int message) {
    if (CZadozuApp* app = GetZadozuApp())
        app->BroadcastMessage(message, nullptr);
}

bool MergesWithNewest(int mode) {
    return (mode & 0x100) != 0 && (mode & 0xFF) != 0;
}

// The newest step takes the new edit when both are of one kind and nothing stands between them.
bool CanMerge(int mode, CUndoTransaction* undo, CUndoTransaction* redo,
              const TransactionDescriptor& descriptor) {
    if (!MergesWithNewest(mode) || undo == nullptr || redo != nullptr || undo->m_mode != mode)
        return false;
    const TransactionDescriptor& newest = undo->m_descriptor;
    if (!descriptor.IsSameType(newest) && !newest.IsMergeable(descriptor))
        return false;
    return !newest.MergeException(&descriptor);
}

void PushStep(CUndoTransaction*& list, CUndoTransaction* step) {
    step->m_pOlder = list;
    if (list != nullptr)
        list->m_pNewer = step;
    list = step;
}

// Takes the head of a list off it.
CUndoTransaction* PopStep(CUndoTransaction*& list) {
    CUndoTransaction* step = list;
    list = step->m_pOlder;
    if (list != nullptr)
        list->m_pNewer = nullptr;
    step->m_pOlder = nullptr;
    return step;
}

void StoreDescriptor(CUndoTransaction* step, const TransactionDescriptor& descriptor) {
    step->m_descriptor = descriptor;
    if (descriptor.GetEditType() == 3)
        step->m_descriptor.SetHasBeenUndone();
    if (descriptor.GetEditType() == 12)
        step->m_descriptor.Seal();
}

void ReportAbort(CException* e, bool documentLevel) {
    if (e == nullptr)
        return;
    if (dynamic_cast<CMemoryException*>(e) != nullptr) {
        CStringZ text;
        text.LoadString(
            "$$$/IDS_TRANS_NO_MEM=There is not enough memory to complete the operation.^nTo increase "
            "available memory, close other open documents or applications.");
        AfxMessageBox(text, 0x30);
        SetMemWarned();
        return;
    }
    if (dynamic_cast<CNotSupportedException*>(e) != nullptr) {
        e->ReportError(0, 0);
        return;
    }
    if (documentLevel)
        if (auto* veto = dynamic_cast<CScreenTemplateVetoException*>(e)) {
            if (veto->GetMessage() != u"false")
                AfxMessageBox(veto->GetMessage(), 0x30);
            return;
        }
    CStringZ text;
    text.LoadString("$$$/IDS_TRANS_ERR=Could not complete operation because of an unknown error.");
    AfxMessageBox(text, 0x30);
}

// Reverts the partial edit of an abandoned step and deletes it. The state the revert replaces is
// recorded into a step of its own and dropped with it, so that objects the edit created go with it
// instead of being lost.
template <class Revert> void RevertAborted(CUndoTransaction* step, Revert revert) {
    CUndoTransaction replaced;
    CUndoTransaction::theUndo = &replaced;
    forceMemSuccess = TRUE;
    try {
        revert();
    } catch (CException* revertError) {
        if (revertError != nullptr)
            revertError->Delete();
    }
    forceMemSuccess = FALSE;
    CUndoTransaction::theUndo = nullptr;
    delete step;
}

} // namespace

// ---- Begin ---------------------------------------------------------------------------------

int CDocumentPage::BeginTransaction(int mode, const TransactionDescriptor& descriptor) {
    if (m_scratch || m_pDoc == nullptr || CUndoTransaction::m_undoDisabled)
        return -1;
    if (descriptor.GetFlags() & TransactionDescriptor::kModifiesDocument) {
        m_modified = 1;
        m_pDoc->SetModifiedFlag(TRUE);
    }
    m_pDoc->GetStagePlayerManager()->AllowRefresh(false, false, false);
    return m_pDoc->UndoModeIsDocLevel() ? BeginDocTransaction(mode, descriptor)
                                        : BeginPageTransaction(mode, descriptor);
}

void CDocumentPage::RecordViewState(CUndoTransaction* step) {
    CZadozuView* view = m_pDoc->FindEditWindowZadozuView(0);
    if (view == nullptr || view->PageObj() == nullptr || view->PageObj()->GetOwner() != this)
        return;
    step->m_timelineHadFocus = view->TimelineHasFocus();
    CFrameSelectionConstIter it(view->GetFrameSelections());
    while (const CFrameSelection* selection = it.GetNext()) {
        CFrameSelection copy = *selection;
        step->m_frameSelections.AddItemToList(copy);
    }
    step->m_activeFrame = view->ActiveFrame();
    step->m_pCurrentLayer = view->PageObj()->GetCurrentLayer();
}

int CDocumentPage::BeginPageTransaction(int mode, const TransactionDescriptor& descriptor) {
    EDIT_TYPE type = descriptor.GetEditType();
    if (!TransactionIsAllowed(type))
        mode = 3;
    if (m_nestingDepth++ > 0)
        return -1;
    ++m_beginCount;
    CUndoTransaction::theCurrentPage = this;
    m_currentEditType = type;
    if (CZadozuApp* app = GetZadozuApp())
        app->BeginBusy(1);
    CPicObj::FreeLostList(0);
    if (mode == 3)
        return -1;

    if (CanMerge(mode, m_pUndo, m_pRedo, descriptor)) {
        m_pUndo->m_mode = mode;
        CUndoTransaction::theUndo = m_pUndo;
        m_pUndo->m_descriptor.Merge(&descriptor);
        return int(m_pUndo->m_id);
    }

    auto* step = new CUndoTransaction(this);
    CUndoTransaction::theUndo = step;
    step->m_mode = mode;
    step->m_pDoc = m_pDoc;
    RecordViewState(step);
    // Trimmed before the new step is linked, so the kept steps are the ones before it.
    if (mode & 0x100)
        FreeTransactions(CUndoTransaction::maxUndoDepth);
    if (mode == 1) {
        PushStep(m_pRedo, step);
    } else {
        if (type == 12 && m_pUndo != nullptr)
            m_pUndo->m_descriptor.Seal();
        PushStep(m_pUndo, step);
        if (mode != 2)
            IncrementModTime();
    }
    StoreDescriptor(step, descriptor);
    return int(step->m_id);
}

int CDocumentPage::BeginDocTransaction(int mode, const TransactionDescriptor& descriptor) {
    if (m_scratch)
        return -1;
    if (MemIsLow() ||
        (GetTimeline() == nullptr && (m_pDoc->GetScenes().empty() || m_pDoc->GetScenes().front() != this)))
        AfxThrowMemoryException();
    if (m_nestingDepth++ > 0) {
        if (mode == 0x105)
            m_selectionOnly = 1;
        return CUndoTransaction::theUndo != nullptr ? int(CUndoTransaction::theUndo->m_id) : -1;
    }
    TransactionDescriptor copy = descriptor;
    ++m_beginCount;
    CDocumentPage* other =
        CUndoTransaction::theUndo != nullptr ? CUndoTransaction::theUndo->m_pPage : nullptr;
    CUndoTransaction::theCurrentPage = this;
    m_currentEditType = descriptor.GetEditType();
    if (CZadozuApp* app = GetZadozuApp())
        app->BeginBusy(1);
    CPicObj::FreeLostList(0);
    m_selectionOnly = mode == 0x105 ? 1 : 0;
    if (mode == 3)
        return CUndoTransaction::theUndo != nullptr ? int(CUndoTransaction::theUndo->m_id) : -1;

    // A page that begins while another page's transaction is open closes it and opens it again
    // when its own outermost transaction ends.
    if (other != nullptr && other != this) {
        copy.SetType(267);
        if (m_pSuspendedPage == nullptr) {
            CUndoTransaction* open = CUndoTransaction::theUndo;
            m_pSuspendedPage = other;
            m_pSuspendedDescriptor = std::make_unique<TransactionDescriptor>(open->m_descriptor);
            open->m_descriptor.SetType(267);
            other->SaveUndo();
            other->EndTransaction(int(open->m_id));
            CUndoTransaction::theCurrentPage = this;
        }
    }

    CUndoTransaction* undo = m_pDoc->GetCurrentUndo();
    if (CanMerge(mode, undo, m_pDoc->GetCurrentRedo(), copy)) {
        undo->m_mode = mode;
        CUndoTransaction::theUndo = undo;
        undo->m_descriptor.Merge(&copy);
        return int(undo->m_id);
    }

    auto* step = new CUndoTransaction(this);
    ++CUndoTransaction::theUndoId;
    CUndoTransaction::theUndo = step;
    step->m_mode = mode;
    step->m_pDoc = m_pDoc;
    RecordViewState(step);
    if (mode & 0x100)
        m_pDoc->FreeTransactions(CUndoTransaction::maxUndoDepth);
    if (mode == 1) {
        CUndoTransaction* redo = m_pDoc->GetCurrentRedo();
        PushStep(redo, step);
        m_pDoc->SetCurrentRedo(redo);
    } else {
        undo = m_pDoc->GetCurrentUndo();
        if (copy.GetEditType() == 12 && undo != nullptr)
            undo->m_descriptor.Seal();
        PushStep(undo, step);
        m_pDoc->SetCurrentUndo(undo);
        if (mode != 2)
            IncrementModTime();
    }
    StoreDescriptor(step, copy);
    return int(step->m_id);
}

int CDocumentPage::TransactionIsAllowed(const EDIT_TYPE& type) {
    if (m_pDoc == nullptr)
        return 0;
    if (m_pDoc->UndoModeIsDocLevel())
        return 1;
    // Library, scene and document edits belong to no single page's history.
    if (type == 37 || type == 38 || (type >= 188 && type <= 192) || (type >= 194 && type <= 218) ||
        (type >= 220 && type <= 241) || (type >= 253 && type <= 258) || (type >= 264 && type <= 266) ||
        type == 268)
        return 0;
    return 1;
}

// ---- End -----------------------------------------------------------------------------------

int CDocumentPage::EndTransaction(int id) {
    if (m_scratch || m_pDoc == nullptr || CUndoTransaction::m_undoDisabled)
        return 0;
    int result = m_pDoc->UndoModeIsDocLevel() ? EndDocTransaction(id) : EndPageTransaction(id);
    m_pDoc->GetStagePlayerManager()->AllowRefresh(true, true, true);
    return result;
}

void CDocumentPage::CollectUpdate() {
    if (CPicPage* timeline = GetTimeline()) {
        timeline->Resolve();
        CPicUpdate update;
        timeline->CalcUpdate(&update);
    }
    if (CZadozuView* view = m_pDoc->FindEditWindowZadozuView(0))
        if (view->PageObj() != nullptr && view->PageObj()->GetOwner() == this)
            view->UpdateHandles();
}

// Answers whether the edit is one the listeners hear of.
bool CDocumentPage::NoteEndEdit() {
    TransactionDescriptor descriptor(m_currentEditType);
    bool notifiable = false;
    if (descriptor.GetFlags() & TransactionDescriptor::kModifiesDocument) {
        m_pDoc->SetModifiedFlag(TRUE);
        m_modified = 1;
        BroadcastToApp(kMsgDocumentModified);
        notifiable = !descriptor.IsPhantomEdit() && m_currentEditType != 0;
    }
    return notifiable;
}

void CDocumentPage::FinishEnd() {
    CUndoTransaction::theUndo = nullptr;
    CUndoTransaction::theCurrentPage = nullptr;
    CPicObj::FreeLostList(0);
    m_pDoc->m_bChangedSinceIdle = true;
    m_currentEditType = 0;
    // FIXME: instances of a changed symbol are refreshed on their pages, and the timeline's
    // cached stage movie data dropped, once timelines keep that cache.
}

void CDocumentPage::Notify(bool selectionChanged, bool notifiable) {
    if (m_broadcasting)
        return;
    m_broadcasting = 1;
    if (selectionChanged)
        BroadcastToApp(kMsgSelectionChanged);
    if (notifiable)
        BroadcastToApp(kMsgEditNotified);
    m_broadcasting = 0;
}

int CDocumentPage::EndPageTransaction(int) {
    if (m_nestingDepth == 0)
        return 0;
    if (--m_nestingDepth > 0)
        return 0;
    CollectUpdate();
    bool notifiable = NoteEndEdit();
    bool selectionChanged = GetSelectionChangedNotificationState();
    SetSelectionChangedNotificationState(false);
    CZadozuApp* app = GetZadozuApp();
    if (app != nullptr)
        app->SetDocumentDirty(1);
    CUndoTransaction* recorded = CUndoTransaction::theUndo;
    if (recorded != nullptr && m_pUndo == recorded && recorded->m_mode == 0x100 && recorded->IsEmpty() &&
        m_pRedo == nullptr)
        delete PopStep(m_pUndo);
    FinishEnd();
    if (app != nullptr)
        app->EndBusy();
    Notify(selectionChanged, notifiable);
    return 0;
}

int CDocumentPage::EndDocTransaction(int) {
    if (m_scratch)
        return 0;
    if (m_nestingDepth == 0) {
        if (m_pSuspendedPage != nullptr) {
            CDocumentPage* resumed = m_pSuspendedPage;
            ResumeSuspended();
            resumed->SaveUndo();
        }
        return 0;
    }
    if (--m_nestingDepth > 0)
        return 0;
    CollectUpdate();
    bool notifiable = NoteEndEdit();
    bool selectionChanged = GetSelectionChangedNotificationState();
    SetSelectionChangedNotificationState(false);
    CZadozuApp* app = GetZadozuApp();
    if (app != nullptr)
        app->SetDocumentDirty(1);
    CUndoTransaction* recorded = CUndoTransaction::theUndo;
    CUndoTransaction* undo = m_pDoc->GetCurrentUndo();
    if (recorded != nullptr && undo == recorded && recorded->m_mode == 0x100 && recorded->IsEmpty() &&
        m_pDoc->GetCurrentRedo() == nullptr &&
        (recorded->m_pOlder == nullptr || !recorded->m_pOlder->IsPhantom())) {
        delete PopStep(undo);
        m_pDoc->SetCurrentUndo(undo);
        DecrementModTime();
    }
    FinishEnd();
    if (m_pSuspendedPage != nullptr)
        ResumeSuspended();
    else
        BroadcastToApp(kMsgDocumentEdited);
    Notify(selectionChanged, notifiable);
    if (app != nullptr)
        app->EndBusy();
    return 0;
}

void CDocumentPage::ResumeSuspended() {
    std::unique_ptr<TransactionDescriptor> descriptor = std::move(m_pSuspendedDescriptor);
    CDocumentPage* page = m_pSuspendedPage;
    m_pSuspendedPage = nullptr;
    page->BeginTransaction(0x100, descriptor != nullptr ? *descriptor : TransactionDescriptor());
}

// ---- Abort ---------------------------------------------------------------------------------

int CDocumentPage::AbortTransaction(CException* e) {
    if (m_pDoc == nullptr)
        return 0;
    m_pDoc->GetStagePlayerManager()->AllowRefresh(true, true, true);
    return m_pDoc->UndoModeIsDocLevel() ? AbortDocTransaction(e) : AbortPageTransaction(e);
}

int CDocumentPage::AbortPageTransaction(CException* e) {
    return AbortOutermost(e, false);
}

int CDocumentPage::AbortDocTransaction(CException* e) {
    return AbortOutermost(e, true);
}

int CDocumentPage::AbortOutermost(CException* e, bool documentLevel) {
    if (m_nestingDepth == 0) {
        ReportAbort(e, documentLevel);
        return 0;
    }
    // The handler around the outermost begin reverts the edit.
    if (--m_nestingDepth > 0)
        throw e;
    if (CUndoTransaction* step = CUndoTransaction::theUndo) {
        CUndoTransaction::theUndo = nullptr;
        CUndoTransaction::theCurrentPage = nullptr;
        if (GetTimeline() != nullptr)
            GetTimeline()->CalcUpdate(nullptr);
        if (documentLevel) {
            CUndoTransaction* list = step;
            if (m_pDoc->GetCurrentUndo() == step) {
                PopStep(list);
                m_pDoc->SetCurrentUndo(list);
            } else if (m_pDoc->GetCurrentRedo() == step) {
                PopStep(list);
                m_pDoc->SetCurrentRedo(list);
            }
            RevertAborted(step, [this, step] { ApplyUndoRedo(step); });
        } else {
            if (m_pUndo == step)
                PopStep(m_pUndo);
            else if (m_pRedo == step)
                PopStep(m_pRedo);
            RevertAborted(step, [step] { step->Apply(); });
        }
    }
    CPicObj::FreeLostList(1);
    CUndoTransaction::theUndo = nullptr;
    CUndoTransaction::theCurrentPage = nullptr;
    m_currentEditType = 0;
    CollectUpdate();
    if (CZadozuApp* app = GetZadozuApp())
        app->EndBusy();
    ReportAbort(e, documentLevel);
    return 0;
}

// ---- Trimming and dates --------------------------------------------------------------------

void CDocumentPage::FreeTransactions(int keep) {
    CZadozuDoc* savedContext = CPicObj::sDeleteContext;
    CPicObj::sDeleteContext = m_pDoc;
    DeleteTransactions(m_pUndo, keep);
    DeleteTransactions(m_pRedo, 0);
    CPicObj::sDeleteContext = savedContext;
}

void CDocumentPage::ClearPageUndo(CDocumentPage* first, int keep) {
    if (first == nullptr)
        return;
    CZadozuDoc* doc = first->GetZadozuDoc();
    if (doc == nullptr) {
        DeleteTransactions(first->m_pUndo, keep);
        DeleteTransactions(first->m_pRedo, keep);
        return;
    }
    const std::vector<CDocumentPage*>& list = first->IsSymbol() ? doc->GetSymbols() : doc->GetScenes();
    auto it = std::find(list.begin(), list.end(), first);
    if (it == list.end()) {
        DeleteTransactions(first->m_pUndo, keep);
        DeleteTransactions(first->m_pRedo, keep);
        return;
    }
    for (; it != list.end(); ++it) {
        DeleteTransactions((*it)->m_pUndo, keep);
        DeleteTransactions((*it)->m_pRedo, keep);
    }
}

void CDocumentPage::IncrementModTime() {
    m_undoDates.push_back(m_modDate);
    if (TransactionDescriptor(m_currentEditType).GetFlags() & TransactionDescriptor::kModifiesDocument) {
        if (!suppressIncrementModTime)
            m_modDate = CTime::GetCurrentTime();
        BroadcastUsageChange();
    }
}

void CDocumentPage::DecrementModTime() {
    if (m_undoDates.empty())
        return;
    m_modDate = m_undoDates.back();
    m_undoDates.pop_back();
    BroadcastUsageChange();
}

// Undo and redo trade the modification date between the two stacks: the current date goes on
// the one side and the newest of the other becomes current.
void CDocumentPage::SwapModTime(std::vector<CTime>& restoreFrom, std::vector<CTime>& saveTo) {
    saveTo.push_back(m_modDate);
    if (!restoreFrom.empty()) {
        m_modDate = restoreFrom.back();
        restoreFrom.pop_back();
    }
    BroadcastUsageChange();
}

void CDocumentPage::UnincrementModTime() {
    SwapModTime(m_undoDates, m_redoDates);
}

void CDocumentPage::ReincrementModTime() {
    SwapModTime(m_redoDates, m_undoDates);
}

// ---- Undo, redo, repeat --------------------------------------------------------------------

void CDocumentPage::Undo() {
    if (m_scratch || m_pDoc == nullptr)
        return;
    if (m_pDoc->UndoModeIsDocLevel())
        DocUndo();
    else
        PageUndo();
}

void CDocumentPage::Redo() {
    if (m_scratch || m_pDoc == nullptr)
        return;
    if (m_pDoc->UndoModeIsDocLevel())
        DocRedo();
    else
        PageRedo();
}

void CDocumentPage::Repeat() {
    if (m_scratch || m_pDoc == nullptr)
        return;
    // FIXME: the document-level repeat reads the document's own repeat step once the history
    // panel keeps it; both levels read the list of the current mode meanwhile.
    TransactionDescriptor descriptor;
    if (GetNextRepeatDescriptor(descriptor))
        descriptor.Execute(this);
}

void CDocumentPage::UndoRedoStep(CUndoTransaction* step, int mode, EDIT_TYPE type) {
    CStagePlayer* player = m_pDoc->GetStagePlayerManager()->GetPlayer(false);
    if (player != nullptr)
        player->InUndoRedoTransaction(true);
    CDocumentPage* page = step->m_pPage != nullptr ? step->m_pPage : this;
    TransactionBlock block(page);
    try {
        block.BeginTransaction(mode, TransactionDescriptor(type));
        ApplyUndoRedo(step);
    } catch (CException* e) {
        TransactionBlock::GetCurrentTransBlock()->AbortTransaction(e);
        e->Delete();
    }
    TransactionBlock::GetCurrentTransBlock()->EndTransaction();
    if (player != nullptr)
        player->InUndoRedoTransaction(false);
}

void CDocumentPage::PageUndo() {
    if (m_pUndo != nullptr) {
        CUndoTransaction* step = PopStep(m_pUndo);
        UndoRedoStep(step, 1, 2);
        if (m_pUndo != nullptr)
            m_pUndo->m_descriptor.SetHasBeenUndone();
        if (m_pRedo != nullptr) {
            m_pRedo->m_descriptor = step->m_descriptor;
            m_pRedo->m_descriptor.SetHasBeenUndone();
        }
        delete step;
        UnincrementModTime();
        if (m_pUndo != nullptr && m_pUndo->IsPhantom()) {
            Undo();
            return;
        }
    }
    BroadcastToApp(kMsgUndone);
}

void CDocumentPage::PageRedo() {
    if (m_pRedo != nullptr) {
        CUndoTransaction* step = PopStep(m_pRedo);
        UndoRedoStep(step, 2, 3);
        if (m_pUndo != nullptr)
            m_pUndo->m_descriptor = step->m_descriptor;
        delete step;
        ReincrementModTime();
        if (m_pRedo != nullptr && m_pRedo->IsPhantom()) {
            Redo();
            return;
        }
    }
    BroadcastToApp(kMsgRedone);
}

void CDocumentPage::DocUndo() {
    CUndoTransaction* undo = m_pDoc->GetCurrentUndo();
    if (undo == nullptr)
        return;
    CUndoTransaction* step = PopStep(undo);
    m_pDoc->SetCurrentUndo(undo);
    if (step->m_pPage != nullptr)
        UndoRedoStep(step, 1, 2);
    if (CUndoTransaction* newest = m_pDoc->GetCurrentUndo())
        newest->m_descriptor.SetHasBeenUndone();
    if (CUndoTransaction* redo = m_pDoc->GetCurrentRedo()) {
        redo->m_descriptor = step->m_descriptor;
        redo->m_descriptor.SetHasBeenUndone();
    }
    delete step;
    UnincrementModTime();
}

void CDocumentPage::DocRedo() {
    CUndoTransaction* redo = m_pDoc->GetCurrentRedo();
    if (redo == nullptr)
        return;
    CUndoTransaction* step = PopStep(redo);
    m_pDoc->SetCurrentRedo(redo);
    UndoRedoStep(step, 2, 3);
    if (CUndoTransaction* undo = m_pDoc->GetCurrentUndo())
        undo->m_descriptor = step->m_descriptor;
    delete step;
    ReincrementModTime();
}

void CDocumentPage::ApplyUndoRedo(CUndoTransaction* step) {
    CZadozuView* view = m_pDoc != nullptr ? m_pDoc->FindEditWindowZadozuView(0) : nullptr;
    if (view == nullptr || view->PageObj() == nullptr || view->PageObj()->GetOwner() != this) {
        step->Apply();
        return;
    }
    CPicLayer* remembered = view->PageObj()->GetCurrentLayer();
    view->SetTimelineHasFocus(step->m_timelineHadFocus, 1);
    step->Apply();
    if (step->m_activeFrame != view->ActiveFrame())
        view->SetActiveFrame(step->m_activeFrame, 0, true);
    if (step->m_pCurrentLayer != nullptr && step->m_pCurrentLayer != remembered) {
        if (remembered != nullptr)
            remembered->SetActive();
        step->m_pCurrentLayer->SetCurrent();
    }
    view->ResetSelectionList();
    CFrameSelectionIter it(step->m_frameSelections);
    while (CFrameSelection* selection = it.GetNext())
        view->SetSelection(*selection);
}

// ---- History queries -----------------------------------------------------------------------

namespace {

CUndoTransaction* NewestShown(CUndoTransaction* list, bool repeatable) {
    for (CUndoTransaction* step = list; step != nullptr; step = step->m_pOlder)
        if (!step->IsPhantom() && (!repeatable || step->m_descriptor.IsRepeatable()))
            return step;
    return nullptr;
}

int CopyDescriptor(CUndoTransaction* step, TransactionDescriptor& out) {
    if (step == nullptr)
        return 0;
    out = step->m_descriptor;
    return 1;
}

} // namespace

int CDocumentPage::GetNextUndoDescriptor(TransactionDescriptor& out) {
    return CopyDescriptor(NewestShown(m_pUndo, false), out);
}

int CDocumentPage::GetNextRedoDescriptor(TransactionDescriptor& out) {
    return CopyDescriptor(NewestShown(m_pRedo, false), out);
}

int CDocumentPage::GetNextRepeatDescriptor(TransactionDescriptor& out) {
    CUndoTransaction* list = m_pUndo;
    if (m_pDoc != nullptr && m_pDoc->UndoModeIsDocLevel())
        list = m_pDoc->GetCurrentUndo();
    return CopyDescriptor(NewestShown(list, true), out);
}

TransactionDescriptor* CDocumentPage::GetNextRepeatDescriptorForType(EDIT_TYPE type) {
    for (CUndoTransaction* step = m_pUndo; step != nullptr; step = step->m_pOlder)
        if (step->m_descriptor.GetEditType() == type)
            return &step->m_descriptor;
    return nullptr;
}

CUndoTransaction* CDocumentPage::GetLastTransaction() {
    CUndoTransaction* step = m_pUndo;
    while (step != nullptr && step->m_pOlder != nullptr)
        step = step->m_pOlder;
    return step;
}

namespace {

// The steps a history list shows, oldest first.
std::vector<CUndoTransaction*> ShownOldestFirst(CUndoTransaction* newest) {
    std::vector<CUndoTransaction*> steps;
    for (CUndoTransaction* step = newest; step != nullptr; step = step->m_pOlder)
        if (!step->IsPhantom())
            steps.push_back(step);
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// Overwrites only the rows that differ, so that the panel redraws only those.
bool UpdateRows(TransactionDescriptorArray& rows, CUndoTransaction* newest, bool undoSide) {
    const std::vector<CUndoTransaction*> steps = ShownOldestFirst(newest);
    const int oldCount = rows.GetSize();
    const int count = int(steps.size());
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const TransactionDescriptor& descriptor = steps[size_t(i)]->m_descriptor;
        if (i >= oldCount) {
            rows.Add(descriptor);
            if (descriptor.GetEditType() == 3)
                rows[i].SetRedrawState(TransactionDescriptor::kDrawn);
            changed = true;
            continue;
        }
        if (!(rows[i] == descriptor)) {
            rows[i] = descriptor;
            changed = true;
            if (!undoSide && i == 0)
                rows[0].SetRedrawState(TransactionDescriptor::kRedraw);
        }
        if (undoSide) {
            const bool lastOld = i == oldCount - 1;
            const bool newerFollows = i + 1 < count;
            if (lastOld == newerFollows)
                rows[i].SetRedrawState(TransactionDescriptor::kRedraw);
        }
    }
    if (count < oldCount) {
        rows.RemoveAt(count, oldCount - count);
        changed = true;
    }
    return changed;
}

} // namespace

int CDocumentPage::GetUndoDescriptors(TransactionDescriptorArray& undo, TransactionDescriptorArray& redo,
                                      int& out) {
    CUndoTransaction* undoList = m_pUndo;
    CUndoTransaction* redoList = m_pRedo;
    if (m_pDoc != nullptr && m_pDoc->UndoModeIsDocLevel()) {
        undoList = m_pDoc->GetCurrentUndo();
        redoList = m_pDoc->GetCurrentRedo();
    }
    const bool undoChanged = UpdateRows(undo, undoList, true);
    const bool redoChanged = UpdateRows(redo, redoList, false);
    out = 0;
    return undoChanged || redoChanged ? 1 : 0;
}

// ---- Page and editing-context records ------------------------------------------------------

CDocumentPage* CDocumentPage::GetPreviousPage() const {
    if (m_pDoc == nullptr)
        return nullptr;
    const std::vector<CDocumentPage*>& list = IsSymbol() ? m_pDoc->GetSymbols() : m_pDoc->GetScenes();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() || it == list.begin() ? nullptr : *(it - 1);
}

void CDocumentPage::SaveUndo() {
    SaveUndoContext(this, nullptr, kUndoPageProperties);
}

void CDocumentPage::SaveUndoContext(CDocumentPage* context, CPicSymbol* symbol, int callback) {
    if (m_pDoc == nullptr || !m_pDoc->UndoModeIsDocLevel())
        return;
    if (CUndoTransaction* transaction = CUndoTransaction::theUndo) {
        auto* item = new CDocumentPageUndoItem;
        item->m_pPage = this;
        item->m_symbolType = GetSymbolType();
        item->m_pPreviousPage = GetPreviousPage();
        item->m_scale9 = GetScale9();
        item->m_scale9Rect = GetScale9Rect();
        item->m_hasTransformationPoint = m_hasTransformationPoint;
        item->m_transformationPoint = m_transformationPoint;
        item->m_ventrixComponent = IsVentrixComponent();
        item->m_spriteSubclass = IsSpriteSubclass();
        item->m_pContextPage = context;
        item->m_pSymbol = symbol;
        item->m_callback = callback;
        transaction->AddItem(item);
    }
    CLibraryItem::SaveUndo(0);
}

void CDocumentPage::SaveLibItemUndoContext(CDocumentPage* context, const CString& name, int callback) {
    if (m_pDoc == nullptr || !m_pDoc->UndoModeIsDocLevel() || CUndoTransaction::theUndo == nullptr)
        return;
    auto* item = new CDocumentPageUndoItem;
    item->m_pPage = this;
    item->m_name = name;
    item->m_pContextPage = context;
    item->m_callback = callback;
    item->m_pPreviousPage = GetPreviousPage();
    CUndoTransaction::theUndo->AddItem(item);
}
