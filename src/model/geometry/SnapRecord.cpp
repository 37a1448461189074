#include "model/geometry/SnapRecord.h"

#include "model/geometry/Shape.h"

void SnapInit(SnapRecord* record, const SPOINT* point, int32_t radius) {
    *record = SnapRecord();
    record->point = *point;
    record->radius = radius;
}

namespace {

void Offer(SnapRecord* record, const SPOINT& candidate, int kind) {
    const int32_t d = PointDistance(&candidate, &record->point);
    if (d > record->radius)
        return;
    // Any vertex within the radius wins over points along edges.
    if (kind < record->kind || (kind == record->kind && d < record->distance)) {
        record->distance = d;
        record->snapped = candidate;
        record->kind = kind;
    }
}

} // namespace

void SnapToShape(SnapRecord* record, const SHAPE* shape) {
    for (const SHAPE_EDGE& e : shape->edges) {
        CURVE c;
        CurveShift(&e.curve, -8, &c);
        CurveTransform(&c, &record->matrix, &c);
        Offer(record, c.anchor1, SnapRecord::kVertex);
        Offer(record, c.anchor2, SnapRecord::kVertex);
        if (c.isLine) {
            SPOINT nearest;
            PointNearestLine(&c.anchor1, &c.anchor2, &record->point, &nearest);
            Offer(record, nearest, SnapRecord::kEdge);
        }
    }
}
