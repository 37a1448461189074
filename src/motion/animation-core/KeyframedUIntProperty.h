#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"

namespace AnimationCore::Properties {

// A step property: each keyframe's value holds until the next keyframe.
class KeyframedUIntProperty
    : public KeyframedAnimationProperty<
          Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<std::uint32_t>, std::uint32_t>,
          Keyframe::TypedKeyframe<std::uint32_t>, std::uint32_t> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Keyframed_UInt"; }
    void LegalizeValue(std::uint32_t& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
