#pragma once

#include "raster/Curve.h"
#include "raster/Geometry.h"
#include "raster/RColor.h"

#include <cstdint>
#include <vector>

class CArchive;
class CMediaElem;
class CPicHitTest;
namespace egrt {
class IOXLHandler;
}

// A line style. Kind 5 is a hatched stroke; cap style 2 is square.
struct SHAPE_LINE {
    SRGB color{0, 0, 0, 255};
    int32_t width = 20; // [twips]
    uint8_t styleKind = 0;
    int32_t hatch[6] = {};
    uint8_t capStyle = 0;
    uint8_t jointStyle = 0;
    uint16_t miterLimit = 3 << 8; // 8.8
    uint8_t flags = 0;            // 0x10 and 0x20 mark special lines
    bool enhanced = false;        // uses stroke features older releases lack

    bool operator==(const SHAPE_LINE& other) const;
};

// A fill style. Kind 0 is solid; a bitmap fill refers to its media.
struct SHAPE_FILL {
    SRGB color{0, 0, 0, 255};
    uint8_t fillKind = 0;
    uint8_t flags = 0; // 0x04 marks a special fill
    bool enhanced = false;
    CMediaElem* media = nullptr;

    bool operator==(const SHAPE_FILL& other) const;
};

// One edge: a line or quadratic segment [twips * 256] with its line style and the fill styles on
// its two sides (1-based; 0 for none).
struct SHAPE_EDGE {
    CURVE curve;
    uint16_t line = 0; // low 15 bits: line style
    uint16_t fill0 = 0;
    uint16_t fill1 = 0;
    bool selected = false;
};

// The edge-graph geometry of a shape.
// FIXME: edges are kept as drawn; intersections are not split and contours are not rebuilt.
struct SHAPE {
    // First, beside whatever holds the shape: every update pass reads them.
    bool changed = false;
    // Advanced by every edit, so that cached bounds know when they are stale.
    uint32_t generation = 0;
    bool beingEdited = false;
    bool hasUndoRecord = false;
    SRECT dirty{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}; // [twips], since the last update
    std::vector<SHAPE_EDGE> edges;
    std::vector<SHAPE_LINE> lines;
    std::vector<SHAPE_FILL> fills;
    // Called on the first change after the last update.
    void (*changeCallback)(void* data) = nullptr;
    void* callbackData = nullptr;

    int EdgeCount() const { return static_cast<int>(edges.size()); }
};

// What a geometry hit test found.
struct SHAPE_HIT {
    int edge = -1; // index of the edge under the point, or -1
    int fill = 0;  // 1-based fill style under the point, or 0
};

void ShapeInit(SHAPE* shape, SRECT* bounds);
void ShapeFree(SHAPE* shape);
// Records a change: the first one since the last update calls the shape's callback.
void ShapeChange(SHAPE* shape);
// Notes an edit that needs no callback: the shape's generation and the global edit count move.
void ShapeTouch(SHAPE* shape);
// Advanced by every edit of any shape.
uint32_t ShapeGlobalEditCount();
// Copies the edges and styles of src into dst (styles are appended and re-indexed).
void ShapeMerge(SHAPE* src, SHAPE* dst, unsigned short mode);
// Drops degenerate edges and styles no edge uses.
void ShapeSimplify(SHAPE* shape);
void ShapeTransform(SHAPE* shape, const MATRIX* m, int round);
void ShapeSelectAll(SHAPE* shape, bool selected);
bool ShapeHasSelection(const SHAPE* shape);
bool ShapeHasFill(const SHAPE* shape);
bool ShapeHasStroke(const SHAPE* shape);
// Moves the selected edges of src, with the styles they use, into dst.
void ShapeExtractSelected(SHAPE* src, SHAPE* dst);
void GetEnhancedFillAndStroke(const SHAPE* shape, bool* fill, bool* stroke, bool);
// Copies a style by 1-based index; false for an index out of range.
bool ShapeGetLine(const SHAPE* shape, int index, SHAPE_LINE* out);
bool ShapeGetFill(const SHAPE* shape, int index, SHAPE_FILL* out);
// 1-based index of an equal line style, appended when absent.
int ShapeFindLine(SHAPE* shape, const SHAPE_LINE& line);
int ShapeFindFill(SHAPE* shape, const SHAPE_FILL& fill);
// Appends an edge [twips]; the curve is scaled into the shape's units.
void ShapeAddEdge(SHAPE* shape, const CURVE& curveTwips, int line, int fill0, int fill1);

// The rectangle changed since the last update [twips]; empty when none. Clears the change state.
void ShapeCalcUpdate(SHAPE* shape, SRECT* out);
void ShapeBezierInvalidate(SHAPE* shape, int index);
// Marks every edge as changed, grown by the widest line.
void ShapeInvalidateAll(SHAPE* shape);
// Grows a stroke rectangle for miter joins.
void ShapeGetMiterBound(const SHAPE* shape, const MATRIX* m, SRECT* r);
// Finds the edge and the fill under the test point within its tolerance [twips].
void ShapeHitTest(const SHAPE* shape, const CPicHitTest* test, SHAPE_HIT* hit);
// Classifies an edge [twips] against a closed lasso path: 1 outside, 2 inside, 3 crossing.
int ShapeEdgePathCompare(const CURVE& curveTwips, const std::vector<SPOINT>& path);

// Archive form at levels 0 to 4; reading throws a CArchiveException on a level it does not know,
// a cut-short record or a style index out of range.
void ShapeSave(const SHAPE* shape, CArchive& ar, int level);
void ShapeRestore(SHAPE* shape, CArchive& ar, int level);
// Writes fills, strokes and edges to the package, mapped by m when given.
void ShapeSaveOXL(const SHAPE* shape, egrt::IOXLHandler* handler, int level, const MATRIX* m);
