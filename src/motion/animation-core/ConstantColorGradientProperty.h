#pragma once

#include "motion/animation-core/ConstantAnimationProperty.h"
#include "motion/animation-core/BasicColorGradient.h"

namespace AnimationCore::Properties {

// One value at every time.
class ConstantColorGradientProperty : public ConstantAnimationProperty<DataTypes::BasicColorGradient> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Constant_Gradient"; }
};

} // namespace AnimationCore::Properties
