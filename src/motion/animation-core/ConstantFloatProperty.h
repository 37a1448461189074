#pragma once

#include "motion/animation-core/ConstantAnimationProperty.h"

namespace AnimationCore::Properties {

// One value at every time.
class ConstantFloatProperty : public ConstantAnimationProperty<float> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Constant_Float"; }
    void LegalizeValue(float& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
