#pragma once

#include "model/geometry/ShapeEdgeGraph.h"

#include <cstdint>

namespace edgegraph {

// Tables stay below the reserved indices: an append beyond this many entries is refused.
constexpr uint16_t kMaxStyleEntries = 0x7FEF;

int ShapeFillEqual(const SHAPE_FILL* a, const SHAPE_FILL* b);
// The same paint in any placement: no matrix, no flag bytes.
int ShapeColorEqual(const SHAPE_FILL* a, const SHAPE_FILL* b);
int ShapeLineEqual(const SHAPE_LINE* a, const SHAPE_LINE* b);

// The 1-based index of an equal entry, appended when absent; 0 for no fill (solid, all colour bytes
// zero) and when the table cannot grow.
int ShapeFindFill(SHAPE* shape, const SHAPE_FILL* fill);
// The same for lines; 0 for width 0 or a solid paint with all colour bytes zero.
int ShapeFindLine(SHAPE* shape, const SHAPE_LINE* line);
// Carries a style index of one shape into another's table, keeping its selection bit. Reserved
// indices pass unchanged.
int ShapeMapFill(const SHAPE* from, int index, SHAPE* to);
int ShapeMapLine(const SHAPE* from, int index, SHAPE* to);
void ShapeEdgeCopyStyleDiffShape(const SHAPE* fromShape, const SHAPE_EDGE* from, SHAPE* toShape,
                                 SHAPE_EDGE* to);

// How far the stroke reaches from the centre line [twips].
int32_t ShapeLineExtent(const SHAPE_LINE* line);

// The stroke option byte: bit 0 pixel hinting, bits 1-2 scale mode, bit 4 bevel, bit 5 miter, bit 6
// no cap, bit 7 square cap; bits 8 and 9 are read as 6 and 7.
void ConvertFlagToLineParameter(SHAPE_LINE* line, uint16_t flags);
uint8_t ConvertLineParameterToFlag(const SHAPE_LINE* line);

int HasSpecialStroke(SHAPE* shape);
int HasEnhancedStroke(SHAPE* shape, int checkEdges);
int HasEnhancedFill(SHAPE* shape, int checkEdges);
void GetEnhancedFillAndStroke(SHAPE* shape, int* fill, int* stroke, int all);

} // namespace edgegraph
