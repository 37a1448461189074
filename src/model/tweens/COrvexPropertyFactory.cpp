#include "model/tweens/COrvexPropertyFactory.h"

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

constexpr std::array kBezierIds = {
    u"Motion_X"sv,
    u"Motion_Y"sv,
    u"Motion_Z"sv,
    u"Rotation_X"sv,
    u"Rotation_Y"sv,
    u"Rotation_Z"sv,
    u"Skew_X"sv,
    u"Skew_Y"sv,
    u"Scale_X"sv,
    u"Scale_Y"sv,
    u"Alpha_Amount"sv,
    u"Brightness_Amount"sv,
    u"Tint_Amount"sv,
    u"DropShadow_BlurX"sv,
    u"DropShadow_BlurY"sv,
    u"DropShadow_Strength"sv,
    u"DropShadow_Angle"sv,
    u"DropShadow_Distance"sv,
    u"Blur_BlurX"sv,
    u"Blur_BlurY"sv,
    u"AdvClr_R_Pct"sv,
    u"AdvClr_R_Offset"sv,
    u"AdvClr_G_Pct"sv,
    u"AdvClr_G_Offset"sv,
    u"AdvClr_B_Pct"sv,
    u"AdvClr_B_Offset"sv,
    u"AdvClr_A_Pct"sv,
    u"AdvClr_A_Offset"sv,
    u"Glow_BlurX"sv,
    u"Glow_BlurY"sv,
    u"Glow_Strength"sv,
    u"Bevel_BlurX"sv,
    u"Bevel_BlurY"sv,
    u"Bevel_Strength"sv,
    u"Bevel_Angle"sv,
    u"Bevel_Distance"sv,
    u"GradientGlow_BlurX"sv,
    u"GradientGlow_BlurY"sv,
    u"GradientGlow_Strength"sv,
    u"GradientGlow_Angle"sv,
    u"GradientGlow_Distance"sv,
    u"GradientBevel_BlurX"sv,
    u"GradientBevel_BlurY"sv,
    u"GradientBevel_Strength"sv,
    u"GradientBevel_Angle"sv,
    u"GradientBevel_Distance"sv,
    u"AdjColor_Brightness"sv,
    u"AdjColor_Contrast"sv,
    u"AdjColor_Saturation"sv,
    u"AdjColor_Hue"sv,
};

constexpr std::array kColorIds = {
    u"Tint_Color"sv, u"DropShadow_Color"sv, u"Glow_Color"sv, u"Bevel_ShadowColor"sv, u"Bevel_HilightColor"sv,
};

constexpr std::array kGradientIds = {u"GradientGlow_Gradient"sv, u"GradientBevel_Gradient"sv};

constexpr std::array kBoolIds = {
    u"DropShadow_Knockout"sv,   u"DropShadow_InnerShadow"sv, u"DropShadow_HideObject"sv,
    u"Glow_Knockout"sv,         u"Glow_InnerGlow"sv,         u"Bevel_Knockout"sv,
    u"GradientGlow_Knockout"sv, u"GradientBevel_Knockout"sv,
};

constexpr std::array kUIntIds = {
    u"DropShadow_Quality"sv, u"Blur_Quality"sv,         u"Glow_Quality"sv,
    u"Bevel_Quality"sv,      u"GradientGlow_Quality"sv, u"GradientBevel_Quality"sv,
    u"Bevel_Type"sv,         u"GradientGlow_Type"sv,    u"GradientBevel_Type"sv,
};

template <typename Ids> bool Contains(const Ids& ids, std::u16string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

AnimationCore::Properties::AnimationPropertyBase*
COrvexPropertyFactory::AllocateProperty(const std::u16string& id) {
    using namespace AnimationCore::Properties;
    if (Contains(kBezierIds, id))
        return new CubicBezierProperty();
    if (Contains(kColorIds, id))
        return new BasicColorProperty();
    if (Contains(kGradientIds, id))
        return new BasicGradientProperty();
    if (Contains(kBoolIds, id))
        return new ConstantBoolProperty();
    if (Contains(kUIntIds, id))
        return new ConstantUIntProperty();
    return nullptr;
}

} // namespace OrvexMotion
