#include "model/geometry/ShapeUndo.h"

#include "model/objects/CUndoTransaction.h"
#include "utility/collections/ChunkAlloc.h"

namespace edgegraph {

namespace {

constexpr int kRecordsPerChunk = 32;

struct SavedEdge {
    CURVE curve;
    uint16_t fill0;
    uint16_t fill1;
    uint16_t line;
    int16_t stamp; // the edge's stamp on the record's side before the epoch
    uint16_t keepPoints;
};

} // namespace

struct SHAPE_UNDO_CHUNK {
    SavedEdge records[kRecordsPerChunk];
    SHAPE_UNDO_CHUNK* next;
    uint16_t used;
};

namespace {

ChunkAlloc& ChunkPool() {
    static ChunkAlloc shapeUndoChunkAlloc(sizeof(SHAPE_UNDO_CHUNK), 90, 0, 0x756e646f);
    return shapeUndoChunkAlloc;
}

} // namespace

int ShapeUndoInit(SHAPE_UNDO* undo, SHAPE* shape) {
    undo->chunks = nullptr;
    undo->shape = shape;
    undo->stamp = shape->undoStamp;
    shape->undo = undo;
    return 0;
}

int ShapeUndoFree(SHAPE_UNDO* undo) {
    while (SHAPE_UNDO_CHUNK* c = undo->chunks) {
        undo->chunks = c->next;
        ChunkPool().Free(c);
    }
    return 0;
}

int ShapeUndoSaveEdge(SHAPE_UNDO* undo, SHAPE_EDGE* edge) {
    if (CUndoTransaction::m_undoDisabled)
        return 0;
    SHAPE_UNDO_CHUNK* chunk = undo->chunks;
    if (!chunk || chunk->used == kRecordsPerChunk) {
        chunk = static_cast<SHAPE_UNDO_CHUNK*>(ChunkPool().Alloc());
        if (!chunk)
            return -1;
        chunk->used = 0;
        chunk->next = undo->chunks;
        undo->chunks = chunk;
    }
    int16_t& stamp = edge->stamp[undo->side ? 1 : 0];
    chunk->records[chunk->used++] = {edge->curve,
                                     edge->half[0].fill,
                                     edge->half[1].fill,
                                     edge->lineStyle,
                                     stamp,
                                     uint16_t((edge->edgeFlags & EDGE_KEEP_POINTS) ? 1 : 0)};
    stamp = undo->stamp;
    return 0;
}

int ShapeUndoApply(SHAPE_UNDO* undo) {
    SHAPE* shape = undo->shape;
    const int16_t epoch = undo->stamp;
    const int side = undo->side ? 1 : 0;
    ShapeChange(shape);
    if (shape->undo)
        shape->undo->stamp = epoch;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (e->stamp[side] == epoch)
            ShapeEdgeFree(shape, e);
    }
    for (SHAPE_UNDO_CHUNK* c = undo->chunks; c; c = c->next) {
        for (uint16_t i = 0; i < c->used; ++i) {
            const SavedEdge& saved = c->records[i];
            SHAPE_EDGE* edge = nullptr;
            if (ShapeEdgeCreate(&saved.curve, &edge) < 0)
                return -1;
            edge->lineStyle = saved.line;
            edge->half[0].fill = saved.fill0;
            edge->half[1].fill = saved.fill1;
            if (saved.keepPoints)
                edge->edgeFlags |= EDGE_KEEP_POINTS;
            const int status = ShapeMergeSplitEdge(shape, edge);
            edge->stamp[side] = saved.stamp;
            edge->stamp[1 - side] = epoch;
            if (status < 0)
                return status;
        }
    }
    return 0;
}

} // namespace edgegraph
