#pragma once

#include "imported/coretypes/CString.h"
#include "model/objects/CPicObj.h"
#include "model/objects/CUndoItem.h"
#include "package/client/IOXLRecords.h"
#include "raster/Geometry.h"
#include "raster/RColor.h"

#include <cstdint>
#include <vector>

class CPicFrame;
class CPicPage;
class TVectorOfPicFrame;
class StagePlayerFunctor;
namespace egrt {
class COXLFile;
class IOXLHandler;
} // namespace egrt

// One row of a timeline: keyframes covering consecutive frames, from the last child (frame 0)
// to the first, with the row's display state and its place among guides, masks and folders.
class CPicLayer : public CPicObj {
    DECLARE_SERIAL(CPicLayer)

public:
    enum Kind { kNormal = 0, kGuide = 1, kFolder = 3, kMask = 4 };
    enum UIType { kUINormal = 0, kUIGuide = 1, kUIGuided = 2, kUIMask = 3, kUIMasked = 4, kUIFolder = 5 };
    enum AnimationType { kNoAnimation = 0, kTweenLayer = 1, kPoseLayer = 2 };

    CPicLayer();
    ~CPicLayer() override;

    bool IsPicLayer() const override { return true; }
    bool AllowSerialize(CArchive&) override { return true; }
    void Serialize(CArchive& ar) override;
    int GetSerializeWarning(int formatVersion, CStringArray& warnings) override;
    // The record version for the release being saved for; the newest without a document.
    int GetVersionForStore(const CArchive& ar) const;
    static const int verArray[6][2];
    static const int kNewestLayerVersion = 13;
    // The package element: false when writing threw, else the last keyframe's result.
    bool WriteOXL(egrt::IOXLHandler* handler, egrt::COXLFile* file);
    // Only the keyframes that meet the frames first .. first + count - 1.
    bool WriteOXLForFrameSelection(egrt::IOXLHandler* handler, egrt::COXLFile* file, int first, int count);
    // The element's values in the order the writer gives them; the parent is found by ReadOXL2
    // once every layer of the page is read.
    int ReadOXL(const char* name, const egrt::COXColor& color, const egrt::COXReal& alpha, int parentIndex,
                bool autoNamed, int type, int animationType, bool visible, bool locked, bool outline,
                bool current, const egrt::COXReal& heightMultiplier, const egrt::COXReal& rowHeight,
                bool open, const char* poseLocations, bool current2, bool outline2);
    int ReadOXL2();
    bool CanLaunchAndEdit() override { return true; }
    bool HasHiddenLayer() override;
    void GetBounds(CPicBounds* bounds, int excludeCenter, int second) override;
    void GetRawBounds(CPicBounds* bounds) override;
    bool HitTest(CPicHitTest* test) override;
    void Snap(SnapRecord* record) override;
    int PathCompare(const std::vector<SPOINT>& path) override;
    int NextChange(int frame) override;
    // The keyframe at the page's current frame; null past the end or without a page.
    CPicFrame* CurrentFrame();
    void Clear() override;
    void CalcUpdateSelf() override;
    void ChildAdded(CPicObj* child) override;
    void ChildRemoved(CPicObj* child) override;

    // Queries.
    const CString& GetName() const { return m_name; }
    bool IsAutoNamed() const { return m_autoNamed != 0; }
    SRGB GetLayerColor() const { return m_color; }
    int OutlineViewMode() const { return m_outlineMode; }
    int GetAnimationType() const { return m_animationType; }
    CPicLayer* GetParentLayer() const { return m_pParentLayer; }
    int GetKind() const { return m_kind; }
    bool IsClipper() const { return m_kind == kMask; }
    bool IsFolder() const { return m_kind == kFolder; }
    bool IsGuideLayer() const { return m_kind == kGuide; }
    bool IsPoseLayer() const { return m_animationType == kPoseLayer; }
    bool IsTweenLayer() const { return m_animationType == kTweenLayer; }
    bool IsScreenLayer() const { return false; }
    bool IsHidden() const { return m_hidden != 0; }
    bool IsLayerLocked() const { return m_locked != 0; }
    bool IsCurrent() const { return m_current != 0; }
    CPicPage* Page() const;
    bool IsFolderOpen() const { return !IsFolder() || m_folderOpen != 0; }
    CPicLayer* GetParentFolder() const;
    CPicLayer* ClippedBy() const;
    CPicLayer* GetGuide() const;
    bool IsAttachedToGuide() const { return m_pParentLayer != nullptr && m_pParentLayer->IsGuideLayer(); }
    bool IsAttachedToMask() const { return m_pParentLayer != nullptr && m_pParentLayer->IsClipper(); }
    bool IsAncestor(const CPicLayer* layer) const;
    bool IsDescendent(const CPicLayer* layer) const;
    int CountParents() const;
    bool InOpenFolder() const;
    CPicLayer* FindOpenAncestor();
    bool IsMotionGuide() const;
    int GetHeightMultiplier() const;
    int GetHeight() const;
    int GetLayerUIType() const;
    // The layers directly above and below on the page, or null.
    CPicLayer* LayerAbove() const;
    CPicLayer* LayerBelow() const;

    int GetNumFrames();
    void UpdateFrames() { GetNumFrames(); }
    // The keyframe covering the frame, and the offset into it; null past the end (offset untouched).
    CPicFrame* FindFrame(int frame, int* offset = nullptr);
    // Keyframes in time order.
    CPicFrame* FirstFrameInTime() const;
    static CPicFrame* NextFrameInTime(const CPicFrame* frame);
    CPicFrame* LastFrameInTime() const;
    bool CanHaveParent(const CPicLayer* candidate) const;
    bool CanBecomTweenLayer(const CPicFrame* except) const;
    bool CanBecomeIKLayer(const CPicFrame* except) const;
    // The armature poses in time order; whether there is one.
    bool FindPoseFrames(TVectorOfPicFrame* out) const;
    // For a motion-tween layer, the keyframes other than the given one that carry a motion tween.
    int GetTotalMotionObjectFrames(const CPicFrame* except) const;

    // Display state.
    void SetName(const CString& name, int autoNamed);
    void SetAutoNamed(int on) { m_autoNamed = on; }
    void SetLayerColor(SRGB color);
    void SetOutlineViewMode(int mode);
    void SetHidden(int hidden, int undo);
    void SetLocked(int locked, int undo);
    void SetHeight(int height);
    bool SetHeightMultiplier(int multiplier);
    void SetFolderOpen(int open);
    void SetCurrent();
    void SetActive();
    void OnStateChange();

    // Structure.
    void SetLayerUIType(int type, int confirm);
    void SetNormal();
    void SetFolder();
    void SetGuide(int on);
    void SetClipper(int on, int attachBelow);
    void SetClipLayer(int on);
    void AttachGuide(CPicLayer* guide);
    void AttachMask(CPicLayer* mask);
    void Detach();
    void DetachGuide();
    void DetachMask();
    void ClearAttachedGuides();
    void ClearAttachedMasks();
    void ClearAttachedLayers();
    void SetParentFolder(CPicLayer* folder);
    void SetAnimationType(int type);
    void SetToTweenLayer();
    void SetToPoseLayer();
    void ClearPoseData();
    void MotionObjectRemovedNotify();
    void AssignPoseLocations(const std::vector<int>& locations) { m_poseLocations = locations; }
    const std::vector<int>& GetPoseLocations() const { return m_poseLocations; }

    // Frame editing.
    void Create();
    void InsertFrames(int frame, int count);
    void RemoveFrames(int frame, int count);
    void DeleteFrames(int frame, int count, int removeBlank);
    int SeparateFrame(int frame, int addKey, int splitEase);
    void InsertFrameAt(CPicFrame* keyframe, int frame);
    void RemoveZeroLengthFrames();
    // Forgets the frame counts of this layer, its folders and the page.
    void InvalFrames();
    void FrameChanged();
    void GuideChanged(int first, int last);
    void SaveUndo();

    // Stage player.
    void GetDataForObject(StagePlayerFunctor& functor);
    bool stageIsVisible(bool forExport);
    CPicLayer* stageMaskLayer(bool force, int frame);
    uint32_t stageOutlineColor() const {
        return (uint32_t(m_color.red) << 16) | (uint32_t(m_color.green) << 8) | m_color.blue;
    }

    // Set while reading when a keyframe of duration 0 arrived.
    uint8_t m_zeroLengthFrames = 0;

private:
    friend class CPicLayerUndoItem;

    void MarkChanged(int kind) { CPicObj::Invalidate(kind); }
    // Applies fn to each following layer that descends from this one.
    template <class Fn> void ForEachDescendant(Fn fn);
    // Rebuilds the start frames and ends of the keyframes in time order.
    void RebuildFrameCache();
    void DeleteKeyframe(CPicFrame* keyframe);
    CPicFrame* NewKeyframeAfter(CPicFrame* before, int duration);
    CPicFrame* NewKeyframeBefore(CPicFrame* after, int duration);
    void UpdateMasking(CPicLayer* mask);
    // Drops the cached tween data of every keyframe.
    void InvalidateBetweenOfFrames();
    void StoreRecord(CArchive& ar, CArchive& own);
    void LoadRecord(CArchive& own);
    bool WriteOXLFrames(egrt::IOXLHandler* handler, egrt::COXLFile* file, int first, int count);
    int m_oxlParentIndex = -1;
    // Takes a parent read from a record; one that would close a loop of parents is refused.
    void SetParentLayerFromRecord(CPicLayer* parent);

    CString m_name;
    int m_current = 0;
    int m_hidden = 0;
    int m_locked = 0;
    int m_folderOpen = 1;
    int m_autoNamed = 0;
    SRGB m_color{255, 0, 0, 255};
    int m_outlineMode = 0;
    int m_rowHeight = -1;
    int m_heightMultiplier = 1;
    int m_kind = kNormal;
    CPicLayer* m_pParentLayer = nullptr;
    int m_frameCount = 0;
    std::vector<int> m_poseLocations;
    int m_undoSaved = 0;
    // The transaction the saved item belongs to: an edit that never reaches the update pass
    // leaves the flag set.
    uint32_t m_undoSavedId = 0;
    int m_animationType = kNoAnimation;

    // Keyframes in time order with the frame after each one's end, valid while m_frameCount >= 0.
    std::vector<CPicFrame*> m_framesInTime;
    std::vector<int> m_frameEnds;
};

// The saved display state and place of a layer; applying it restores them.
class CPicLayerUndoItem : public CUndoItem {
public:
    explicit CPicLayerUndoItem(CPicLayer* layer);
    void Apply() override;

private:
    CPicLayer* m_pLayer;
    CString m_name;
    SRGB m_color;
    int m_rowHeight;
    int m_heightMultiplier;
    int m_kind;
    CPicLayer* m_pParentLayer;
    int m_folderOpen;
    int m_outlineMode;
    int m_locked;
    int m_hidden;
    int m_autoNamed;
    int m_animationType;
};
