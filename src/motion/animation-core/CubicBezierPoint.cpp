#include "motion/animation-core/CubicBezierPoint.h"

#include "motion/animation-core/AnimationMaths.h"

namespace AnimationCore::DataTypes {

namespace {

bool HandleIsIn(const PropertyCurvePoint& handle, const PropertyCurvePoint& anchor) {
    return handle.time == anchor.time && handle.value == anchor.value;
}

} // namespace

void CubicBezierPoint::OffsetValues(double delta) {
    previous.value += delta;
    anchor.value += delta;
    next.value += delta;
}

void CubicBezierPoint::ScaleValues(double factor) {
    previous.value *= factor;
    anchor.value *= factor;
    next.value *= factor;
}

void CubicBezierPoint::PullHandlesIn() {
    PullPrevHandleIn();
    PullNextHandleIn();
}

void CubicBezierPoint::PullPrevHandleOut(const Utilities::CRationalTime& time) {
    if (HandleIsIn(previous, anchor) && time.GetValue() < 0)
        previous.time = time;
}

void CubicBezierPoint::PullNextHandleOut(const Utilities::CRationalTime& time) {
    if (HandleIsIn(next, anchor) && time.GetValue() > 0)
        next.time = time;
}

void CubicBezierPoint::GetHandleStatus(bool& previousIsIn, bool& nextIsIn) const {
    previousIsIn = HandleIsIn(previous, anchor);
    nextIsIn = HandleIsIn(next, anchor);
}

bool CubicBezierPoint::AreAnchorAndPrevYvaluesEqual() const {
    return Utilities::FloatingPointCompare(previous.value, anchor.value) == 0;
}

bool CubicBezierPoint::AreAnchorAndNextYvaluesEqual() const {
    return Utilities::FloatingPointCompare(next.value, anchor.value) == 0;
}

void CubicBezierPoint::SetTimeScale(std::uint32_t scale) {
    if (scale == 0)
        return;
    previous.time.SetScale(scale);
    anchor.time.SetScale(scale);
    next.time.SetScale(scale);
}

void CubicBezierPoint::SyncTimesWithPoint(const CubicBezierPoint& other) {
    previous.time = other.previous.time;
    anchor.time = other.anchor.time;
    next.time = other.next.time;
}

bool CubicBezierPoint::TimesAreInSync(const CubicBezierPoint& other) const {
    return previous.time == other.previous.time && anchor.time == other.anchor.time &&
           next.time == other.next.time;
}

void CubicBezierPoint::ReverseHandles() {
    const PropertyCurvePoint oldPrevious = previous;
    previous.time = next.time * -1;
    previous.value = next.value;
    next.time = oldPrevious.time * -1;
    next.value = oldPrevious.value;
}

bool CubicBezierPoint::operator==(const CubicBezierPoint& other) const {
    return TimesAreInSync(other) && previous.value == other.previous.value &&
           anchor.value == other.anchor.value && next.value == other.next.value;
}

} // namespace AnimationCore::DataTypes
