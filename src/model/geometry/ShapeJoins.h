#pragma once

#include "model/geometry/ShapeEdgeGraph.h"

namespace edgegraph {

// Multiple joins: a stroked end where three or more stroked ends meet is marked in its curve's end
// flags (bit 0 the start anchor, bit 1 the end anchor), so that strokes are joined there, not capped.
// Recomputes the marks; nothing when every line style has round caps.
void CheckShapeMultipleJoin(SHAPE* shape);
// 1 when three stroked ends meet at the point [shape units].
int IsMultipleJoinPoint(SHAPE* shape, const SPOINT* pt);
int HasMultipleJoinPoint(SHAPE* shape);
// Unites into r [twips, after m] the miter tips of the shape's miter-joined strokes.
void ShapeGetMiterBound(SHAPE* shape, const MATRIX* m, SRECT* r);

} // namespace edgegraph
