#pragma once

#include "model/geometry/Shape.h"
#include "model/objects/CPicObj.h"

#include <cstdint>
#include <memory>

class JSShapeHelper;
class StagePlayerFunctor;

// Vector artwork placed by a matrix of its own. The same class is a merge-drawing shape, a group
// (a non-floating shape that is no drawing object), a drawing object (kind 1) and the base of the
// primitives and of the keyframe.
class CPicShape : public CPicObj {
    DECLARE_SERIAL(CPicShape)

public:
    explicit CPicShape(int recordUndo = 1);
    ~CPicShape() override;

    void Serialize(CArchive& ar) override;
    bool IsPicShape() const override { return true; }
    int GetSerializeWarning(int formatVersion, CStringArray& warnings) override;
    bool WriteOXL(egrt::IOXLHandler* handler) override;
    void GetBounds(CPicBounds* bounds, int excludeCenter, int second) override;
    void GetEffectBounds(CPicBounds* bounds, MATRIX* m) override;
    void GetPerspectiveBounds(CPicBounds* bounds, Matrix3D* m) override;
    void GetShapeBounds(CPicBounds* bounds) override;
    bool CanLaunchAndEdit() override;
    void GetRawBounds(CPicBounds* bounds) override;
    void Snap(SnapRecord* record) override;
    int PathCompare(const std::vector<SPOINT>& path) override;
    void Transform(MATRIX* m, int how) override;
    void PreTransform(MATRIX* m, int how) override;
    int BreakApart(int how) override;
    bool HitTest(CPicHitTest* test) override;
    void CalcUpdateSelf() override;
    int GetMatrix(MATRIX* out) override;
    int SetMatrix(MATRIX* m) override;
    void ShowRelevantPanels() override {}
    int GetContextPopupCode() override;
    int GetInstanceIconID() override;
    int GetPIID() override { return 5; }
    CLibraryItem* FindInLibrary() override;
    void SelectLibraryItemsUsedInTree(std::vector<CLibraryItem*>* items, void* folders, int itemID) override;
    int stageType() override { return 2; }
    bool stageHasEmptyPath() override { return !HasEdges(); }
    // FIXME: the two tools that hide shape selections are asked once tools exist.
    bool stageHasShapeSelection() override { return ShapeHasSelection(&m_shape); }
    void RecordSelf(CStagePlayer* player) override;
    bool UpdateSelf(CStagePlayer* player) override;
    int BuildEdges(CStagePlayer* player, int flag, uint32_t request, void* context) override;
    CString GetPIObjectDescription(CZadozuView* view) override;

    // Added operations; the primitives and the keyframe answer for themselves.
    virtual int GetPrimitiveControlPts(SPOINT* out);
    virtual int ResolveHandleOverLap(int handle, SPOINT*, SPOINT*) { return handle; }
    virtual void ResizePrimitiveControlPt(int, SPOINT*, SRECT*) {}
    virtual void GetPrimitiveLine(SHAPE_LINE*) {}
    virtual void GetPrimitiveFill(SHAPE_FILL*) {}
    virtual void SetPrimitiveLine(const SHAPE_LINE&) {}
    virtual void SetPrimitiveFill(const SHAPE_FILL&) {}
    // The engine's report of the first edge change since the last update.
    virtual void ShapeChanged();
    virtual CPicShape* GetMotionPathShape() { return nullptr; }

    // Records undo once per transaction and invalidates the cached bounds.
    void SaveUndo();
    // Bakes the matrix into the geometry; 0 when there was nothing to do.
    int Normalize();
    int NormalizeToMatrix(MATRIX* m);
    void CalculateCurrentBounds();
    // The raw bounds of the envelope shape when there is one, else of the geometry.
    void GetEnvelopeBounds(CPicBounds* bounds);
    // The raw bounds shrunk by half the selected stroke: the path's centre line.
    void GetKeylineBounds(SRECT* out);
    // Index of the primitive control point under the point, or -1.
    int HitHandle(SPOINT* outPt, SPOINT* testPt, int32_t tolerance, bool* overlap);
    void MergerPicShape(CPicShape* target);
    void MergeChildren(bool floatersOnly);
    CPicShape* ConvertToDrawingObject();
    bool IsGroup();
    bool IsDrawingObjWithChildren();
    void GetMergeMatrix(MATRIX* out) const { MatrixIdentity(out); }
    int WriteOXLRawShape(egrt::IOXLHandler* handler, bool inGroup, bool locked, bool selected,
                         bool background, bool cacheAsBitmap, const char* uniqueID, bool drawingObject);
    int ReadOXL(const char* utf8Name, bool locked, bool selected, bool background, bool cacheAsBitmap,
                const char* uniqueID, bool drawingObject);

    SHAPE* GetShape() { return &m_shape; }
    int EdgeCount() const { return m_shape.EdgeCount(); }
    bool HasEdges() const { return !m_shape.edges.empty(); }
    bool BoundsValid() const { return m_boundsValid != 0 && m_boundsGeneration == m_shape.generation; }
    int GetStageRefreshCount() const { return m_stageRefreshCount; }
    // Answers the stage player's property request.
    virtual void GetDataForObject(StagePlayerFunctor& functor);
    // Version of the shape's own record for the archive.
    int GetShapeVersionForStore(const CArchive& ar) const;

    static const int verArray[5][2];
    // Request bits of BuildEdges.
    static constexpr uint32_t kBuildChildren = 0x00800000;
    static constexpr uint32_t kBuildMask = 0x01000000;
    static constexpr uint32_t kBuildPreEnvelope = 0x02000000;
    static constexpr uint32_t kBuildNoSelectedStrokes = 0x08000000;
    static constexpr uint32_t kBuildStrokes = 0x10000000;
    static constexpr uint32_t kBuildFills = 0x20000000;
    static constexpr uint32_t kBuildAlternateMatrix = 0x40000000;
    static constexpr uint32_t kBuildOutline = 0x80000000;

protected:
    static void ShapeChangeCallback(void* data);
    // Closes a stage description: the selection colour, and one refresh of the stage copy used.
    void EndStageObject(StagePlayerFunctor& functor);
    void TransformChildrenAndReport(MATRIX* m, int how, bool pre);

    // Every edit cycle reads these of every shape, after the base's links and update: kept
    // together, next to them, so that a keyframe of many shapes costs few cache lines per shape.
    uint8_t m_undoSaved = 0;
    uint32_t m_undoSavedId = 0;
    uint8_t m_boundsValid = 0;
    // The geometry's generation the cached rectangles were computed from.
    uint32_t m_boundsGeneration = 0;
    SRECT m_fillBounds;
    SRECT m_strokeBounds;
    // Made when an envelope edit starts and when the renderer converts strokes; most shapes have
    // neither.
    std::unique_ptr<SHAPE> m_pStrokeFillCache;
    SHAPE m_shape;
    MATRIX m_matrix;
    JSShapeHelper* m_pScriptHelper = nullptr;
    int32_t m_stageRefreshCount = 0;
    std::unique_ptr<SHAPE> m_pPreEnvelopeShape;

public:
    uint8_t m_proceduralMarks[2] = {0, 0};
    MATRIX m_alternateBuildMatrix;

    friend class CPicShapeUndoItem;
};
