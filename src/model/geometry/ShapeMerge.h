#pragma once

#include "model/geometry/Path.h"
#include "model/geometry/ShapeEdgeGraph.h"

#include <cstdint>

namespace edgegraph {

// Merge modes: the style of a new edge that runs along an old one replaces the old line
// (MERGE_NEW_LINE) or fills (MERGE_NEW_FILLS); 3 lets the new edge win, 0 the old one. Bit 2 makes
// the edges of ShapeAddPathWithMode keep their anchor points through clean-up.
constexpr uint16_t MERGE_NEW_LINE = 0x1;
constexpr uint16_t MERGE_NEW_FILLS = 0x2;
constexpr uint16_t MERGE_KEEP_POINTS = 0x4;

// A merge that needs more splitting work than any real drawing; the shape keeps what was merged.
constexpr int kShapeMergeTooComplex = -3;
// A path point at or beyond this many twips from the origin does not fit in shape units.
constexpr int32_t kShapeMaxTwips = 1 << 23;
constexpr int kShapePathOutOfRange = -4;

// Snaps a detached edge to the grid and merges it: edges it crosses are split with it, an edge it
// runs along takes its styles by mode. Edges carrying the same non-zero tag are not tested against
// each other. The shape takes the edge.
int ShapeMergeEdge(SHAPE* shape, SHAPE_EDGE* edge, uint32_t tag, uint16_t mode);
// Splits an edge of the shape at t (16.16, strictly inside); outside, t - 1 is answered.
int ShapeEdgeSplit(SHAPE* shape, SHAPE_EDGE* edge, int32_t t);
// Adds the pieces of a path [twips] as edges with these styles. Paths with a point at or beyond
// kShapeMaxTwips are refused whole with kShapePathOutOfRange.
int ShapeAddPath(SHAPE* shape, const PATH* path, uint16_t line, uint16_t fill0, uint16_t fill1);
int ShapeAddPathWithMode(SHAPE* shape, const PATH* path, uint16_t line, uint16_t fill0, uint16_t fill1,
                         uint16_t mode);
// Orders the halves around every vertex by angle and resolves edges leaving a vertex in the same
// direction.
int ShapeSortVerticies(SHAPE* shape);

} // namespace edgegraph
