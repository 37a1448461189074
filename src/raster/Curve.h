#pragma once

#include "raster/Geometry.h"

#include <cstdint>

// A quadratic Bezier edge [twips]: B(t) = (1-t)^2 A + 2t(1-t) C + t^2 B, with the
// parameter t in 16.16 (0 at anchor1, 0x10000 at anchor2).
struct CURVE {
    SPOINT anchor1;
    SPOINT control;
    SPOINT anchor2;
    int32_t isLine;   // non-zero: a straight edge whose control is only its midpoint
    uint8_t endFlags; // bit 0 belongs to anchor1, bit 1 to anchor2; other bits are the caller's
};

// Forward-difference stepping along a curve in equal parameter steps.
struct CURVE_STEPPER {
    int32_t stepsLeft;
    int32_t t; // 16.16
    SPOINT pt;
    SPOINT prevPt;
    int32_t h;        // 16.16, 1/n
    int32_t dx, dy;   // first differences [1/16 twip]
    int32_t ddx, ddy; // second differences [1/16 twip]
    int32_t x, y;     // accumulated position [1/16 twip]
};

// Construction and simple operations.
void CurveSet(const SPOINT* a, const SPOINT* c, const SPOINT* b, CURVE* out);
void CurveSetLine(const SPOINT* a, const SPOINT* b, CURVE* out);
void CurveSimplify(CURVE* curve);
void CurveShift(const CURVE* curve, int k, CURVE* out);
void CurveTransform(const CURVE* curve, const MATRIX* m, CURVE* out);
void CurveReverse(const CURVE* curve, CURVE* out);
int CurveEqual(const CURVE* c1, const CURVE* c2, int32_t tol);
void CurveAdjust(const CURVE* curve, const SPOINT* a, const SPOINT* b, CURVE* out);
int CurveMap2To1(const CURVE* c1, const CURVE* c2, int32_t tol, CURVE* out);
void QuadraticToCubic(const CURVE* curve, SPOINT P[4]);

// Evaluation and measures.
void CurveCalcPoint(const CURVE* curve, int32_t t, SPOINT* out);
int32_t CurveLineCalcParam(const CURVE* curve, const SPOINT* p);
int32_t CurveFlatness(const CURVE* curve);
int CurveTestLine(const CURVE* curve, int32_t tol);
int CurveIsExtreme(const CURVE* curve);
void CurveBounds(const CURVE* curve, SRECT* r);
void CurveExtrema(const CURVE* curve, int32_t* x, int32_t* y);
int32_t CurveCalcExtreme(int32_t a, int32_t c, int32_t b);
void CurveTightBounds(const CURVE* curve, SRECT* r);
int32_t CurveTangentAngle(const CURVE* curve, int32_t t);
int32_t CurveLength(const CURVE* curve);
int32_t CurveFindLength(const CURVE* curve, int32_t length);
void CurveInitStepper(const CURVE* curve, int n, CURVE_STEPPER* s);
int CurveStep(CURVE_STEPPER* s);

// Subdivision. Cubics are four points: anchor, handle, handle, anchor.
void CurveDivide(const CURVE* curve, int32_t t, CURVE* first, CURVE* second);
void CurveDivide(const CURVE* curve, CURVE* first, CURVE* second);
void CurveDivideTwo(const CURVE* curve, int32_t t1, int32_t t2, CURVE* out1, CURVE* out2, CURVE* out3);
void CubicDivide(const SPOINT P[4], SPOINT first[4], SPOINT second[4]);
// Splits at 1 - u from P0: callers holding a parameter t pass 0x10000 - t.
void CubicDivide(const SPOINT P[4], int32_t u, SPOINT first[4], SPOINT second[4]);
void CubicBounds(const SPOINT P[4], SRECT* r);

// Fitting and conversion.
int32_t CurveFitPoints(const SPOINT* P, int count, CURVE* out, const SPOINT* join);
int CubicToQuadratic(const SPOINT P[4], CURVE* out, int max, int32_t tol);
