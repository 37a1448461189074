#include "model/objects/CPicPage.h"

#include "app/application/CZadozuApp.h"
#include "app/publishsettings/CPublishProfilesDocument.h"
#include "app/stage/CStagePlayerManager.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/CStringZ.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"
#include "model/symbols/CPicSymbol.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPicPage, CPicObj, 1)

const SRGB gLayerColor[8] = {
    {0x4F, 0x80, 0xFF, 0xFF}, {0xFF, 0x4F, 0x4F, 0xFF}, {0x4F, 0xFF, 0x4F, 0xFF}, {0x99, 0x33, 0xCC, 0xFF},
    {0xFF, 0x80, 0x0A, 0xFF}, {0xFF, 0x4F, 0xFF, 0xFF}, {0x4F, 0xFF, 0xFF, 0xFF}, {0x80, 0x80, 0x80, 0xFF},
};

namespace {

CPicLayer* AsLayer(CPicObj* obj) { return static_cast<CPicLayer*>(obj); }

// Runs an edit in a transaction on the page's owner; a framework exception aborts it and is not
// passed on.
template <class Fn> void InTransaction(CDocumentPage* owner, int editType, Fn fn) {
    TransactionBlock block(owner);
    block.BeginTransaction(0x100, TransactionDescriptor(editType));
    try {
        fn();
    } catch (CException* e) {
        block.AbortTransaction(e);
        e->Delete();
    }
    block.EndTransaction();
}

bool IsGroupKind(const CPicLayer* layer) { return layer->IsFolder() || layer->IsGuideLayer() || layer->IsClipper(); }

} // namespace

CPicPage::CPicPage() = default;

CPicPage::~CPicPage() {
    if (m_pOwner != nullptr) {
        if (CZadozuDoc* doc = m_pOwner->GetZadozuDoc())
            if (CStagePlayerManager* manager = doc->GetStagePlayerManager())
                manager->DeleteObject(this);
        m_pOwner->ForgetTimeline(this);
    }
}

// ---- Layers --------------------------------------------------------------------------------

int CPicPage::GetNumLayers() const {
    int count = 0;
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext())
        ++count;
    return count;
}

CPicLayer* CPicPage::GetLayerFromIndex(int index) const {
    if (index < 0)
        return nullptr;
    CPicObj* walk = GetFirstChild();
    for (; walk != nullptr && index > 0; --index)
        walk = walk->GetNext();
    return AsLayer(walk);
}

int CPicPage::GetLayerIndex(const CPicLayer* layer) const {
    int index = 0;
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext(), ++index)
        if (walk == layer)
            return index;
    return -1;
}

CPicLayer* CPicPage::GetCurrentLayer() const {
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext())
        if (AsLayer(walk)->IsCurrent())
            return AsLayer(walk);
    return nullptr;
}

namespace {

// Some layer selected as a whole has the state, or some other layer lacks it.
bool CanSetOthers(const CPicPage& page, CFrameSelectionList* list, bool (CPicLayer::*state)() const) {
    if (list == nullptr)
        return false;
    for (CPicObj* walk = page.GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
        CPicLayer* layer = AsLayer(walk);
        if (list->IsLayerSelected(layer) ? (layer->*state)() : !(layer->*state)())
            return true;
    }
    return false;
}

} // namespace

bool CPicPage::CanHideOthers(CFrameSelectionList* list) const { return CanSetOthers(*this, list, &CPicLayer::IsHidden); }

bool CPicPage::CanLockOthers(CFrameSelectionList* list) const {
    return CanSetOthers(*this, list, &CPicLayer::IsLayerLocked);
}

bool CPicPage::CanDuplicateLayers(CFrameSelectionList* list) const {
    if (list == nullptr || !list->HasSelection())
        return true;
    CFrameSelection first;
    list->WinGetItem(0, &first);
    if (first.layer == nullptr || !(first.layer->IsAttachedToGuide() || first.layer->IsAttachedToMask()))
        return true;
    CFrameSelectionConstIter it(*list);
    while (const CFrameSelection* entry = it.GetNext())
        if (entry->layer != nullptr && IsGroupKind(entry->layer))
            return false;
    return true;
}

CLibraryItem* CPicPage::FindInLibrary() {
    if (m_pOwner == nullptr || m_pOwner->m_pInstances == nullptr)
        return nullptr;
    const int type = m_pOwner->GetSymbolType();
    if (!m_pOwner->IsSymbol() && type != CDocumentPage::kButton && type != CDocumentPage::kMovieClip)
        return nullptr;
    return m_pOwner->m_pInstances->FindInLibrary();
}

int CPicPage::GetNextLayerID(int bump) { return bump ? m_nextLayerID++ : m_nextLayerID; }

int CPicPage::GetNextFolderID(int bump) { return bump ? m_nextFolderID++ : m_nextFolderID; }

namespace {

bool NameInUse(const CPicPage& page, const CString& name) {
    for (CPicObj* walk = page.GetFirstChild(); walk != nullptr; walk = walk->GetNext())
        if (AsLayer(walk)->GetName().CompareNoCase(name) == 0)
            return true;
    return false;
}

CString DefaultName(const char* literal, int number) {
    CStringZ label;
    label.LoadString(literal);
    CString name;
    name.Format(u"%s %i", label.GetAsUniCharStr(), number);
    return name;
}

const char kLayerLabel[] = "$$$/IDS_LAYER_LABEL=Layer";
const char kFolderLabel[] = "$$$/IDS_LAYERFOLDER_LABEL=Folder";

} // namespace

void CPicPage::FixNextLayerID() {
    while (NameInUse(*this, DefaultName(kLayerLabel, m_nextLayerID)))
        ++m_nextLayerID;
}

void CPicPage::FixNextFolderID() {
    while (NameInUse(*this, DefaultName(kFolderLabel, m_nextFolderID)))
        ++m_nextFolderID;
}

void CPicPage::ColorNewLayer(CPicLayer* layer) {
    layer->SetLayerColor(gLayerColor[(m_nextLayerID + m_nextFolderID - 1) % 8]);
}

CPicLayer* CPicPage::AddLayer(int noBookmark, int makeCurrent) {
    FixNextLayerID();
    const int number = GetNextLayerID(1);
    CPicLayer* layer = new CPicLayer;
    AddChild(layer, kAddBottom);
    layer->SetName(DefaultName(kLayerLabel, number), 1);
    layer->InsertFrames(0, GetNumFrames());
    if (makeCurrent)
        layer->SetCurrent();
    ColorNewLayer(layer);
    CZadozuDoc* doc = OwnerDoc();
    const bool screenDocument = doc != nullptr && (doc->m_kind == 1 || doc->m_kind == 2);
    CZadozuApp* app = GetZadozuApp();
    if (number == 1 && !noBookmark && !screenDocument && m_pOwner != nullptr && app != nullptr &&
        app->GetSettingsInt(u"BookmarkScenes", 0) != 0) {
        CString anchor = m_pOwner->GetName();
        anchor.Replace(' ', '_');
        if (CPicFrame* first = layer->FirstFrameInTime()) {
            first->SetLabelLiteral(anchor, CPicFrame::kLabelName);
            first->SetBookmark(true);
        }
    }
    return layer;
}

CPicLayer* CPicPage::AddFolder() {
    const int number = GetNextFolderID(1);
    CPicLayer* folder = new CPicLayer;
    AddChild(folder, kAddBottom);
    folder->SetName(DefaultName(kFolderLabel, number), 1);
    folder->InsertFrames(0, GetNumFrames());
    folder->SetCurrent();
    folder->SetFolder();
    ColorNewLayer(folder);
    return folder;
}

CPicLayer* CPicPage::AddNewLayer(CPicLayer* where, int below, int folder, const CString& name) {
    CPicLayer* layer = nullptr;
    InTransaction(m_pOwner, 125, [&] {
        layer = folder ? AddFolder() : AddLayer(0, 1);
        if (where != nullptr)
            layer = MoveLayer(layer, where, below, 0, where->GetParentLayer());
        if (folder && (layer->IsAttachedToGuide() || layer->IsAttachedToMask()))
            layer->SetLayerUIType(CPicLayer::kUINormal, 0);
        if (!name.IsEmpty())
            layer->SetName(name, 0);
        layer->SetCurrent();
    });
    return layer;
}

CPicLayer* CPicPage::AddMotionGuide(CPicLayer* layer) {
    if (layer == nullptr || layer->IsTweenLayer() || layer->IsPoseLayer() || layer->IsGuideLayer() ||
        layer->IsFolder() || layer->IsClipper() || layer->IsAttachedToGuide() || layer->IsAttachedToMask())
        return nullptr;
    CPicLayer* guide = nullptr;
    InTransaction(m_pOwner, 126, [&] {
        guide = AddLayer(0, 1);
        guide->Orphan();
        AddChild(guide, kAddAbove, layer);
        guide->InvalFrames();
        CStringZ prefix;
        prefix.LoadString("$$$/IDS_GUIDE=Guide: ");
        guide->SetName(prefix + layer->GetName(), 0);
        if (CPicLayer* folder = layer->GetParentFolder())
            guide->SetParentFolder(folder);
        layer->AttachGuide(guide);
    });
    return guide;
}

CPicLayer* CPicPage::MoveLayer(CPicLayer* layer, CPicLayer* target, int below, int intoFolder, CPicLayer* newParent) {
    if (layer == nullptr)
        return nullptr;
    CPicLayer* anchor = below ? target : (target != nullptr ? target->LayerAbove() : nullptr);
    if (below && !intoFolder && anchor != nullptr && anchor->IsFolder() && !anchor->IsFolderOpen())
        while (CPicLayer* next = anchor->LayerBelow()) {
            if (!next->IsDescendent(target))
                break;
            anchor = next;
        }
    // A folder never goes into its own subtree.
    if (anchor != nullptr && anchor != layer && (anchor->IsDescendent(layer) || (newParent != nullptr &&
                                                                                 (newParent == layer ||
                                                                                  newParent->IsDescendent(layer)))))
        return layer;
    CPicLayer* following = anchor != nullptr ? anchor->LayerBelow() : GetLayerFromIndex(0);
    while (following != nullptr && (following == layer || following->IsDescendent(layer)))
        following = following->LayerBelow();

    if (anchor != nullptr && IsGroupKind(layer)) {
        const int anchorType = anchor->GetLayerUIType();
        const bool anchorInGroup = anchorType >= CPicLayer::kUIGuide && anchorType <= CPicLayer::kUIMasked;
        if (anchorInGroup && following != nullptr && (following->IsAttachedToGuide() || following->IsAttachedToMask()))
            return layer;
    }
    if (anchor != nullptr && newParent != nullptr) {
        if ((layer->IsTweenLayer() || layer->IsPoseLayer()) &&
            (newParent->IsGuideLayer() || newParent->IsMotionGuide() || newParent->IsAttachedToGuide()))
            return layer;
    }
    if (!intoFolder) {
        if (following == nullptr || following->GetParentLayer() == nullptr ||
            (newParent != nullptr && newParent->IsAncestor(following))) {
            if (newParent != nullptr && !newParent->IsAncestor(anchor))
                newParent = nullptr;
        } else {
            CPicLayer* shown = anchor != nullptr ? anchor->FindOpenAncestor() : nullptr;
            if (!(newParent == nullptr && shown == layer->GetParentLayer()))
                newParent = shown;
        }
        if (newParent != nullptr && IsGroupKind(layer) && (newParent->IsGuideLayer() || newParent->IsClipper()))
            newParent = following != nullptr ? following->GetParentFolder() : nullptr;
    }
    auto setParent = [layer](CPicLayer* parent) {
        if (layer->GetParentLayer() == parent)
            return;
        if (parent == nullptr || parent->IsFolder())
            layer->SetParentFolder(parent);
        else if (parent->IsGuideLayer())
            layer->AttachGuide(parent);
        else if (parent->IsClipper())
            layer->AttachMask(parent);
    };
    if (anchor == layer) {
        setParent(newParent);
        return layer;
    }
    // The layer's own group follows it.
    std::vector<CPicLayer*> group;
    if (IsGroupKind(layer))
        for (CPicLayer* walk = layer->LayerBelow(); walk != nullptr && walk->IsDescendent(layer); walk = walk->LayerBelow())
            group.push_back(walk);
    layer->Orphan();
    if (anchor == nullptr)
        AddChild(layer, kAddTop);
    else
        AddChild(layer, kAddBelow, anchor);
    setParent(newParent);
    CPicLayer* last = layer;
    for (CPicLayer* member : group) {
        member->Orphan();
        AddChild(member, kAddBelow, last);
        last = member;
    }
    return last;
}

int CPicPage::DeleteLayers(CFrameSelectionList* list) {
    if (list == nullptr || GetCurrentLayer() == nullptr)
        return 0;
    // Folders take their contents along.
    std::vector<CPicLayer*> whole;
    {
        CFrameSelectionIter it(*list);
        while (CFrameSelection* entry = it.GetNext())
            if (entry->wholeLayer && entry->layer != nullptr)
                whole.push_back(entry->layer);
    }
    for (size_t i = 0; i < whole.size(); ++i)
        if (whole[i]->IsFolder())
            for (CPicLayer* walk = whole[i]->LayerBelow(); walk != nullptr && walk->IsDescendent(whole[i]);
                 walk = walk->LayerBelow())
                if (std::find(whole.begin(), whole.end(), walk) == whole.end())
                    whole.push_back(walk);
    list->Invalidate();
    CPicLayer* current = GetCurrentLayer();
    CPicLayer* candidate = nullptr;
    bool currentDeleted = false;
    bool fresh = false;
    InTransaction(m_pOwner, 127, [&] {
        auto deleteLayer = [&](CPicLayer* layer) {
            if (candidate == nullptr || candidate == layer)
                candidate = layer->LayerBelow() != nullptr ? layer->LayerBelow() : layer->LayerAbove();
            if (layer == current)
                currentDeleted = true;
            if (GetNumLayers() == 1) {
                layer->Clear();
                m_nextLayerID = 1;
                candidate = AddLayer(0, 1);
                fresh = true;
                return;
            }
            layer->Clear();
        };
        for (CPicLayer* layer : whole)
            if (!fresh && layer->GetParent() == this)
                deleteLayer(layer);
        if (!currentDeleted && !fresh && GetNumLayers() > 1 && current->GetParent() == this)
            deleteLayer(current);
    });
    if (candidate != nullptr && candidate->GetParent() == this) {
        CPicLayer* shown = candidate;
        while (shown != nullptr && !shown->InOpenFolder())
            shown = shown->GetParentLayer();
        (shown != nullptr ? shown : candidate)->SetCurrent();
    }
    list->ResetList();
    return 1;
}

void CPicPage::ExpandLayer(CPicLayer* layer, int open, int all) {
    if (layer == nullptr)
        all = 1;
    InTransaction(m_pOwner, layer != nullptr ? 128 : 129, [&] {
        if (layer != nullptr) {
            if (open) {
                layer->SetFolderOpen(1);
            } else {
                CPicLayer* folder = layer;
                while (folder != nullptr && !folder->IsFolder())
                    folder = folder->GetParentLayer();
                if (folder != nullptr)
                    folder->SetFolderOpen(0);
            }
        }
        if (all)
            for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
                CPicLayer* folder = AsLayer(walk);
                if (folder->IsFolder() && (layer == nullptr || folder->IsDescendent(layer)))
                    folder->SetFolderOpen(open);
            }
        if (layer != nullptr)
            layer->SetCurrent();
    });
}

int CPicPage::ShowLayerMasking(CPicLayer* layer) {
    CPicLayer* mask = layer == nullptr ? nullptr : layer->IsClipper() ? layer : layer->ClippedBy();
    if (mask == nullptr)
        return 0;
    InTransaction(m_pOwner, 135, [&] {
        for (CPicFrame* frame = mask->FirstFrameInTime(); frame != nullptr; frame = CPicLayer::NextFrameInTime(frame))
            frame->MergeChildren(true);
        mask->SetLocked(1, 1);
        CMaskedLayerIter masked(this, mask);
        while (CPicLayer* each = masked.Next())
            each->SetLocked(1, 1);
    });
    return 1;
}

void CPicPage::RemoveLayerFromGroup(CPicLayer* layer) {
    if (layer == nullptr)
        return;
    CPicLayer* group = layer->GetParentLayer();
    if (layer->IsAttachedToGuide() || layer->IsAttachedToMask()) {
        // The layer leaves with the attached layers that follow it.
        std::vector<CPicLayer*> leaving{layer};
        for (CPicLayer* walk = layer->LayerBelow(); walk != nullptr && walk->GetParentLayer() == group;
             walk = walk->LayerBelow())
            leaving.push_back(walk);
        for (CPicLayer* walk : leaving)
            walk->Detach();
        return;
    }
    CPicLayer* found = nullptr;
    for (CPicLayer* walk = layer->LayerAbove(); walk != nullptr && found == nullptr; walk = walk->LayerAbove()) {
        if (walk->IsGuideLayer() || walk->IsClipper())
            found = walk;
        else if (walk->IsAttachedToGuide() || walk->IsAttachedToMask())
            found = walk->GetParentLayer();
    }
    if (found == nullptr)
        return;
    if (layer->IsClipper() && found->IsGuideLayer())
        layer->ClearAttachedMasks();
    if (layer->IsGuideLayer() && found->IsClipper())
        layer->ClearAttachedGuides();
    for (CPicLayer* walk = found->LayerBelow(); walk != nullptr; walk = walk->LayerBelow()) {
        if (walk->GetParentLayer() != found) {
            if (found->IsGuideLayer())
                walk->AttachGuide(found);
            else
                walk->AttachMask(found);
        }
        if (walk == layer)
            break;
    }
}

void CPicPage::GenerateUniqueLayerName(const unsigned short* name, CString& result) {
    const CString given(name);
    CString base = given;
    static const unsigned short kDigits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0};
    while (!base.IsEmpty() && CString(kDigits).Find(base[base.GetLength() - 1]) >= 0)
        base = base.Left(base.GetLength() - 1);
    base.TrimRight(' ');
    CStringZ suffix;
    suffix.LoadString("$$$/IDS_COPY1= copy");
    CString root = given;
    if (base.GetLength() >= suffix.GetLength() &&
        base.Right(suffix.GetLength()).CompareNoCase(suffix) == 0) {
        root = base.Left(base.GetLength() - suffix.GetLength());
    } else {
        base = given + suffix;
    }
    int n = 1;
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
        const CString& layerName = AsLayer(walk)->GetName();
        if (layerName.GetLength() < base.GetLength() || layerName.Left(base.GetLength()).CompareNoCase(base) != 0)
            continue;
        if (n == 1)
            n = 2;
        CString rest = layerName.Mid(base.GetLength());
        rest.TrimLeft(' ');
        int number = 0;
        for (int i = 0; i < rest.GetLength() && rest[i] >= '0' && rest[i] <= '9' && number < 100000000; ++i)
            number = number * 10 + (rest[i] - '0');
        n = std::max(n, number + 1);
    }
    CStringZ made;
    if (n == 1)
        made.ReplaceInString("$$$/IDS_COPY2=@0 copy", root);
    else
        made.ReplaceInString("$$$/IDS_COPY3=@0 copy @1", root, CString(std::to_string(n).c_str()));
    result = made;
}

// ---- Frames --------------------------------------------------------------------------------

int CPicPage::GetNumFrames() {
    if (m_frameCount < 0) {
        int count = 1;
        for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext())
            count = std::max(count, AsLayer(walk)->GetNumFrames());
        m_frameCount = count;
    }
    return m_frameCount;
}

void CPicPage::SetCurrentFrame(int frame) { m_currentFrame = std::clamp(frame, 0, GetNumFrames() - 1); }

int CPicPage::FrameFromLabel(const unsigned short* label, CPicFrame** out) {
    if (out != nullptr)
        *out = nullptr;
    if (label == nullptr)
        return -1;
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
        CPicLayer* layer = AsLayer(walk);
        for (CPicFrame* frame = layer->FirstFrameInTime(); frame != nullptr; frame = CPicLayer::NextFrameInTime(frame))
            if (frame->GetLabelType() == CPicFrame::kLabelName && frame->GetLabel().CompareNoCase(label) == 0) {
                if (out != nullptr)
                    *out = frame;
                return frame->FrameNum() + 1;
            }
    }
    return -1;
}

void CPicPage::Invalidate(int kind) {
    InvalNumFrames();
    CPicObj::Invalidate(kind);
}

void CPicPage::ChildAdded(CPicObj* child) {
    InvalidateFlag(3);
    InvalNumFrames();
    CPicObj::ChildAdded(child);
}

void CPicPage::ChildRemoved(CPicObj* child) {
    InvalidateFlag(3);
    InvalNumFrames();
    CPicObj::ChildRemoved(child);
}

void CPicPage::CalcUpdateSelf() {
    CPicObj::CalcUpdateSelf();
    GetNumFrames();
    for (CGuideLine& guide : m_guides)
        if (guide.IsDirty()) {
            AddStripForGuide(guide);
            guide.SetDirty(false);
        }
    for (CGuideLine& guide : m_scale9Guides)
        if (guide.IsDirty()) {
            AddStripForGuide(guide);
            guide.SetDirty(false);
        }
    m_guideRedraw = false;
}

void CPicPage::AddStripForGuide(const CGuideLine& guide) {
    const int32_t at = guide.GetPosition();
    // A left edge of 0x80000000 would mark the strip empty.
    SRECT strip = guide.IsVertical() ? SRECT{at, at + 1, INT32_MIN, INT32_MAX}
                                     : SRECT{INT32_MIN + 1, INT32_MAX, at, at + 1};
    GetUpdate().Add(&strip);
}

// ---- Guides and scale-9 --------------------------------------------------------------------

void CPicPage::AddGuide(const CGuideLine& guide) {
    m_guides.push_back(guide);
    m_guides.back().SetDirty(true);
    m_guideRedraw = true;
}

void CPicPage::ClearGuides() {
    m_guides.clear();
    m_guideRedraw = true;
}

void CPicPage::SetOwner(CDocumentPage* owner) {
    m_pOwner = owner;
    InitScale9Guides();
}

bool CPicPage::OwnerHasScale9() const { return m_pOwner != nullptr && m_pOwner->GetScale9() != 0; }

void CPicPage::InitScale9Guides() {
    m_scale9Guides.clear();
    m_guideRedraw = true;
    if (!OwnerHasScale9())
        return;
    SRECT rect = m_pOwner->GetScale9Rect();
    if (rect.xmin == kEmptyRect) {
        CPicBounds bounds;
        bounds.windowFirst = 0;
        bounds.windowLast = 0;
        GetBounds(&bounds, false, false, true);
        if (bounds.IsEmpty()) {
            rect = SRECT{-100, 100, -100, 100};
        } else {
            rect = bounds.rect;
            const int32_t dx = (rect.xmax - rect.xmin) / 4;
            const int32_t dy = (rect.ymax - rect.ymin) / 4;
            rect = SRECT{rect.xmin + dx, rect.xmax - dx, rect.ymin + dy, rect.ymax - dy};
        }
    }
    SetScale9Rect(rect);
}

void CPicPage::SetScale9Rect(const SRECT& rect) {
    m_scale9Guides = {CGuideLine(1, rect.xmin), CGuideLine(0, rect.ymin), CGuideLine(1, rect.xmax),
                      CGuideLine(0, rect.ymax)};
    for (CGuideLine& guide : m_scale9Guides)
        guide.SetDirty(true);
    m_guideRedraw = true;
}

int CPicPage::GetScale9Rect(SRECT& out) const {
    if (!OwnerHasScale9() || m_scale9Guides.size() != 4) {
        out = SRECT{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};
        return 0;
    }
    const int32_t x0 = m_scale9Guides[0].GetPosition(), x1 = m_scale9Guides[2].GetPosition();
    const int32_t y0 = m_scale9Guides[1].GetPosition(), y1 = m_scale9Guides[3].GetPosition();
    out = SRECT{std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
    return 1;
}

int CPicPage::GetClampedScale9Rect(SRECT& out) const {
    const int result = GetScale9Rect(out);
    if (result && m_clampedScale9.xmin != kEmptyRect)
        out = m_clampedScale9;
    return result;
}

void CPicPage::ClearScale9Guides() {
    m_scale9Guides.clear();
    m_guideRedraw = true;
}

// ---- Drawing, bounds and hit testing -------------------------------------------------------

bool CPicPage::IncludeHiddenLayers(bool appSettingOnly) const {
    CZadozuApp* app = GetZadozuApp();
    const bool appDefault = app == nullptr || app->GetHiddenLayerDefault();
    CZadozuDoc* doc = m_pOwner != nullptr ? m_pOwner->GetZadozuDoc() : nullptr;
    if (appSettingOnly || doc == nullptr)
        return appDefault;
    return doc->GetPublishProfiles().GetIncludeInvisibleLayers(appDefault);
}

void CPicPage::GetBounds(CPicBounds* bounds, int excludeCenter, int second) {
    GetBounds(bounds, excludeCenter != 0, second != 0, false);
}

void CPicPage::GetBounds(CPicBounds* bounds, bool excludeCenter, bool, bool appSettingOnly) {
    const bool hidden = IncludeHiddenLayers(appSettingOnly);
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
        CPicLayer* layer = AsLayer(walk);
        if (layer->IsGuideLayer() || (layer->IsHidden() && !hidden))
            continue;
        if (bounds->withStrokes) {
            layer->GetBounds(bounds, excludeCenter, 1);
            continue;
        }
        if (layer->IsClipper())
            continue;
        CPicLayer* mask = layer->ClippedBy();
        if (mask == nullptr) {
            layer->GetBounds(bounds, excludeCenter, 1);
            continue;
        }
        auto fresh = [bounds] {
            CPicBounds made;
            made.withStrokes = bounds->withStrokes;
            made.windowFirst = bounds->windowFirst;
            made.windowLast = bounds->windowLast;
            return made;
        };
        CPicBounds own = fresh();
        CPicBounds masked = fresh();
        layer->GetBounds(&own, excludeCenter, 1);
        mask->GetBounds(&masked, excludeCenter, 1);
        if (!own.IsEmpty() && !masked.IsEmpty()) {
            SRECT clipped{std::max(own.rect.xmin, masked.rect.xmin), std::min(own.rect.xmax, masked.rect.xmax),
                          std::max(own.rect.ymin, masked.rect.ymin), std::min(own.rect.ymax, masked.rect.ymax)};
            if (clipped.xmin > clipped.xmax || clipped.ymin > clipped.ymax)
                continue;
            own.rect = clipped;
        }
        bounds->Add(&own);
    }
}

void CPicPage::GetRawBounds(CPicBounds* bounds) {
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext())
        if (!AsLayer(walk)->IsGuideLayer())
            AsLayer(walk)->GetRawBounds(bounds);
}

bool CPicPage::HitTest(CPicHitTest* test) {
    const bool hidden = IncludeHiddenLayers(false);
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
        CPicLayer* layer = AsLayer(walk);
        if (layer->IsGuideLayer() || (layer->IsHidden() && !hidden))
            continue;
        if (test->mode != 0) {
            if (layer->HitTest(test))
                return true;
            continue;
        }
        if (layer->IsClipper() || !layer->HitTest(test))
            continue;
        CPicLayer* mask = layer->ClippedBy();
        if (mask == nullptr)
            return true;
        CPicBounds maskBounds;
        mask->GetBounds(&maskBounds, 0, 1);
        CPicHitTest maskTest = *test;
        if (maskBounds.IsEmpty() || mask->HitTest(&maskTest))
            return true;
    }
    return false;
}

bool CPicPage::HasHiddenLayer() {
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext())
        if (!AsLayer(walk)->IsGuideLayer() && AsLayer(walk)->HasHiddenLayer())
            return true;
    return false;
}

bool CPicPage::CanLaunchAndEdit() {
    for (CPicObj* walk = GetFirstChild(); walk != nullptr; walk = walk->GetNext())
        if (!AsLayer(walk)->IsGuideLayer() && AsLayer(walk)->CanLaunchAndEdit())
            return true;
    return false;
}

// ---- Layer iterators -----------------------------------------------------------------------

namespace {

// The next layer from the cursor whose mask or guide is the target.
CPicLayer* NextAttached(CPicObj*& cursor, const CPicLayer* target, CPicLayer* (CPicLayer::*group)() const) {
    while (cursor != nullptr) {
        CPicLayer* layer = AsLayer(cursor);
        cursor = cursor->GetNext();
        if ((layer->*group)() == target)
            return layer;
    }
    return nullptr;
}

} // namespace

CMaskedLayerIter::CMaskedLayerIter(CPicPage* page, CPicLayer* mask)
    : m_pCursor(page != nullptr ? page->GetFirstChild() : nullptr), m_pMask(mask) {}

CPicLayer* CMaskedLayerIter::Next() { return NextAttached(m_pCursor, m_pMask, &CPicLayer::ClippedBy); }

CGuidedLayerIter::CGuidedLayerIter(CPicPage* page, CPicLayer* guide)
    : m_pCursor(page != nullptr ? page->GetFirstChild() : nullptr), m_pGuide(guide) {}

CPicLayer* CGuidedLayerIter::Next() { return NextAttached(m_pCursor, m_pGuide, &CPicLayer::GetGuide); }
