#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"

namespace AnimationCore::Properties {

// A step property: each keyframe's value holds until the next keyframe.
class KeyframedBoolProperty : public KeyframedAnimationProperty<
                                  Keyframe::CKeyframeCollectionType<Keyframe::TypedKeyframe<bool>, bool>,
                                  Keyframe::TypedKeyframe<bool>, bool> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Keyframed_Bool"; }
};

} // namespace AnimationCore::Properties
