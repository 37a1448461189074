#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"

namespace AnimationCore::Properties {

// A step property: each keyframe's value holds until the next keyframe.
class KeyframedIntProperty
    : public KeyframedAnimationProperty<
          Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<std::int32_t>, std::int32_t>,
          Keyframe::TypedKeyframe<std::int32_t>, std::int32_t> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Keyframed_Int"; }
    void LegalizeValue(std::int32_t& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
