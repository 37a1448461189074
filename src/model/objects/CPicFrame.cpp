#include "model/objects/CPicFrame.h"

#include "app/application/CZadozuApp.h"
#include "app/stage/StagePlayerFunctor.h"
#include "app/stageview/CZadozuView.h"
#include "app/video/SndEnvelopeModel.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/dialogs/WaylineAlerts.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/CStringZ.h"
#include "model/document/CZadozuDoc.h"
#include "model/library/COxaVersion.h"
#include "model/media/CMediaElem.h"
#include "model/media/CMediaSound.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicFrameUndoItem.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CUndoTransaction.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CPicFrame, CPicShape, 1)

bool CPicFrame::s_autoExpandTimeline = false;
bool CPicFrame::s_autoDontExpandTimeline = false;

CPicFrame::CPicFrame() : CPicShape(0) {
    m_keyObjectLink.Init(nullptr, 0);
    SetBetweenFrameOptionsForKeyMode();
}

CPicFrame::~CPicFrame() {
    DeallocateSoundData();
}

CPicLayer* CPicFrame::Layer() const {
    CPicObj* parent = GetParent();
    return parent != nullptr && parent->IsPicLayer() ? static_cast<CPicLayer*>(parent) : nullptr;
}

void CPicFrame::SetParent(CPicObj* parent) {
    CPicShape::SetParent(parent);
    if (CMediaSound* sound = GetSound())
        sound->BroadcastUsageChange();
}

int CPicFrame::GetSerializeWarning(int formatVersion, CStringArray& warnings) {
    bool any = CPicShape::GetSerializeWarning(formatVersion, warnings) != 0;
    any = CActionContainer::GetSerializeWarning(formatVersion, warnings) != 0 || any;
    if (formatVersion <= 7 && m_hasCustomEase) {
        COxaVersion::AddSerializeString(warnings, "$$$/IDS_CUSTOM_EASE_OXA_WARN=Custom ease");
        any = true;
    }
    return any ? 1 : 0;
}

void CPicFrame::ShapeChanged() {
    CPicShape::ShapeChanged();
    if (CPicLayer* layer = Layer()) {
        const int start = FrameNum();
        layer->GuideChanged(start, start + m_duration - 1);
    }
    if (GetTweenType() == kTweenShape)
        m_morphShapeDirty = 1;
}

void CPicFrame::GetDataForObject(StagePlayerFunctor& functor) {
    functor.BeginObject(this);
    const int start = FrameNum();
    functor.AddNumberProperty("startPosition", start);
    functor.AddNumberProperty("endPosition", start + m_duration - 1);
    CPicBounds bounds;
    GetBounds(&bounds, 0, 1);
    const SRECT r = bounds.IsEmpty() ? SRECT{0, 0, 0, 0} : bounds.rect;
    functor.AddNumberProperty("x", r.xmin);
    functor.AddNumberProperty("y", r.ymin);
    functor.AddNumberProperty("width", double(r.xmax) - r.xmin);
    functor.AddNumberProperty("height", double(r.ymax) - r.ymin);
    functor.AddBoolProperty("floater", IsFloater());
    if (HasEdges()) {
        functor.AddBoolProperty("reload", m_shape.beingEdited || m_stageRefreshCount != 0);
        functor.AddBoolProperty("shapeHasSelection", functor.WantsSelection() && ShapeHasSelection(&m_shape));
    } else {
        functor.AddBoolProperty("emptyPath", true);
        functor.AddBoolProperty("reload", false);
        functor.AddBoolProperty("shapeHasSelection", false);
    }
    switch (GetTweenType()) {
    case kTweenShape:
        functor.AddStringProperty("frameType", "shape");
        break;
    case kTweenMotionObject:
        functor.AddBoolProperty("motionObject", true);
        [[fallthrough]];
    case kTweenMotion:
        functor.AddStringProperty("frameType", "motion");
        functor.AddBoolProperty("keyObject", GetKeyObject() != nullptr);
        break;
    case kTweenPose:
        functor.AddStringProperty("frameType", "ikpose");
        break;
    default:
        functor.AddStringProperty("frameType", "static");
        break;
    }
    EndStageObject(functor);
}

CLibraryItem* CPicFrame::FindInLibrary() {
    if (CLibraryItem* item = CPicShape::FindInLibrary())
        return item;
    return GetSound();
}

void CPicFrame::SelectLibraryItemsUsedInTree(std::vector<CLibraryItem*>* items, void* folders, int itemID) {
    CDocumentPage* page = OwnerPage();
    CZadozuDoc* doc = OwnerDoc();
    CMediaSound* sound = GetSound();
    if (sound != nullptr && page != nullptr && !page->m_scratch && doc != nullptr &&
        doc->GetLibraryController() != nullptr && !sound->IsSelected()) {
        sound->Select(1);
        if (items != nullptr)
            items->push_back(sound);
    }
    CPicShape::SelectLibraryItemsUsedInTree(items, folders, itemID);
}

// ---- Frame numbers and the span ------------------------------------------------------------

int CPicFrame::FrameNum() {
    CPicLayer* layer = Layer();
    if (layer == nullptr) {
        m_startFrame = 0;
        return 0;
    }
    layer->UpdateFrames();
    return m_startFrame;
}

int CPicFrame::CalcLocalFrameNum(int frame) {
    if (CPicLayer* layer = Layer())
        frame = layer->CalcLocalFrameNum(frame);
    return frame - FrameNum();
}

bool CPicFrame::IsFrameIndexWithinSpan(unsigned frame) {
    const int start = FrameNum();
    return int64_t(start) <= int64_t(frame) && int64_t(frame) <= int64_t(start) + m_duration - 1;
}

int CPicFrame::NextChange(int frame) {
    const int start = FrameNum();
    if (frame < start)
        return start;
    if (frame >= start + m_duration)
        return kFrameAfter;
    if (GetTweenType() != kTweenNone)
        return frame + 1;
    const int local = CPicShape::NextChange(frame - start);
    return std::min(start + local, start + m_duration);
}

int CPicFrame::GetNumObjectsInFrame() const {
    int count = 0;
    for (CPicObj* child = GetFirstChild(); child != nullptr; child = child->GetNext())
        ++count;
    return count;
}

long CPicFrame::GetCurrentFrameRate() {
    CZadozuDoc* doc = OwnerDoc();
    return doc != nullptr ? doc->GetFrameRate() : 12L << 16;
}

namespace {

CZadozuView* PlayheadView() {
    CZadozuApp* app = GetZadozuApp();
    if (app == nullptr)
        return nullptr;
    return app->GetActiveZadozuView() != nullptr ? app->GetActiveZadozuView() : app->GetTopmostZadozuView();
}

} // namespace

unsigned CPicFrame::GetPlayheadFrame() {
    CZadozuView* view = PlayheadView();
    return view != nullptr ? unsigned(view->m_currentFrame) : 0;
}

void CPicFrame::SetPlayheadFrame(unsigned frame, int) {
    if (CZadozuView* view = PlayheadView())
        view->m_currentFrame = int(frame);
}

void CPicFrame::SetDuration(int frames, int) {
    if (frames == m_duration)
        return;
    CPicObj::Invalidate(kInvalSelf);
    InvalidateBetween();
    SaveFrameUndo();
    m_duration = frames;
    if (CPicLayer* layer = Layer()) {
        layer->FrameChanged();
        layer->InvalFrames();
    }
}

// ---- Key mode ------------------------------------------------------------------------------

void CPicFrame::SetBetweenFrameOptionsForKeyMode() {
    const int type = GetTweenType();
    const bool asStatic = type == kTweenNone || (type > kTweenShape && IsNewAnimationSpanType());
    if (asStatic)
        m_keyMode = (m_keyMode | kBetweenFrameSelection) & ~uint32_t(kAutoKeyframeCreation);
    else if (type == kTweenMotion || type == kTweenShape)
        m_keyMode = (m_keyMode | kAutoKeyframeCreation) & ~uint32_t(kBetweenFrameSelection);
}

void CPicFrame::AdjustMembersForKeyModeChange(int newType) {
    if (newType == GetTweenType())
        return;
    if (newType == kTweenNone || newType == kTweenShape)
        InvalidateBetween();
}

void CPicFrame::SaveFrameUndo() {
    CPicShape::SaveUndo();
    if (!CUndoTransaction::theUndo || CUndoTransaction::m_undoDisabled)
        return;
    if (m_frameUndoSaved && m_frameUndoId == CUndoTransaction::theUndoId)
        return;
    CUndoTransaction::theUndo->AddItem(new CPicFrameUndoItem(this));
    m_frameUndoSaved = 1;
    m_frameUndoId = CUndoTransaction::theUndoId;
}

void CPicFrame::SetKeyMode(uint32_t mode) {
    if (mode == m_keyMode)
        return;
    CPicObj::Invalidate(kInvalSelf);
    InvalidateFlag(2);
    SaveFrameUndo();
    const int oldType = GetTweenType();
    SetKeyModeLiteral(mode);
    if (oldType != kTweenNone && GetTweenType() == kTweenNone) {
        m_acceleration = 0;
        m_hasCustomEase = 0;
        m_useSingleEaseCurve = 1;
        m_rotationDirection = 0;
        m_rotationLoops = 0;
    }
}

void CPicFrame::SetKeyModeLiteral(uint32_t mode) {
    AdjustMembersForKeyModeChange(int(mode & 0xFF));
    m_keyMode = mode;
    SetBetweenFrameOptionsForKeyMode();
}

void CPicFrame::SetToStatic() {
    SetKeyMode((m_keyMode & ~0xFFFFu) | ((m_keyMode & 0xFF00u) | 0x600u));
}

void CPicFrame::SetRotation(int direction, int loops) {
    if (direction == m_rotationDirection && loops == m_rotationLoops)
        return;
    CPicObj::Invalidate(kInvalSelf);
    InvalidateFlag(2);
    SaveFrameUndo();
    m_rotationDirection = uint8_t(direction);
    m_rotationLoops = uint16_t(loops);
}

// ---- Labels --------------------------------------------------------------------------------

void CPicFrame::SetLabel(const CString* text, int type) {
    const CString label = text != nullptr ? *text : CString();
    if (label == m_name && type == m_labelType)
        return;
    CPicObj::Invalidate(kInvalSelf);
    if (CPicLayer* layer = Layer()) {
        layer->FrameChanged();
        layer->InvalFrames();
    }
    SaveFrameUndo();
    SetLabelLiteral(label, type);
}

void CPicFrame::SetLabelLiteral(const CString& text, int type) {
    m_name = text;
    m_labelType = uint8_t(type);
}

namespace {

bool BeginsWithTwoSlashes(const CString& text) {
    return text.GetLength() >= 2 && text[0] == '/' && text[1] == '/';
}

} // namespace

void CPicFrame::GetTypePrefixedLabel(CString& out) const {
    out = m_name;
    if (m_labelType == kLabelName) {
        if (BeginsWithTwoSlashes(m_name))
            out.Format(u"//%s", m_name.GetAsUniCharStr());
    } else if (m_labelType == kLabelComment) {
        if (BeginsWithTwoSlashes(m_name))
            out.Format(u"// %s", m_name.GetAsUniCharStr());
        else
            out.Format(u"//%s", m_name.GetAsUniCharStr());
    }
}

void CPicFrame::SetTypePrefixedLabel(const CString& text) {
    if (!BeginsWithTwoSlashes(text)) {
        SetLabel(&text, kLabelName);
        return;
    }
    const CString label = text.Mid(2);
    const bool name = text.GetLength() > 3 && text[2] == '/' && text[3] == '/';
    SetLabel(&label, name ? kLabelName : kLabelComment);
}

void CPicFrame::SetBookmark(bool on) {
    if ((m_bookmark != 0) == on)
        return;
    CPicObj::Invalidate(kInvalSelf);
    SaveFrameUndo();
    m_bookmark = on ? 1 : 0;
}

// ---- Key object and content ----------------------------------------------------------------

namespace {

double FrameSize(CPicObj* obj) {
    SRECT frame;
    obj->GetFrame(&frame);
    if (frame.xmin == kEmptyRect)
        return 0;
    return std::hypot(double(frame.xmax) - frame.xmin, double(frame.ymax) - frame.ymin);
}

} // namespace

CPicObj* CPicFrame::GetKeyObject() {
    if (m_keyObjectValid)
        return static_cast<CPicObj*>(m_keyObjectLink.GetObserved());
    CPicObj* cursor = GetFirstChild();
    CPicObj* candidate = cursor;
    while (cursor != nullptr) {
        if (cursor->IsFloater()) {
            cursor = cursor->GetNext();
            candidate = cursor;
            continue;
        }
        cursor = cursor->GetNext();
        if (cursor == nullptr)
            break;
        if (candidate == nullptr || FrameSize(cursor) > FrameSize(candidate))
            candidate = cursor;
    }
    m_keyObjectLink.Set(candidate);
    m_keyObjectValid = 1;
    return candidate;
}

void CPicFrame::ChildAdded(CPicObj* child) {
    ExpandForMedia(child);
    m_keyObjectValid = 0;
    CPicShape::ChildAdded(child);
}

void CPicFrame::ExpandForMedia(CPicObj* child) {
    CDocumentPage* page = OwnerPage();
    CZadozuDoc* doc = OwnerDoc();
    if (page == nullptr || page->m_scratch || doc == nullptr || doc->GetLibraryController() == nullptr)
        return;
    auto* media = dynamic_cast<CMediaElem*>(child->FindInLibrary());
    const int frames = media != nullptr ? media->GetFrameLength() : 0;
    if (frames <= GetDuration())
        return;
    if (s_autoExpandTimeline) {
        SetDuration(frames, 0);
        return;
    }
    if (s_autoDontExpandTimeline)
        return;
    CStringZ title;
    title.LoadString("$$$/IDS_REQUEST_FRAMEADDTITLE=Adding frames for media");
    CStringZ question;
    question.Format(
        "$$$/IDS_REQUEST_FRAMEADD=This video requires %d frames to display its entire length. The selected "
        "timeline span is not long enough. Do you want the required number of frames automatically "
        "inserted into the timeline span?",
        frames);
    CStringZ yes;
    yes.LoadString("$$$/IDS_YES=Yes");
    CStringZ no;
    no.LoadString("$$$/IDS_NO=No");
    if (WaylineWarningDialog(title, question, yes, no, 0, nullptr).DoModal() == 1)
        SetDuration(frames, 0);
}

void CPicFrame::ChildRemoved(CPicObj* child) {
    m_keyObjectValid = 0;
    CPicShape::ChildRemoved(child);
}

CPicFrame* CPicFrame::ExtractFrame(int) {
    // A static keyframe shows the same at every frame of its span; the copy goes through an archive.
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        out.WriteObject(this);
        out.Close();
    }
    file.Seek(0, CFile::begin);
    CArchive in(&file, CArchive::load);
    CPicObj* copy = nullptr;
    try {
        in >> copy;
    } catch (CException*) {
        FreeLostList(1);
        throw;
    }
    in.Close();
    FreeLostList(0);
    return static_cast<CPicFrame*>(copy);
}

void CPicFrame::MergeExtract(CPicFrame* extract) {
    while (CPicObj* child = extract->GetFirstChild()) {
        child->Orphan();
        AddChild(child, kAddBottom);
    }
    extract->MergerPicShape(this);
    delete extract;
}

bool CPicFrame::IsBlankKeyFrame() {
    if (!m_frameEmpty || HasActions() || HasSound() || !m_name.IsEmpty())
        return false;
    SRECT extents;
    GetExtents(&extents);
    return extents.xmin == kEmptyRect;
}

// ---- Sound ---------------------------------------------------------------------------------

int CPicFrame::SyncFlags() const {
    switch (GetSoundSyncMode()) {
    case kSyncStart:
        return CSoundChannel::syncNoMultiple;
    case kSyncStop:
        return CSoundChannel::syncStop;
    default:
        return 0;
    }
}

int CPicFrame::SyncModeDefault() const {
    CZadozuApp* app = GetZadozuApp();
    return app != nullptr ? app->GetSettingsInt(u"SoundSync", 0) : 0;
}

void CPicFrame::AllocateSoundData() {
    if (!m_pSoundData) {
        m_pSoundData = std::make_unique<CSoundFrameData>();
        m_pSoundData->syncMode = SyncModeDefault();
    }
}

void CPicFrame::DeallocateSoundData() {
    if (!m_pSoundData)
        return;
    if (CMediaSound* sound = m_pSoundData->sound)
        sound->Release();
    m_pSoundData.reset();
}

void CPicFrame::SetSoundInPoint44(int point) {
    if (HasSound())
        m_pSoundData->inPoint44 = point;
}

void CPicFrame::SetSoundOutPoint44(int point) {
    if (HasSound())
        m_pSoundData->outPoint44 = point;
}

void CPicFrame::SetSoundZoomLevel(int level) {
    if (HasSound())
        m_pSoundData->zoomLevel = level;
}

void CPicFrame::SetSound(CMediaSound* sound) {
    if (IsNewAnimationSpanType()) {
        CStringZ text;
        text.LoadString(
            "$$$/IDS_ANIMSPAN_WARN_SOUNDNOTSUPPORTED=Motion Object and IK spans do not support sounds.");
        WaylineOptionalDialog(CString(u"IK and Motion Objects do not support sound"), text, 0, nullptr, 0, 1)
            .DoModal();
        return;
    }
    if ((sound == nullptr && !m_pSoundData) || (m_pSoundData && m_pSoundData->sound == sound))
        return;
    SaveFrameUndo();
    CPicObj::Invalidate(kInvalSelf);
    InvalidateFlag(2);
    AllocateSoundData();
    CMediaSound* old = m_pSoundData->sound;
    m_pSoundData->sound = sound;
    m_pSoundData->syncMode = SyncModeDefault();
    m_pSoundData->soundID = sound != nullptr ? sound->GetMediaID() : 0;
    if (sound != nullptr)
        sound->AddRef();
    RecalcEnvelope();
    if (sound != nullptr)
        sound->BroadcastUsageChange();
    if (old != nullptr) {
        old->BroadcastUsageChange();
        old->Release();
    }
    if (sound == nullptr)
        m_pSoundData.reset();
}

bool CPicFrame::SetSoundField(int32_t CSoundFrameData::*field, int value) {
    AllocateSoundData();
    if (value == m_pSoundData.get()->*field)
        return false;
    SaveFrameUndo();
    CPicObj::Invalidate(kInvalSelf);
    InvalidateFlag(2);
    m_pSoundData.get()->*field = value;
    return true;
}

void CPicFrame::SetSoundEffect(int effect) {
    if (SetSoundField(&CSoundFrameData::effect, effect))
        RecalcEnvelope();
}

void CPicFrame::SetSoundLoops(int loops) {
    SetSoundField(&CSoundFrameData::loops, loops);
}

void CPicFrame::SetSoundSyncMode(int mode) {
    SetSoundField(&CSoundFrameData::syncMode, mode);
}

void CPicFrame::RecalcEnvelope() {
    if (!HasSound())
        return;
    SaveFrameUndo();
    CPicObj::Invalidate(kInvalSelf);
    InvalidateFlag(2);
    SndEnvelopeModel model(Rect{0, 0, 500, 1000});
    model.SetSound(m_pSoundData->sound, m_pSoundData->sound->GetPlayerSound());
    model.SetEnvelope(m_pSoundData->envelope);
    model.SetFrameState(FrameNum(), GetCurrentFrameRate());
    model.SetSyncSound(m_pSoundData->syncMode == kSyncStream);
    model.SetNumFrames(GetDuration());
    SoundEnvelope envelope;
    model.GetEnvelopeFromEffect(m_pSoundData->effect, envelope);
    model.SetEnvelope(envelope);
    model.GetEnvelope(m_pSoundData->envelope);
}

CSoundChannel* CPicFrame::CreateSound() {
    if (!HasSound() || !m_pSoundData->sound->Loaded())
        return nullptr;
    CSoundChannel* channel = new CSoundChannel;
    channel->sound = m_pSoundData->sound->GetPlayerSound();
    channel->envelope = m_pSoundData->envelope;
    channel->inPoint = m_pSoundData->inPoint44;
    channel->outPoint = m_pSoundData->outPoint44;
    channel->loops = m_pSoundData->loops;
    channel->syncFlags = SyncFlags();
    if (m_pSoundData->syncMode == kSyncStream && OwnerPage() != nullptr)
        if (CZadozuDoc* doc = OwnerDoc()) {
            const int64_t streamed =
                int64_t(channel->inPoint) + int64_t(m_duration) * doc->GetFrameDelay44();
            if (streamed < channel->outPoint)
                channel->outPoint = int32_t(streamed);
        }
    return channel;
}

// ---- Helpers -------------------------------------------------------------------------------

bool TVectorOfPicFrame::Contains(const CPicFrame* frame) const {
    return std::find(begin(), end(), frame) != end();
}

void TVectorOfPicFrame::Add(CPicFrame* frame) {
    if (frame != nullptr && !Contains(frame))
        push_back(frame);
}

StPicFrameAutoExpandTimeline::StPicFrameAutoExpandTimeline(bool expand)
    : m_savedExpand(CPicFrame::s_autoExpandTimeline), m_savedDontExpand(CPicFrame::s_autoDontExpandTimeline) {
    if (expand)
        CPicFrame::s_autoExpandTimeline = true;
    else
        CPicFrame::s_autoDontExpandTimeline = true;
}

StPicFrameAutoExpandTimeline::~StPicFrameAutoExpandTimeline() {
    CPicFrame::s_autoExpandTimeline = m_savedExpand;
    CPicFrame::s_autoDontExpandTimeline = m_savedDontExpand;
}
