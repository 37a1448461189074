#pragma once

#include "motion/animation-core/CubicBezierPoint.h"
#include "motion/animation-core/TypedKeyframe.h"

namespace AnimationCore::Keyframe {

// The keyframe of Bezier-curve properties; its handle times share its own time scale.
class CubicBezierKeyframe : public TypedKeyframe<DataTypes::CubicBezierPoint> {
public:
    CubicBezierKeyframe() = default;
    CubicBezierKeyframe(const DataTypes::CubicBezierPoint& point, const Utilities::CRationalTime& time)
        : TypedKeyframe(point, time) {}

    void SetTimeScale(std::uint32_t scale) override {
        TypedKeyframe::SetTimeScale(scale);
        m_value.SetTimeScale(scale);
    }

    void GetHandleStatus(bool& previousIn, bool& nextIn) const {
        m_value.GetHandleStatus(previousIn, nextIn);
    }
    bool PreviousHandleIsIn() const {
        bool previousIn = false, nextIn = false;
        GetHandleStatus(previousIn, nextIn);
        return previousIn;
    }
    bool NextHandleIsIn() const {
        bool previousIn = false, nextIn = false;
        GetHandleStatus(previousIn, nextIn);
        return nextIn;
    }
};

} // namespace AnimationCore::Keyframe
