#pragma once

#include "framework/objects/WinDef.h"
#include "raster/Fixed.h"

#include <cstdint>

class CArchive;

// A point or vector [twips]; some operations use it as a pair of 16.16 values.
struct SPOINT {
    int32_t x;
    int32_t y;
};

// Edges inclusive [twips]. Empty when xmin is kEmptyRect; operations that make
// an empty rectangle set all four fields to it and test only xmin.
struct SRECT {
    int32_t xmin;
    int32_t xmax;
    int32_t ymin;
    int32_t ymax;
};

constexpr int32_t kEmptyRect = INT32_MIN;

// (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty); a..d are 16.16, tx and ty twips.
struct MATRIX {
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t d;
    int32_t tx;
    int32_t ty;
};

// Points. Outputs may be the same object as an input.
void PointShift(const SPOINT* p, int k, SPOINT* out);
int32_t PointFastLength(const SPOINT* p);
int32_t PointFastDistance(const SPOINT* p, const SPOINT* q);
int32_t PointLength(const SPOINT* p);
int32_t PointDistance(const SPOINT* p, const SPOINT* q);
int32_t PointAngle(const SPOINT* p, const SPOINT* q); // direction from q to p; q may be null
void PointScale(const SPOINT* p, int32_t s, SPOINT* out);
void PointAverage(const SPOINT* p, const SPOINT* q, int32_t t, SPOINT* out); // t = 0 gives q
void PointPolar(int32_t r, int32_t angle, const SPOINT* origin, SPOINT* out);
void PointNormalize(SPOINT* p, int32_t length);
int32_t PointNearestLine(const SPOINT* p1, const SPOINT* p2, const SPOINT* q, SPOINT* out);
void PointPerpNearestLine(const SPOINT* p1, const SPOINT* p2, const SPOINT* q, SPOINT* out);
int LineIntersection(const SPOINT* p1, const SPOINT* p2, const SPOINT* p3, const SPOINT* p4, int32_t* t1,
                     int32_t* t2);

// Rectangles.
void RectSet(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SRECT* r);
void RectSetEmpty(SRECT* r);
inline bool RectIsEmpty(const SRECT* r) {
    return r->xmin == kEmptyRect;
}
void RectSetPoint(const SPOINT* p, SRECT* r);
void RectSetPoint2(const SPOINT* p, const SPOINT* q, SRECT* r);
void RectSetHuge(SRECT* r);
void RectCenter(const SRECT* r, SPOINT* out);
void RectOffset(int32_t dx, int32_t dy, SRECT* r);
void RectShift(const SRECT* r, int k, SRECT* out);
void RectInset(int32_t k, SRECT* r);
void RectUnion(const SRECT* r1, const SRECT* r2, SRECT* out);
void RectUnionPoint(const SPOINT* p, SRECT* r);
void RectIntersect(const SRECT* r1, const SRECT* r2, SRECT* out);
int RectTestIntersect(const SRECT* r1, const SRECT* r2);
int RectPointIn(const SRECT* r, const SPOINT* p);
int RectContainsRect(const SRECT* outer, const SRECT* inner);
int RectEqual(const SRECT* r1, const SRECT* r2, int32_t tol);
void RectSizePoint(const SRECT* r, SPOINT* out);
int32_t RectSize(const SRECT* r);
int32_t RectDistance(const SRECT* r1, const SRECT* r2);
int32_t RectNearDistance(const SRECT* r, const SPOINT* q);
void RectGetPoint(const SRECT* r, int index, SPOINT* out);
int RectOppositePoint(int index);
void RectMap(const SRECT* from, const SRECT* to, SRECT* r);
void RectToSRect(const tagRECT* rect, SRECT* out);
void SRectToRect(const SRECT* r, tagRECT* rect, int flag); // flag clear: top is ymax

// Matrices.
void MatrixIdentity(MATRIX* m);
void MatrixTranslate(int32_t dx, int32_t dy, MATRIX* m);
void MatrixScale(int32_t sx, int32_t sy, MATRIX* m);
void MatrixRotate(int32_t angle, MATRIX* m);
int MatrixIsIdentity(const MATRIX* m);
int MatrixIsTranslateOnly(const MATRIX* m);
int MatrixIsScaled(const MATRIX* m);
int MatrixIsScaleOnly(const MATRIX* m);
int MatrixIsFlipped(const MATRIX* m);
int MatrixIsRotated(const MATRIX* m);
int MatrixIsSkewed(const MATRIX* m, float tolerance); // tolerance is a cosine
int MatrixEqual(const MATRIX* m1, const MATRIX* m2, int32_t tol);
void MatrixDecompose(const MATRIX* m, SPOINT* scale, int32_t* angle);
void MatrixTransformPoint(const MATRIX* m, const SPOINT* p, SPOINT* out);
void MatrixTransformPoint(const MATRIX* m, const tagPOINT* p, SPOINT* out);
void MatrixTransformPoint(const MATRIX* m, const SPOINT* p, tagPOINT* out);
void MatrixDeltaTransformPoint(const MATRIX* m, const SPOINT* p, SPOINT* out);
int32_t MatrixTransformThickness(const MATRIX* m, int32_t w);
void MatrixTransformRect(const MATRIX* m, const SRECT* r, SRECT* out);
void MatrixTransformRect(const MATRIX* m, const tagRECT* r, SRECT* out);
void MatrixTransformRect(const MATRIX* m, const SRECT* r, tagRECT* out, int flag);
void MatrixConcat(const MATRIX* m, const MATRIX* n, MATRIX* out); // m first, then n
void MatrixInvert(const MATRIX* m, MATRIX* out);
void MatrixMap(const SRECT* from, const SRECT* to, MATRIX* m);
void MatrixMapAspect(const SRECT* from, const SRECT* to, MATRIX* m);

// Archive forms: the fields in order as 32-bit integers, no header.
CArchive& operator<<(CArchive& ar, const MATRIX& m);
CArchive& operator>>(CArchive& ar, MATRIX& m);
CArchive& operator<<(CArchive& ar, const SPOINT& p);
CArchive& operator>>(CArchive& ar, SPOINT& p);
CArchive& operator<<(CArchive& ar, const SRECT& r);
CArchive& operator>>(CArchive& ar, SRECT& r);
