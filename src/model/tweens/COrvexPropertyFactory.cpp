#include "model/tweens/COrvexPropertyFactory.h"

#include "model/tweens/COrvexPropertyGroupKind.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace OrvexMotion {

namespace {

using namespace std::literals;

// The transform and motion properties; colour effects and filters name theirs in their group tables.
constexpr std::array kMotionBezierIds = {
    u"Motion_X"sv,   u"Motion_Y"sv, u"Motion_Z"sv, u"Rotation_X"sv, u"Rotation_Y"sv,
    u"Rotation_Z"sv, u"Skew_X"sv,   u"Skew_Y"sv,   u"Scale_X"sv,    u"Scale_Y"sv,
};

} // namespace

AnimationCore::Properties::AnimationPropertyBase*
COrvexPropertyFactory::AllocateProperty(const std::u16string& id) {
    using namespace AnimationCore::Properties;
    if (std::find(kMotionBezierIds.begin(), kMotionBezierIds.end(), id) != kMotionBezierIds.end())
        return new CubicBezierProperty();
    const OrvexPropertyDef* def = COrvexPropertyGroupKind::FindProperty(id);
    if (def == nullptr)
        return nullptr;
    switch (def->propertyClass) {
    case OrvexPropertyClass::kBezier:
        return new CubicBezierProperty();
    case OrvexPropertyClass::kColor:
        return new BasicColorProperty();
    case OrvexPropertyClass::kGradient:
        return new BasicGradientProperty();
    case OrvexPropertyClass::kBool:
        return new ConstantBoolProperty();
    case OrvexPropertyClass::kUInt:
        return new ConstantUIntProperty();
    }
    return nullptr;
}

} // namespace OrvexMotion
