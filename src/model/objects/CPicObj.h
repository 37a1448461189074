#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/CObserverLink.h"
#include "imported/coretypes/CString.h"
#include "model/objects/COXBHelper.h"
#include "model/objects/CPicBounds.h"
#include "model/objects/CPicHitTest.h"
#include "model/objects/CPicUpdate.h"
#include "model/objects/PropertyPanelTarget.h"
#include "model/objects/StagePicObject.h"
#include "model/objects/TVectorOfPicObj.h"
#include "raster/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CDocumentPage;
class CPersistentData;
class CPersistentDataItem;
class CPicLayer;
class CLibraryItem;
class CStagePlayer;
class CStringArray;
class CZadozuDoc;
class CZadozuView;
class ConnectionAcceptor;
class ConnectionInitiator;
class GraphicEffectInstance;
class JSPicObjData;
class Matrix3D;
class ThreeDInstance;
struct SHAPE;
struct SnapRecord;
namespace egrt {
class IOXLHandler;
struct COXMatrix;
struct COQElementAttrs;
struct COXReal;
} // namespace egrt

// Low-memory check between archive reads and before undo records.
void CheckMem();

// Turns a class-wide switch off for a scope and puts the previous value back.
class StSwitchOff {
public:
    explicit StSwitchOff(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = false; }
    ~StSwitchOff() { m_flag = m_saved; }
    StSwitchOff(const StSwitchOff&) = delete;
    StSwitchOff& operator=(const StSwitchOff&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

// The base of everything in a document's object tree. Children run from the first (top of the
// stacking order) to the last (bottom); a parent owns its children.
class CPicObj : public CObject, public CPIInspectable, public StagePicObject, public CObservedObject {
    DECLARE_SERIAL(CPicObj)

public:
    // Flag bits.
    static constexpr uint32_t kSelected = 1u << 0;
    static constexpr uint32_t kLocked = 1u << 1;
    static constexpr uint32_t kBackground = 1u << 2;
    static constexpr uint32_t kFloating = 1u << 3;
    static constexpr uint32_t kExtentsRecorded = 1u << 4;
    static constexpr uint32_t kUpdatePending = 1u << 5;
    static constexpr uint32_t kAdmitToIKSpan = 1u << 6;
    static constexpr uint32_t kUndoRecorded = 1u << 7;
    static constexpr uint32_t kNeedsResolve = 1u << 8;
    static constexpr uint32_t kDragging = 1u << 10;
    static constexpr uint32_t kStageVisited = 1u << 11;
    // AddChild modes.
    enum { kAddTop = 0, kAddBottom = 1, kAddAbove = 2, kAddBelow = 3 };
    // Invalidate kinds.
    enum { kInvalSelf = 1, kInvalChild = 2, kInvalAdded = 3 };
    // SaveUndo kinds.
    enum { kUndoChanged = 0, kUndoAdded = 1, kUndoDeleted = 2 };

    static constexpr int32_t kCenterUnset = INT32_MIN;
    static constexpr int kFrameBefore = -16000;
    static constexpr int kFrameAfter = 16000;
    // The record version the reader knows last.
    static constexpr int kNewestVersion = 6;

    explicit CPicObj(int recordUndo = 0);
    ~CPicObj() override;
    CPicObj(const CPicObj&) = delete;
    CPicObj& operator=(const CPicObj&) = delete;

    // object
    void Serialize(CArchive& ar) override;

    // kind queries
    virtual bool IsPicPage() const { return false; }
    virtual bool IsPicShape() const { return false; }
    virtual bool IsPicFrame() const { return false; }
    virtual bool IsPicLayer() const { return false; }
    virtual bool IsPicSymbol() const { return false; }
    virtual bool IsPicSprite() const { return false; }
    virtual bool IsPicSwf() const { return false; }
    virtual bool IsPicText() const { return false; }
    virtual bool IsPicOval() const { return false; }
    virtual bool IsPicRect() const { return false; }
    virtual bool IsPicBitmap() const { return false; }
    virtual bool IsPicSound() const { return false; }
    virtual bool IsPicFont() const { return false; }
    virtual bool IsPicQSObj() const { return false; }
    virtual bool IsPicKLXText() const { return false; }

    // tree
    virtual void SetParent(CPicObj* parent) { m_pParent = parent; }

    // animation capability
    virtual bool IsTweenable() { return false; }
    virtual bool CanApplyIK() { return false; }
    virtual bool IsIKContainer() { return false; }

    // deletion
    virtual void NotifyClear();
    virtual void OnDelete();

    // persistence
    virtual int GetSerializeWarning(int formatVersion, CStringArray& warnings);
    virtual bool AllowSerialize(CArchive&) { return true; }
    // The matrix the package gets; false for the identity.
    virtual bool GetOXLMatrix(egrt::COXMatrix& out);
    virtual bool WriteOXL(egrt::IOXLHandler*) { return true; }

    // library and media
    // Re-points media at the destination document's, while pasting.
    virtual void SwapMedia(CZadozuDoc* destination, int mode);
    virtual bool GetObjectsInTree(TVectorOfPicObj& out);
    // Selects the library items the tree uses and appends each newly selected one to the list.
    // FIXME: folders are packed for copying once the library has folders.
    virtual void SelectLibraryItemsUsedInTree(std::vector<CLibraryItem*>* items, void* folders, int itemID);

    // bounds and content
    virtual void GetBounds(CPicBounds* bounds, int excludeCenter, int second);
    // Bounds with filters, under a matrix when given.
    virtual void GetEffectBounds(CPicBounds* bounds, MATRIX* m);
    virtual void GetPerspectiveBounds(CPicBounds* bounds, Matrix3D* m);
    // The geometry of shapes only.
    virtual void GetShapeBounds(CPicBounds* bounds);
    virtual bool HasFilterInside();
    virtual bool Has3DInside(bool first);
    virtual bool CanLaunchAndEdit();
    virtual void ClearHiddenLayerBitMap();
    virtual bool HasHiddenLayer();
    virtual void GetScale9Info(bool* has, bool* second, bool* third);
    virtual void GetRawBounds(CPicBounds* bounds);
    virtual bool HasTransformableChildObjects();

    // snapping
    virtual void Snap(SnapRecord* record);

    // transform
    virtual void Transform(MATRIX* m, int how);
    virtual void PreTransform(MATRIX* m, int how);

    // selection
    virtual void Select(bool wanted, bool quiet = false);

    // break apart: -32000 asks only whether breaking apart is possible
    virtual int BreakApart(int how);
    int BreakApartTest() { return BreakApart(-32000); }

    // centre
    virtual void GetCenter(SPOINT* out);
    virtual void ResetCenter();
    virtual void GetXformCenter(SPOINT* out);

    // time
    virtual int CalcLocalFrameNum(int frame);
    virtual int NextChange(int frame);

    // change
    virtual void Clear();
    virtual void Invalidate(int kind);
    virtual void InvalidateAdjustBounds(SRECT*) {}
    virtual bool HitTest(CPicHitTest* test);
    virtual void CalcUpdateSelf();
    virtual void Resolve();
    // Classifies the object against a closed lasso path [parent coordinates]: 0 nothing to
    // classify, 1 outside, 2 inside, 3 partly inside.
    virtual int PathCompare(const std::vector<SPOINT>& path);

    // matrix
    virtual int GetMatrix(MATRIX* out);
    virtual int SetMatrix(MATRIX*) { return 0; }

    // tree
    virtual CPicObj* Orphan();
    virtual void ChildAdded(CPicObj* child);
    virtual void ChildRemoved(CPicObj* child);
    virtual void PreRemoveChild(CPicObj*) {}

    // library
    virtual CLibraryItem* FindInLibrary() { return nullptr; }
    virtual bool CheckCycle(CDocumentPage* page);

    // user interface
    virtual void DoDoubleClick() { ShowRelevantPanels(); }
    virtual void ShowRelevantPanels() {}
    virtual int GetContextPopupCode() { return 16; }
    virtual int GetInstanceIconID() { return 671; }
    virtual bool IsDropTarget() { return false; }

    // snap transform
    virtual void GetSnapTransform(bool active, SPOINT* pt, int* mode, CPicBounds* bounds, MATRIX* m);

    // persistent data
    virtual CPersistentData* GetPersistentData() { return nullptr; }
    virtual void SetPersistentData(CPersistentData*) {}
    virtual bool ObjSupportsPersistentData() { return false; }
    virtual void AddPersistentDataItem(CPersistentDataItem* item);
    virtual void RemovePersistentDataItem(const CString& name);

    // classification
    virtual bool IsComponent() { return false; }
    virtual bool IsScreenObj() { return false; }

    // pins and registration
    virtual int GetPinDisplay() { return 0; }
    virtual void SetPinDisplay(int) {}
    virtual void BuildPinDisplayList(TVectorOfPicObj& out);
    virtual int GetAutoRegUpdate() { return -1; }
    virtual void SetAutoRegUpdate(int) {}

    virtual bool IsMotionObjectPath() { return false; }

    // property inspector
    int GetPIID() override { return 22; }
    SRECT PIGetRect() override;

    virtual bool IsTabOrderOn();

    // interaction
    virtual int GetTextBehavior() { return 0; }
    virtual bool WantStageInteraction() { return false; }
    virtual bool WantsInitialClick() { return false; }

    // stage player
    // The player adds this object under its parent, above its next sibling.
    virtual void RecordSelf(CStagePlayer* player);
    // Asks the player to refresh the object; answers whether the update is complete.
    virtual bool UpdateSelf(CStagePlayer* player);
    // The live transform while dragging: the drag matrix after the object's own.
    virtual void DragSelf(CStagePlayer* player, MATRIX* drag, bool animated);
    virtual int BuildEdges(CStagePlayer*, int, uint32_t, void*) { return 0; }

    // stage renderer
    int stageType() override { return 0; }
    StagePicObject* stageFirstChild() override;
    StagePicObject* stageNextSibling() override;
    bool stageIsFloater() override { return (m_flags & kFloating) != 0; }
    void stageCenterPoint(SPOINT* out) override;
    bool stageIsPrimitive() override { return false; }
    bool stageHasEmptyPath() override { return true; }
    bool stageHasShapeSelection() override { return false; }

    // Non-virtual operations.
    void AddChild(CPicObj* child, int mode, CPicObj* reference = nullptr);
    bool SetSelected(bool on);
    void Lock(int locked, int background);
    void SetFloater(int on);
    bool IsFloaterGroup();
    bool GetMultiPicObj();
    void SetCenter(SPOINT* pt);
    void SetXformCenter(SPOINT* pt);
    bool IsCenterSet() const { return m_center.x != kCenterUnset; }
    // Everything drawn, without the centre, in the parent's coordinates.
    void GetExtents(SRECT* out);
    // The geometric frame (selection handles), without strokes.
    void GetFrame(SRECT* out);
    void InvalidateFlag(int bits);
    void CalcUpdate(CPicUpdate* outer);
    CDocumentPage* OwnerPage();
    CZadozuDoc* OwnerDoc();
    CPicLayer* OwnerLayer();
    bool FrameEqual(int a, int b);
    // True when an undo item was recorded.
    bool SaveUndo(int kind);

    // persistence
    int GetVersionForStore(const CArchive& ar) const;
    static void FreeLostList(int deleteObjects);
    const char* GetUniqueID(bool generate);
    void WriteOXLMatrix(egrt::IOXLHandler* handler);
    void ReadOXLMatrix(const egrt::COXMatrix& matrix);
    void WriteOXLFlags(egrt::COQElementAttrs& attrs);
    void ReadOXLFlags(const egrt::COQElementAttrs& attrs);
    void WriteOXLTransformationPoint(egrt::IOXLHandler* handler);
    void ReadOXLTransformationPoint(const egrt::COXReal& x, const egrt::COXReal& y);

    // script wrappers
    JSPicObjData* GetJSPicObjData() const { return m_pJSData; }
    void SetJSPicObjData(JSPicObjData* data);
    JSPicObjData* GetJSPicObjDataInDOM2() const { return m_pJSDataDOM2; }
    void SetJSPicObjDataInDOM2(JSPicObjData* data);
    void ReassignJSPicObjData(CPicObj* other);
    void ReassignJSPicObjDataInDOM2(CPicObj* other);

    // envelope
    SHAPE* GetEnvelopeShape() const;
    bool GetProxyEnvelopePoints(SPOINT* out, bool all25) const;
    void SetProxyEnvelopePoints(const SPOINT* in, bool all25);
    // 0 removes a bezier envelope only, 1 a corner envelope only, any other value either.
    void ClearEnvelope(int which);
    // On floater groups that are drawing objects: the envelope takes the given shape.
    void SetEnvelopeShape(SHAPE* shape, bool bezier);
    // Removes the special strokes of a shape's geometry; strokes bordering ordinary fills stay,
    // with the first ordinary line style when keepStroke is set, else without a line.
    void DeleteSpecialFillStroke(bool keepStroke, bool, bool dropFills);

    // links
    CPicObj* GetPrev() const { return m_pPrev; }
    CPicObj* GetNext() const { return m_pNext; }
    CPicObj* GetFirstChild() const { return m_pFirstChild; }
    CPicObj* GetLastChild() const { return m_pLastChild; }
    CPicObj* GetParent() const { return m_pParent; }
    CPicObj* GetRoot();
    bool IsOnLostList() const { return m_pLostNext != nullptr; }

    uint32_t GetFlags() const { return m_flags; }
    bool IsSelected() const { return (m_flags & kSelected) != 0; }
    bool IsLocked() const { return (m_flags & kLocked) != 0; }
    bool IsBackground() const { return (m_flags & kBackground) != 0; }
    bool IsFloater() const { return (m_flags & kFloating) != 0; }
    const SPOINT& GetStoredCenter() const { return m_center; }
    uint8_t GetDrawingObjectKind() const { return m_drawingObjectKind; }
    void SetDrawingObjectKind(uint8_t kind) { m_drawingObjectKind = kind; }
    CPicUpdate& GetUpdate() { return m_update; }
    bool HasOpaqueChildren() const { return m_opaqueChildren != 0; }

    static CPicObj* sTheLostList;
    // Advanced by every change that can move any object's bounds; cached child bounds are
    // trusted only while it and the shapes' edit count stand still.
    static uint32_t sBoundsEpoch;
    static bool sTransformUpdatesStageCore;
    static bool sInvalidateUpdatesStageCore;
    static CZadozuDoc* sDeleteContext;
    // Pairs of (record version, lowest document format version).
    static const int verArray[6][2];

protected:
    // Whether edits of this object are gathered for the views.
    bool TracksUpdates();
    void MarkNeedsResolve();
    void UnlinkFromSiblings();
    void WarnDocumentOfDeletion();
    // The version for a document format, from a table of (version, format) pairs.
    static int VersionForFormat(const int (*table)[2], int count, int newest, const CArchive& ar);

    uint32_t m_flags = 0;
    uint32_t m_undoId = 0;

private:
    friend class CPicObjUndoItem;
    struct Envelope;
    struct ChildBoundsCache;

    CPicObj* m_pPrev = nullptr;
    CPicObj* m_pNext = nullptr;
    CPicObj* m_pFirstChild = nullptr;
    CPicObj* m_pLastChild = nullptr;
    CPicObj* m_pParent = nullptr;
    CPicUpdate m_update;
    SPOINT m_center{kCenterUnset, kCenterUnset};
    uint8_t m_drawingObjectKind = 0;
    Envelope* m_pEnvelope = nullptr;
    CPicObj* m_pLostNext = nullptr;
    JSPicObjData* m_pJSData = nullptr;
    JSPicObjData* m_pJSDataDOM2 = nullptr;
    std::unique_ptr<ChildBoundsCache> m_pChildBounds;

public:
    // Laid out after the links and the update that every edit cycle reads, so that those share
    // cache lines; m_opaqueChildren, read by every bounds request, ends the object beside what
    // derived classes keep hot.
    GraphicEffectInstance* m_pGraphicEffectInstance = nullptr;
    ThreeDInstance* m_pThreeDInstance = nullptr;
    ConnectionAcceptor* m_pConnectionAcceptor = nullptr;
    ConnectionInitiator* m_pConnectionInitiator = nullptr;
    COXBHelper m_oxbHelper;
    MATRIX m_savedMatrix;
    uint8_t m_savedMatrixValid = 0;
    uint8_t m_opaqueChildren = 0;
};

// Reads one object reference of any class derived from CPicObj.
CArchive& operator>>(CArchive& ar, CPicObj*& obj);
