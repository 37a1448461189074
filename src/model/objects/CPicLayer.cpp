#include "model/objects/CPicLayer.h"

#include "app/application/CZadozuApp.h"
#include "app/publishsettings/CPublishProfilesDocument.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stage/StagePlayerFunctor.h"
#include "app/video/CLivePreviewVideoSource.h"
#include "framework/application/AfxMessageBox.h"
#include "framework/objects/CStringZ.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CUndoTransaction.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPicLayer, CPicObj, 1)

CPicLayer::CPicLayer() {
    m_oxbHelper.SetArchive(nullptr);
}

CPicLayer::~CPicLayer() = default;

// ---- Queries -------------------------------------------------------------------------------

CPicPage* CPicLayer::Page() const {
    CPicObj* parent = GetParent();
    return parent != nullptr && parent->IsPicPage() ? static_cast<CPicPage*>(parent) : nullptr;
}

CPicLayer* CPicLayer::LayerAbove() const {
    CPicObj* above = GetPrev();
    return above != nullptr && above->IsPicLayer() ? static_cast<CPicLayer*>(above) : nullptr;
}

CPicLayer* CPicLayer::LayerBelow() const {
    CPicObj* below = GetNext();
    return below != nullptr && below->IsPicLayer() ? static_cast<CPicLayer*>(below) : nullptr;
}

CPicLayer* CPicLayer::GetParentFolder() const {
    return m_pParentLayer != nullptr && m_pParentLayer->IsFolder() ? m_pParentLayer : nullptr;
}

CPicLayer* CPicLayer::ClippedBy() const {
    return IsAttachedToMask() ? m_pParentLayer : nullptr;
}

CPicLayer* CPicLayer::GetGuide() const {
    return IsAttachedToGuide() ? m_pParentLayer : nullptr;
}

bool CPicLayer::IsAncestor(const CPicLayer* layer) const {
    if (m_kind != kGuide && m_kind != kFolder && m_kind != kMask)
        return false;
    for (const CPicLayer* walk = layer; walk != nullptr; walk = walk->m_pParentLayer)
        if (walk == this)
            return true;
    return false;
}

bool CPicLayer::IsDescendent(const CPicLayer* layer) const {
    for (const CPicLayer* walk = m_pParentLayer; walk != nullptr; walk = walk->m_pParentLayer)
        if (walk == layer)
            return true;
    return false;
}

int CPicLayer::CountParents() const {
    int count = 0;
    for (const CPicLayer* walk = m_pParentLayer; walk != nullptr; walk = walk->m_pParentLayer)
        ++count;
    return count;
}

bool CPicLayer::InOpenFolder() const {
    for (const CPicLayer* walk = m_pParentLayer; walk != nullptr; walk = walk->m_pParentLayer)
        if (walk->IsFolder() && !walk->m_folderOpen)
            return false;
    return true;
}

CPicLayer* CPicLayer::FindOpenAncestor() {
    for (CPicLayer* walk = this; walk != nullptr; walk = walk->m_pParentLayer) {
        if (!walk->InOpenFolder() || (walk->IsFolder() && !walk->m_folderOpen))
            continue;
        const bool group = walk->m_kind == kGuide || walk->m_kind == kFolder || walk->m_kind == kMask;
        return group ? walk : walk->m_pParentLayer;
    }
    return nullptr;
}

bool CPicLayer::IsMotionGuide() const {
    const CPicLayer* below = LayerBelow();
    return IsGuideLayer() && below != nullptr && below->GetGuide() == this;
}

int CPicLayer::GetHeightMultiplier() const {
    return m_heightMultiplier >= 1 && m_heightMultiplier <= 5 ? m_heightMultiplier : 1;
}

int CPicLayer::GetHeight() const {
    return InOpenFolder() ? m_rowHeight * m_heightMultiplier : 0;
}

int CPicLayer::GetLayerUIType() const {
    switch (m_kind) {
    case kGuide:
        return kUIGuide;
    case kMask:
        return kUIMask;
    case kFolder:
        return kUIFolder;
    default:
        if (IsAttachedToGuide())
            return kUIGuided;
        if (IsAttachedToMask())
            return kUIMasked;
        return kUINormal;
    }
}

// ---- Frame lookup --------------------------------------------------------------------------

CPicFrame* CPicLayer::FirstFrameInTime() const {
    return static_cast<CPicFrame*>(GetLastChild());
}

CPicFrame* CPicLayer::LastFrameInTime() const {
    return static_cast<CPicFrame*>(GetFirstChild());
}

CPicFrame* CPicLayer::NextFrameInTime(const CPicFrame* frame) {
    return static_cast<CPicFrame*>(frame->GetPrev());
}

void CPicLayer::RebuildFrameCache() {
    m_framesInTime.clear();
    m_frameEnds.clear();
    int running = 0;
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame)) {
        frame->SetFrameNum(running);
        running += frame->GetDuration();
        m_framesInTime.push_back(frame);
        m_frameEnds.push_back(running);
    }
    m_frameCount = running;
}

int CPicLayer::GetNumFrames() {
    if (m_frameCount >= 0)
        return m_frameCount;
    RebuildFrameCache();
    if (IsFolder()) {
        int count = 0;
        for (CPicLayer* walk = LayerBelow(); walk != nullptr && walk->IsDescendent(this);
             walk = walk->LayerBelow())
            if (walk->m_pParentLayer == this)
                count = std::max(count, walk->GetNumFrames());
        m_frameCount = count;
    }
    return m_frameCount;
}

CPicFrame* CPicLayer::FindFrame(int frame, int* offset) {
    GetNumFrames();
    // The first keyframe whose end lies after the frame; zero-length keyframes end where they start.
    const auto found = std::upper_bound(m_frameEnds.begin(), m_frameEnds.end(), frame);
    if (found == m_frameEnds.end())
        return nullptr;
    const size_t index = size_t(found - m_frameEnds.begin());
    if (offset != nullptr)
        *offset = frame - (index == 0 ? 0 : m_frameEnds[index - 1]);
    return m_framesInTime[index];
}

void CPicLayer::InvalFrames() {
    m_frameCount = -1;
    for (CPicLayer* walk = m_pParentLayer; walk != nullptr; walk = walk->m_pParentLayer)
        if (walk->IsFolder())
            walk->m_frameCount = -1;
    if (CPicPage* page = Page())
        page->InvalNumFrames();
}

int CPicLayer::NextChange(int frame) {
    CPicFrame* keyframe = FindFrame(frame);
    return keyframe != nullptr ? keyframe->NextChange(frame) : kFrameAfter;
}

// ---- Bounds and hit testing ----------------------------------------------------------------

void CPicLayer::GetBounds(CPicBounds* bounds, int excludeCenter, int) {
    GetNumFrames();
    CPicFrame* keyframe = FindFrame(std::max(bounds->windowFirst, 0));
    for (; keyframe != nullptr && keyframe->FrameNum() <= bounds->windowLast;
         keyframe = NextFrameInTime(keyframe))
        keyframe->GetBounds(bounds, excludeCenter, 1);
}

void CPicLayer::GetRawBounds(CPicBounds* bounds) {
    GetNumFrames();
    CPicFrame* keyframe = FindFrame(std::max(bounds->windowFirst, 0));
    for (; keyframe != nullptr && keyframe->FrameNum() <= bounds->windowLast;
         keyframe = NextFrameInTime(keyframe))
        keyframe->GetRawBounds(bounds);
}

CPicFrame* CPicLayer::CurrentFrame() {
    CPicPage* page = Page();
    return FindFrame(page != nullptr ? page->GetCurrentFrame() : 0);
}

bool CPicLayer::HitTest(CPicHitTest* test) {
    CPicFrame* keyframe = CurrentFrame();
    return keyframe != nullptr && keyframe->HitTest(test);
}

void CPicLayer::Snap(SnapRecord* record) {
    if (CPicFrame* keyframe = CurrentFrame())
        keyframe->Snap(record);
}

int CPicLayer::PathCompare(const std::vector<SPOINT>& path) {
    CPicFrame* keyframe = CurrentFrame();
    return keyframe != nullptr ? keyframe->PathCompare(path) : 1;
}

bool CPicLayer::HasHiddenLayer() {
    return IsHidden() || CPicObj::HasHiddenLayer();
}

// ---- Layer structure -----------------------------------------------------------------------

bool CPicLayer::CanHaveParent(const CPicLayer* candidate) const {
    const CPicLayer* above = LayerAbove();
    if (above == nullptr)
        return candidate == nullptr;
    const bool aboveIsGroup = above->m_kind == kFolder || above->m_kind == kGuide || above->m_kind == kMask;
    const CPicLayer* upper = aboveIsGroup ? above : above->m_pParentLayer;
    const CPicLayer* walk = LayerBelow();
    while (walk != nullptr && walk->IsDescendent(this))
        walk = walk->LayerBelow();
    const CPicLayer* lower = walk != nullptr ? walk->m_pParentLayer : nullptr;
    if (lower != nullptr && !lower->IsAncestor(upper))
        return false;
    if (candidate == upper)
        return true;
    // Up from the upper context through the lower one; no parent at all only when the walk runs
    // out before it meets the lower context.
    for (const CPicLayer* walk = upper; walk != nullptr && walk != lower;) {
        walk = walk->m_pParentLayer;
        if (walk == nullptr)
            return candidate == nullptr && lower != nullptr;
        if (walk == candidate)
            return true;
    }
    return false;
}

template <class Fn> void CPicLayer::ForEachDescendant(Fn fn) {
    for (CPicLayer* walk = LayerBelow(); walk != nullptr && walk->IsDescendent(this);
         walk = walk->LayerBelow())
        fn(walk);
}

void CPicLayer::SetLayerUIType(int type, int confirm) {
    if (type == GetLayerUIType())
        return;
    if (type != kUINormal) {
        SetLayerUIType(kUINormal, confirm);
        if (GetLayerUIType() != kUINormal)
            return;
    }
    const bool free = m_kind == kNormal && !IsAttachedToGuide() && !IsAttachedToMask();
    CPicLayer* above = LayerAbove();
    switch (type) {
    case kUIGuide:
        if (free)
            SetGuide(1);
        break;
    case kUIGuided:
        if (free && above != nullptr)
            if (CPicLayer* target = above->IsGuideLayer() ? above : above->GetGuide())
                AttachGuide(target);
        break;
    case kUIMask:
        if (free)
            SetClipper(1, 0);
        break;
    case kUIMasked:
        if (free && above != nullptr)
            if (CPicLayer* target = above->IsClipper() ? above : above->ClippedBy())
                AttachMask(target);
        break;
    case kUIFolder: {
        if (!free)
            break;
        bool hasContent = false;
        for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr && !hasContent;
             frame = NextFrameInTime(frame))
            hasContent = !frame->IsBlankKeyFrame();
        if (confirm && hasContent) {
            CStringZ question;
            question.LoadString(
                "$$$/IDS_CONFIRM_CHANGE_TO_FOLDER=Changing this layer into a folder will delete the "
                "contents of the layer.  Are you sure you want to change it to a layer folder?");
            if (AfxMessageBox(question, 4) != 6)
                break;
        }
        SetFolder();
        break;
    }
    case kUINormal:
        if (IsAttachedToGuide() || IsAttachedToMask()) {
            if (CPicPage* page = Page())
                page->RemoveLayerFromGroup(this);
            break;
        }
        if (IsFolder())
            ForEachDescendant([](CPicLayer* layer) { layer->CPicObj::Invalidate(kInvalAdded); });
        SetNormal();
        break;
    default:
        break;
    }
}

void CPicLayer::SetNormal() {
    if (m_kind != kNormal) {
        MarkChanged(kInvalAdded);
        SaveUndo();
    }
    SetClipper(0, 0);
    SetGuide(0);
    ClearAttachedLayers();
    m_kind = kNormal;
}

void CPicLayer::SetFolder() {
    if (IsFolder())
        return;
    MarkChanged(kInvalAdded);
    SaveUndo();
    const int frames = GetNumFrames();
    SetNormal();
    m_kind = kFolder;
    m_animationType = kNoAnimation;
    RemoveFrames(0, frames);
    InvalFrames();
}

void CPicLayer::SetGuide(int on) {
    if (IsClipper() && on)
        SetClipper(0, 0);
    ClearAttachedGuides();
    if ((m_kind == kGuide) == (on != 0))
        return;
    MarkChanged(kInvalSelf);
    if (CZadozuDoc* doc = OwnerDoc())
        doc->GetStagePlayerManager()->CacheChangedObjects(this, true);
    SaveUndo();
    m_kind = on ? kGuide : kNormal;
}

void CPicLayer::SetClipper(int on, int attachBelow) {
    if (IsClipper() == (on != 0))
        return;
    if (!on)
        ClearAttachedLayers();
    SetClipLayer(on);
    CPicLayer* below = LayerBelow();
    if (on && attachBelow && below != nullptr && below->m_kind == kNormal) {
        below->AttachMask(this);
        SetLocked(1, 1);
        below->SetLocked(1, 1);
    }
}

void CPicLayer::SetClipLayer(int on) {
    if (IsClipper() == (on != 0))
        return;
    if (CPicLayer* below = LayerBelow())
        below->CPicObj::Invalidate(kInvalSelf);
    CPicObj::Invalidate(kInvalSelf);
    MarkChanged(kInvalSelf);
    SaveUndo();
    m_kind = on ? kMask : kNormal;
}

void CPicLayer::InvalidateBetweenOfFrames() {
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame))
        frame->InvalidateBetween();
}

void CPicLayer::AttachGuide(CPicLayer* guide) {
    // A layer never belongs to a layer that belongs to it.
    if (guide == this || (guide != nullptr && guide->IsDescendent(this)))
        return;
    DetachGuide();
    DetachMask();
    SetClipLayer(0);
    if (guide == nullptr)
        return;
    MarkChanged(kInvalSelf);
    guide->SaveUndo();
    guide->m_kind = kGuide;
    InvalidateBetweenOfFrames();
    SaveUndo();
    m_pParentLayer = guide;
}

void CPicLayer::AttachMask(CPicLayer* mask) {
    if (mask == this || (mask != nullptr && mask->IsDescendent(this)))
        return;
    DetachMask();
    DetachGuide();
    SetGuide(0);
    if (mask == nullptr)
        return;
    MarkChanged(kInvalSelf);
    mask->CPicObj::Invalidate(kInvalSelf);
    mask->SaveUndo();
    InvalidateBetweenOfFrames();
    SaveUndo();
    m_pParentLayer = mask;
}

void CPicLayer::Detach() {
    CPicLayer* parent = m_pParentLayer;
    if (parent == nullptr)
        return;
    MarkChanged(kInvalSelf);
    parent->SaveUndo();
    if (parent->IsGuideLayer() || parent->IsClipper()) {
        parent->InvalidateBetweenOfFrames();
        InvalidateBetweenOfFrames();
    }
    SaveUndo();
    if (CZadozuDoc* doc = OwnerDoc()) {
        doc->GetStagePlayerManager()->CacheChangedObjects(this, true);
        doc->GetStagePlayerManager()->CacheChangedObjects(parent, true);
    }
    parent->InvalFrames();
    m_pParentLayer = parent->m_pParentLayer;
}

void CPicLayer::DetachGuide() {
    if (IsAttachedToGuide())
        Detach();
}

void CPicLayer::DetachMask() {
    if (IsAttachedToMask())
        Detach();
}

void CPicLayer::ClearAttachedGuides() {
    if (!IsGuideLayer() || Page() == nullptr)
        return;
    CGuidedLayerIter guided(Page(), this);
    while (CPicLayer* layer = guided.Next())
        layer->Detach();
}

void CPicLayer::ClearAttachedMasks() {
    if (!IsClipper() || Page() == nullptr)
        return;
    CMaskedLayerIter masked(Page(), this);
    while (CPicLayer* layer = masked.Next())
        layer->Detach();
}

void CPicLayer::ClearAttachedLayers() {
    CPicPage* page = Page();
    if (page == nullptr)
        return;
    for (CPicObj* walk = page->GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
        CPicLayer* layer = static_cast<CPicLayer*>(walk);
        if (layer->m_pParentLayer == this)
            layer->Detach();
    }
}

void CPicLayer::SetParentFolder(CPicLayer* folder) {
    if (m_pParentLayer != nullptr)
        Detach();
    else
        SaveUndo();
    if (folder == nullptr || IsAncestor(folder))
        return;
    MarkChanged(kInvalSelf);
    m_pParentLayer = folder;
    folder->InvalFrames();
}

void CPicLayer::SetAnimationType(int type) {
    if (type == kNoAnimation || type == kTweenLayer || type == kPoseLayer)
        m_animationType = type;
}

bool CPicLayer::CanBecomTweenLayer(const CPicFrame* except) const {
    if (IsAttachedToGuide())
        return false;
    if (m_kind != kNormal && m_kind != kGuide && m_kind != kMask)
        return true;
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame))
        if (frame != except && !frame->IsBlankKeyFrame() && frame->GetTweenType() != CPicFrame::kTweenNone &&
            !frame->IsMotionObject())
            return false;
    return true;
}

bool CPicLayer::CanBecomeIKLayer(const CPicFrame* except) const {
    if (m_kind != kNormal)
        return true;
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame))
        if (frame != except && !frame->IsBlankKeyFrame() && frame->GetTweenType() != CPicFrame::kTweenNone &&
            !frame->IsIKPose())
            return false;
    return true;
}

bool CPicLayer::FindPoseFrames(TVectorOfPicFrame* out) const {
    bool found = false;
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame))
        if (frame->IsIKPose()) {
            found = true;
            if (out != nullptr)
                out->Add(frame);
        }
    return found;
}

int CPicLayer::GetTotalMotionObjectFrames(const CPicFrame* except) const {
    if (!IsTweenLayer())
        return 0;
    int count = 0;
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame))
        if (frame != except && frame->IsMotionObject())
            ++count;
    return count;
}

void CPicLayer::SetToTweenLayer() {
    MarkChanged(kInvalSelf);
    SaveUndo();
    if (IsGuideLayer())
        ClearAttachedGuides();
    m_animationType = kTweenLayer;
}

void CPicLayer::SetToPoseLayer() {
    MarkChanged(kInvalSelf);
    // A pose layer always records a fresh item, so that undo restores the layer before it.
    m_undoSaved = 0;
    SaveUndo();
    m_animationType = kPoseLayer;
}

void CPicLayer::ClearPoseData() {
    MarkChanged(kInvalSelf);
    if (m_undoSaved && !m_poseLocations.empty())
        m_undoSaved = 0;
    SaveUndo();
    m_poseLocations.clear();
    m_animationType = kNoAnimation;
}

void CPicLayer::MotionObjectRemovedNotify() {
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame))
        if (frame->IsMotionObject())
            return;
    MarkChanged(kInvalSelf);
    SaveUndo();
    m_animationType = kNoAnimation;
}

// ---- Display state -------------------------------------------------------------------------

void CPicLayer::SetName(const CString& name, int autoNamed) {
    CString cleaned = name;
    cleaned.Replace(13, ' ');
    cleaned.Remove(10);
    if (cleaned == m_name && (autoNamed != 0) == (m_autoNamed != 0))
        return;
    MarkChanged(kInvalSelf);
    SaveUndo();
    m_name = cleaned;
    m_autoNamed = autoNamed;
}

void CPicLayer::SetLayerColor(SRGB color) {
    if (color.red != m_color.red || color.green != m_color.green || color.blue != m_color.blue ||
        color.alpha != m_color.alpha) {
        MarkChanged(kInvalSelf);
        SaveUndo();
        m_color = color;
    }
}

void CPicLayer::SetOutlineViewMode(int mode) {
    // Outlines cannot show a playing video, so its live preview stops.
    if (mode != 0 && m_outlineMode == 0)
        for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr; frame = NextFrameInTime(frame))
            if (CLivePreviewVideoSource* preview = CLivePreviewVideoSource::GetFor(frame->GetKeyObject()))
                if (preview->IsPlaying()) {
                    preview->Mute(true);
                    preview->Stop();
                }
    if (IsFolder())
        ForEachDescendant([mode](CPicLayer* layer) { layer->SetOutlineViewMode(mode); });
    if (mode == m_outlineMode)
        return;
    SaveUndo();
    OnStateChange();
    m_outlineMode = mode;
    if (CZadozuDoc* doc = OwnerDoc())
        doc->GetStagePlayerManager()->CacheChangedObjects(this, true);
}

void CPicLayer::SetHidden(int hidden, int undo) {
    CZadozuDoc* doc = OwnerDoc();
    auto apply = [doc, hidden, undo](CPicLayer* layer) {
        if ((layer->m_hidden != 0) == (hidden != 0))
            return;
        if (undo) {
            layer->SaveUndo();
            layer->OnStateChange();
        }
        layer->m_hidden = hidden;
        if (doc != nullptr)
            doc->GetStagePlayerManager()->HideObject(layer, hidden != 0);
    };
    if (IsFolder())
        ForEachDescendant(apply);
    apply(this);
}

void CPicLayer::SetLocked(int locked, int undo) {
    auto apply = [locked, undo](CPicLayer* layer) {
        if ((layer->m_locked != 0) == (locked != 0))
            return;
        if (undo) {
            layer->SaveUndo();
            layer->OnStateChange();
        }
        layer->m_locked = locked;
    };
    if (IsFolder())
        ForEachDescendant(apply);
    apply(this);
    if (OwnerDoc() == nullptr)
        return;
    OwnerDoc()->GetStagePlayerManager()->CacheChangedObjects(this, true);
    if (CPicLayer* mask = IsClipper() ? this : ClippedBy())
        UpdateMasking(mask);
}

void CPicLayer::UpdateMasking(CPicLayer* mask) {
    CStagePlayerManager* manager = OwnerDoc()->GetStagePlayerManager();
    CPicPage* page = Page();
    if (page == nullptr)
        return;
    const bool masking = mask->IsLayerLocked() && !mask->IsHidden();
    bool allLocked = true;
    CMaskedLayerIter masked(page, mask);
    while (CPicLayer* layer = masked.Next()) {
        const bool masks = masking && layer->IsLayerLocked();
        allLocked = allLocked && layer->IsLayerLocked();
        manager->MaskObject(masks ? mask : nullptr, layer);
    }
    manager->HideObject(mask, masking ? allLocked : mask->IsHidden());
}

void CPicLayer::SetHeight(int height) {
    if (height == m_rowHeight)
        return;
    SaveUndo();
    OnStateChange();
    m_rowHeight = height;
}

bool CPicLayer::SetHeightMultiplier(int multiplier) {
    if (multiplier < 1)
        return false;
    if (multiplier != m_heightMultiplier) {
        SaveUndo();
        OnStateChange();
        m_heightMultiplier = multiplier;
    }
    return true;
}

void CPicLayer::SetFolderOpen(int open) {
    if ((m_folderOpen != 0) == (open != 0))
        return;
    SaveUndo();
    MarkChanged(kInvalAdded);
    m_folderOpen = open;
}

void CPicLayer::SetCurrent() {
    if (m_current)
        return;
    CZadozuDoc* doc = OwnerDoc();
    if (doc != nullptr && IsTweenLayer())
        doc->GetStagePlayerManager()->CacheChangedObjects(this, true);
    OnStateChange();
    if (CPicPage* page = Page()) {
        for (CPicObj* walk = page->GetFirstChild(); walk != nullptr; walk = walk->GetNext()) {
            CPicLayer* other = static_cast<CPicLayer*>(walk);
            if (other == this || !other->m_current)
                continue;
            other->OnStateChange();
            other->m_current = 0;
            if (doc != nullptr && other->IsTweenLayer())
                doc->GetStagePlayerManager()->CacheChangedObjects(other, true);
        }
    }
    m_current = 1;
    if (CZadozuApp* app = GetZadozuApp()) {
        app->BroadcastMessage(28, this);
        app->BroadcastMessage(88, this);
    }
}

void CPicLayer::SetActive() {
    if (m_current || m_locked || m_hidden) {
        OnStateChange();
        m_current = 0;
    }
}

void CPicLayer::OnStateChange() {
    MarkChanged(kInvalAdded);
    CPicObj::Invalidate(kInvalSelf);
    if (IsClipper() && Page() != nullptr) {
        CMaskedLayerIter masked(Page(), this);
        while (CPicLayer* layer = masked.Next())
            layer->CPicObj::Invalidate(kInvalSelf);
    } else if (CPicLayer* mask = ClippedBy()) {
        mask->CPicObj::Invalidate(kInvalSelf);
    }
}

// ---- Undo ----------------------------------------------------------------------------------

void CPicLayer::SaveUndo() {
    if ((m_undoSaved && m_undoSavedId == CUndoTransaction::theUndoId) || CUndoTransaction::theUndo == nullptr)
        return;
    CUndoTransaction::theUndo->AddItem(new CPicLayerUndoItem(this));
    m_undoSaved = 1;
    m_undoSavedId = CUndoTransaction::theUndoId;
}

void CPicLayer::CalcUpdateSelf() {
    CPicObj::CalcUpdateSelf();
    m_undoSaved = 0;
}

CPicLayerUndoItem::CPicLayerUndoItem(CPicLayer* layer)
    : m_pLayer(layer), m_name(layer->m_name), m_color(layer->m_color), m_rowHeight(layer->m_rowHeight),
      m_heightMultiplier(layer->m_heightMultiplier), m_kind(layer->m_kind),
      m_pParentLayer(layer->m_pParentLayer), m_folderOpen(layer->m_folderOpen),
      m_outlineMode(layer->m_outlineMode), m_locked(layer->m_locked), m_hidden(layer->m_hidden),
      m_autoNamed(layer->m_autoNamed), m_animationType(layer->m_animationType) {}

void CPicLayerUndoItem::Apply() {
    CPicLayer* layer = m_pLayer;
    layer->SaveUndo();
    layer->SetName(m_name, m_autoNamed);
    if (layer->m_kind != m_kind)
        layer->InvalFrames();
    layer->m_kind = m_kind;
    layer->m_outlineMode = m_outlineMode;
    layer->m_color = m_color;
    layer->m_rowHeight = m_rowHeight;
    layer->SetHeightMultiplier(m_heightMultiplier);
    layer->m_pParentLayer = m_pParentLayer;
    layer->m_folderOpen = m_folderOpen;
    layer->m_locked = m_locked;
    layer->m_hidden = m_hidden;
    layer->m_animationType = m_animationType;
    if (CZadozuDoc* doc = layer->OwnerDoc())
        doc->GetStagePlayerManager()->CacheChangedObjects(layer, true);
}

// ---- Keyframe arrival and departure --------------------------------------------------------

void CPicLayer::ChildAdded(CPicObj* child) {
    if (CPicObj* previous = child->GetNext(); previous != nullptr && previous->IsPicFrame())
        static_cast<CPicFrame*>(previous)->InvalidateBetween();
    if (child->IsPicFrame()) {
        CPicFrame* frame = static_cast<CPicFrame*>(child);
        if (frame->IsIKPose() && !IsPoseLayer()) {
            if (CanBecomeIKLayer(nullptr))
                SetToPoseLayer();
            else
                frame->SetToStatic();
        } else if (!frame->IsIKPose() && frame->GetTweenType() != CPicFrame::kTweenNone && IsPoseLayer()) {
            frame->SetToStatic();
        } else if (!frame->IsMotionObject() && frame->GetTweenType() != CPicFrame::kTweenNone &&
                   IsTweenLayer()) {
            frame->SetToStatic();
        }
    }
    FrameChanged();
    CPicObj::ChildAdded(child);
    InvalFrames();
}

void CPicLayer::ChildRemoved(CPicObj* child) {
    if (child->IsPicFrame() && (IsPoseLayer() || IsTweenLayer())) {
        const bool pose = IsPoseLayer();
        bool left = false;
        for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr && !left; frame = NextFrameInTime(frame))
            left = frame != child && (pose ? frame->IsIKPose() : frame->IsMotionObject());
        if (!left)
            m_animationType = kNoAnimation;
    }
    FrameChanged();
    CPicObj::ChildRemoved(child);
    InvalFrames();
}

void CPicLayer::FrameChanged() {
    CPicObj::Invalidate(kInvalSelf);
    GetUpdate().AddRange(0, kFrameAfter);
    GetUpdate().changeFlags |= 2;
    GuideChanged(0, kFrameAfter);
}

void CPicLayer::GuideChanged(int first, int last) {
    if (!IsGuideLayer() || Page() == nullptr)
        return;
    CGuidedLayerIter guided(Page(), this);
    while (CPicLayer* layer = guided.Next()) {
        CPicFrame* frame = layer->FindFrame(std::max(first, 0));
        for (; frame != nullptr && frame->FrameNum() <= last; frame = NextFrameInTime(frame))
            frame->InvalidateBetween();
    }
}

void CPicLayer::Clear() {
    ClearAttachedGuides();
    ClearAttachedMasks();
    Detach();
    ClearAttachedLayers();
    m_current = 0;
    CPicObj::Clear();
}

// ---- Frame editing -------------------------------------------------------------------------

CPicFrame* CPicLayer::NewKeyframeAfter(CPicFrame* before, int duration) {
    CPicFrame* frame = new CPicFrame;
    frame->SetDuration(duration, 0);
    if (before == nullptr)
        AddChild(frame, kAddBottom);
    else
        AddChild(frame, kAddAbove, before);
    return frame;
}

CPicFrame* CPicLayer::NewKeyframeBefore(CPicFrame* after, int duration) {
    CPicFrame* frame = new CPicFrame;
    frame->SetDuration(duration, 0);
    AddChild(frame, kAddBelow, after);
    return frame;
}

void CPicLayer::DeleteKeyframe(CPicFrame* keyframe) {
    keyframe->Clear();
    InvalFrames();
}

void CPicLayer::Create() {
    NewKeyframeAfter(LastFrameInTime(), 1);
}

void CPicLayer::InsertFrames(int frame, int count) {
    if (CPicFrame* keyframe = FindFrame(frame)) {
        if (count > 0)
            keyframe->SetDuration(keyframe->GetDuration() + count, 0);
        return;
    }
    CPicFrame* last = LastFrameInTime();
    if (last == nullptr) {
        if (frame + count > 0)
            NewKeyframeAfter(nullptr, frame + count);
        return;
    }
    last->SetDuration(frame + count - last->FrameNum(), 0);
}

void CPicLayer::RemoveFrames(int frame, int count) {
    while (count > 0) {
        CPicFrame* keyframe = FindFrame(frame);
        if (keyframe == nullptr)
            return;
        const int start = keyframe->FrameNum();
        const int duration = keyframe->GetDuration();
        if (start < frame) {
            const int k = std::min(count, start + duration - frame);
            keyframe->SetDuration(duration - k, 0);
            count -= k;
        } else if (count >= duration) {
            DeleteKeyframe(keyframe);
            count -= duration;
        } else {
            keyframe->SetDuration(duration - count, 0);
            return;
        }
    }
}

void CPicLayer::DeleteFrames(int frame, int count, int removeBlank) {
    if (removeBlank) {
        bool allBlank = true;
        int left = count;
        for (CPicFrame* keyframe = FindFrame(frame); keyframe != nullptr && left > 0 && allBlank;
             keyframe = NextFrameInTime(keyframe)) {
            allBlank = keyframe->IsBlankKeyFrame();
            left -= keyframe->FrameNum() + keyframe->GetDuration() - std::max(frame, keyframe->FrameNum());
        }
        if (allBlank) {
            RemoveFrames(frame, count);
            return;
        }
    }
    while (count > 0) {
        CPicFrame* keyframe = FindFrame(frame);
        if (keyframe == nullptr)
            return;
        CPicFrame* previous = static_cast<CPicFrame*>(keyframe->GetNext());
        CPicFrame* next = NextFrameInTime(keyframe);
        const int start = keyframe->FrameNum();
        const int duration = keyframe->GetDuration();
        const int end = start + duration;
        if (start < frame && frame + count < end) {
            // The part after the range keeps what the keyframe shows there.
            CPicFrame* extract = keyframe->ExtractFrame(frame + count);
            SeparateFrame(frame + count, 1, 1);
            CPicFrame* tail = FindFrame(frame + count);
            if (tail != nullptr && tail != keyframe && !tail->IsNewAnimationSpanType())
                tail->MergeExtract(extract);
            else
                delete extract;
            keyframe->SetDuration(frame - start, 0);
            NewKeyframeAfter(keyframe, count);
            return;
        }
        if (start < frame) {
            const int k = end - frame;
            keyframe->SetDuration(frame - start, 0);
            if (next != nullptr && next->IsBlankKeyFrame())
                next->SetDuration(next->GetDuration() + k, 0);
            else
                NewKeyframeAfter(keyframe, k);
            frame += k;
            count -= k;
            continue;
        }
        if (duration > count) {
            keyframe->SetDuration(duration - count, 0);
            if (previous != nullptr && previous->IsBlankKeyFrame())
                previous->SetDuration(previous->GetDuration() + count, 0);
            else
                NewKeyframeBefore(keyframe, count);
            return;
        }
        const bool previousBlank = previous != nullptr && previous->IsBlankKeyFrame();
        const bool nextBlank = next != nullptr && next->IsBlankKeyFrame();
        if (previousBlank && nextBlank) {
            previous->SetDuration(previous->GetDuration() + duration + next->GetDuration(), 0);
            DeleteKeyframe(next);
        } else if (previousBlank) {
            previous->SetDuration(previous->GetDuration() + duration, 0);
        } else if (nextBlank) {
            next->SetDuration(next->GetDuration() + duration, 0);
        } else {
            NewKeyframeBefore(keyframe, duration);
        }
        DeleteKeyframe(keyframe);
        frame += duration;
        count -= duration;
    }
}

int CPicLayer::SeparateFrame(int frame, int addKey, int) {
    CPicFrame* keyframe = FindFrame(frame);
    if (keyframe == nullptr) {
        CPicFrame* last = LastFrameInTime();
        InsertFrames(frame, 0);
        if (addKey) {
            CPicFrame* added = NewKeyframeAfter(LastFrameInTime(), 1);
            added->SetKeyModeLiteral(last != nullptr ? last->GetKeyMode() : 0);
        }
        return 1;
    }
    const int start = keyframe->FrameNum();
    if (start == frame)
        return 0;
    CPicObj::Invalidate(kInvalChild);
    CPicBounds bounds;
    bounds.windowFirst = frame;
    bounds.windowLast = start + keyframe->GetDuration() - 1;
    keyframe->GetBounds(&bounds, 0, 1);
    GetUpdate().Add(&bounds);
    const int rest = start + keyframe->GetDuration() - frame;
    keyframe->SetDuration(frame - start, 0);
    CPicFrame* added = NewKeyframeAfter(keyframe, rest);
    added->SetKeyModeLiteral(keyframe->GetKeyMode());
    return 1;
}

void CPicLayer::InsertFrameAt(CPicFrame* keyframe, int frame) {
    if (frame < 1) {
        AddChild(keyframe, kAddBottom);
        return;
    }
    SeparateFrame(frame, 0, 1);
    CPicFrame* before = FindFrame(frame - 1);
    if (before == nullptr)
        AddChild(keyframe, kAddTop);
    else
        AddChild(keyframe, kAddAbove, before);
}

void CPicLayer::RemoveZeroLengthFrames() {
    for (CPicFrame* frame = FirstFrameInTime(); frame != nullptr;) {
        CPicFrame* next = NextFrameInTime(frame);
        if (frame->GetDuration() == 0)
            DeleteKeyframe(frame);
        frame = next;
    }
    m_zeroLengthFrames = 0;
}

// ---- Stage ---------------------------------------------------------------------------------

void CPicLayer::GetDataForObject(StagePlayerFunctor& functor) {
    functor.BeginObject(this);
    functor.AddBoolProperty("visible", !IsHidden());
    functor.AddBoolProperty("OutlineMode", m_outlineMode != 0);
    functor.AddColorProperty("OutlineColor", m_color);
    functor.AddBoolProperty("Locked", IsLayerLocked());
    functor.AddBoolProperty("Hidden", IsHidden());
    functor.EndObject();
}

bool CPicLayer::stageIsVisible(bool forExport) {
    if (forExport && (IsGuideLayer() || IsClipper()))
        return false;
    if (!IsHidden() && Page() != nullptr) {
        if (!(IsClipper() && IsLayerLocked()))
            return true;
        CMaskedLayerIter masked(Page(), this);
        while (CPicLayer* layer = masked.Next())
            if (!layer->IsLayerLocked())
                return true;
        return false;
    }
    if (IsHidden() && forExport) {
        CZadozuApp* app = GetZadozuApp();
        const bool appDefault = app == nullptr || app->GetHiddenLayerDefault();
        CZadozuDoc* doc = OwnerDoc();
        return doc != nullptr ? doc->GetPublishProfiles().GetIncludeInvisibleLayers(appDefault) : appDefault;
    }
    return false;
}

CPicLayer* CPicLayer::stageMaskLayer(bool force, int frame) {
    CPicLayer* mask = ClippedBy();
    if (mask == nullptr)
        return nullptr;
    if (!force && !(IsLayerLocked() && mask->IsLayerLocked() && !mask->IsHidden()))
        return nullptr;
    if (frame >= 0) {
        CPicFrame* keyframe = mask->FindFrame(frame);
        if (keyframe == nullptr || (keyframe->GetFirstChild() == nullptr && !keyframe->HasEdges()))
            return nullptr;
    }
    return mask;
}
