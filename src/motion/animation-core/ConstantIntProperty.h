#pragma once

#include "motion/animation-core/ConstantAnimationProperty.h"

namespace AnimationCore::Properties {

// One value at every time.
class ConstantIntProperty : public ConstantAnimationProperty<std::int32_t> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Constant_Int"; }
    void LegalizeValue(std::int32_t& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
