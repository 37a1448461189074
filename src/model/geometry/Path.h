#pragma once

#include "raster/Curve.h"

#include <cstdint>

// Outlines and point lists handed between the drawing tools, the importers and the shape engine.
// Coordinates are twips. Functions that allocate answer 0, or -1 when memory runs out, leaving the
// record as it was before that call.

// A point of a path: on the outline, or a quadratic control point. Between two adjacent control
// points an on-outline point at their midpoint is implied.
struct PATH_POINT {
    int32_t x;
    int32_t y;
    int32_t control; // non-zero: off the outline
    int32_t mark;    // non-zero: more than two strokes meet here
};

struct PATH_CACHE;

// An open or closed outline; containment tests close it with a straight segment from the last point
// to the first.
struct PATH {
    PATH_POINT* points = nullptr;
    PATH_CACHE* cache = nullptr; // snapshot of the pieces; PathFlushTree it before editing the points
    int32_t count = 0;
    int32_t capacity = 0;

    PATH() = default;
    ~PATH();
    PATH(const PATH&) = delete;
    PATH& operator=(const PATH&) = delete;
};

struct PATH_STEPPER {
    const PATH* path;
    SPOINT pt;     // end of the last piece returned
    int32_t index; // next point to examine
    int32_t pieces;
};

struct POLYGON {
    SPOINT* points = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    POLYGON() = default;
    ~POLYGON();
    POLYGON(const POLYGON&) = delete;
    POLYGON& operator=(const POLYGON&) = delete;
};

struct FLATTEN_INFO {
    POLYGON* poly;
    int32_t flatness; // [twips]
    int32_t maxChord; // [twips], 0 for no limit
    int32_t depth;
};

void PathInit(PATH* path);
void PathFree(PATH* path);
// Sets the capacity to exactly n points; count is cut to n.
int PathAlloc(PATH* path, int32_t n);
// Appends a point; an on-outline point equal to an on-outline last point is dropped. sizeHint is the
// capacity to start an empty path with. p may point into the path.
int PathAddPoint(PATH* path, const SPOINT* p, int control, int mark, int32_t sizeHint);
// Appends the curve's points; its end flags become the anchors' marks.
int PathAddCurve(PATH* path, const CURVE* curve, int32_t sizeHint);
// Appends a cubic (start, two handles, end) as up to twelve quadratics within 2 twips.
int PathAddCubic(PATH* path, const SPOINT P[4]);
int PathCopy(const PATH* from, PATH* to);
int PathAppend(PATH* to, const PATH* from);
void PathTransform(PATH* path, const MATRIX* m);
void PathShift(PATH* path, int bits);

void PathInitStepper(const PATH* path, PATH_STEPPER* stepper);
// 1 and the next piece, or 0 when none is left. Bit 0 of the piece's end flags is its start mark,
// bit 1 its end mark.
int PathStep(PATH_STEPPER* stepper, CURVE* out);
int32_t PathLength(const PATH* path);

void PathBounds(const PATH* path, SRECT* out);
void PathXBounds(const PATH* path, const MATRIX* m, SRECT* out);

// Flattens into a fresh polygon; pieces whose bounds miss clip (when given) give only their end point.
int PathFlatten(const PATH* path, int32_t flatness, int32_t maxChord, const SRECT* clip, POLYGON* out);
int FlattenCurve(const CURVE* curve, FLATTEN_INFO* info);

// Indexes the pieces for the containment tests; nothing when a cache exists.
int PathCacheTree(PATH* path);
int PathFlushTree(PATH* path);

// Even-odd containment in the closed outline.
int PathPointIn(const PATH* path, const SPOINT* p);
// 1 the curve lies outside the path, 2 inside, 3 it crosses the outline.
int PathCurveIn(const PATH* path, const CURVE* curve);
// 1 b lies outside a (and a not inside b), 2 b lies inside a, 3 the outlines cross or a lies in b.
int PathPathIn(const PATH* a, const PATH* b);
// 1 when a piece passes within tol of p. With outputs, the nearest such piece: position is
// (piece number from 1) << 17 | curve parameter.
int PathFitPoint(const PATH* path, const SPOINT* p, int32_t tol, SPOINT* nearest, int32_t* position);

void PolyInit(POLYGON* poly);
void PolyFree(POLYGON* poly);
// Appends unless the point equals the last one; p may point into the polygon.
int PolyAddPoint(POLYGON* poly, const SPOINT* p);
void PolyBounds(const POLYGON* poly, SRECT* out);
void PolyTransform(POLYGON* poly, const MATRIX* m);
void PolyShift(POLYGON* poly, int bits);
int PathFromPolygon(PATH* path, const POLYGON* poly);
// Copies every point, control points included, into an empty polygon.
int PathToPolygon(const PATH* path, POLYGON* poly);
