#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"

namespace AnimationCore::Properties {

// A step property: each keyframe's value holds until the next keyframe.
class KeyframedFloatProperty : public KeyframedAnimationProperty<
                                   Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<float>, float>,
                                   Keyframe::TypedKeyframe<float>, float> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Keyframed_Float"; }
    void LegalizeValue(float& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
