#pragma once

#include "motion/animation-core/ConstantAnimationProperty.h"

namespace AnimationCore::Properties {

// One value at every time.
class ConstantBoolProperty : public ConstantAnimationProperty<bool> {
public:
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Constant_Bool"; }
};

} // namespace AnimationCore::Properties
