#pragma once

#include "motion/animation-core/PropertyCurvePoint.h"

#include <cstdint>

namespace AnimationCore::DataTypes {

// An anchor with its two handles. Inside a keyframe the times are relative to the keyframe's time and the
// values are absolute.
class CubicBezierPoint {
public:
    void OffsetValues(double delta);
    void ScaleValues(double factor);

    void PullPrevHandleIn() { previous = anchor; }
    void PullNextHandleIn() { next = anchor; }
    void PullHandlesIn();
    void PullPrevHandleOut(const Utilities::CRationalTime& time);
    void PullNextHandleOut(const Utilities::CRationalTime& time);
    void GetHandleStatus(bool& previousIsIn, bool& nextIsIn) const;

    bool AreAnchorAndPrevYvaluesEqual() const;
    bool AreAnchorAndNextYvaluesEqual() const;

    void SetTimeScale(std::uint32_t scale);
    void SyncTimesWithPoint(const CubicBezierPoint& other);
    bool TimesAreInSync(const CubicBezierPoint& other) const;
    void ReverseHandles();

    bool operator==(const CubicBezierPoint& other) const;
    bool operator!=(const CubicBezierPoint& other) const { return !(*this == other); }
    // Compare anchor values only.
    bool operator>=(const CubicBezierPoint& other) const { return anchor.value >= other.anchor.value; }
    bool operator<=(const CubicBezierPoint& other) const { return anchor.value <= other.anchor.value; }

    PropertyCurvePoint previous;
    PropertyCurvePoint anchor;
    PropertyCurvePoint next;
};

} // namespace AnimationCore::DataTypes
