#pragma once

#include "motion/animation-core/ConstantAnimationProperty.h"
#include "motion/animation-core/BasicColorGradient.h"

namespace AnimationCore::Properties {

// One value at every time.
class ConstantColorProperty : public ConstantAnimationProperty<DataTypes::BasicRGBAColor> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Constant_Color"; }
};

} // namespace AnimationCore::Properties
