#pragma once

#include "motion/animation-core/ConstantAnimationProperty.h"

namespace AnimationCore::Properties {

// One value at every time.
class ConstantDoubleProperty : public ConstantAnimationProperty<double> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Constant_Double"; }
    void LegalizeValue(double& value) const override { ClampToLimits(value); }
};

} // namespace AnimationCore::Properties
