#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"
#include "motion/animation-core/BasicColorGradient.h"

namespace AnimationCore::Properties {

// The keyframed colour property; values between keyframes are interpolated channel by channel.
class BasicColorProperty
    : public KeyframedAnimationProperty<
          Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<DataTypes::BasicRGBAColor>,
                                            DataTypes::BasicRGBAColor>,
          Keyframe::TypedKeyframe<DataTypes::BasicRGBAColor>, DataTypes::BasicRGBAColor> {
public:
    BasicColorProperty() { SetIsTweenable(true); }
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Keyframed_Color"; }
    bool InterpolateValue(const Keyframe::TypedKeyframe<DataTypes::BasicRGBAColor>& from,
                          const Keyframe::TypedKeyframe<DataTypes::BasicRGBAColor>& to, const Time& t,
                          DataTypes::BasicRGBAColor& out) const override {
        return InterpolateByTimeFraction(from, to, t, out);
    }
};

} // namespace AnimationCore::Properties
