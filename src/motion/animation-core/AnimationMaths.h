#pragma once

#include "motion/animation-core/PropertyCurvePoint.h"

#include <array>
#include <cstdint>
#include <vector>

namespace AnimationCore::Utilities {

// Single-precision pi held as a double; the eases depend on its exact value.
inline constexpr double kAnimationPi = 3.1415927410125732;

int FloatingPointSign(double x);
int FloatingPointCompare(double a, double b);
int FloatingPointSign2(double x, double tolerance);
int FloatingPointCompare2(double a, double b, double tolerance);
bool IsNormalizedValue(double x);
bool IsValidNumberOfCubicBezierPoints(std::uint32_t count);
double CalcDistance(double x1, double y1, double x2, double y2);
double CalcDistance(double x1, double y1, double z1, double x2, double y2, double z2);

// The y of a cubic segment at parameter t (plus 1e-6).
bool CalculatePointInSpline(double t, double x0, double y0, double x1, double y1, double x2, double y2,
                            double x3, double y3, double& y);
// Splits a cubic segment at t; out holds P01, P012, P0123, P123, P23 as x, y pairs.
bool CalculatePointInSpline(double t, double x0, double y0, double x1, double y1, double x2, double y2,
                            double x3, double y3, std::array<double, 10>& out);
// Splits a time-value segment at t; out holds P012, P0123, P123, P01, P23.
bool CalculatePointInSpline(const DataTypes::PropertyCurvePoint& p0, const DataTypes::PropertyCurvePoint& p1,
                            const DataTypes::PropertyCurvePoint& p2, const DataTypes::PropertyCurvePoint& p3,
                            double t, std::array<DataTypes::PropertyCurvePoint, 5>& out);

int CubicRoots(double a, double b, double c, double d, double roots[3]);
int CullRoots(int count, double* roots);
bool FindBezierTimeAlongSpline(double x, double x0, double y0, double x1, double y1, double x2, double y2,
                               double x3, double y3, double& t);
bool CalculateSplineLength(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                           double y3, double& length);
bool CalculateSplineLength(double x0, double y0, double z0, double x1, double y1, double z1, double x2,
                           double y2, double z2, double x3, double y3, double z3, double& length);

bool ScaleCurvePointYValues(std::vector<double>& points, std::vector<double>& copy, double factor);
bool RescaleCurvePointData(const std::vector<double>& points, std::vector<double>& result, double minY,
                           double maxY, bool normalise);
double FindTimeForDistanceInChordedApproximation(double distance, const std::vector<double>& times,
                                                 const std::vector<double>& distances);

double GetSimpleEaseValue(std::int32_t strength, std::uint32_t power, double t);
double GetDualEaseValue(std::int32_t strength, std::uint32_t power, double t);
double GetBounceValue(std::uint32_t bounces, double t, bool snap, double step);
double GetBounceInValue(std::uint32_t bounces, double t, bool snap, double step);
double GetDampedSineValue(std::uint32_t cycles, double t, double settle);
double GetSineValue(std::uint32_t halfCycles, double t);
double GetSawtoothWaveValue(std::uint32_t halfCycles, double t);
double GetSquareWaveValue(std::uint32_t halfCycles, double t);
double GetPseudoRandomSquareWaveValue(std::uint32_t halfCycles, double t);
double GetDampedWaveValue(std::int32_t cycles, double t);

} // namespace AnimationCore::Utilities
