#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"
#include "motion/animation-core/BasicColorGradient.h"

namespace AnimationCore::Properties {

// The keyframed gradient property; values between keyframes are interpolated stop by stop.
class BasicGradientProperty
    : public KeyframedAnimationProperty<
          Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<DataTypes::BasicColorGradient>,
                                            DataTypes::BasicColorGradient>,
          Keyframe::TypedKeyframe<DataTypes::BasicColorGradient>, DataTypes::BasicColorGradient> {
public:
    BasicGradientProperty() {
        SetSupportsKeyframes(true);
        SetIsTweenable(true);
    }
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Keyframed_Gradient"; }
    bool InterpolateValue(const Keyframe::TypedKeyframe<DataTypes::BasicColorGradient>& from,
                          const Keyframe::TypedKeyframe<DataTypes::BasicColorGradient>& to, const Time& t,
                          DataTypes::BasicColorGradient& out) const override {
        return InterpolateByTimeFraction(from, to, t, out);
    }
};

} // namespace AnimationCore::Properties
