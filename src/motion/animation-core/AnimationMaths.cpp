#include "motion/animation-core/AnimationMaths.h"

#include "motion/animation-core/NumericConversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace AnimationCore::Utilities {

namespace {

constexpr double kEpsilon = 1e-8;
// The most bounces an ease makes; also the most its strength can ask for.
constexpr std::uint32_t kMaxBounces = 100;

constexpr double kPseudoRandomAmplitudes[101] = {
    0.0,         0.316643317, 0.538181474, 0.417504443, 0.193383097, 0.530780934, 0.817446779, 0.036203464,
    0.856252608, 0.794262355, 0.30160457,  0.460313487, 0.276467506, 0.98730492,  0.128686367, 0.715376192,
    0.992227906, 0.294867161, 0.704872702, 0.392211263, 0.321904114, 0.037044716, 0.430505014, 0.758378826,
    0.74002436,  0.307335981, 0.947781457, 0.884261999, 0.174822318, 0.367336254, 0.912648481, 0.977681052,
    0.992237107, 0.29045517,  0.751222634, 0.588399458, 0.689378799, 0.105785589, 0.53918717,  0.345979345,
    0.756649194, 0.990100304, 0.921369156, 0.48440268,  0.626574786, 0.589392472, 0.270853721, 0.745991403,
    0.259847567, 0.548627161, 0.214650545, 0.361845412, 0.784780239, 0.881944966, 0.393238872, 0.456957639,
    0.425601919, 0.5762878,   0.538833542, 0.679379723, 0.05766389,  0.877117858, 0.18829962,  0.501835159,
    0.359277899, 0.849851517, 0.5765139,   0.890217239, 0.093014633, 0.876604247, 0.119588109, 0.625002056,
    0.038598094, 0.545541959, 0.110524275, 0.859100167, 0.807873959, 0.041601824, 0.355149947, 0.079003207,
    0.454001942, 0.569591865, 0.474656397, 0.896450294, 0.263908028, 0.040784842, 0.083360825, 0.605391092,
    0.404301323, 0.434980034, 0.238265852, 0.451967945, 0.207118896, 0.549250521, 0.041526206, 0.727309874,
    0.357899991, 0.079003207, 0.984247309, 0.43160479,  0.110524275,
};

bool OutsideUnitRange(double t) {
    return t < -kEpsilon || t - 1.0 > kEpsilon;
}

double Clamp01(double v) {
    if (std::isnan(v))
        return 0.0;
    return std::clamp(v, 0.0, 1.0);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Finds the bounce segment that holds t: its index and the local parameter within it.
bool FindBounceSegment(std::uint32_t bounces, double t, bool snap, double step, std::uint32_t& k, double& u) {
    if (bounces == 1) {
        k = 0;
        u = t;
        return true;
    }
    std::array<double, kMaxBounces> weights{};
    double sum = 0.0;
    for (std::uint32_t i = 0; i < bounces; ++i) {
        weights[i] = 1.0 / (i + 1);
        sum += weights[i];
    }
    for (std::uint32_t i = 0; i < bounces; ++i)
        weights[i] /= sum;
    if (snap && step > kEpsilon) {
        double snappedSum = 0.0;
        for (std::uint32_t i = 0; i < bounces; ++i) {
            weights[i] = SaturateToInt32(std::trunc(weights[i] / step + 0.5)) * step;
            snappedSum += weights[i];
        }
        const double excess = snappedSum - 1.0;
        if (excess > 0.0 && weights[bounces - 1] > excess)
            weights[bounces - 1] -= excess;
    }
    double start = 0.0, end = weights[0];
    for (std::uint32_t i = 0; i < bounces; ++i) {
        if (i > 0) {
            start = end;
            end += weights[i];
        }
        if (t - start < -kEpsilon)
            continue;
        if (t < end - kEpsilon || std::fabs(t - end) <= kEpsilon) {
            k = i;
            u = end - start > 0.0 ? (t - start) / (end - start) : 1.0;
            return true;
        }
    }
    return false;
}

std::uint32_t CappedBounces(std::uint32_t bounces) {
    return std::min(bounces, kMaxBounces);
}

} // namespace

int FloatingPointSign(double x) {
    if (x < -kEpsilon)
        return -1;
    if (x > kEpsilon)
        return 1;
    return 0;
}

int FloatingPointCompare(double a, double b) {
    return FloatingPointSign(a - b);
}

int FloatingPointSign2(double x, double tolerance) {
    if (x < -tolerance)
        return -1;
    if (x > tolerance)
        return 1;
    return 0;
}

int FloatingPointCompare2(double a, double b, double tolerance) {
    return FloatingPointSign2(a - b, tolerance);
}

bool IsNormalizedValue(double x) {
    return x >= -kEpsilon && x - 1.0 <= kEpsilon;
}

bool IsValidNumberOfCubicBezierPoints(std::uint32_t count) {
    return count > 3 && (count - 4) % 3 == 0;
}

double CalcDistance(double x1, double y1, double x2, double y2) {
    const double sum = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    return sum == 0.0 ? 0.0 : std::sqrt(std::fabs(sum));
}

double CalcDistance(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double sum = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
    return sum == 0.0 ? 0.0 : std::sqrt(std::fabs(sum));
}

bool CalculatePointInSpline(double t, double x0, double y0, double, double y1, double, double y2, double x3,
                            double y3, double& y) {
    if (t < -kEpsilon || t > 1.0 + kEpsilon || FloatingPointCompare(x3, x0) <= 0)
        return false;
    const double a = Lerp(y0, y1, t), b = Lerp(y1, y2, t), c = Lerp(y2, y3, t);
    const double ab = Lerp(a, b, t), bc = Lerp(b, c, t);
    y = Lerp(ab, bc, t) + 1e-6;
    return true;
}

bool CalculatePointInSpline(double t, double x0, double y0, double x1, double y1, double x2, double y2,
                            double x3, double y3, std::array<double, 10>& out) {
    if (t < -kEpsilon || t > 1.0 + kEpsilon || FloatingPointCompare(x3, x0) <= 0)
        return false;
    const double x01 = Lerp(x0, x1, t), y01 = Lerp(y0, y1, t);
    const double x12 = Lerp(x1, x2, t), y12 = Lerp(y1, y2, t);
    const double x23 = Lerp(x2, x3, t), y23 = Lerp(y2, y3, t);
    const double x012 = Lerp(x01, x12, t), y012 = Lerp(y01, y12, t);
    const double x123 = Lerp(x12, x23, t), y123 = Lerp(y12, y23, t);
    out = {x01, y01, x012, y012, Lerp(x012, x123, t), Lerp(y012, y123, t), x123, y123, x23, y23};
    return true;
}

namespace {

DataTypes::PropertyCurvePoint LerpPoint(const DataTypes::PropertyCurvePoint& a,
                                        const DataTypes::PropertyCurvePoint& b, double t) {
    DataTypes::PropertyCurvePoint p;
    p.value = Lerp(a.value, b.value, t);
    p.time = a.time + (b.time - a.time) * t;
    return p;
}

} // namespace

bool CalculatePointInSpline(const DataTypes::PropertyCurvePoint& p0, const DataTypes::PropertyCurvePoint& p1,
                            const DataTypes::PropertyCurvePoint& p2, const DataTypes::PropertyCurvePoint& p3,
                            double t, std::array<DataTypes::PropertyCurvePoint, 5>& out) {
    const std::uint32_t scale = p0.time.GetScale();
    if (t < -kEpsilon || p1.time.GetScale() != scale || p2.time.GetScale() != scale ||
        p3.time.GetScale() != scale || FloatingPointSign(t) == 0 || FloatingPointCompare(t, 1.0) == 0)
        return false;
    const auto p01 = LerpPoint(p0, p1, t), p12 = LerpPoint(p1, p2, t), p23 = LerpPoint(p2, p3, t);
    const auto p012 = LerpPoint(p01, p12, t), p123 = LerpPoint(p12, p23, t);
    out = {p012, LerpPoint(p012, p123, t), p123, p01, p23};
    return true;
}

int CubicRoots(double a, double b, double c, double d, double roots[3]) {
    if (FloatingPointSign(a) == 0) {
        if (FloatingPointSign(b) == 0) {
            if (FloatingPointSign(c) == 0)
                return 0;
            roots[0] = -d / c;
            return 1;
        }
        const double disc = c * c - 4.0 * b * d;
        if (disc < -kEpsilon)
            return 0;
        const double m = c / (-2.0 * b);
        if (std::fabs(disc) <= kEpsilon) {
            roots[0] = m;
            return 1;
        }
        const double q = std::sqrt(disc) / (2.0 * b);
        roots[0] = m - q;
        roots[1] = m + q;
        return 2;
    }
    const double B = b / a, C = c / a;
    const double Q = (B * B - 3.0 * C) / 9.0;
    const double R = (2.0 * B * B * B - 9.0 * B * C + 27.0 * (d / a)) / 54.0;
    const double D = Q * Q * Q - R * R;
    if (D >= 0.0) {
        // A triple root has Q = R = 0, and acos would see 0/0.
        if (Q <= 1e-15 && std::fabs(R) <= 1e-15) {
            roots[0] = roots[1] = roots[2] = -B / 3.0;
            return 3;
        }
        const double theta = std::acos(std::clamp(R / std::sqrt(Q * Q * Q), -1.0, 1.0));
        const double m = -2.0 * std::sqrt(Q);
        roots[0] = m * std::cos(theta / 3.0) - B / 3.0;
        roots[1] = m * std::cos((theta + 6.2831854820251465) / 3.0) - B / 3.0;
        roots[2] = m * std::cos((theta + 12.566370964050293) / 3.0) - B / 3.0;
        return 3;
    }
    const double A = std::pow(std::sqrt(-D) + std::fabs(R), 0.3333333333333333);
    roots[0] = -FloatingPointSign(R) * (Q / A + A) - B / 3.0;
    return 1;
}

int CullRoots(int count, double* roots) {
    int i = 0;
    while (i < count) {
        const double r = roots[i];
        if (!std::isfinite(r) || r < -kEpsilon || r > 1.0 + kEpsilon)
            roots[i] = roots[--count];
        else
            ++i;
    }
    std::sort(roots, roots + count);
    return count;
}

bool FindBezierTimeAlongSpline(double x, double x0, double, double x1, double, double x2, double, double x3,
                               double, double& t) {
    if (FloatingPointCompare(x, x0) == 0) {
        t = 0.0;
        return true;
    }
    if (FloatingPointCompare(x, x3) == 0) {
        t = 1.0;
        return true;
    }
    double roots[3];
    int count = CubicRoots(-x0 + 3.0 * x1 - 3.0 * x2 + x3, 3.0 * x0 - 6.0 * x1 + 3.0 * x2,
                           -3.0 * x0 + 3.0 * x1, x0 - x, roots);
    count = CullRoots(count, roots);
    t = count > 0 ? roots[0] : 0.0;
    return true;
}

namespace {

constexpr std::uint32_t kMaxChords = 100;

// Square roots of a run of values, two at a time where the processor has paired instructions. Each root
// is correctly rounded either way, so the lengths do not depend on the path taken.
void SquareRoots(double* values, std::uint32_t count) {
    std::uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 1 < count; i += 2)
        _mm_storeu_pd(values + i, _mm_sqrt_pd(_mm_loadu_pd(values + i)));
#endif
    for (; i < count; ++i)
        values[i] = std::sqrt(values[i]);
}

// Sums chords over the curve, one per unit of control-polygon length, at most 100. Each step works on
// all samples before the next (sample times, points, squared chords, roots), so that every step runs on
// pairs of values; the chords are still added one after another from the start, so the sum is the same
// as adding each chord as it is sampled. Squared chords are never negative, so their roots need no guard.
template <std::size_t N> double ChordedLength(const std::array<std::array<double, N>, 4>& p) {
    double polygon = 0.0;
    auto distance = [](const std::array<double, N>& a, const std::array<double, N>& b) {
        if constexpr (N == 2)
            return CalcDistance(a[0], a[1], b[0], b[1]);
        else
            return CalcDistance(a[0], a[1], a[2], b[0], b[1], b[2]);
    };
    for (int i = 0; i < 3; ++i)
        polygon += distance(p[i], p[i + 1]);
    const std::uint32_t chords = SaturateToUInt32(std::trunc(std::min(polygon, double(kMaxChords))));
    double times[kMaxChords + 1];
    for (std::uint32_t i = 0; i <= chords; ++i)
        times[i] = static_cast<double>(i) / chords;
    // The power form B(s) = P0 + c1 s + c2 s² + c3 s³, its terms grouped as the sampling formula has them;
    // sample 0 is P0 itself.
    double points[N][kMaxChords + 1];
    for (std::size_t c = 0; c < N; ++c) {
        const double p0 = p[0][c], p1 = p[1][c], p2 = p[2][c], p3 = p[3][c];
        const double c1 = 3.0 * (p1 - p0), c2 = 3.0 * (p2 - 2.0 * p1 + p0),
                     c3 = p3 - 3.0 * p2 + 3.0 * p1 - p0;
        for (std::uint32_t i = 1; i <= chords; ++i) {
            const double t = times[i];
            points[c][i] = p0 + c1 * t + c2 * t * t + c3 * t * t * t;
        }
        points[c][0] = p0;
    }
    double squares[kMaxChords];
    for (std::uint32_t i = 0; i < chords; ++i) {
        const double d = points[0][i + 1] - points[0][i];
        squares[i] = d * d;
    }
    for (std::size_t c = 1; c < N; ++c)
        for (std::uint32_t i = 0; i < chords; ++i) {
            const double d = points[c][i + 1] - points[c][i];
            squares[i] = squares[i] + d * d;
        }
    SquareRoots(squares, chords);
    double sum = 0.0;
    for (std::uint32_t i = 0; i < chords; ++i)
        sum += squares[i];
    return std::fabs(sum);
}

bool IsValidCurvePointArray(const std::vector<double>& points) {
    return points.size() % 2 == 0 && points.size() / 2 <= UINT32_MAX &&
           IsValidNumberOfCubicBezierPoints(static_cast<std::uint32_t>(points.size() / 2));
}

} // namespace

bool CalculateSplineLength(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                           double y3, double& length) {
    length = ChordedLength<2>({{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}});
    return true;
}

bool CalculateSplineLength(double x0, double y0, double z0, double x1, double y1, double z1, double x2,
                           double y2, double z2, double x3, double y3, double z3, double& length) {
    length = ChordedLength<3>({{{x0, y0, z0}, {x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}}});
    return true;
}

bool ScaleCurvePointYValues(std::vector<double>& points, std::vector<double>& copy, double factor) {
    copy = points;
    if (!IsValidCurvePointArray(points))
        return false;
    for (std::size_t i = 1; i < points.size(); i += 2)
        points[i] *= factor;
    return true;
}

bool RescaleCurvePointData(const std::vector<double>& points, std::vector<double>& result, double minY,
                           double maxY, bool normalise) {
    result = points;
    if (!IsValidCurvePointArray(points) || !(minY < maxY - kEpsilon))
        return false;
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (std::size_t i = 0; i < points.size(); i += 2) {
        xMin = std::min(xMin, points[i]);
        xMax = std::max(xMax, points[i]);
        yMin = std::min(yMin, points[i + 1]);
        yMax = std::max(yMax, points[i + 1]);
    }
    auto offsetY = [&](double dy) {
        for (std::size_t i = 1; i < result.size(); i += 2)
            result[i] += dy;
        yMax += dy;
        yMin += dy;
    };
    if (yMin < minY - kEpsilon)
        offsetY(minY - yMin);
    if (normalise && std::fabs(yMin) > kEpsilon)
        offsetY(-yMin);
    if (std::fabs(xMin) > kEpsilon) {
        for (std::size_t i = 0; i < result.size(); i += 2)
            result[i] -= xMin;
        xMax -= xMin;
    }
    // Only a positive top can be squeezed under maxY; a curve below zero would be flipped and blown up.
    if (yMax > 0.0) {
        const double f = maxY / yMax;
        if (f < 1.0 - kEpsilon)
            for (std::size_t i = 1; i < result.size(); i += 2)
                result[i] = yMin + (result[i] - yMin) * f;
    }
    if (normalise) {
        if (FloatingPointCompare(xMax, 1.0) != 0 && FloatingPointSign(xMax) > 0)
            for (std::size_t i = 0; i < result.size(); i += 2)
                result[i] *= 1.0 / xMax;
        result[0] = 0.0;
        result[1] = 0.0;
        result[result.size() - 2] = 1.0;
    }
    return true;
}

double FindTimeForDistanceInChordedApproximation(double distance, const std::vector<double>& times,
                                                 const std::vector<double>& distances) {
    if (distance < -kEpsilon || times.empty() || times.size() != distances.size())
        return 0.0;
    if (distance - distances.back() > kEpsilon)
        return 1.0;
    if (FloatingPointSign(distance) == 0)
        return 0.0;
    // Cumulative distances never decrease, so bisection finds the first one not below the target; the
    // spatial path asks once per frame of a segment.
    const std::size_t i = static_cast<std::size_t>(
        std::partition_point(distances.begin(), distances.end(),
                             [distance](double d) { return FloatingPointCompare(d, distance) < 0; }) -
        distances.begin());
    if (i == 0)
        return times[0];
    if (i == distances.size())
        return times.back();
    const std::size_t k = i - 1;
    return times[k] +
           (times[k + 1] - times[k]) * (distance - distances[k]) / (distances[k + 1] - distances[k]);
}

double GetSimpleEaseValue(std::int32_t strength, std::uint32_t power, double t) {
    if (strength < -100 || strength > 100 || power <= 1 || OutsideUnitRange(t))
        return t;
    const double k = std::abs(strength) / 100.0;
    if (strength < 0)
        return t - (t - std::pow(t, power)) * k;
    if (strength == 0)
        return t;
    const double u = 1.0 - t;
    return 1.0 - (u - (u - std::pow(u, power)) * k);
}

double GetDualEaseValue(std::int32_t strength, std::uint32_t power, double t) {
    if (strength < -100 || strength > 100 || power <= 1 || OutsideUnitRange(t))
        return t;
    if (t < 0.5 - kEpsilon)
        return 0.5 * GetSimpleEaseValue(strength, power, 2.0 * t);
    if (t > 0.5 + kEpsilon)
        return 0.5 + 0.5 * GetSimpleEaseValue(-strength, power, 2.0 * (t - 0.5));
    return t;
}

double GetBounceValue(std::uint32_t bounces, double t, bool snap, double step) {
    if (bounces == 0 || OutsideUnitRange(t))
        return t;
    std::uint32_t k = 0;
    double u = 0.0;
    if (!FindBounceSegment(CappedBounces(bounces), t, snap, step, k, u))
        return 0.0;
    return Clamp01(4.0 * u * (1.0 - u) * std::exp(-static_cast<double>(k)));
}

double GetBounceInValue(std::uint32_t bounces, double t, bool snap, double step) {
    if (bounces == 0 || OutsideUnitRange(t))
        return t;
    std::uint32_t k = 0;
    double u = 0.0;
    if (!FindBounceSegment(CappedBounces(bounces), t, snap, step, k, u))
        return 1.0;
    if (k == 0)
        return Clamp01(u * u);
    const double e = std::exp(-static_cast<double>(k));
    return Clamp01(1.0 - e + e * (1.0 - 2.0 * u) * (1.0 - 2.0 * u));
}

double GetDampedSineValue(std::uint32_t cycles, double t, double settle) {
    if (cycles == 0 || OutsideUnitRange(t))
        return t;
    const double w = 0.4 / cycles;
    if (FloatingPointCompare(t, w) <= 0)
        return Clamp01(std::sin(t / w * kAnimationPi * 0.5));
    const double u = (t - w) / (1.0 - w);
    return Clamp01((1.0 - settle) * std::exp(-u * cycles) * std::cos(cycles * 2.0 * kAnimationPi * u) +
                   settle);
}

double GetSineValue(std::uint32_t halfCycles, double t) {
    if (halfCycles == 0 || OutsideUnitRange(t))
        return t;
    return Clamp01((std::cos(2.0 * t * kAnimationPi * halfCycles * 0.5 + kAnimationPi) + 1.0) * 0.5);
}

double GetSawtoothWaveValue(std::uint32_t halfCycles, double t) {
    if (halfCycles == 0 || OutsideUnitRange(t))
        return t;
    const double p = 1.0 / halfCycles;
    const std::uint32_t i = SaturateToUInt32(std::trunc(t / p));
    const double f = (t - i * p) / p;
    return Clamp01(i % 2 == 0 ? f : 1.0 - f);
}

double GetSquareWaveValue(std::uint32_t halfCycles, double t) {
    if (halfCycles == 0 || OutsideUnitRange(t))
        return t;
    const std::uint32_t i = SaturateToUInt32(std::trunc(t / (1.0 / halfCycles)));
    return i % 2 == 1 ? 1.0 : 0.0;
}

double GetPseudoRandomSquareWaveValue(std::uint32_t halfCycles, double t) {
    if (halfCycles == 0 || OutsideUnitRange(t))
        return t;
    const std::uint32_t i = SaturateToUInt32(std::trunc(t / (1.0 / halfCycles)));
    if (i % 2 == 0 || FloatingPointCompare(t, 1.0) == 0)
        return 0.0;
    return Clamp01(kPseudoRandomAmplitudes[i % 101]);
}

double GetDampedWaveValue(std::int32_t cycles, double t) {
    if (cycles == 0 || OutsideUnitRange(t))
        return t;
    const double envelope = cycles > 0 ? (1.0 - t) * (1.0 - t) : t * t;
    const double n = std::fabs(static_cast<double>(cycles));
    return Clamp01((std::cos(2.0 * t * kAnimationPi * n + kAnimationPi) * envelope + 1.0) * 0.5);
}

} // namespace AnimationCore::Utilities
