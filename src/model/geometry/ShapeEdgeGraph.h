#pragma once

#include "model/geometry/QTree.h"
#include "raster/Curve.h"
#include "raster/RColor.h"

#include <cstdint>

class CMediaElem;

// The planar edge graph behind every vector drawing: curved edges meeting at shared vertices, the
// fill style on each side of an edge and its line style, all indexed by a quadtree.
//
// Edge geometry is in shape units (twips * 256); merged anchors lie on a grid of 128 units. A style
// index is 1-based with bit 15 marking a selected side or line; 0x7FF0 and above are markers that
// are never looked up. Operations answer 0, or -1 for an exhausted pool and -2 for a failed table.
//
// FIXME: this graph replaces the vector-based SHAPE of Shape.h once the shape objects are moved onto
// it; until then it lives in its own namespace so that both link into one program.
namespace edgegraph {

struct SHAPE;
struct SHAPE_CONTOUR;
struct SHAPE_UNDO;

struct SHAPE_FILL {
    SRGB color;
    uint8_t fillType; // 0 solid, 0x10 linear, 0x12 radial, 0x40..0x43 bitmap, 0x20 matrix kind
    uint8_t fillFlags;
    uint16_t legacy;
    MATRIX matrix; // [twips], gradient or bitmap space
    int16_t focal; // 255ths
    uint8_t gradFlags;
    GradColorRamp ramp; // nColors entries are used
    uint32_t kindValue; // fill type 0x20
    uint16_t kindWords[4];
    const void* bits;  // the bitmap data of media; null when the fill cannot draw
    CMediaElem* media; // one reference per table entry
};

struct SHAPE_LINE {
    uint8_t lineType; // 0 solid, 1 dashed, 2 dotted, 3 ragged, 4 stipple, 5 hatched
    uint8_t lineFlags;
    int16_t width; // [twips], 1 is a hairline
    int16_t param[6];
    uint8_t pixelHinting;
    uint8_t scaleMode;
    uint8_t caps;        // 0 none, 1 round, 2 square
    uint8_t joins;       // 0 miter, 1 round, 2 bevel
    uint16_t miterLimit; // 8.8; bits 14 and 15 are cap markers of the join pass
    SHAPE_FILL fill;     // the paint of the stroke
};

struct SHAPE_EDGE_HALF {
    SHAPE_EDGE_HALF* next; // next half leaving the same vertex, by angle once the vertex is sorted
    struct SHAPE_VERTEX* vertex;
    SHAPE_CONTOUR* contour;
    void* area;
    SHAPE_EDGE_HALF* link;
    uint32_t stamp; // visits; half 0 also carries the merge tag during a merge
    uint16_t fill;
    uint8_t halfFlags; // bit 0 reversed (half 1), bit 1 bridge end
};

constexpr uint16_t EDGE_TRANSFORMED = 0x1;
constexpr uint16_t EDGE_CHANGED = 0x2;
constexpr uint16_t EDGE_KEEP_POINTS = 0x4;
constexpr uint16_t EDGE_MIRRORED = 0x8;

struct SHAPE_EDGE {
    QTREE_ITEM link;         // tree list; link.prev is null exactly when the edge is not in the tree
    SHAPE_EDGE_HALF half[2]; // 0 runs from anchor1 to anchor2, 1 back
    CURVE curve;
    uint16_t lineStyle;
    uint16_t edgeFlags;
    int16_t stamp[2]; // undo epochs of the undo and the redo side
};

constexpr uint32_t VERTEX_SORTED = 0x1;
constexpr uint32_t VERTEX_SMOOTH = 0x2;

struct SHAPE_VERTEX {
    QTREE_ITEM link;
    SHAPE_EDGE_HALF* halves;
    SPOINT pos;
    uint32_t vertexFlags; // bits 2-4: number of halves, capped at 4
};

constexpr uint16_t CONTOUR_POSITIVE = 0x1;
constexpr uint16_t CONTOUR_DEGENERATE = 0x2;
constexpr uint16_t CONTOUR_BRIDGED = 0x4;
constexpr uint16_t CONTOUR_FILL_SET = 0x8;

// Only the first of a contour's children names the parent; later ones have a null parent and
// reach it through their first sibling.
struct SHAPE_CONTOUR {
    SHAPE_CONTOUR* parent;
    SHAPE_CONTOUR* child;
    SHAPE* shape;
    SHAPE_CONTOUR* next;
    SHAPE_CONTOUR* prev;
    SHAPE_EDGE_HALF* firstHalf;
    SRECT bounds;
    uint16_t fill;
    uint16_t contourFlags;
    int32_t halfCount;
};

constexpr uint16_t SHAPE_CHANGED = 0x1;
constexpr uint16_t SHAPE_TRANSFORMED = 0x2;
constexpr uint16_t SHAPE_SELECTED = 0x8;
constexpr uint16_t SHAPE_SELECTION_KNOWN = 0x10;
constexpr uint16_t SHAPE_NO_INTERSECT = 0x20;

struct SHAPE {
    QTREE edgeTree;       // list 0 edges, list 1 vertices
    SHAPE_CONTOUR root{}; // only child is used: the top-level contours
    void* areas = nullptr;
    void (*changeProc)(void* data) = nullptr;
    void* changeData = nullptr;
    SRECT updateRect{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};  // stroke bounds of changed edges
    SRECT dirtyRect{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};   // curve bounds to clean up
    SRECT rebuildRect{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect}; // contours to rebuild
    uint16_t flags = 0;
    int16_t undoStamp = 0;
    SHAPE_UNDO* undo = nullptr;
    SHAPE_FILL* fills = nullptr;
    uint16_t fillCount = 0;
    uint16_t lastFill = 0;
    SHAPE_LINE* lines = nullptr;
    uint16_t lineCount = 0;
    uint16_t lastLine = 0;
    int32_t edgeCount = 0;

    SHAPE() = default;
    ~SHAPE();
    SHAPE(const SHAPE&) = delete;
    SHAPE& operator=(const SHAPE&) = delete;
};

// The tree covers this area [shape units] when ShapeInit is given no bounds.
constexpr SRECT kShapeDefaultBounds{0, 0x32A000, 0, 0x3DE000};

// The global visit stamp; take a fresh one (++shapeTime) before every walk.
extern uint32_t shapeTime;

int ShapeInit(SHAPE* shape, const SRECT* bounds);
// Returns every record to its pool without undo or notification; the shape needs ShapeInit again.
void ShapeFree(SHAPE* shape);

void ShapeChange(SHAPE* shape);
// Call before changing an edge that is in the tree.
void ShapeEdgeChange(SHAPE* shape, SHAPE_EDGE* edge);
// The area to redraw [twips]; ends the undo epoch.
void ShapeCalcUpdate(SHAPE* shape, SRECT* out);

int ShapeEdgeCreate(const CURVE* curve, SHAPE_EDGE** out);
int ShapeEdgeAdd(SHAPE* shape, SHAPE_EDGE* edge);
int ShapeMergeVertex(SHAPE* shape, SHAPE_EDGE_HALF* half);
// Enters an edge known to cross nothing.
int ShapeMergeSplitEdge(SHAPE* shape, SHAPE_EDGE* edge);
void ShapeEdgeRemove(SHAPE* shape, SHAPE_EDGE* edge);
void ShapeEdgeFree(SHAPE* shape, SHAPE_EDGE* edge);
void ShapeVertexFree(SHAPE* shape, SHAPE_VERTEX* vertex);
void ShapeFreeLostVerticies(SHAPE* shape);
// A change at a sorted vertex frees the contours through it and leaves it unsorted.
void ShapeVertexInvalidate(SHAPE* shape, SHAPE_VERTEX* vertex);
void ShapeEdgeCopyStyle(const SHAPE_EDGE* from, SHAPE_EDGE* to);
// A zeroed contour of the shape starting at first, from the contour pool; -1 when it is exhausted.
int ShapeContourCreate(SHAPE* shape, SHAPE_EDGE_HALF* first, SHAPE_CONTOUR** out);
// Returns an unlinked contour to its pool.
void ShapeContourDelete(SHAPE_CONTOUR* contour);
// Fill-area records live only during a merge of shapes: a zeroed one, or null when the pool is
// exhausted; and back to the pool.
struct SHAPE_AREA;
SHAPE_AREA* ShapeAreaCreate();
void ShapeAreaDelete(SHAPE_AREA* area);

inline SHAPE_EDGE* HalfEdge(SHAPE_EDGE_HALF* half) {
    return reinterpret_cast<SHAPE_EDGE*>(reinterpret_cast<char*>(half - (half->halfFlags & 1)) -
                                         offsetof(SHAPE_EDGE, half));
}
inline SHAPE_EDGE_HALF* HalfTwin(SHAPE_EDGE_HALF* half) {
    return (half->halfFlags & 1) ? half - 1 : half + 1;
}
void HalfDirectedCurve(SHAPE_EDGE_HALF* half, CURVE* out);
SHAPE_EDGE_HALF* ShapeEdgeHalfPrev(SHAPE_EDGE_HALF* half);
// The half that follows this one on its contour.
SHAPE_EDGE_HALF* ShapeContourNextHalf(SHAPE_EDGE_HALF* half);
// Rounds to the merge grid of 128 units, in place.
void GridPoint(SPOINT* p);

// Styles by index (the selection bit is ignored); out of range gives the empty style.
void ShapeGetFill(const SHAPE* shape, int index, SHAPE_FILL* out);
void ShapeGetLine(const SHAPE* shape, int index, SHAPE_LINE* out);

// Walks over shape->edgeTree started with QTreeIterInit (list 0 for edges, 1 for vertices). The
// successor is taken first, so the caller may remove what it was given. A full edge walk leaves
// every visited node's count exact.
SHAPE_EDGE* ShapeEdgeIterNext(QTREE_ITER* iter);
SHAPE_VERTEX* ShapeVertexIterNext(QTREE_ITER* iter);

int ShapeEdgeSelected(const SHAPE_EDGE* edge);
int ShapeEdgeLineSelected(const SHAPE_EDGE* edge);
int ShapeVertexSelected(const SHAPE_VERTEX* vertex);
void ShapeEdgeSelectLine(SHAPE* shape, SHAPE_EDGE* edge, int on);
int ShapeHasSelection(SHAPE* shape);
int ShapeHasStroke(SHAPE* shape);
int ShapeHasBitmap(const SHAPE* shape);

// Unites the edge's curve bounds, widened by its stroke, into r [shape units].
void ShapeEdgeAddBounds(const SHAPE* shape, const SHAPE_EDGE* edge, SRECT* r);
int ShapeBounds(SHAPE* shape, int selectedOnly, SRECT* edges, SRECT* strokes);

// The pools the engine's records come from, in blocks in use; for leak checks.
int ShapeRecordsInUse();

} // namespace edgegraph
