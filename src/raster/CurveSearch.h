#pragma once

#include "raster/Curve.h"

#include <cstdint>

// Searches answer kNotFound (-1.0 in 16.16) or kNoApproach when nothing lies
// within their limit.
constexpr int32_t kNotFound = -0x10000;
constexpr int32_t kNoApproach = 0x7FFFFFFF;

struct FIT_INFO {
    SPOINT pt;
    int32_t bestT;    // 16.16, kNotFound when none
    int32_t bestDist; // starts at the search limit
};

struct NEAR_INFO {
    int32_t t1;       // 16.16 on the first curve, kNotFound when none
    int32_t t2;       // 16.16 on the second curve
    int32_t bestDist; // starts at the search limit
    int32_t flatness;
};

struct CURVE_SECT {
    int32_t coincident; // 1 when the hit bounds a stretch where the curves coincide
    int32_t t1;         // 16.16
    int32_t t2;         // 16.16
    SPOINT pt1;
    SPOINT pt2;
};

struct CURVE_SECT_LIST {
    CURVE_SECT sect[4];
    int32_t count;
};

struct SECT_INFO {
    CURVE_SECT* sects;
    int32_t count;
    int32_t state; // 0 searching, 1 found coincident, 2 checking for coincidence
    int32_t tol;
    CURVE c1;
    CURVE c2;
};

int32_t CurveNearestPoint(const CURVE* curve, const SPOINT* q, int32_t limit, SPOINT* out);
int32_t CubicNearestPoint(const SPOINT P[4], const SPOINT* q);
int32_t CurveNearestApproach(const CURVE* c1, const CURVE* c2, int32_t limit, int32_t flatness, int32_t* t1,
                             int32_t* t2);
int32_t CurveLineNearestPoints(const CURVE* c1, const CURVE* c2, SPOINT* p1, SPOINT* p2);
int CurveIntersectionPoints(const CURVE* c1, const CURVE* c2, CURVE_SECT_LIST* list, int32_t tol);
int CurveXRaySect(const CURVE* curve, const SPOINT* q, int depth);
int CurveBoundsSect(const CURVE* c1, const CURVE* c2, int32_t tol1, int32_t tol2, int32_t* size1,
                    int32_t* size2);
int32_t CurveTestEndpoint(const CURVE* curve, const SPOINT* q, int32_t mid, int32_t half, int32_t tol);
void PinAnchor(const CURVE* curve, SPOINT* p, int32_t* t, int32_t tol);
