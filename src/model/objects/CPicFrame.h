#pragma once

#include "framework/objects/CObserverLink.h"
#include "imported/coretypes/CString.h"
#include "model/objects/CActionContainer.h"
#include "model/objects/CPicShape.h"
#include "model/objects/CustomEase.h"
#include "package/client/IOXLRecords.h"
#include "player/sound/CSoundChannel.h"
#include "player/sound/SoundSamples.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CMediaSound;
class CPicLayer;
namespace egrt {
class COXLFile;
class IOXLHandler;
} // namespace egrt
class CSoundChannel;

// A keyframe's sound and how it plays; it exists only while the keyframe has a sound, and holds
// one reference on it.
class CSoundFrameData {
public:
    uint16_t soundID = 0;
    CMediaSound* sound = nullptr;
    SoundEnvelope envelope;
    int32_t loops = 1;
    int32_t syncMode = 0; // 0 event, 1 start, 2 stop, 3 stream
    int32_t inPoint44 = 0;
    int32_t outPoint44 = 0x3FFFFFFF;
    int32_t zoomLevel = -1;
    int32_t effect = 0;
};

// A keyframe and the run of frames after it up to the next keyframe (its span): its own drawing,
// the objects placed on it, its script, label, sound and the tween that fills the span.
class CPicFrame : public CPicShape, public CActionContainer {
    DECLARE_SERIAL(CPicFrame)

public:
    // Tween types, the low byte of the key mode.
    enum { kTweenNone = 0, kTweenMotion = 1, kTweenShape = 2, kTweenMotionObject = 3, kTweenPose = 4 };
    // Key-mode option bits.
    enum : uint32_t {
        kOrientToPath = 0x100,
        kScale = 0x200,
        kRotate = 0x400,
        kSyncSymbols = 0x800,
        kSnapToGuide = 0x1000,
        kBetweenFrameSelection = 0x2000,
        kAutoKeyframeCreation = 0x4000,
    };
    enum LabelType { kLabelName = 0, kLabelComment = 1 };
    enum SyncMode { kSyncEvent = 0, kSyncStart = 1, kSyncStop = 2, kSyncStream = 3 };

    CPicFrame();
    ~CPicFrame() override;

    bool IsPicFrame() const override { return true; }
    int GetSerializeWarning(int formatVersion, CStringArray& warnings) override;
    void ShapeChanged() override;
    void GetDataForObject(StagePlayerFunctor& functor) override;
    // The drawing's library media, else the sound.
    CLibraryItem* FindInLibrary() override;
    void SelectLibraryItemsUsedInTree(std::vector<CLibraryItem*>* items, void* folders, int itemID) override;
    void SetParent(CPicObj* parent) override;
    int CalcLocalFrameNum(int frame) override;
    int NextChange(int frame) override;
    void ChildAdded(CPicObj* child) override;
    void ChildRemoved(CPicObj* child) override;

    // Frame numbers and the span.
    int FrameNum();
    void SetFrameNum(int frame) { m_startFrame = frame; }
    CPicLayer* Layer() const;
    int GetDuration() const { return m_duration; }
    void SetDuration(int frames, int keepPoses);
    bool IsFrameIndexWithinSpan(unsigned frame);
    bool IsFrameEmpty() const { return m_frameEmpty != 0; }
    void SetFrameEmpty(bool empty) { m_frameEmpty = empty ? 1 : 0; }
    int GetNumObjectsInFrame() const;
    // 16.16 frames per second of the owning document; 12 without one.
    long GetCurrentFrameRate();
    // The playhead of the active stage view, or of the topmost one; 0 without a view.
    static unsigned GetPlayheadFrame();
    static void SetPlayheadFrame(unsigned frame, int);
    // Two keyframes export alike.
    static bool EqualForExport(const CPicFrame*, const CPicFrame*) { return true; }

    // Key mode and tween.
    uint32_t GetKeyMode() const { return m_keyMode; }
    int GetTweenType() const { return int(m_keyMode & 0xFF); }
    void SetKeyMode(uint32_t mode);
    void SetKeyModeLiteral(uint32_t mode);
    void SetToStatic();
    bool IsTween() const { return GetTweenType() == kTweenMotion || GetTweenType() == kTweenShape; }
    // Motion tweens on frames are not built yet: no frame carries a motion object.
    bool IsMotionObject() const { return false; }
    bool IsIKPose() const { return GetTweenType() == kTweenPose; }
    bool IsNewAnimationSpanType() const { return IsMotionObject() || IsIKPose(); }
    bool AllowBetweenFrameSelection() const { return (m_keyMode & kBetweenFrameSelection) != 0; }
    bool AllowAutoKeyframeCreation() const { return (m_keyMode & kAutoKeyframeCreation) != 0; }
    int GetAcceleration() const { return m_acceleration; }
    void SetAccelerationLiteral(int value) { m_acceleration = int8_t(value); }
    bool GetUseSingleEaseCurve() const { return m_useSingleEaseCurve != 0; }
    bool HasCustomEase() const { return m_hasCustomEase != 0; }
    void SetHasCustomEaseLiteral(bool on) { m_hasCustomEase = on ? 1 : 0; }
    int GetMorphType() const { return m_morphType; }
    void SetMorphTypeLiteral(int type) { m_morphType = uint8_t(type); }
    int GetRotationDirection() const { return m_rotationDirection; }
    int GetRotationLoops() const { return m_rotationLoops; }
    void SetRotationDirectionLiteral(int direction) { m_rotationDirection = uint8_t(direction); }
    void SetRotationLoopsLiteral(int loops) { m_rotationLoops = uint16_t(loops); }
    void SetRotation(int direction, int loops);
    int GetBetweenCount() const { return m_betweenCount; }
    // Drops the cached tween data.
    void InvalidateBetween() { m_betweenCount = -1; }
    // The shape tween's data must be built again before it is used.
    bool IsMorphShapeDirty() const { return m_morphShapeDirty != 0; }

    // Labels.
    const CString& GetLabel() const { return m_name; }
    int GetLabelType() const { return m_labelType; }
    bool HasLabel() const { return !m_name.IsEmpty(); }
    void SetLabel(const CString* text, int type);
    void SetLabelLiteral(const CString& text, int type);
    void GetTypePrefixedLabel(CString& out) const;
    void SetTypePrefixedLabel(const CString& text);
    bool IsBookmark() const { return m_bookmark != 0; }
    void SetBookmark(bool on);

    // The largest non-floating object placed on the keyframe; cached until children change.
    CPicObj* GetKeyObject();
    // A copy of what the keyframe shows at a frame: its drawing and its objects, owned by the caller.
    CPicFrame* ExtractFrame(int frame);
    // Moves a copy's objects and drawing into this keyframe and deletes the copy.
    void MergeExtract(CPicFrame* extract);
    bool IsBlankKeyFrame();

    // Sound.
    bool HasSound() const { return m_pSoundData && m_pSoundData->sound != nullptr; }
    CMediaSound* GetSound() const { return HasSound() ? m_pSoundData->sound : nullptr; }
    uint16_t GetSoundID() const { return HasSound() ? m_pSoundData->soundID : 0; }
    int GetSoundSyncMode() const { return HasSound() ? m_pSoundData->syncMode : 0; }
    const SoundEnvelope* GetSoundEnvelope() const { return HasSound() ? &m_pSoundData->envelope : nullptr; }
    int GetSoundInPoint44() const { return HasSound() ? m_pSoundData->inPoint44 : 0; }
    int GetInPoint44() const { return GetSoundInPoint44(); }
    int GetSoundOutPoint44() const { return HasSound() ? m_pSoundData->outPoint44 : 0x3FFFFFFF; }
    int GetOutPoint44() const { return GetSoundOutPoint44(); }
    int GetSoundLoops() const { return HasSound() ? m_pSoundData->loops : 1; }
    int GetSoundZoomLevel() const { return HasSound() ? m_pSoundData->zoomLevel : -1; }
    int GetSoundEffect() const { return HasSound() ? m_pSoundData->effect : 0; }
    int SyncFlags() const;
    void SetSoundInPoint44(int point);
    void SetInPoint44(int point) { SetSoundInPoint44(point); }
    void SetSoundOutPoint44(int point);
    void SetOutPoint44(int point) { SetSoundOutPoint44(point); }
    void SetSoundZoomLevel(int level);
    void SetSoundZoomLevelLiteral(int level) { SetSoundZoomLevel(level); }
    void SetSound(CMediaSound* sound);
    void SetSoundEffect(int effect);
    void SetSoundLoops(int loops);
    void SetSoundSyncMode(int mode);
    void RecalcEnvelope();
    void AllocateSoundData();
    void DeallocateSoundData();
    // A new channel with one reference, or null without a loaded sound.
    CSoundChannel* CreateSound();

    // Custom eases: slots 0 position, 1 rotation, 2 scale, 3 color, 4 filters, 5 all.
    static constexpr int kEaseSlots = 6;
    bool HasEaseArray() const { return m_pEases != nullptr; }
    // Null without the ease array.
    const CustomEase* GetCustomEase(int slot) const;
    // Creates the ease array when it is missing.
    void SetCustomEaseLiteral(int slot, const CustomEase& curve);

    // Persistence: the record version for the release being saved for, the newest without a
    // document, and the string form that version uses.
    void Serialize(CArchive& ar) override;
    int GetVersionForStore(const CArchive& ar) const;
    void SerializeCString(CArchive& ar, int version, CString& text);
    static const int verArray[9][2];
    static const int m_UnicodeOXAVersion = 23;
    static const int kNewestFrameVersion = 29;
    // The package element; 0 when a child failed. A failing custom ease throws the integer 1.
    using CPicShape::WriteOXL;
    int WriteOXL(egrt::IOXLHandler* handler, egrt::COXLFile* file);
    // Takes the element's attributes; the sound is the one its name found, or null.
    int ReadOXL(const egrt::COQFrameAttributes& attrs, CMediaSound* sound);
    // The motion description read after the element's children.
    int ReadOXL2(const char16_t* text);

    // The media auto-expansion switches.
    static bool s_autoExpandTimeline;
    static bool s_autoDontExpandTimeline;

private:
    // Offers to lengthen the span to what an added video needs.
    void ExpandForMedia(CPicObj* child);
    void SetBetweenFrameOptionsForKeyMode();
    void AdjustMembersForKeyModeChange(int newType);
    // Records the drawing and, once per transaction, the keyframe's own settings.
    void SaveFrameUndo();
    // Stores one field of the sound record as an edit; false when it already held the value.
    bool SetSoundField(int32_t CSoundFrameData::*field, int value);
    int SyncModeDefault() const;
    void StoreRecord(CArchive& ar, CArchive& own);
    void LoadRecord(CArchive& ar, CArchive& own);
    void LoadSoundFields(CArchive& own, int version, CMediaSound* sound);
    void LoadCustomEases(CArchive& own);
    // A stored acceleration: a classic motion tween given one drops its custom ease.
    void ApplyStoredAcceleration(int value);
    void FillOXLAttributes(egrt::COQFrameAttributes& attrs);

    int32_t m_duration = 1;
    int32_t m_startFrame = 0;
    int8_t m_acceleration = 0;
    uint8_t m_useSingleEaseCurve = 1;
    uint8_t m_hasCustomEase = 0;
    uint8_t m_morphType = 0;
    uint8_t m_frameEmpty = 1;
    CString m_name;
    uint8_t m_labelType = kLabelName;
    uint8_t m_rotationDirection = 0;
    uint16_t m_rotationLoops = 0;
    uint8_t m_bookmark = 0;
    int16_t m_betweenCount = -1;
    CObserverLink m_keyObjectLink;
    uint8_t m_keyObjectValid = 0;
    uint8_t m_morphShapeDirty = 0;
    uint32_t m_keyMode = 0x600;
    std::unique_ptr<CSoundFrameData> m_pSoundData;
    std::unique_ptr<std::array<CustomEase, kEaseSlots>> m_pEases;
    uint8_t m_frameUndoSaved = 0;
    uint32_t m_frameUndoId = 0;

    friend class CPicFrameUndoItem;
};

// Writes one curve as its handles and anchors; a curve without points writes nothing. False when
// the handler failed.
bool WriteOXLCustomEase(egrt::IOXLHandler* handler, const CustomEase& curve,
                        egrt::COQCustomEaseTarget target);

// Vector of keyframe pointers.
class TVectorOfPicFrame : public std::vector<CPicFrame*> {
public:
    bool Contains(const CPicFrame* frame) const;
    // Appends unless null or already contained.
    void Add(CPicFrame* frame);
};

// Switches the media auto-expansion for its lifetime: expand answers yes without asking, and
// otherwise the question is not asked at all.
class StPicFrameAutoExpandTimeline {
public:
    explicit StPicFrameAutoExpandTimeline(bool expand);
    ~StPicFrameAutoExpandTimeline();
    StPicFrameAutoExpandTimeline(const StPicFrameAutoExpandTimeline&) = delete;
    StPicFrameAutoExpandTimeline& operator=(const StPicFrameAutoExpandTimeline&) = delete;

private:
    bool m_savedExpand;
    bool m_savedDontExpand;
};
