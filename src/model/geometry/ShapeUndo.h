#pragma once

#include "model/geometry/ShapeEdgeGraph.h"

#include <cstdint>

namespace edgegraph {

struct SHAPE_UNDO_CHUNK;

// The edges an undo epoch changed or removed, in their state before it. Applying the record frees
// the edges the epoch made and re-creates the saved ones; the shape's open record meanwhile collects
// the reverse, which is how redo works.
// FIXME: the cubic curve list is not saved yet; shapes here carry none.
struct SHAPE_UNDO {
    SHAPE* shape = nullptr;
    SHAPE_UNDO_CHUNK* chunks = nullptr; // newest first
    int16_t stamp = 0;
    int16_t side = 0; // the edge stamp it uses: 0 for edits, 1 for the record collecting a reverse
};

// Opens the record on the shape's current epoch; the owner sets side.
int ShapeUndoInit(SHAPE_UNDO* undo, SHAPE* shape);
int ShapeUndoFree(SHAPE_UNDO* undo);
// Saves the edge's state unless undo is disabled application-wide; -1 when the pool is exhausted.
int ShapeUndoSaveEdge(SHAPE_UNDO* undo, SHAPE_EDGE* edge);
int ShapeUndoApply(SHAPE_UNDO* undo);

} // namespace edgegraph
