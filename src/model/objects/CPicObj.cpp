#include "model/objects/CPicObj.h"

#include "app/application/CZadozuApp.h"
#include "app/stage/CStagePlayer.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stageview/CZadozuView.h"
#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/objects/MemoryReserve.h"
#include "model/document/CZadozuDoc.h"
#include "model/geometry/Shape.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CLibraryItem.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicObjUndoItem.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CPicShape.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/JSPicObjData.h"
#include "model/symbols/ConnectionAcceptor.h"
#include "model/symbols/GraphicEffectInstance.h"
#include "publish/components/CPersistentData.h"

#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CPicObj, CObject, 1)

CPicObj* CPicObj::sTheLostList = reinterpret_cast<CPicObj*>(1);
bool CPicObj::sTransformUpdatesStageCore = true;
bool CPicObj::sInvalidateUpdatesStageCore = true;
CZadozuDoc* CPicObj::sDeleteContext = nullptr;
uint32_t CPicObj::sBoundsEpoch = 0;
const int CPicObj::verArray[6][2] = {{1, 5}, {2, 7}, {3, 8}, {4, 8}, {5, 9}, {6, 11}};

namespace {

CZadozuView* ActiveOrTopmostView() {
    CZadozuApp* app = GetZadozuApp();
    if (!app)
        return nullptr;
    return app->GetActiveZadozuView() ? app->GetActiveZadozuView() : app->GetTopmostZadozuView();
}

} // namespace

// The children's answer to one kind of bounds query, kept until anything changes.
struct CPicObj::ChildBoundsCache {
    uint32_t epoch;
    uint32_t shapeEdits;
    int32_t withStrokes;
    int32_t nonEmptyOnly;
    int32_t windowFirst;
    int32_t windowLast;
    int excludeCenter;
    CPicBounds children;

    bool Answers(const CPicBounds& query, int exclude) const {
        return epoch == CPicObj::sBoundsEpoch && shapeEdits == ShapeGlobalEditCount() &&
               withStrokes == query.withStrokes && nonEmptyOnly == query.nonEmptyOnly &&
               windowFirst == query.windowFirst && windowLast == query.windowLast && excludeCenter == exclude;
    }
};

struct CPicObj::Envelope {
    uint8_t mode = 0; // non-zero: the 25-point bezier envelope
    SHAPE shape;
    SPOINT proxy[25] = {};
};

// The first cache lines of an object: the base's links and update and a shape's bounds.
constexpr size_t kPrefetchBytes = 384;

void CheckMem() {
    if (MemIsLow())
        AfxThrowMemoryException();
}

CPicObj::CPicObj(int recordUndo) {
    m_oxbHelper.SetOwner(this);
    MatrixIdentity(&m_savedMatrix);
    if (recordUndo)
        SaveUndo(kUndoAdded);
}

CPicObj::~CPicObj() {
    ++sBoundsEpoch;
    if (m_pConnectionAcceptor && CPicPage::s_currentlySerializingPicPage)
        CPicPage::s_currentlySerializingPicPage->ForgetConnectionAcceptor(m_pConnectionAcceptor);
    if (CZadozuDoc* doc = OwnerDoc())
        doc->GetStagePlayerManager()->DeleteObject(this);
    else if (sDeleteContext)
        sDeleteContext->GetStagePlayerManager()->DeleteObject(this);
    while (m_pObserverLinks)
        m_pObserverLinks->Unlink();
    UnlinkFromSiblings();
    m_pParent = nullptr;
    while (m_pFirstChild)
        delete m_pFirstChild;
    if (IsOnLostList()) {
        for (CPicObj** link = &sTheLostList; *link != reinterpret_cast<CPicObj*>(1);
             link = &(*link)->m_pLostNext) {
            if (*link == this) {
                *link = m_pLostNext;
                break;
            }
        }
        m_pLostNext = nullptr;
    }
    delete m_pJSData;
    delete m_pJSDataDOM2;
    if (m_pEnvelope) {
        ShapeFree(&m_pEnvelope->shape);
        delete m_pEnvelope;
    }
    WarnDocumentOfDeletion();
}

void CPicObj::UnlinkFromSiblings() {
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else if (m_pParent && m_pParent->m_pFirstChild == this)
        m_pParent->m_pFirstChild = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    else if (m_pParent && m_pParent->m_pLastChild == this)
        m_pParent->m_pLastChild = m_pPrev;
    m_pPrev = nullptr;
    m_pNext = nullptr;
}

void CPicObj::WarnDocumentOfDeletion() {
    CZadozuDoc* doc = OwnerDoc();
    if (!doc)
        if (CZadozuView* view = ActiveOrTopmostView())
            doc = view->GetDocument();
    if (doc)
        doc->WarnObjectDeleted(this);
}

CPicObj* CPicObj::GetRoot() {
    CPicObj* root = this;
    while (root->m_pParent)
        root = root->m_pParent;
    return root;
}

CDocumentPage* CPicObj::OwnerPage() {
    CPicObj* root = GetRoot();
    return root->IsPicPage() ? static_cast<CPicPage*>(root)->GetOwner() : nullptr;
}

CZadozuDoc* CPicObj::OwnerDoc() {
    CDocumentPage* page = OwnerPage();
    return page ? page->GetZadozuDoc() : nullptr;
}

CPicLayer* CPicObj::OwnerLayer() {
    for (CPicObj* obj = m_pParent; obj; obj = obj->m_pParent)
        if (obj->IsPicLayer())
            return static_cast<CPicLayer*>(obj);
    return nullptr;
}

bool CPicObj::SaveUndo(int kind) {
    if (!CUndoTransaction::theUndo || CUndoTransaction::m_undoDisabled)
        return false;
    // Only before an undo item is made: the check asks the system for its free memory.
    CheckMem();
    // Once per transaction, and once per merged run of transactions, which shares one id.
    if (kind == kUndoChanged && m_undoId == CUndoTransaction::theUndoId)
        return false;
    CZadozuDoc* doc = OwnerDoc();
    if (doc == nullptr)
        if (CZadozuApp* app = GetZadozuApp()) {
            CZadozuView* view =
                app->GetActiveZadozuView() ? app->GetActiveZadozuView() : app->GetTopmostZadozuView();
            doc = view != nullptr ? view->GetDocument() : nullptr;
        }
    CDocumentPage* page = CUndoTransaction::theCurrentPage;
    if (doc != nullptr && page != nullptr && page->GetZadozuDoc() != doc)
        return false;
    Invalidate(kInvalChild);
    m_flags |= kUndoRecorded;
    m_undoId = CUndoTransaction::theUndoId;
    if (IsMotionObjectPath())
        return false;
    auto* item = new CPicObjUndoItem(doc);
    item->m_pObj = this;
    item->m_flags = uint8_t(m_flags & (kSelected | kLocked | kBackground | kFloating));
    item->m_pParent = m_pParent;
    item->m_pPrev = m_pPrev;
    item->m_pNext = m_pNext;
    item->m_pFirstChild = m_pFirstChild;
    item->m_pLastChild = m_pLastChild;
    item->m_kind = uint8_t(kind);
    item->m_center = m_center;
    CUndoTransaction::theUndo->AddItem(item);
    return true;
}

// Tree.

void CPicObj::AddChild(CPicObj* child, int mode, CPicObj* reference) {
    if (!child || child == this)
        return;
    // FIXME: tweenable children join motion and pose spans once objects can be tweened; no
    // object answers IsTweenable or CanApplyIK yet.
    ++sBoundsEpoch;
    child->SaveUndo(kUndoChanged);
    child->SetParent(this);
    switch (mode) {
    case kAddTop:
        child->m_pNext = m_pFirstChild;
        break;
    case kAddBottom:
        child->m_pPrev = m_pLastChild;
        break;
    case kAddAbove:
        child->m_pNext = reference;
        child->m_pPrev = reference ? reference->m_pPrev : nullptr;
        break;
    case kAddBelow:
        child->m_pPrev = reference;
        child->m_pNext = reference ? reference->m_pNext : nullptr;
        break;
    default:
        break;
    }
    if (child->m_pPrev) {
        child->m_pPrev->SaveUndo(kUndoChanged);
        child->m_pPrev->m_pNext = child;
    } else {
        SaveUndo(kUndoChanged);
        m_pFirstChild = child;
    }
    if (child->m_pNext) {
        child->m_pNext->SaveUndo(kUndoChanged);
        child->m_pNext->m_pPrev = child;
    } else {
        SaveUndo(kUndoChanged);
        m_pLastChild = child;
    }
    ChildAdded(child);
}

void CPicObj::ChildAdded(CPicObj* child) {
    child->Invalidate(kInvalAdded);
    if (m_flags & kStageVisited)
        if (CZadozuDoc* doc = OwnerDoc())
            doc->GetStagePlayerManager()->CacheObjectAdded(child);
}

CPicObj* CPicObj::Orphan() {
    if (!m_pParent)
        return nullptr;
    ++sBoundsEpoch;
    SaveUndo(kUndoChanged);
    m_pParent->ChildRemoved(this);
    if (m_pPrev)
        m_pPrev->SaveUndo(kUndoChanged);
    if (m_pNext)
        m_pNext->SaveUndo(kUndoChanged);
    if (!m_pPrev || !m_pNext)
        m_pParent->SaveUndo(kUndoChanged);
    UnlinkFromSiblings();
    SetParent(nullptr);
    return this;
}

void CPicObj::ChildRemoved(CPicObj* child) {
    child->Invalidate(kInvalSelf);
    child->CalcUpdate(&m_update);
    if (CZadozuDoc* doc = OwnerDoc())
        doc->GetStagePlayerManager()->RemoveChild(this, child);
}

void CPicObj::NotifyClear() {
    std::vector<CObserverLink*> links;
    for (CObserverLink* link = m_pObserverLinks; link; link = link->GetNext())
        links.push_back(link);
    for (CObserverLink* link : links) {
        // A view may unlink itself, or others, while it is told.
        bool stillLinked = false;
        for (CObserverLink* l = m_pObserverLinks; l && !stillLinked; l = l->GetNext())
            stillLinked = l == link;
        if (stillLinked && link->GetView())
            link->GetView()->ObjectCleared(this);
    }
}

void CPicObj::Clear() {
    if (!m_opaqueChildren)
        for (CPicObj* child = m_pFirstChild; child;) {
            CPicObj* next = child->m_pNext;
            child->Clear();
            child = next;
        }
    if (!ChangedConnectionTracker::s_outerMostChangedConnectionTracker &&
        ConnectionInitiator::HasConnections(m_pConnectionInitiator)) {
        ChangedConnectionTracker tracker;
        // FIXME: connections are repaired once objects can be connected.
    }
    WarnDocumentOfDeletion();
    NotifyClear();
    // Inside a recording transaction the deletion's undo item takes the object.
    if (SaveUndo(kUndoDeleted)) {
        Orphan();
        Invalidate(kInvalSelf);
    } else if (!OwnerDoc()) {
        Orphan();
        Invalidate(kInvalSelf);
        OnDelete();
    } else {
        OnDelete();
        Orphan();
        Invalidate(kInvalSelf);
    }
}

void CPicObj::OnDelete() {
    if (CZadozuDoc* doc = OwnerDoc())
        doc->m_deletedObjects.Add(this);
    else
        delete this;
}

// Flags.

bool CPicObj::SetSelected(bool on) {
    if (on)
        m_flags |= kSelected;
    else
        m_flags &= ~kSelected;
    return on;
}

void CPicObj::Select(bool wanted, bool quiet) {
    if (m_flags & kLocked)
        wanted = false;
    if (IsSelected() == wanted)
        return;
    StSwitchOff stage(sInvalidateUpdatesStageCore);
    if (!quiet) {
        SaveUndo(kUndoChanged);
        Invalidate(kInvalSelf);
    }
    SetSelected(wanted);
    CPicLayer* layer = OwnerLayer();
    if (!quiet && wanted && layer && !layer->IsCurrent() && !layer->IsScreenLayer())
        layer->SetCurrent();
    if (CDocumentPage* page = OwnerPage()) {
        page->SetSelectionChangedNotificationState(true);
        if (!quiet && layer)
            if (CZadozuDoc* doc = page->GetZadozuDoc())
                doc->GetStagePlayerManager()->SelectObject(this, wanted);
    }
}

void CPicObj::Lock(int locked, int background) {
    const bool lockedNow = (m_flags & kLocked) != 0;
    const bool backgroundNow = (m_flags & kBackground) != 0;
    if (lockedNow == (locked != 0) && backgroundNow == (background != 0))
        return;
    StSwitchOff stage(sInvalidateUpdatesStageCore);
    SaveUndo(kUndoChanged);
    Invalidate(kInvalSelf);
    m_flags = (m_flags & ~(kLocked | kBackground)) | (locked ? kLocked : 0) | (background ? kBackground : 0);
    if (locked) {
        m_flags &= ~kSelected;
        CZadozuDoc* doc = OwnerDoc();
        if (doc && OwnerLayer())
            doc->GetStagePlayerManager()->SelectObject(this, false);
    }
}

void CPicObj::SetFloater(int on) {
    if (((m_flags & kFloating) != 0) == (on != 0))
        return;
    SaveUndo(kUndoChanged);
    Invalidate(kInvalSelf);
    m_flags ^= kFloating;
    if (CZadozuDoc* doc = OwnerDoc())
        doc->GetStagePlayerManager()->SetFloater(this);
}

bool CPicObj::IsFloaterGroup() {
    if (IsFloater() || !IsPicShape())
        return false;
    for (CPicObj* child = m_pFirstChild; child; child = child->m_pNext)
        if (!child->IsPicShape() || !child->IsFloater())
            return false;
    return true;
}

bool CPicObj::GetMultiPicObj() {
    return (m_drawingObjectKind & 1) && IsFloaterGroup();
}

// Centre.

void CPicObj::GetCenter(SPOINT* out) {
    if (IsCenterSet()) {
        *out = m_center;
        return;
    }
    SRECT frame;
    GetFrame(&frame);
    RectCenter(&frame, out);
}

void CPicObj::SetCenter(SPOINT* pt) {
    const SPOINT wanted = pt ? *pt : SPOINT{kCenterUnset, kCenterUnset};
    if (wanted.x == m_center.x && wanted.y == m_center.y)
        return;
    SaveUndo(kUndoChanged);
    Invalidate(kInvalSelf);
    m_center = wanted;
}

void CPicObj::ResetCenter() {
    SetCenter(nullptr);
}

void CPicObj::GetXformCenter(SPOINT* out) {
    if (IsCenterSet()) {
        MATRIX m, inverse;
        GetMatrix(&m);
        MatrixInvert(&m, &inverse);
        MatrixTransformPoint(&inverse, &m_center, out);
        return;
    }
    CPicBounds bounds;
    GetRawBounds(&bounds);
    RectCenter(&bounds.rect, out);
}

void CPicObj::SetXformCenter(SPOINT* pt) {
    if (!pt) {
        SetCenter(nullptr);
        return;
    }
    MATRIX m;
    GetMatrix(&m);
    SPOINT parent;
    MatrixTransformPoint(&m, pt, &parent);
    SetCenter(&parent);
}

void CPicObj::stageCenterPoint(SPOINT* out) {
    StSwitchOff stage(sInvalidateUpdatesStageCore);
    GetCenter(out);
}

void CPicObj::Transform(MATRIX* m, int how) {
    if (!m_opaqueChildren)
        for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
            child->Transform(m, how);
    // FIXME: an armature container keeps its centre between poses once armatures exist.
    if (IsCenterSet()) {
        SaveUndo(kUndoChanged);
        MatrixTransformPoint(m, &m_center, &m_center);
    }
}

void CPicObj::PreTransform(MATRIX* m, int how) {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->PreTransform(m, how);
}

int CPicObj::BreakApart(int) {
    return 0;
}

// Bounds.

void CPicObj::GetBounds(CPicBounds* bounds, int excludeCenter, int) {
    if (!m_opaqueChildren && m_pLastChild && (m_flags & kUpdatePending)) {
        // While an edit is under way, a descendant may change after it has invalidated.
        for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
            child->GetBounds(bounds, excludeCenter, 1);
    } else if (!m_opaqueChildren && m_pLastChild) {
        // Keyframes and groups of thousands of objects are asked again and again between edits.
        if (!m_pChildBounds || !m_pChildBounds->Answers(*bounds, excludeCenter)) {
            if (!m_pChildBounds)
                m_pChildBounds = std::make_unique<ChildBoundsCache>();
            ChildBoundsCache& cache = *m_pChildBounds;
            cache.children.SetEmpty();
            cache.children.withStrokes = bounds->withStrokes;
            cache.children.nonEmptyOnly = bounds->nonEmptyOnly;
            cache.children.reserved = bounds->reserved;
            cache.children.windowFirst = bounds->windowFirst;
            cache.children.windowLast = bounds->windowLast;
            for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
                child->GetBounds(&cache.children, excludeCenter, 1);
            cache.epoch = sBoundsEpoch;
            cache.shapeEdits = ShapeGlobalEditCount();
            cache.withStrokes = bounds->withStrokes;
            cache.nonEmptyOnly = bounds->nonEmptyOnly;
            cache.windowFirst = bounds->windowFirst;
            cache.windowLast = bounds->windowLast;
            cache.excludeCenter = excludeCenter;
        }
        bounds->Add(&m_pChildBounds->children.rect, m_pChildBounds->children.firstFrame,
                    m_pChildBounds->children.lastFrame);
    }
    if (!IsCenterSet() || !bounds->withStrokes || excludeCenter || bounds->nonEmptyOnly)
        return;
    // FIXME: objects in motion or armature spans add their animated centre once spans exist.
    SRECT point;
    RectSetPoint(&m_center, &point);
    bounds->Add(&point);
}

void CPicObj::GetRawBounds(CPicBounds* bounds) {
    if (!m_opaqueChildren)
        for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev) {
            CPicBounds childBounds;
            childBounds.firstFrame = bounds->firstFrame;
            childBounds.lastFrame = bounds->lastFrame;
            childBounds.withStrokes = bounds->withStrokes;
            childBounds.windowFirst = bounds->windowFirst;
            childBounds.windowLast = bounds->windowLast;
            child->GetBounds(&childBounds, 0, 1);
            if (childBounds.IsEmpty())
                continue;
            MATRIX m, inverse;
            GetMatrix(&m);
            MatrixInvert(&m, &inverse);
            SRECT r;
            MatrixTransformRect(&inverse, &childBounds.rect, &r);
            bounds->Add(&r, childBounds.firstFrame, childBounds.lastFrame);
        }
    if (IsCenterSet() && bounds->withStrokes) {
        SPOINT c;
        GetXformCenter(&c);
        SRECT point;
        RectSetPoint(&c, &point);
        bounds->Add(&point);
    }
}

void CPicObj::GetExtents(SRECT* out) {
    CPicBounds bounds;
    GetBounds(&bounds, 1, 0);
    *out = bounds.rect;
}

void CPicObj::GetFrame(SRECT* out) {
    CPicBounds bounds;
    bounds.withStrokes = 0;
    GetBounds(&bounds, 0, 0);
    *out = bounds.rect;
}

SRECT CPicObj::PIGetRect() {
    SRECT r;
    GetFrame(&r);
    return r;
}

void CPicObj::GetEffectBounds(CPicBounds* bounds, MATRIX* m) {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->GetEffectBounds(bounds, m);
}

void CPicObj::GetPerspectiveBounds(CPicBounds* bounds, Matrix3D* m) {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->GetPerspectiveBounds(bounds, m);
}

void CPicObj::GetShapeBounds(CPicBounds* bounds) {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->GetShapeBounds(bounds);
}

bool CPicObj::HasTransformableChildObjects() {
    for (CPicObj* child = m_pFirstChild; child; child = child->m_pNext) {
        CPicBounds bounds;
        child->GetBounds(&bounds, 0, 1);
        if (!bounds.IsEmpty())
            return true;
    }
    return false;
}

namespace {

// Whether some child, asked bottom to top, answers true.
template <class Ask> bool AnyChildBottomUp(CPicObj* last, Ask ask) {
    for (CPicObj* child = last; child; child = child->GetPrev())
        if (ask(child))
            return true;
    return false;
}

} // namespace

bool CPicObj::HasFilterInside() {
    return AnyChildBottomUp(m_pLastChild, [](CPicObj* child) { return child->HasFilterInside(); });
}

bool CPicObj::Has3DInside(bool first) {
    return AnyChildBottomUp(m_pLastChild, [first](CPicObj* child) { return child->Has3DInside(first); });
}

bool CPicObj::CanLaunchAndEdit() {
    return AnyChildBottomUp(m_pLastChild, [](CPicObj* child) { return child->CanLaunchAndEdit(); });
}

bool CPicObj::HasHiddenLayer() {
    return AnyChildBottomUp(m_pLastChild, [](CPicObj* child) { return child->HasHiddenLayer(); });
}

void CPicObj::GetScale9Info(bool* has, bool* second, bool* third) {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev) {
        child->GetScale9Info(has, second, third);
        if ((second && *second) || (third && *third))
            return;
    }
}

void CPicObj::SwapMedia(CZadozuDoc* destination, int mode) {
    // FIXME: text-layout texts become classic texts for older targets once texts exist.
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->SwapMedia(destination, mode);
}

void CPicObj::ClearHiddenLayerBitMap() {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->ClearHiddenLayerBitMap();
}

bool CPicObj::GetObjectsInTree(TVectorOfPicObj& out) {
    out.Add(this);
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->GetObjectsInTree(out);
    return true;
}

void CPicObj::SelectLibraryItemsUsedInTree(std::vector<CLibraryItem*>* items, void* folders, int itemID) {
    CLibraryItem* item = FindInLibrary();
    if (item && !item->IsSelected()) {
        item->Select(1);
        if (items)
            items->push_back(item);
    }
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->SelectLibraryItemsUsedInTree(items, folders, itemID);
}

void CPicObj::BuildPinDisplayList(TVectorOfPicObj& out) {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev) {
        if (child->IsScreenObj() && child->GetPinDisplay())
            continue;
        child->BuildPinDisplayList(out);
    }
}

void CPicObj::Snap(SnapRecord* record) {
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->Snap(record);
}

bool CPicObj::HitTest(CPicHitTest* test) {
    for (CPicObj* child = m_pFirstChild; child; child = child->m_pNext)
        if (child->HitTest(test))
            return true;
    return false;
}

int CPicObj::PathCompare(const std::vector<SPOINT>& path) {
    // FIXME: with contact-sensitive selection, masked and guide layers' partial answers are
    // ignored once layers report them.
    int answer = 0;
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev) {
        answer |= child->PathCompare(path);
        if (answer == 3)
            break;
    }
    return answer;
}

bool CPicObj::CheckCycle(CDocumentPage* page) {
    for (CPicObj* child = m_pFirstChild; child; child = child->m_pNext)
        if (child->CheckCycle(page))
            return true;
    return false;
}

int CPicObj::GetMatrix(MATRIX* out) {
    MatrixIdentity(out);
    return 0;
}

void CPicObj::GetSnapTransform(bool active, SPOINT*, int* mode, CPicBounds* bounds, MATRIX* m) {
    if (!active)
        return;
    SRECT frame;
    GetFrame(&frame);
    if (*mode == 1) {
        const SRECT& r = bounds->rect;
        SRECT target{0, frame.ymax - frame.ymin, 0, r.ymax - r.ymin};
        MATRIX map, flip, rotate, move;
        MatrixMap(&r, &target, &map);
        MatrixIdentity(&flip);
        flip.d = -0x10000;
        MatrixIdentity(&rotate);
        MatrixRotate(90 << 16, &rotate);
        MatrixTranslate(frame.xmin, frame.ymin, &move);
        MatrixConcat(&map, &flip, m);
        MatrixConcat(m, &rotate, m);
        MatrixConcat(m, &move, m);
    } else {
        const SRECT& r = bounds->rect;
        SRECT target{frame.xmin, frame.xmin + (r.xmax - r.xmin), frame.ymin, frame.ymin + (r.ymax - r.ymin)};
        MatrixMap(&r, &target, m);
    }
    *mode = 0;
}

bool CPicObj::IsTabOrderOn() {
    CZadozuDoc* doc = OwnerDoc();
    return doc ? doc->m_bTabOrderOn : true;
}

StagePicObject* CPicObj::stageFirstChild() {
    m_flags |= kStageVisited;
    if (m_pLastChild)
        m_pLastChild->m_flags |= kStageVisited;
    return m_pLastChild;
}

StagePicObject* CPicObj::stageNextSibling() {
    m_flags |= kStageVisited;
    if (m_pPrev)
        m_pPrev->m_flags |= kStageVisited;
    return m_pPrev;
}

void CPicObj::RecordSelf(CStagePlayer* player) {
    if (player)
        player->AddChild(m_pParent, this, m_pNext);
}

bool CPicObj::UpdateSelf(CStagePlayer* player) {
    if (player)
        player->RefreshObject(this, 0);
    return true;
}

void CPicObj::DragSelf(CStagePlayer* player, MATRIX* drag, bool animated) {
    // A child that refers back to an object being dragged must not drag it again.
    if (!player || (m_flags & kDragging))
        return;
    m_flags |= kDragging;
    // FIXME: objects of motion and armature spans drag their in-between transform once spans exist.
    MATRIX m;
    GetMatrix(&m);
    MatrixConcat(&m, drag, &m);
    player->UpdateTransform(this, &m);
    if (!m_opaqueChildren)
        for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
            child->DragSelf(player, drag, animated);
    m_flags &= ~kDragging;
}

// Time.

int CPicObj::CalcLocalFrameNum(int frame) {
    return m_pParent ? m_pParent->CalcLocalFrameNum(frame) : frame;
}

int CPicObj::NextChange(int frame) {
    int next = kFrameAfter;
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev) {
        const int answer = child->NextChange(frame);
        if (answer <= frame + 1)
            return answer;
        if (answer < next)
            next = answer;
    }
    return next;
}

bool CPicObj::FrameEqual(int a, int b) {
    if (a > b)
        std::swap(a, b);
    return b < NextChange(a);
}

// Invalidation.

bool CPicObj::TracksUpdates() {
    if (!m_pParent)
        return false;
    CZadozuDoc* doc = OwnerDoc();
    return !doc || doc->m_bUpdatesAllowed;
}

void CPicObj::MarkNeedsResolve() {
    for (CPicObj* obj = this; obj; obj = obj->m_pParent) {
        if (obj->m_flags & kNeedsResolve)
            return;
        obj->m_flags |= kNeedsResolve;
    }
}

void CPicObj::Invalidate(int kind) {
    ++sBoundsEpoch;
    switch (kind) {
    case kInvalSelf:
        if (!(m_flags & kExtentsRecorded)) {
            if (TracksUpdates()) {
                SRECT extents;
                GetExtents(&extents);
                InvalidateAdjustBounds(&extents);
                m_update.Add(&extents, 0, kFrameAfter);
            }
            m_flags |= kExtentsRecorded;
            if (m_pParent)
                m_pParent->Invalidate(kInvalChild);
            m_flags |= kUpdatePending;
        }
        if (sInvalidateUpdatesStageCore)
            if (CZadozuDoc* doc = OwnerDoc())
                doc->GetStagePlayerManager()->CacheChangedObjects(this, true);
        break;
    case kInvalChild:
        if (m_flags & kUpdatePending)
            break;
        m_flags |= kUpdatePending;
        if (IsSelected() && m_pFirstChild)
            Invalidate(kInvalSelf);
        else if (m_pParent)
            m_pParent->Invalidate(kInvalChild);
        break;
    case kInvalAdded:
        m_flags |= kExtentsRecorded;
        if (TracksUpdates())
            m_update.Clear();
        if (m_pParent)
            m_pParent->Invalidate(kInvalChild);
        break;
    default:
        break;
    }
    MarkNeedsResolve();
}

void CPicObj::InvalidateFlag(int bits) {
    if (!(m_flags & kUpdatePending))
        Invalidate(kInvalChild);
    m_update.changeFlags |= static_cast<uint16_t>(bits);
}

void CPicObj::CalcUpdateSelf() {
    if (m_flags & kUpdatePending) {
        // An edit costs what changed: children that were not invalidated have nothing to add. A
        // keyframe of a hundred thousand shapes is far larger than the processor's caches, so the
        // next object is fetched while this one is looked at.
        for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev) {
            if (CPicObj* next = child->m_pPrev)
                for (size_t line = 0; line < kPrefetchBytes; line += 64)
                    __builtin_prefetch(reinterpret_cast<const char*>(next) + line);
            if (child->m_flags & (kUpdatePending | kExtentsRecorded | kUndoRecorded))
                child->CalcUpdate(&m_update);
        }
        m_flags &= ~kUpdatePending;
    }
    if (m_flags & kExtentsRecorded) {
        SRECT extents;
        GetExtents(&extents);
        if (!RectIsEmpty(&extents) && (extents.xmin != extents.xmax || extents.ymin != extents.ymax))
            RectInset(-6, &extents);
        m_update.Add(&extents, 0, kFrameAfter);
        m_flags &= ~kExtentsRecorded;
    }
}

void CPicObj::CalcUpdate(CPicUpdate* outer) {
    CalcUpdateSelf();
    for (CObserverLink* link = m_pObserverLinks; link; link = link->GetNext())
        if (link->GetValue() && link->GetView())
            link->GetView()->Invalidate(&m_update, this);
    if (outer)
        outer->Add(&m_update);
    m_update.Clear();
    m_flags &= ~kUndoRecorded;
}

void CPicObj::Resolve() {
    if (!(m_flags & kNeedsResolve))
        return;
    m_flags &= ~kNeedsResolve;
    for (CPicObj* child = m_pLastChild; child; child = child->m_pPrev)
        child->Resolve();
}

// Script wrappers.

void CPicObj::SetJSPicObjData(JSPicObjData* data) {
    if (data != m_pJSData)
        delete m_pJSData;
    m_pJSData = data;
}

void CPicObj::SetJSPicObjDataInDOM2(JSPicObjData* data) {
    if (data != m_pJSDataDOM2)
        delete m_pJSDataDOM2;
    m_pJSDataDOM2 = data;
}

void CPicObj::ReassignJSPicObjData(CPicObj* other) {
    if (!other || other == this)
        return;
    other->SetJSPicObjData(m_pJSData);
    m_pJSData = nullptr;
}

void CPicObj::ReassignJSPicObjDataInDOM2(CPicObj* other) {
    if (!other || other == this)
        return;
    other->SetJSPicObjDataInDOM2(m_pJSDataDOM2);
    m_pJSDataDOM2 = nullptr;
}

// Envelope.

SHAPE* CPicObj::GetEnvelopeShape() const {
    return m_pEnvelope ? &m_pEnvelope->shape : nullptr;
}

bool CPicObj::GetProxyEnvelopePoints(SPOINT* out, bool all25) const {
    if (!m_pEnvelope || !out)
        return false;
    std::memcpy(out, m_pEnvelope->proxy, sizeof(SPOINT) * (all25 ? 25 : 4));
    return true;
}

void CPicObj::SetProxyEnvelopePoints(const SPOINT* in, bool all25) {
    if (!in)
        return;
    if (!m_pEnvelope) {
        m_pEnvelope = new Envelope;
        m_pEnvelope->mode = all25 ? 1 : 0;
    }
    std::memcpy(m_pEnvelope->proxy, in, sizeof(SPOINT) * (all25 ? 25 : 4));
}

namespace {

SHAPE* GeometryOf(CPicObj* obj) {
    return obj->IsPicShape() ? static_cast<CPicShape*>(obj)->GetShape() : nullptr;
}

} // namespace

void CPicObj::ClearEnvelope(int which) {
    if (!m_pEnvelope)
        return;
    if ((which == 0 && m_pEnvelope->mode == 0) || (which == 1 && m_pEnvelope->mode != 0))
        return;
    if (SHAPE* geometry = GeometryOf(this))
        ShapeChange(geometry);
    ShapeFree(&m_pEnvelope->shape);
    delete m_pEnvelope;
    m_pEnvelope = nullptr;
}

void CPicObj::SetEnvelopeShape(SHAPE* shape, bool bezier) {
    if (!(m_drawingObjectKind & 1) || !IsFloaterGroup() || !shape)
        return;
    if (SHAPE* geometry = GeometryOf(this))
        ShapeChange(geometry);
    if (!m_pEnvelope) {
        m_pEnvelope = new Envelope;
        m_pEnvelope->mode = bezier ? 1 : 0;
    }
    ShapeInit(&m_pEnvelope->shape, nullptr);
    ShapeMerge(shape, &m_pEnvelope->shape, 0);
}

void CPicObj::DeleteSpecialFillStroke(bool keepStroke, bool, bool dropFills) {
    SHAPE* geometry = GeometryOf(this);
    if (!geometry)
        return;
    auto special = [&](int lineIndex) {
        SHAPE_LINE line;
        return ShapeGetLine(geometry, lineIndex, &line) && (line.flags & 0x30);
    };
    auto ordinaryFill = [&](int fillIndex) {
        SHAPE_FILL fill;
        return ShapeGetFill(geometry, fillIndex, &fill) && !(fill.flags & 0x04);
    };
    int keptLine = 0;
    if (keepStroke)
        for (const SHAPE_EDGE& e : geometry->edges)
            if ((e.line & 0x7FFF) && !special(e.line & 0x7FFF)) {
                keptLine = e.line & 0x7FFF;
                break;
            }
    std::vector<SHAPE_EDGE> kept;
    bool changed = false;
    for (SHAPE_EDGE e : geometry->edges) {
        if (special(e.line & 0x7FFF)) {
            changed = true;
            if (!ordinaryFill(e.fill0) && !ordinaryFill(e.fill1))
                continue;
            e.line = static_cast<uint16_t>(keptLine);
        }
        if (dropFills) {
            SHAPE_FILL fill;
            for (uint16_t* side : {&e.fill0, &e.fill1})
                if (ShapeGetFill(geometry, *side, &fill) && (fill.flags & 0x04)) {
                    *side = 0;
                    changed = true;
                }
        }
        kept.push_back(e);
    }
    if (changed) {
        ShapeChange(geometry);
        ShapeInvalidateAll(geometry);
        geometry->edges.swap(kept);
    }
    ShapeSimplify(geometry);
}

// Persistent data.

void CPicObj::AddPersistentDataItem(CPersistentDataItem* item) {
    if (!item || !ObjSupportsPersistentData())
        return;
    RemovePersistentDataItem(item->GetName());
    if (!GetPersistentData())
        SetPersistentData(new CPersistentData);
    if (CUndoTransaction::theUndo)
        CUndoTransaction::theUndo->AddItem(new CAddDataUndoItem(this, item->GetName(), item));
    GetPersistentData()->RemoveDataItem(item->GetName(), 0);
    GetPersistentData()->AddDataItem(item);
}

void CPicObj::RemovePersistentDataItem(const CString& name) {
    CPersistentData* data = ObjSupportsPersistentData() ? GetPersistentData() : nullptr;
    CPersistentDataItem* item = data ? data->GetDataItem(name) : nullptr;
    if (!item)
        return;
    data->RemoveDataItem(name, 0);
    if (CUndoTransaction::theUndo)
        CUndoTransaction::theUndo->AddItem(new CRemoveDataUndoItem(this, item));
    else
        delete item;
}
