#pragma once

#include "model/geometry/Path.h"
#include "model/geometry/ShapeEdgeGraph.h"

#include <cstdint>

namespace edgegraph {

constexpr int kContourIterDepth = 200;

// A pre-order walk of the containment tree: a contour, its children, then its next sibling.
struct SHAPE_CONTOUR_ITER {
    SHAPE_CONTOUR* current;
    SHAPE_CONTOUR* parent; // of current, null at the top level
    SHAPE_CONTOUR* next;
    SHAPE_CONTOUR* stack[kContourIterDepth];
    uint16_t depth;
};

// Builds the contours through rebuildRect and nests them; -1 when the contour pool is exhausted.
int ShapeBuildContours(SHAPE* shape);
// Builds the contours and makes the first top-level contour the next one; answers it.
SHAPE_CONTOUR* ShapeContourIterInit(SHAPE_CONTOUR_ITER* iter, SHAPE* shape);
// The next contour; children of a contour 200 levels deep are not visited.
SHAPE_CONTOUR* ShapeContourIterNext(SHAPE_CONTOUR_ITER* iter);
// The deepest contour containing the point [shape units], or null.
SHAPE_CONTOUR* ShapeFindContour(SHAPE* shape, const SPOINT* pt);
// Even-odd containment [shape units]; degenerate contours contain nothing.
int ShapeContourPointIn(SHAPE_CONTOUR* contour, const SPOINT* pt);
// 1 when the contours share an edge.
int ShapeContoursTouch(SHAPE_CONTOUR* a, SHAPE_CONTOUR* b);
void ShapeContourAddContained(SHAPE_CONTOUR* parent, SHAPE_CONTOUR* child);
int ShapeContourSelected(const SHAPE_CONTOUR* contour);
void ShapeContourSelect(SHAPE_CONTOUR* contour, int on);
// Gives the contour and its holes the fill.
void ShapeContourSetFill(SHAPE_CONTOUR* contour, uint16_t fill);
// Every contour filled with from takes to, keeping its selection bit.
void ShapeChangeFill(SHAPE* shape, uint16_t from, uint16_t to);
int ShapeHasFill(SHAPE* shape);
// Appends the contour's curves [twips].
int ShapeContourMakePath(SHAPE_CONTOUR* contour, PATH* path);
// Appends one outline that runs through the contour and, over bridges, through its holes, so that
// either fill rule fills the contour's area [twips].
int ShapeContourMakeFill(SHAPE_CONTOUR* contour, PATH* path);
// Frees a contour: its halves lose it, its children move to the end of its sibling list and its
// bounds are rebuilt next time.
void ShapeContourFree(SHAPE* shape, SHAPE_CONTOUR* contour);
// The contour's parent, or the shape's root header for a top-level contour.
SHAPE_CONTOUR* ShapeContourParent(SHAPE_CONTOUR* contour);

} // namespace edgegraph
