#include "model/geometry/ShapeEdgeGraph.h"

#include "model/geometry/ShapeAreas.h"
#include "model/geometry/ShapeContours.h"
#include "model/geometry/ShapeStyles.h"
#include "model/geometry/ShapeUndo.h"
#include "model/media/CMediaElem.h"
#include "utility/collections/ChunkAlloc.h"
#include "utility/collections/SAlloc.h"

#include <cstring>

namespace edgegraph {

uint32_t shapeTime = 0;

namespace {

constexpr int kShapeTreeDepth = 5;
constexpr uint32_t kHalfCountShift = 2;
constexpr uint32_t kHalfCountMask = 0x7 << kHalfCountShift;

int gRecordsInUse = 0;

ChunkAlloc& EdgePool() {
    static ChunkAlloc shapeEdgeAlloc(sizeof(SHAPE_EDGE), 1185, 0, 0x65646765);
    return shapeEdgeAlloc;
}

ChunkAlloc& VertexPool() {
    static ChunkAlloc shapeVertexAlloc(sizeof(SHAPE_VERTEX), 2666, 0, 0x76657274);
    return shapeVertexAlloc;
}

ChunkAlloc& AreaPool() {
    static ChunkAlloc shapeAreaAlloc(sizeof(SHAPE_AREA), 1600, 0, 0x61726561);
    return shapeAreaAlloc;
}

ChunkAlloc& ContourPool() {
    static ChunkAlloc shapeContourAlloc(sizeof(SHAPE_CONTOUR), 615, 0, 0x636f6e74);
    return shapeContourAlloc;
}

template <typename T> T* TakeZeroed(ChunkAlloc& pool) {
    void* block = pool.Alloc();
    if (!block)
        return nullptr;
    std::memset(block, 0, sizeof(T));
    ++gRecordsInUse;
    return static_cast<T*>(block);
}

void GiveBack(ChunkAlloc& pool, void* block) {
    --gRecordsInUse;
    pool.Free(block);
}

// The shape last searched and the two vertices last found or made in it.
struct VertexCache {
    const SHAPE* shape = nullptr;
    SHAPE_VERTEX* entry[2] = {nullptr, nullptr};
    int replaceNext = 0;
} gVertexCache;

void ClearVertexCache() {
    gVertexCache = VertexCache{};
}

void EdgeItemBounds(const QTREE_ITEM* item, int list, SRECT* out) {
    if (list == 0) {
        CurveTightBounds(&reinterpret_cast<const SHAPE_EDGE*>(item)->curve, out);
    } else {
        RectSetPoint(&reinterpret_cast<const SHAPE_VERTEX*>(item)->pos, out);
    }
}

// Every change forgets the cached selection answer, even on a shape already marked changed, so
// that the answer never outlives a change of the selection.
void Notify(SHAPE* shape) {
    if (!(shape->flags & SHAPE_CHANGED) && shape->changeProc)
        shape->changeProc(shape->changeData);
    shape->flags = uint16_t((shape->flags | SHAPE_CHANGED) & ~SHAPE_SELECTION_KNOWN);
}

void SetHalfCount(SHAPE_VERTEX* vertex) {
    int n = 0;
    for (SHAPE_EDGE_HALF* h = vertex->halves; h && n < 4; h = h->next)
        ++n;
    vertex->vertexFlags =
        (vertex->vertexFlags & ~kHalfCountMask) | (uint32_t(n < 4 ? n : 4) << kHalfCountShift);
}

void DetachHalf(SHAPE* shape, SHAPE_EDGE_HALF* half) {
    SHAPE_VERTEX* vertex = half->vertex;
    if (!vertex)
        return;
    ShapeVertexInvalidate(shape, vertex);
    for (SHAPE_EDGE_HALF** p = &vertex->halves; *p; p = &(*p)->next) {
        if (*p == half) {
            *p = half->next;
            break;
        }
    }
    half->next = nullptr;
    half->vertex = nullptr;
    SetHalfCount(vertex);
}

void StrokeBounds(const SHAPE* shape, const SHAPE_EDGE* edge, SRECT* r) {
    RectSetEmpty(r);
    ShapeEdgeAddBounds(shape, edge, r);
}

// The first change of an edge in an undo epoch notifies, saves its old state and redraws where it
// was; every change marks its place for clean-up.
void NoteEdgeChange(SHAPE* shape, SHAPE_EDGE* edge) {
    SRECT r;
    if (!(edge->edgeFlags & EDGE_CHANGED)) {
        Notify(shape);
        if (shape->undo)
            ShapeUndoSaveEdge(shape->undo, edge);
        StrokeBounds(shape, edge, &r);
        RectUnion(&shape->updateRect, &r, &shape->updateRect);
    }
    CurveBounds(&edge->curve, &r);
    RectUnion(&shape->dirtyRect, &r, &shape->dirtyRect);
}

// Children go to the front of the work list, so nesting of any depth needs no stack.
void FreeContourTree(SHAPE_CONTOUR* work) {
    while (work) {
        SHAPE_CONTOUR* c = work;
        work = c->next;
        if (SHAPE_CONTOUR* last = c->child) {
            while (last->next)
                last = last->next;
            last->next = work;
            work = c->child;
        }
        GiveBack(ContourPool(), c);
    }
}

} // namespace

SHAPE::~SHAPE() {
    if (edgeTree.root)
        ShapeFree(this);
}

int ShapeInit(SHAPE* shape, const SRECT* bounds) {
    if (shape->edgeTree.root)
        ShapeFree(shape);
    shape->root = SHAPE_CONTOUR{};
    shape->areas = nullptr;
    shape->changeProc = nullptr;
    shape->changeData = nullptr;
    RectSetEmpty(&shape->updateRect);
    RectSetEmpty(&shape->dirtyRect);
    RectSetEmpty(&shape->rebuildRect);
    shape->flags = 0;
    shape->undoStamp = 1;
    shape->undo = nullptr;
    shape->fills = nullptr;
    shape->fillCount = shape->lastFill = 0;
    shape->lines = nullptr;
    shape->lineCount = shape->lastLine = 0;
    shape->edgeCount = 0;
    ClearVertexCache();
    return QTreeInit(&shape->edgeTree, bounds ? bounds : &kShapeDefaultBounds, kShapeTreeDepth);
}

void ShapeFree(SHAPE* shape) {
    FreeContourTree(shape->root.child);
    shape->root.child = nullptr;
    if (shape->edgeTree.root) {
        QTREE_ITER it;
        QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
        while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it))
            GiveBack(EdgePool(), e);
        QTreeIterInit(&it, &shape->edgeTree, 1, nullptr);
        while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it))
            GiveBack(VertexPool(), v);
        QTreeFree(&shape->edgeTree);
    }
    if (gVertexCache.shape == shape)
        ClearVertexCache();
    for (uint16_t i = 0; i < shape->fillCount; ++i) {
        if (shape->fills[i].media)
            shape->fills[i].media->Release();
    }
    SFree(shape->fills);
    SFree(shape->lines);
    shape->fills = nullptr;
    shape->lines = nullptr;
    shape->fillCount = shape->lineCount = 0;
    shape->lastFill = shape->lastLine = 0;
    shape->edgeCount = 0;
}

void ShapeChange(SHAPE* shape) {
    Notify(shape);
}

void ShapeEdgeChange(SHAPE* shape, SHAPE_EDGE* edge) {
    NoteEdgeChange(shape, edge);
    edge->edgeFlags |= EDGE_CHANGED;
}

void ShapeCalcUpdate(SHAPE* shape, SRECT* out) {
    SRECT r = shape->updateRect;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (e->edgeFlags & EDGE_CHANGED) {
            ShapeEdgeAddBounds(shape, e, &r);
            e->edgeFlags &= ~EDGE_CHANGED;
        }
    }
    RectShift(&r, -8, out);
    RectSetEmpty(&shape->updateRect);
    shape->flags &= ~SHAPE_CHANGED;
    ++shape->undoStamp;
    shape->undo = nullptr;
}

int ShapeEdgeCreate(const CURVE* curve, SHAPE_EDGE** out) {
    SHAPE_EDGE* edge = TakeZeroed<SHAPE_EDGE>(EdgePool());
    *out = edge;
    if (!edge)
        return -1;
    edge->curve = *curve;
    edge->half[1].halfFlags = 1;
    return 0;
}

int ShapeEdgeAdd(SHAPE* shape, SHAPE_EDGE* edge) {
    Notify(shape);
    edge->edgeFlags |= EDGE_CHANGED;
    edge->stamp[0] = shape->undoStamp;
    edge->stamp[1] = 0;
    SRECT r;
    CurveTightBounds(&edge->curve, &r);
    QTreeInsert(&shape->edgeTree, &edge->link, &r, 0, EdgeItemBounds);
    ++shape->edgeCount;
    RectUnion(&shape->rebuildRect, &r, &shape->rebuildRect);
    RectUnion(&shape->dirtyRect, &r, &shape->dirtyRect);
    return 0;
}

int ShapeMergeVertex(SHAPE* shape, SHAPE_EDGE_HALF* half) {
    const SHAPE_EDGE* edge = HalfEdge(half);
    const SPOINT pos = (half->halfFlags & 1) ? edge->curve.anchor2 : edge->curve.anchor1;
    SHAPE_VERTEX* vertex = nullptr;
    if (gVertexCache.shape == shape) {
        for (SHAPE_VERTEX* cached : gVertexCache.entry) {
            if (cached && cached->pos.x == pos.x && cached->pos.y == pos.y)
                vertex = cached;
        }
    }
    if (!vertex) {
        SRECT r;
        RectSetPoint(&pos, &r);
        QTREE_NODE* node = QTreeFind(&shape->edgeTree, &r, 1);
        for (QTREE_ITEM* i = node->list[1].next; i && !vertex; i = i->next) {
            auto* v = reinterpret_cast<SHAPE_VERTEX*>(i);
            if (v->pos.x == pos.x && v->pos.y == pos.y)
                vertex = v;
        }
        if (!vertex) {
            vertex = TakeZeroed<SHAPE_VERTEX>(VertexPool());
            if (!vertex)
                return -1;
            vertex->pos = pos;
            QTreePush(node, &vertex->link, 1);
        }
    }
    if (gVertexCache.shape == shape) {
        gVertexCache.entry[gVertexCache.replaceNext] = vertex;
        gVertexCache.replaceNext ^= 1;
    } else {
        gVertexCache.shape = shape;
        gVertexCache.entry[0] = gVertexCache.entry[1] = vertex;
        gVertexCache.replaceNext = 0;
    }
    ShapeVertexInvalidate(shape, vertex);
    half->vertex = vertex;
    half->next = vertex->halves;
    vertex->halves = half;
    SetHalfCount(vertex);
    return 0;
}

int ShapeMergeSplitEdge(SHAPE* shape, SHAPE_EDGE* edge) {
    ShapeEdgeAdd(shape, edge);
    const int status = ShapeMergeVertex(shape, &edge->half[0]);
    const int second = ShapeMergeVertex(shape, &edge->half[1]);
    return status < 0 ? status : second;
}

void ShapeEdgeRemove(SHAPE* shape, SHAPE_EDGE* edge) {
    if (!edge->link.prev)
        return;
    NoteEdgeChange(shape, edge);
    for (SHAPE_EDGE_HALF& h : edge->half)
        DetachHalf(shape, &h);
    --shape->edgeCount;
    QTreeUnlink(&edge->link);
}

void ShapeEdgeFree(SHAPE* shape, SHAPE_EDGE* edge) {
    ShapeEdgeRemove(shape, edge);
    GiveBack(EdgePool(), edge);
}

void ShapeVertexFree(SHAPE* shape, SHAPE_VERTEX* vertex) {
    while (vertex->halves)
        DetachHalf(shape, vertex->halves);
    QTreeUnlink(&vertex->link);
    ClearVertexCache();
    GiveBack(VertexPool(), vertex);
}

void ShapeFreeLostVerticies(SHAPE* shape) {
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 1, nullptr);
    while (SHAPE_VERTEX* v = ShapeVertexIterNext(&it)) {
        if (!v->halves)
            ShapeVertexFree(shape, v);
    }
}

void ShapeVertexInvalidate(SHAPE* shape, SHAPE_VERTEX* vertex) {
    if (!(vertex->vertexFlags & VERTEX_SORTED))
        return;
    vertex->vertexFlags &= ~VERTEX_SORTED;
    for (SHAPE_EDGE_HALF* h = vertex->halves; h; h = h->next) {
        if (h->contour)
            ShapeContourFree(shape, h->contour);
    }
}

int ShapeContourCreate(SHAPE* shape, SHAPE_EDGE_HALF* first, SHAPE_CONTOUR** out) {
    SHAPE_CONTOUR* c = TakeZeroed<SHAPE_CONTOUR>(ContourPool());
    *out = c;
    if (!c)
        return -1;
    c->shape = shape;
    c->firstHalf = first;
    RectSetEmpty(&c->bounds);
    return 0;
}

void ShapeContourDelete(SHAPE_CONTOUR* contour) {
    GiveBack(ContourPool(), contour);
}

SHAPE_AREA* ShapeAreaCreate() {
    return TakeZeroed<SHAPE_AREA>(AreaPool());
}

void ShapeAreaDelete(SHAPE_AREA* area) {
    GiveBack(AreaPool(), area);
}

void ShapeEdgeCopyStyle(const SHAPE_EDGE* from, SHAPE_EDGE* to) {
    to->lineStyle = from->lineStyle;
    for (int i = 0; i < 2; ++i) {
        to->half[i].fill = from->half[i].fill;
        to->half[i].area = from->half[i].area;
    }
    to->edgeFlags = uint16_t((to->edgeFlags & ~EDGE_KEEP_POINTS) | (from->edgeFlags & EDGE_KEEP_POINTS));
}

void HalfDirectedCurve(SHAPE_EDGE_HALF* half, CURVE* out) {
    const CURVE& c = HalfEdge(half)->curve;
    if (half->halfFlags & 1)
        CurveReverse(&c, out);
    else
        *out = c;
}

SHAPE_EDGE_HALF* ShapeEdgeHalfPrev(SHAPE_EDGE_HALF* half) {
    SHAPE_VERTEX* v = half->vertex;
    if (!v)
        return nullptr;
    SHAPE_EDGE_HALF* prev = v->halves;
    while (prev) {
        SHAPE_EDGE_HALF* successor = prev->next ? prev->next : v->halves;
        if (successor == half)
            return prev;
        prev = prev->next;
    }
    return nullptr;
}

SHAPE_EDGE_HALF* ShapeContourNextHalf(SHAPE_EDGE_HALF* half) {
    SHAPE_EDGE_HALF* twin = HalfTwin(half);
    if (!twin->vertex)
        return nullptr;
    return twin->next ? twin->next : twin->vertex->halves;
}

namespace {

// The top grid point stands in for values that would round past the coordinate range.
int32_t GridCoord(int32_t v) {
    const int64_t rounded = (int64_t(v) + 64) & ~int64_t(0x7F);
    return rounded > INT32_MAX ? INT32_MAX & ~0x7F : int32_t(rounded);
}

} // namespace

void GridPoint(SPOINT* p) {
    p->x = GridCoord(p->x);
    p->y = GridCoord(p->y);
}

void ShapeGetFill(const SHAPE* shape, int index, SHAPE_FILL* out) {
    const int i = index & 0x7FFF;
    if (i == 0 || i > shape->fillCount) {
        std::memset(static_cast<void*>(out), 0, sizeof *out);
        return;
    }
    *out = shape->fills[i - 1];
}

void ShapeGetLine(const SHAPE* shape, int index, SHAPE_LINE* out) {
    const int i = index & 0x7FFF;
    if (i == 0 || i > shape->lineCount) {
        std::memset(static_cast<void*>(out), 0, sizeof *out);
        out->caps = 1;
        out->joins = 1;
        out->miterLimit = 768;
        return;
    }
    *out = shape->lines[i - 1];
}

SHAPE_EDGE* ShapeEdgeIterNext(QTREE_ITER* iter) {
    while (!iter->item) {
        if (!QTreeIterNext(iter))
            return nullptr;
        iter->node->count = 0;
    }
    auto* edge = reinterpret_cast<SHAPE_EDGE*>(iter->item);
    iter->item = iter->item->next;
    if (iter->node->count < UINT16_MAX)
        ++iter->node->count;
    return edge;
}

SHAPE_VERTEX* ShapeVertexIterNext(QTREE_ITER* iter) {
    if (!iter->item && !QTreeIterNext(iter))
        return nullptr;
    auto* vertex = reinterpret_cast<SHAPE_VERTEX*>(iter->item);
    iter->item = iter->item->next;
    return vertex;
}

int ShapeEdgeSelected(const SHAPE_EDGE* edge) {
    return ((edge->lineStyle | edge->half[0].fill | edge->half[1].fill) & 0x8000) ? 1 : 0;
}

int ShapeEdgeLineSelected(const SHAPE_EDGE* edge) {
    return (edge->lineStyle & 0x8000) ? 1 : 0;
}

int ShapeVertexSelected(const SHAPE_VERTEX* vertex) {
    for (SHAPE_EDGE_HALF* h = vertex->halves; h; h = h->next) {
        if (ShapeEdgeSelected(HalfEdge(h)))
            return 1;
    }
    return 0;
}

void ShapeEdgeSelectLine(SHAPE* shape, SHAPE_EDGE* edge, int on) {
    if ((edge->lineStyle & 0x7FFF) == 0 || ShapeEdgeLineSelected(edge) == (on ? 1 : 0))
        return;
    if ((on != 0) != ((shape->flags & SHAPE_SELECTED) != 0))
        shape->flags &= ~SHAPE_SELECTION_KNOWN;
    ShapeEdgeChange(shape, edge);
    edge->lineStyle = on ? uint16_t(edge->lineStyle | 0x8000) : uint16_t(edge->lineStyle & 0x7FFF);
}

int ShapeHasSelection(SHAPE* shape) {
    if (shape->flags & SHAPE_SELECTION_KNOWN)
        return (shape->flags & SHAPE_SELECTED) ? 1 : 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (ShapeEdgeSelected(e)) {
            shape->flags |= SHAPE_SELECTION_KNOWN | SHAPE_SELECTED;
            return 1;
        }
    }
    shape->flags = uint16_t((shape->flags | SHAPE_SELECTION_KNOWN) & ~SHAPE_SELECTED);
    return 0;
}

int ShapeHasStroke(SHAPE* shape) {
    if (!shape || shape->lineCount == 0)
        return 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (e->lineStyle & 0x7FFF)
            return 1;
    }
    return 0;
}

int ShapeHasBitmap(const SHAPE* shape) {
    if (!shape)
        return 0;
    for (uint16_t i = 0; i < shape->lineCount; ++i) {
        if (shape->lines[i].fill.fillType & 0x40)
            return 1;
    }
    for (uint16_t i = 0; i < shape->fillCount; ++i) {
        if (shape->fills[i].fillType & 0x40)
            return 1;
    }
    return 0;
}

void ShapeEdgeAddBounds(const SHAPE* shape, const SHAPE_EDGE* edge, SRECT* r) {
    SRECT b;
    CurveBounds(&edge->curve, &b);
    if (edge->lineStyle & 0x7FFF) {
        SHAPE_LINE line;
        ShapeGetLine(shape, edge->lineStyle, &line);
        RectInset(-(ShapeLineExtent(&line) << 8), &b);
    }
    RectUnion(r, &b, r);
}

int ShapeBounds(SHAPE* shape, int selectedOnly, SRECT* edges, SRECT* strokes) {
    SRECT scratchEdges;
    SRECT scratchStrokes;
    edges = edges ? edges : &scratchEdges;
    strokes = strokes ? strokes : &scratchStrokes;
    RectSetEmpty(edges);
    RectSetEmpty(strokes);
    int lastStyle = -1;
    int32_t extent = 0;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (selectedOnly && !ShapeEdgeSelected(e))
            continue;
        SRECT b;
        CurveTightBounds(&e->curve, &b);
        RectUnion(edges, &b, edges);
        const int style = e->lineStyle & 0x7FFF;
        if (style != lastStyle) {
            lastStyle = style;
            extent = 0;
            if (style) {
                SHAPE_LINE line;
                ShapeGetLine(shape, style, &line);
                extent = ShapeLineExtent(&line) << 8;
            }
        }
        RectInset(-extent, &b);
        RectUnion(strokes, &b, strokes);
    }
    return 0;
}

int ShapeRecordsInUse() {
    return gRecordsInUse;
}

} // namespace edgegraph
