#pragma once

#include "model/geometry/ShapeEdgeGraph.h"

#include <cstdint>

namespace edgegraph {

void ShapeSelectAll(SHAPE* shape, int on);
// Copies the selected lines and fill sides of src into dst.
int ShapeExtractSelected(SHAPE* src, SHAPE* dst);
// Erases the selected lines and fills; 0 and no change without a selection.
int ShapeClearSelected(SHAPE* shape);
// Merges again the edges that were moved in place.
int ShapeMergeSelf(SHAPE* shape);
// The canonical clean-up after an edit, limited to dirtyRect.
int ShapeSimplify(SHAPE* shape);
// Frees unstroked edges meeting r whose two sides are the same.
int ShapeRemoveMeaningless(SHAPE* shape, const SRECT* r);
// At the vertices meeting r: joins two straight edges of one line style, drops dangling edges shorter
// than minLength and extends longer ones to an edge within snapDistance [shape units].
int ShapeCleanUp(SHAPE* shape, int32_t minLength, int32_t snapDistance, int32_t joinTolerance,
                 const SRECT* r);
// The edge nearest to pt within maxDistance other than exclude, and the nearest point on it [twips].
SHAPE_EDGE* ShapeNearestEdge(SHAPE* shape, const SPOINT* pt, int32_t maxDistance, const SHAPE_EDGE* exclude,
                             SPOINT* nearest);
// Replaces the edges of shape by those of source (styles mapped, halves attached to shape's own
// vertices). source is left without edges.
void ResetupOriginalShape(SHAPE* shape, SHAPE* source);

} // namespace edgegraph
