#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"

namespace AnimationCore::Properties {

// A step property: each keyframe's value holds until the next keyframe.
class KeyframedDoubleProperty
    : public KeyframedAnimationProperty<
          Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<double>, double>,
          Keyframe::TypedKeyframe<double>, double> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Keyframed_Double"; }
    void LegalizeValue(double& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
