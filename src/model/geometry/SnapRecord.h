#pragma once

#include "raster/Geometry.h"

struct SHAPE;

// Snapping state: the point to snap [twips, in the coordinates the search started in], the
// matrix from the current object's space to those coordinates, and the best hit so far.
struct SnapRecord {
    // Kinds of hit; kNone and above mean nothing was hit.
    enum { kVertex = 0, kEdge = 1, kNone = 15 };

    MATRIX matrix{0x10000, 0, 0, 0x10000, 0, 0};
    SPOINT point{0, 0};
    int32_t radius = 0;
    SPOINT snapped{0, 0};
    int kind = kNone;
    int32_t distance = INT32_MAX;

    void Save(MATRIX* out) const { *out = matrix; }
    // The object's matrix goes before the record's.
    void Concat(const MATRIX* m) { MatrixConcat(m, &matrix, &matrix); }
    void Restore(const MATRIX& saved) { matrix = saved; }
};

void SnapInit(SnapRecord* record, const SPOINT* point, int32_t radius);
// Snaps to the nearest vertex of the shape within the radius, else to the nearest point of its
// straight edges.
void SnapToShape(SnapRecord* record, const SHAPE* shape);
