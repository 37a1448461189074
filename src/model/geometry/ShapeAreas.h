#pragma once

#include "model/geometry/ShapeContours.h"
#include "model/geometry/ShapeEdgeGraph.h"

#include <cstdint>

namespace edgegraph {

// A fill region of a shape as it was before new edges arrived; halves point at the region on their
// side through their area link.
struct SHAPE_AREA {
    SHAPE_AREA* next;      // the shape's areas
    SHAPE_AREA* visitNext; // the areas one ray met
    uint32_t stamp;
    uint16_t fill;
    uint16_t depth;
    uint16_t crossings;
};

// The marker fill of the region a clip cuts away.
constexpr uint16_t kClipFill = 0x7FF1;
// Merge mode asking for a plain union of the edges.
constexpr uint16_t kMergeUnion = 8;

// Puts src on top of dst: new edges split old ones, and new fills cover old lines and fills
// (mode bits 0 and 1) or the reverse. Answers the first failed merge's status.
int ShapeMerge(SHAPE* src, SHAPE* dst, uint16_t mode);
// Keeps the part of shape in the face the contour (of another shape) bounds.
int ShapeClip(SHAPE* shape, SHAPE_CONTOUR* contour);
// Keeps the part of shape inside the selected fills of selection.
int ShapeClipSelected(SHAPE* shape, SHAPE* selection);
// Selects the lines and fill parts of shape inside the closed path [twips], cutting fills along it.
int ShapeSelectArea(SHAPE* shape, const PATH* path);
// Copies the contour's edges and those of every contour nested in it into dst, styles mapped.
int ShapeCopyContour(SHAPE_CONTOUR* contour, SHAPE* dst);

} // namespace edgegraph
