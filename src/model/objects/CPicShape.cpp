#include "model/objects/CPicShape.h"

#include "app/application/CZadozuApp.h"
#include "app/stage/CStagePlayer.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stage/StagePlayerFunctor.h"
#include "app/stageview/CZadozuView.h"
#include "framework/archive/CArchive.h"
#include "framework/drawing/CDrawSelectionBits.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/objects/ArrayClasses.h"
#include "framework/objects/CStringZ.h"
#include "model/document/CZadozuDoc.h"
#include "model/geometry/SnapRecord.h"
#include "model/library/COxaVersion.h"
#include "model/media/CMediaElem.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/JSShapeHelper.h"
#include "model/objects/TransactionBlock.h"
#include "model/symbols/CPicShapeUndoItem.h"
#include "model/symbols/ConnectionAcceptor.h"
#include "model/symbols/GraphicEffectInstance.h"
#include "package/client/IOXLHandler.h"
#include "package/client/QRNError.h"
#include "raster/Matrix3D.h"
#include "ui/color/CColorManager.h"
#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CPicShape, CPicObj, 1)

const int CPicShape::verArray[5][2] = {{2, 5}, {3, 8}, {4, 9}, {5, 9}, {6, 9}};

namespace {

constexpr int kShapeNewestVersion = 6;
// Merging batches shapes below this many edges into a temporary shape...
constexpr int kSmallShapeEdges = 20;
// ...when the target has more than this many...
constexpr int kLargeShapeEdges = 150;
// ...and flushes the batch for an incoming shape above this many.
constexpr int kBatchFlushEdges = 35;

void Log(xqrn::QRNError* error, const char* operation) {
    LogOXLErrorToStdOutFunction(2, " in OXL writer", error, "ObjectStore/PICSHAPE", __LINE__, operation,
                                nullptr);
}

// Tight bounds of an edge [twips], optionally under a matrix.
void EdgeBounds(const SHAPE_EDGE& e, const MATRIX* m, SRECT* out) {
    CURVE c;
    CurveShift(&e.curve, -8, &c);
    if (m)
        CurveTransform(&c, m, &c);
    CurveTightBounds(&c, out);
}

// Gathers small shapes into a temporary shape before merging them into a large target, so that
// the large target is simplified once per batch instead of once per small shape.
class MergeBatch {
public:
    explicit MergeBatch(SHAPE* target) : m_target(target) {}
    ~MergeBatch() { Flush(); }
    MergeBatch(const MergeBatch&) = delete;
    MergeBatch& operator=(const MergeBatch&) = delete;

    void Add(SHAPE* incoming) {
        if (m_active && (incoming->EdgeCount() > kBatchFlushEdges || m_temp.EdgeCount() > kLargeShapeEdges))
            Flush();
        if (!m_active && incoming->EdgeCount() < kSmallShapeEdges && m_target->EdgeCount() > kLargeShapeEdges)
            m_active = true;
        SHAPE* into = m_active ? &m_temp : m_target;
        ShapeMerge(incoming, into, 0);
        ShapeSimplify(into);
    }

    void Flush() {
        if (!m_active)
            return;
        ShapeSimplify(&m_temp);
        ShapeMerge(&m_temp, m_target, 0);
        ShapeFree(&m_temp);
        ShapeInit(&m_temp, nullptr);
        ShapeSimplify(m_target);
        m_active = false;
    }

private:
    SHAPE* m_target;
    SHAPE m_temp;
    bool m_active = false;
};

} // namespace

CPicShape::CPicShape(int recordUndo) : CPicObj(recordUndo) {
    MatrixIdentity(&m_matrix);
    MatrixIdentity(&m_alternateBuildMatrix);
    ShapeInit(&m_shape, nullptr);
    m_shape.changeCallback = &CPicShape::ShapeChangeCallback;
    m_shape.callbackData = this;
    RectSetEmpty(&m_fillBounds);
    RectSetEmpty(&m_strokeBounds);
}

CPicShape::~CPicShape() {
    ShapeFree(&m_shape);
    delete m_pScriptHelper;
}

void CPicShape::ShapeChangeCallback(void* data) {
    static_cast<CPicShape*>(data)->ShapeChanged();
}

void CPicShape::ShapeChanged() {
    if (sInvalidateUpdatesStageCore)
        if (CZadozuDoc* doc = OwnerDoc())
            m_stageRefreshCount = doc->GetStagePlayerManager()->CacheChangedObjects(this, true);
    SaveUndo();
}

void CPicShape::SaveUndo() {
    m_boundsValid = 0;
    Invalidate(kInvalChild);
    m_boundsValid = 0;
    if (IsMotionObjectPath() || m_undoSaved)
        return;
    if (!TransactionBlock::IsOpen() || !CUndoTransaction::theUndo || CUndoTransaction::m_undoDisabled) {
        m_shape.hasUndoRecord = false;
        return;
    }
    // A merged run of transactions shares one id and keeps the item of its first edit.
    if (m_undoSavedId == CUndoTransaction::theUndoId)
        return;
    CUndoTransaction::theUndo->AddItem(new CPicShapeUndoItem(this));
    m_shape.hasUndoRecord = true;
    m_undoSaved = 1;
    m_undoSavedId = CUndoTransaction::theUndoId;
}

int CPicShape::GetMatrix(MATRIX* out) {
    *out = m_matrix;
    return 1;
}

int CPicShape::SetMatrix(MATRIX* m) {
    if (!m || MatrixEqual(m, &m_matrix, 0))
        return 0;
    Invalidate(kInvalSelf);
    SaveUndo();
    m_matrix = *m;
    m_boundsValid = 0;
    return 1;
}

// Bounds.

void CPicShape::CalculateCurrentBounds() {
    RectSetEmpty(&m_fillBounds);
    RectSetEmpty(&m_strokeBounds);
    const MATRIX* m = MatrixIsIdentity(&m_matrix) ? nullptr : &m_matrix;
    for (const SHAPE_EDGE& e : m_shape.edges) {
        SRECT r;
        EdgeBounds(e, m, &r);
        RectUnion(&m_fillBounds, &r, &m_fillBounds);
        SHAPE_LINE line;
        if (ShapeGetLine(&m_shape, e.line & 0x7FFF, &line)) {
            int32_t grow = line.width / 2;
            if (line.capStyle == 2)
                grow += line.width / 6;
            if (line.styleKind == 5 && line.hatch[5] != 0)
                grow += line.width * line.hatch[5] / 12;
            RectInset(-grow, &r);
            RectUnion(&m_strokeBounds, &r, &m_strokeBounds);
        }
    }
    if (!RectIsEmpty(&m_fillBounds) && RectIsEmpty(&m_strokeBounds))
        m_strokeBounds = m_fillBounds;
    else if (!RectIsEmpty(&m_fillBounds))
        RectUnion(&m_strokeBounds, &m_fillBounds, &m_strokeBounds);
    ShapeGetMiterBound(&m_shape, m, &m_strokeBounds);
    m_boundsValid = m_shape.beingEdited ? 0 : 1;
    m_boundsGeneration = m_shape.generation;
}

void CPicShape::GetBounds(CPicBounds* bounds, int excludeCenter, int) {
    if (!BoundsValid())
        CalculateCurrentBounds();
    bounds->Add(bounds->withStrokes ? &m_strokeBounds : &m_fillBounds, bounds->windowFirst,
                bounds->windowLast);
    CPicObj::GetBounds(bounds, excludeCenter, 1);
}

namespace {

// Untransformed edges of a geometry, grown by half the line width of styled edges when the record
// asks for strokes; the line widths come from the styles shape.
void AddRawEdges(const SHAPE& geometry, const SHAPE& styles, CPicBounds* bounds) {
    for (const SHAPE_EDGE& e : geometry.edges) {
        SRECT r;
        EdgeBounds(e, nullptr, &r);
        SHAPE_LINE line;
        if (bounds->withStrokes && ShapeGetLine(&styles, e.line & 0x7FFF, &line))
            RectInset(-(line.width / 2), &r);
        bounds->Add(&r, bounds->windowFirst, bounds->windowLast);
    }
}

} // namespace

void CPicShape::GetRawBounds(CPicBounds* bounds) {
    AddRawEdges(m_shape, m_shape, bounds);
    CPicObj::GetRawBounds(bounds);
}

void CPicShape::GetEnvelopeBounds(CPicBounds* bounds) {
    const SHAPE* envelope = GetEnvelopeShape();
    AddRawEdges(envelope ? *envelope : m_shape, m_shape, bounds);
    CPicObj::GetRawBounds(bounds);
}

void CPicShape::GetKeylineBounds(SRECT* out) {
    CPicBounds bounds;
    GetRawBounds(&bounds);
    *out = bounds.rect;
    SHAPE_LINE stroke;
    stroke.width = 0;
    CColorManager::GetShapeSelectedStroke(this, &stroke, true);
    if (!RectIsEmpty(out) && stroke.width > 0)
        RectInset(stroke.width / 2, out);
}

void CPicShape::GetShapeBounds(CPicBounds* bounds) {
    if (!BoundsValid())
        CalculateCurrentBounds();
    bounds->Add(bounds->withStrokes ? &m_strokeBounds : &m_fillBounds, bounds->windowFirst,
                bounds->windowLast);
    CPicObj::GetShapeBounds(bounds);
}

void CPicShape::GetEffectBounds(CPicBounds* bounds, MATRIX* m) {
    if (!BoundsValid())
        CalculateCurrentBounds();
    SRECT r = m_strokeBounds;
    if (m && !RectIsEmpty(&r))
        MatrixTransformRect(m, &r, &r);
    bounds->Add(&r, bounds->windowFirst, bounds->windowLast);
    CPicObj::GetEffectBounds(bounds, m);
}

void CPicShape::GetPerspectiveBounds(CPicBounds* bounds, Matrix3D* m) {
    if (!BoundsValid())
        CalculateCurrentBounds();
    if (m && !RectIsEmpty(&m_strokeBounds)) {
        // The corners projected through the 3D matrix.
        SRECT projected;
        RectSetEmpty(&projected);
        for (int i = 0; i < 4; ++i) {
            SPOINT corner;
            RectGetPoint(&m_strokeBounds, i, &corner);
            Point3D p;
            m->apply(&p, Point3D{float(corner.x), float(corner.y), 0, 1});
            const float w = p.w != 0 ? p.w : 1;
            SPOINT mapped{int32_t(p.x / w), int32_t(p.y / w)};
            RectUnionPoint(&mapped, &projected);
        }
        bounds->Add(&projected, bounds->windowFirst, bounds->windowLast);
    }
    CPicObj::GetPerspectiveBounds(bounds, m);
}

bool CPicShape::CanLaunchAndEdit() {
    return HasEdges() || CPicObj::CanLaunchAndEdit();
}

void CPicShape::Snap(SnapRecord* record) {
    MATRIX saved;
    record->Save(&saved);
    record->Concat(&m_matrix);
    SnapToShape(record, &m_shape);
    record->Restore(saved);
    CPicObj::Snap(record);
}

int CPicShape::PathCompare(const std::vector<SPOINT>& path) {
    int answer = CPicObj::PathCompare(path);
    if (answer == 3)
        return answer;
    for (const SHAPE_EDGE& e : m_shape.edges) {
        CURVE c;
        CurveShift(&e.curve, -8, &c);
        CurveTransform(&c, &m_matrix, &c);
        answer |= ShapeEdgePathCompare(c, path);
        if (answer == 3)
            return 3;
    }
    return answer;
}

// Transforming.

void CPicShape::Transform(MATRIX* m, int how) {
    {
        StSwitchOff guard(sInvalidateUpdatesStageCore);
        Invalidate(kInvalSelf);
        SaveUndo();
        MatrixConcat(&m_matrix, m, &m_matrix);
        m_boundsValid = 0;
    }
    TransformChildrenAndReport(m, how, false);
}

void CPicShape::PreTransform(MATRIX* m, int how) {
    {
        StSwitchOff guard(sInvalidateUpdatesStageCore);
        MATRIX combined;
        MatrixConcat(m, &m_matrix, &combined);
        SetMatrix(&combined);
    }
    TransformChildrenAndReport(m, how, true);
}

void CPicShape::TransformChildrenAndReport(MATRIX* m, int how, bool pre) {
    // The children do not report their own transforms: this shape reports once.
    const bool reportToStage = sTransformUpdatesStageCore;
    {
        StSwitchOff guard(sTransformUpdatesStageCore);
        if (pre)
            CPicObj::PreTransform(m, how);
        else
            CPicObj::Transform(m, how);
    }
    if (reportToStage)
        if (CZadozuDoc* doc = OwnerDoc())
            doc->GetStagePlayerManager()->CacheUpdateTransform(this);
}

int CPicShape::Normalize() {
    if (MatrixIsIdentity(&m_matrix))
        return 0;
    SaveUndo();
    ShapeTransform(&m_shape, &m_matrix, 1);
    ShapeSimplify(&m_shape);
    MatrixIdentity(&m_matrix);
    m_boundsValid = 0;
    return 1;
}

int CPicShape::NormalizeToMatrix(MATRIX* m) {
    if (!m || MatrixEqual(m, &m_matrix, 0))
        return 0;
    SaveUndo();
    MATRIX inverse, combined;
    MatrixInvert(m, &inverse);
    // Into parent space by the old matrix, then back by the new one.
    MatrixConcat(&m_matrix, &inverse, &combined);
    ShapeTransform(&m_shape, &combined, 1);
    ShapeSimplify(&m_shape);
    m_matrix = *m;
    m_boundsValid = 0;
    return 1;
}

// Hit testing.

bool CPicShape::HitTest(CPicHitTest* test) {
    if (CPicObj::HitTest(test))
        return true;
    if (!test->acceptsHandles) {
        // Most shapes lie far from the point: their cached bounds settle it.
        if (!BoundsValid())
            CalculateCurrentBounds();
        SRECT reach = m_strokeBounds;
        RectInset(-std::max(test->tolerance1, test->tolerance2), &reach);
        if (!RectPointIn(&reach, &test->pt))
            return false;
    }
    CPicHitTest local = *test;
    local.InverseTransform(&m_matrix);
    SHAPE_HIT hit;
    ShapeHitTest(&m_shape, &local, &hit);
    if (hit.edge < 0 && hit.fill == 0) {
        if (test->acceptsHandles && IsPicOval() && !ShapeHasFill(&m_shape)) {
            SPOINT found;
            SPOINT pt = test->pt;
            if (HitHandle(&found, &pt, test->tolerance1, nullptr) >= 0)
                return true;
        }
        return false;
    }
    if (test->wantsColor) {
        SHAPE_LINE line;
        SHAPE_FILL fill;
        bool found = false;
        bool solid = false;
        SRGB color{0, 0, 0, 0};
        if (hit.edge >= 0 && ShapeGetLine(&m_shape, m_shape.edges[size_t(hit.edge)].line & 0x7FFF, &line)) {
            color = line.color;
            found = solid = true;
        } else if (ShapeGetFill(&m_shape, hit.fill, &fill)) {
            color = fill.color;
            found = true;
            solid = fill.fillKind == 0;
        }
        if (found) {
            // A found colour is never all zero.
            if (solid && color.red == 0 && color.green == 0 && color.blue == 0 && color.alpha == 0)
                color = SRGB{1, 1, 1, 0};
            test->color = color;
            test->colorFound = true;
        }
    }
    test->hitObj = this;
    return true;
}

int CPicShape::GetPrimitiveControlPts(SPOINT*) {
    return 0;
}

int CPicShape::HitHandle(SPOINT* outPt, SPOINT* testPt, int32_t tolerance, bool* overlap) {
    SPOINT pts[8];
    const int count = std::min(GetPrimitiveControlPts(pts), 8);
    const int32_t half = tolerance / 2;
    int index = -1;
    for (int i = 0; i < count && index < 0; ++i) {
        SPOINT p;
        MatrixTransformPoint(&m_matrix, &pts[i], &p);
        if (std::abs(p.x - testPt->x) <= half && std::abs(p.y - testPt->y) <= half) {
            index = i;
            if (outPt)
                *outPt = p;
        }
    }
    if (overlap) {
        *overlap = false;
        auto near = [&](int a, int b) {
            return a < count && b < count && std::abs(pts[a].x - pts[b].x) <= half &&
                   std::abs(pts[a].y - pts[b].y) <= half;
        };
        if (index >= 0 && IsPicRect()) {
            static const int twin[8] = {7, 2, 1, 4, 3, 6, 5, 0};
            *overlap = near(index, twin[index]);
        }
        if (!*overlap && IsPicOval() && (index == 2 || index == 3))
            *overlap = near(2, 3);
    }
    return index;
}

// Update.

void CPicShape::CalcUpdateSelf() {
    CPicObj::CalcUpdateSelf();
    if (TransactionBlock::IsOpen())
        ShapeSimplify(&m_shape);
    SRECT changed;
    ShapeCalcUpdate(&m_shape, &changed);
    m_pStrokeFillCache.reset();
    if (!RectIsEmpty(&changed)) {
        MatrixTransformRect(&m_matrix, &changed, &changed);
        RectInset(-100, &changed);
        GetUpdate().Add(&changed, 0, kFrameAfter);
    }
    ShapeBezierInvalidate(&m_shape, 0);
    m_undoSaved = 0;
}

// Groups and drawing objects.

bool CPicShape::IsDrawingObjWithChildren() {
    return GetDrawingObjectKind() == 1 && GetFirstChild() != nullptr;
}

bool CPicShape::IsGroup() {
    if (IsPicFrame() || GetDrawingObjectKind() == 1)
        return false;
    return GetFirstChild() != nullptr || !IsFloater();
}

int CPicShape::GetContextPopupCode() {
    return IsFloater() ? 0 : 4;
}

int CPicShape::GetInstanceIconID() {
    return BreakApartTest() ? 669 : 672;
}

int CPicShape::BreakApart(int how) {
    if (IsFloater())
        return 0;
    if (how == -32000)
        return 1;
    while (CPicObj* child = GetFirstChild()) {
        child->Orphan();
        if (GetParent())
            GetParent()->AddChild(child, kAddAbove, this);
        child->Select(true);
    }
    SetFloater(1);
    Select(false);
    Select(true);
    return 1;
}

CString CPicShape::GetPIObjectDescription(CZadozuView* view) {
    CStringZ text;
    if (view)
        for (auto level = view->m_editPath.rbegin(); level != view->m_editPath.rend(); ++level)
            for (CPicObj* child = (*level)->GetFirstChild(); child; child = child->GetNext())
                if (child->IsSelected() && child->IsPicShape() && child->BreakApartTest()) {
                    text.LoadString("$$$/IDS_PI_KIND_GROUP=Group");
                    return text;
                }
    text.LoadString("$$$/IDS_PI_KIND_SHAPE=Shape");
    return text;
}

void CPicShape::MergerPicShape(CPicShape* target) {
    if (!target || target == this)
        return;
    ShapeMerge(&m_shape, &target->m_shape, 0);
    target->SetMatrix(&m_matrix);
    for (CPicObj* child = GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsPicShape() || !(child->GetDrawingObjectKind() || child->GetMultiPicObj()))
            continue;
        auto* shape = static_cast<CPicShape*>(child);
        if (MatrixIsIdentity(&shape->m_matrix)) {
            ShapeMerge(&shape->m_shape, &target->m_shape, 0);
        } else {
            SHAPE copy = shape->m_shape;
            copy.changeCallback = nullptr;
            ShapeTransform(&copy, &shape->m_matrix, 1);
            ShapeMerge(&copy, &target->m_shape, 0);
        }
    }
    ShapeSimplify(&target->m_shape);
    target->m_boundsValid = 0;
}

void CPicShape::MergeChildren(bool floatersOnly) {
    MATRIX merge;
    GetMergeMatrix(&merge);
    if (!MatrixEqual(&m_matrix, &merge, 0))
        ShapeTransform(&m_shape, &m_matrix, 1);
    {
        MergeBatch batch(&m_shape);
        for (CPicObj* child = GetLastChild(); child;) {
            CPicObj* next = child->GetPrev();
            if (child->IsPicShape() && (!floatersOnly || child->IsFloater())) {
                auto* shape = static_cast<CPicShape*>(child);
                shape->NormalizeToMatrix(&merge);
                ShapeSelectAll(&shape->m_shape, shape->IsSelected());
                batch.Add(&shape->m_shape);
                shape->Clear();
            }
            child = next;
        }
    }
    MatrixIdentity(&m_matrix);
    m_boundsValid = 0;
}

CPicShape* CPicShape::ConvertToDrawingObject() {
    auto* shape = new CPicShape(1);
    shape->SetDrawingObjectKind(1);
    ShapeMerge(&m_shape, &shape->m_shape, 0);
    shape->m_matrix = m_matrix;
    shape->SetSelected(IsSelected());
    if (CPicObj* parent = GetParent()) {
        if (GetPrev())
            parent->AddChild(shape, kAddBelow, GetPrev());
        else
            parent->AddChild(shape, kAddTop);
    }
    return shape;
}

// Stage player.

void CPicShape::GetDataForObject(StagePlayerFunctor& functor) {
    functor.BeginObject(this);
    const bool hasSelection = ShapeHasSelection(&m_shape);
    if (HasEdges()) {
        functor.AddBoolProperty("reload", m_shape.beingEdited || m_stageRefreshCount != 0);
        functor.AddBoolProperty("shapeHasSelection", functor.WantsSelection() && hasSelection);
    } else {
        functor.AddBoolProperty("emptyPath", true);
        functor.AddBoolProperty("reload", false);
    }
    functor.AddBoolProperty("shapeHasSelection", HasEdges() && hasSelection);
    functor.AddBoolProperty("floater", IsFloater());
    EndStageObject(functor);
}

void CPicShape::EndStageObject(StagePlayerFunctor& functor) {
    if (IsSelected()) {
        const COLORREF c = CDrawSelectionBits::GetDefaultHiliteColor();
        functor.AddColorProperty(
            "selected", SRGB{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255});
    }
    functor.EndObject();
    if (!m_shape.beingEdited && m_stageRefreshCount > 0)
        --m_stageRefreshCount;
}

CLibraryItem* CPicShape::FindInLibrary() {
    for (const SHAPE_FILL& fill : m_shape.fills)
        if (fill.media)
            return fill.media;
    return nullptr;
}

void CPicShape::SelectLibraryItemsUsedInTree(std::vector<CLibraryItem*>* items, void* folders, int itemID) {
    CZadozuDoc* doc = OwnerDoc();
    if (items && doc && doc->GetLibraryController())
        for (const SHAPE_FILL& fill : m_shape.fills)
            if (fill.media && !fill.media->IsSelected()) {
                fill.media->Select(1);
                items->push_back(fill.media);
            }
    for (CPicObj* child = GetLastChild(); child; child = child->GetPrev())
        child->SelectLibraryItemsUsedInTree(items, folders, itemID);
}

void CPicShape::RecordSelf(CStagePlayer* player) {
    CPicObj::RecordSelf(player);
    if (player && IsFloater() && m_shape.beingEdited)
        player->CacheChangedObjects(this);
}

bool CPicShape::UpdateSelf(CStagePlayer* player) {
    if (player)
        player->RefreshObject(this, (HasEdges() ? 0 : 1) | (m_stageRefreshCount != 0 ? 2 : 0));
    if (m_stageRefreshCount != 0 && !m_shape.beingEdited)
        --m_stageRefreshCount;
    // FIXME: a keyframe's update is complete on pages of kind 5 once pages have kinds.
    return !m_shape.beingEdited;
}

int CPicShape::BuildEdges(CStagePlayer* player, int flag, uint32_t request, void* context) {
    if (!player)
        return 1;
    static const SHAPE kNoShape;
    const SHAPE* shape = &m_shape;
    if (request & kBuildPreEnvelope)
        shape = m_pPreEnvelopeShape ? m_pPreEnvelopeShape.get() : &kNoShape;
    const MATRIX* m = (request & kBuildAlternateMatrix) ? &m_alternateBuildMatrix : &m_matrix;
    if (request & kBuildFills) {
        player->BuildShapeFill(this, shape, m, (request & kBuildOutline) != 0);
    } else if (request & kBuildStrokes) {
        player->BuildShapeStroke(this, shape, m);
        if (!(request & kBuildNoSelectedStrokes)) {
            SHAPE selected;
            SHAPE source = *shape;
            source.changeCallback = nullptr;
            ShapeExtractSelected(&source, &selected);
            player->BuildShapeStroke(this, &selected, m);
        }
    } else if (request & kBuildMask) {
        player->BuildMaskShape(this, shape, m);
    } else if (request & kBuildOutline) {
        player->BuildOutlineShape(this, shape, m);
    } else {
        player->BuildShape(this, shape, m);
    }
    if (request & kBuildChildren)
        for (CPicObj* child = GetLastChild(); child; child = child->GetPrev())
            child->BuildEdges(player, flag, request, context);
    return 1;
}

// Persistence.

int CPicShape::GetShapeVersionForStore(const CArchive& ar) const {
    return VersionForFormat(verArray, 5, kShapeNewestVersion, ar);
}

void CPicShape::Serialize(CArchive& ar) {
    CPicObj::Serialize(ar);
    CArchive& own = m_oxbHelper.GetArchive() ? *m_oxbHelper.GetArchive() : ar;
    if (own.IsStoring()) {
        const int version = GetShapeVersionForStore(ar);
        own << static_cast<uint8_t>(version) << m_matrix;
        ShapeSave(&m_shape, own, version <= 2 ? 0 : version - 2);
        return;
    }
    uint8_t version = 0;
    own >> version;
    // A version no reader knows would hand the geometry reader a level it cannot read.
    if (version > kShapeNewestVersion)
        AfxThrowArchiveException(3);
    own >> m_matrix;
    ShapeRestore(&m_shape, own, version <= 2 ? 0 : version - 2);
    m_shape.changeCallback = &CPicShape::ShapeChangeCallback;
    m_shape.callbackData = this;
    m_boundsValid = 0;
}

int CPicShape::GetSerializeWarning(int formatVersion, CStringArray& warnings) {
    const int before = warnings.GetSize();
    CPicObj::GetSerializeWarning(formatVersion, warnings);
    if (formatVersion <= 7) {
        bool fill = false, stroke = false;
        GetEnhancedFillAndStroke(&m_shape, &fill, &stroke, true);
        if (stroke)
            COxaVersion::AddSerializeString(warnings, "$$$/IDS_ENHANCEDSTROKE_WARNING=Enhanced Stroke");
        if (fill)
            COxaVersion::AddSerializeString(warnings,
                                            "$$$/IDS_ENHANCEDGRADIENT_OXA_WARNING=Enhanced gradients");
    }
    return warnings.GetSize() > before;
}

bool CPicShape::WriteOXL(egrt::IOXLHandler* handler) {
    if (!handler)
        return false;
    CZadozuApp* app = GetZadozuApp();
    const int exchangeMode = app ? app->m_exchangeMode : 0;
    if (exchangeMode > 0 && !CanLaunchAndEdit())
        return true;
    try {
        egrt::COQElementAttrs attrs;
        if (CanHaveInstanceName())
            attrs.name = ConvertCStringToUTF8(GetPIInstanceName());
        WriteOXLFlags(attrs);
        attrs.cacheAsBitmap = m_pGraphicEffectInstance && m_pGraphicEffectInstance->GetCacheAsBitmap();
        if (m_pConnectionAcceptor && m_pConnectionAcceptor->HasUniqueID())
            attrs.uniqueID = m_pConnectionAcceptor->GetUniqueID();
        if (IsDrawingObjWithChildren())
            MergeChildren(true);
        if (IsGroup() || IsDrawingObjWithChildren()) {
            Log(handler->startDOMGroup(attrs), "WriteOXL");
            WriteOXLMatrix(handler);
            WriteOXLTransformationPoint(handler);
            Log(handler->startProperty(egrt::kPropertyMembers), "WriteOXL");
            if (HasEdges())
                WriteOXLRawShape(handler, true, attrs.locked, attrs.selected, attrs.background,
                                 attrs.cacheAsBitmap, attrs.uniqueID.c_str(), GetDrawingObjectKind() == 1);
            for (CPicObj* child = GetLastChild(); child; child = child->GetPrev()) {
                if (child->IsPicShape() && !static_cast<CPicShape*>(child)->HasEdges() &&
                    !child->GetFirstChild())
                    continue;
                child->WriteOXL(handler);
            }
            Log(handler->endProperty(egrt::kPropertyMembers), "WriteOXL");
            Log(handler->endDOMGroup(), "WriteOXL");
        } else if (HasEdges()) {
            WriteOXLRawShape(handler, false, attrs.locked, attrs.selected, attrs.background,
                             attrs.cacheAsBitmap, attrs.uniqueID.c_str(), GetDrawingObjectKind() == 1);
        }
        m_oxbHelper.GenerateOXB(OwnerDoc());
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

int CPicShape::WriteOXLRawShape(egrt::IOXLHandler* handler, bool inGroup, bool locked, bool selected,
                                bool background, bool cacheAsBitmap, const char* uniqueID,
                                bool drawingObject) {
    egrt::COQElementAttrs attrs;
    attrs.locked = locked;
    attrs.selected = selected;
    attrs.background = background;
    attrs.cacheAsBitmap = cacheAsBitmap;
    attrs.uniqueID = uniqueID ? uniqueID : "";
    xqrn::QRNError* last = handler->startDOMShape(attrs, drawingObject, IsFloater());
    Log(last, "WriteOXLRawShape");
    const bool multi = GetMultiPicObj();
    if (multi || IsFloater() || inGroup)
        WriteOXLMatrix(handler);
    if (IsCenterSet() || multi)
        WriteOXLTransformationPoint(handler);
    CZadozuApp* app = GetZadozuApp();
    const MATRIX* exchange = app && app->m_exchangeMode > 0 ? &app->m_exportMatrix : nullptr;
    ShapeSaveOXL(&m_shape, handler, 6, exchange);
    last = handler->endDOMShape();
    Log(last, "WriteOXLRawShape");
    return last ? 0 : 1;
}

int CPicShape::ReadOXL(const char* utf8Name, bool locked, bool selected, bool background, bool cacheAsBitmap,
                       const char* uniqueID, bool drawingObject) {
    CString name;
    UTF8ToCString(name, utf8Name);
    SetPIInstanceName(name);
    Lock(locked, 0);
    if (drawingObject)
        SetDrawingObjectKind(1);
    SetSelected(selected);
    if (background)
        m_flags |= kBackground;
    else
        m_flags &= ~kBackground;
    if (m_pGraphicEffectInstance)
        m_pGraphicEffectInstance->SetCacheAsBitmap(cacheAsBitmap);
    if (uniqueID && std::strlen(uniqueID) == ConnectionAcceptor::kMaxIDLength && m_pConnectionAcceptor)
        m_pConnectionAcceptor->SetUniqueID(uniqueID);
    return 1;
}
