#include "motion/animation-core/CubicBezierEasePoint.h"

#include "motion/animation-core/AnimationMaths.h"

#include <algorithm>

namespace AnimationCore::Easing {

namespace {

constexpr double kEaseTolerance = 1e-4;

bool Coincide(const EasePoint& a, const EasePoint& b) {
    return Utilities::FloatingPointCompare2(a.x, b.x, kEaseTolerance) == 0 &&
           Utilities::FloatingPointCompare2(a.y, b.y, kEaseTolerance) == 0;
}

} // namespace

bool EasePoint::PointLiesInRange(double x1, double x2, double y1, double y2) const {
    using Utilities::FloatingPointCompare2;
    return FloatingPointCompare2(x, x1, kEaseTolerance) >= 0 &&
           FloatingPointCompare2(x, x2, kEaseTolerance) <= 0 &&
           FloatingPointCompare2(y, y1, kEaseTolerance) >= 0 &&
           FloatingPointCompare2(y, y2, kEaseTolerance) <= 0;
}

bool CubicBezierEasePoint::PrevIsIn() const {
    return Coincide(previous, anchor);
}

bool CubicBezierEasePoint::NextIsIn() const {
    return Coincide(next, anchor);
}

void CubicBezierEasePoint::ClampAnchor() {
    anchor.x = std::max(std::min(anchor.x, 1.0), 0.0);
    anchor.y = std::max(std::min(anchor.y, 1.0), 0.0);
}

void CubicBezierEasePoint::OffsetYValues(double dy) {
    previous.y += dy;
    anchor.y += dy;
    next.y += dy;
    ClampAnchor();
}

bool CubicBezierEasePoint::PointLiesInRange(double x1, double x2, double y1, double y2) const {
    return anchor.PointLiesInRange(x1, x2, y1, y2) || previous.PointLiesInRange(x1, x2, y1, y2) ||
           next.PointLiesInRange(x1, x2, y1, y2);
}

} // namespace AnimationCore::Easing
