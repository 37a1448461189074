#pragma once

#include "motion/animation-core/ConstantAnimationProperty.h"

namespace AnimationCore::Properties {

// One value at every time.
class ConstantUIntProperty : public ConstantAnimationProperty<std::uint32_t> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Constant_UInt"; }
    void LegalizeValue(std::uint32_t& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
