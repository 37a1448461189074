#include "model/tweens/COrvexPropertyGroupKind.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <algorithm>
#include <array>

namespace OrvexMotion {

namespace {

using AnimationCore::DataTypes::BasicColorGradient;
using AnimationCore::DataTypes::BasicRGBAColor;
using Class = OrvexPropertyClass;

constexpr OrvexPropertyDef Bezier(std::u16string_view id, double min, double max, double value) {
    return {id, Class::kBezier, true, min, max, value, {}};
}
constexpr OrvexPropertyDef Colour(std::u16string_view id, OrvexRGBA value) {
    return {id, Class::kColor, false, 0.0, 0.0, 0.0, value};
}
constexpr OrvexPropertyDef Gradient(std::u16string_view id) {
    return {id, Class::kGradient, false, 0.0, 0.0, 0.0, {}};
}
constexpr OrvexPropertyDef Flag(std::u16string_view id) {
    return {id, Class::kBool, false, 0.0, 0.0, 0.0, {}};
}
constexpr OrvexPropertyDef Count(std::u16string_view id, double min, double max, double value) {
    return {id, Class::kUInt, true, min, max, value, {}};
}

constexpr OrvexRGBA kBlack{0, 0, 0, 255};
constexpr OrvexRGBA kWhite{255, 255, 255, 255};
constexpr OrvexRGBA kRed{255, 0, 0, 255};

constexpr std::array kAlpha = {Bezier(u"Alpha_Amount", 0, 100, 100)};
constexpr std::array kBrightness = {Bezier(u"Brightness_Amount", -100, 100, 0)};
constexpr std::array kTint = {Colour(u"Tint_Color", kRed), Bezier(u"Tint_Amount", 0, 100, 0)};
constexpr std::array kAdvanced = {
    Bezier(u"AdvClr_R_Pct", -100, 100, 100), Bezier(u"AdvClr_R_Offset", -255, 255, 0),
    Bezier(u"AdvClr_G_Pct", -100, 100, 100), Bezier(u"AdvClr_G_Offset", -255, 255, 0),
    Bezier(u"AdvClr_B_Pct", -100, 100, 100), Bezier(u"AdvClr_B_Offset", -255, 255, 0),
    Bezier(u"AdvClr_A_Pct", -100, 100, 100), Bezier(u"AdvClr_A_Offset", -255, 255, 0),
};

constexpr std::array kColorXformKinds = {
    COrvexPropertyGroupKind(u"Alpha_ColorXform", 0x400, kAlpha, true),
    COrvexPropertyGroupKind(u"Tint_ColorXform", 0x800, kTint),
    COrvexPropertyGroupKind(u"Brightness_ColorXform", 0x1000, kBrightness, true),
    COrvexPropertyGroupKind(u"Advanced_ColorXform", 0x2000, kAdvanced),
};

// Quality resets to 0 although its range starts at 1: a reset stores without clamping and reads clamp.
constexpr std::array kDropShadow = {
    Bezier(u"DropShadow_BlurX", 0, 255, 5),
    Bezier(u"DropShadow_BlurY", 0, 255, 5),
    Bezier(u"DropShadow_Strength", 0, 25500, 100),
    Count(u"DropShadow_Quality", 1, 3, 0),
    Bezier(u"DropShadow_Angle", 0, 360, 45),
    Bezier(u"DropShadow_Distance", -255, 255, 5),
    Flag(u"DropShadow_Knockout"),
    Flag(u"DropShadow_InnerShadow"),
    Flag(u"DropShadow_HideObject"),
    Colour(u"DropShadow_Color", kBlack),
};
constexpr std::array kBlur = {
    Bezier(u"Blur_BlurX", 0, 255, 5),
    Bezier(u"Blur_BlurY", 0, 255, 5),
    Count(u"Blur_Quality", 1, 3, 0),
};
constexpr std::array kGlow = {
    Bezier(u"Glow_BlurX", 0, 255, 5),
    Bezier(u"Glow_BlurY", 0, 255, 5),
    Bezier(u"Glow_Strength", 0, 25500, 100),
    Count(u"Glow_Quality", 1, 3, 0),
    Colour(u"Glow_Color", kRed),
    Flag(u"Glow_Knockout"),
    Flag(u"Glow_InnerGlow"),
};
constexpr std::array kBevel = {
    Bezier(u"Bevel_BlurX", 0, 255, 5),
    Bezier(u"Bevel_BlurY", 0, 255, 5),
    Bezier(u"Bevel_Strength", 0, 25500, 100),
    Count(u"Bevel_Quality", 1, 3, 0),
    Colour(u"Bevel_ShadowColor", kBlack),
    Colour(u"Bevel_HilightColor", kWhite),
    Bezier(u"Bevel_Angle", 0, 360, 45),
    Bezier(u"Bevel_Distance", -255, 255, 5),
    Flag(u"Bevel_Knockout"),
    Count(u"Bevel_Type", 0, 2, 0),
};
constexpr std::array kGradientGlow = {
    Bezier(u"GradientGlow_BlurX", 0, 255, 5),
    Bezier(u"GradientGlow_BlurY", 0, 255, 5),
    Bezier(u"GradientGlow_Strength", 0, 25500, 100),
    Count(u"GradientGlow_Quality", 1, 3, 0),
    Bezier(u"GradientGlow_Angle", 0, 360, 45),
    Bezier(u"GradientGlow_Distance", -255, 255, 5),
    Flag(u"GradientGlow_Knockout"),
    Count(u"GradientGlow_Type", 0, 2, 1),
    Gradient(u"GradientGlow_Gradient"),
};
constexpr std::array kGradientBevel = {
    Bezier(u"GradientBevel_BlurX", 0, 255, 5),
    Bezier(u"GradientBevel_BlurY", 0, 255, 5),
    Bezier(u"GradientBevel_Strength", 0, 25500, 100),
    Count(u"GradientBevel_Quality", 1, 3, 0),
    Bezier(u"GradientBevel_Angle", 0, 360, 45),
    Bezier(u"GradientBevel_Distance", -255, 255, 5),
    Flag(u"GradientBevel_Knockout"),
    Count(u"GradientBevel_Type", 0, 2, 0),
    Gradient(u"GradientBevel_Gradient"),
};
constexpr std::array kAdjustColor = {
    Bezier(u"AdjColor_Brightness", -100, 100, 0),
    Bezier(u"AdjColor_Contrast", -100, 100, 0),
    Bezier(u"AdjColor_Saturation", -100, 100, 0),
    Bezier(u"AdjColor_Hue", -180, 180, 0),
};

constexpr std::array kGradientGlowStops = {OrvexGradientStop{0, {255, 255, 255, 0}},
                                           OrvexGradientStop{255, kBlack}};
constexpr std::array kGradientBevelStops = {
    OrvexGradientStop{0, kWhite}, OrvexGradientStop{128, {255, 0, 0, 0}}, OrvexGradientStop{255, kBlack}};

constexpr std::array kFilterKinds = {
    COrvexPropertyGroupKind(u"DropShadow_Filter", 0x4000, kDropShadow),
    COrvexPropertyGroupKind(u"Blur_Filter", 0x8000, kBlur),
    COrvexPropertyGroupKind(u"Glow_Filter", 0x10000, kGlow),
    COrvexPropertyGroupKind(u"Bevel_Filter", 0x20000, kBevel),
    COrvexPropertyGroupKind(u"GradientGlow_Filter", 0x40000, kGradientGlow, false, kGradientGlowStops),
    COrvexPropertyGroupKind(u"GradientBevel_Filter", 0x80000, kGradientBevel, false, kGradientBevelStops),
    COrvexPropertyGroupKind(u"AdjustColor_Filter", 0x100000, kAdjustColor),
};

template <std::size_t N>
const COrvexPropertyGroupKind* Find(const std::array<COrvexPropertyGroupKind, N>& kinds,
                                    std::u16string_view id) {
    for (const COrvexPropertyGroupKind& kind : kinds)
        if (kind.MatchesId(id))
            return &kind;
    return nullptr;
}

BasicRGBAColor ToColor(const OrvexRGBA& c) {
    return BasicRGBAColor(c.red, c.green, c.blue, c.alpha);
}

bool IsSelected(const OrvexPropertyDef& def, bool singleProperty, const std::u16string* propertyId) {
    return !singleProperty || (propertyId != nullptr && *propertyId == def.id);
}

} // namespace

const COrvexPropertyGroupKind* COrvexPropertyGroupKind::FindColorXformKind(std::u16string_view containerId) {
    return Find(kColorXformKinds, containerId);
}

const COrvexPropertyGroupKind* COrvexPropertyGroupKind::FindFilterKind(std::u16string_view containerId) {
    return Find(kFilterKinds, containerId);
}

std::span<const COrvexPropertyGroupKind> COrvexPropertyGroupKind::FilterKinds() {
    return kFilterKinds;
}

bool COrvexPropertyGroupKind::AddProperties(Container& container) const {
    for (const OrvexPropertyDef& def : m_properties)
        if (!container.AddProperty(std::u16string(def.id), u""))
            return false;
    return true;
}

void COrvexPropertyGroupKind::SetRanges(const Container& container) const {
    for (const OrvexPropertyDef& def : m_properties) {
        if (!def.hasRange)
            continue;
        const std::u16string id(def.id);
        if (def.propertyClass == Class::kBezier) {
            if (auto* p = container.GetPropertyAsCubicBezier(id)) {
                p->SetValidMinValue(def.minValue);
                p->SetValidMaxValue(def.maxValue);
            }
        } else if (def.propertyClass == Class::kUInt) {
            if (auto* p = container.GetPropertyAsConstantUInt(id)) {
                p->SetValidMinValue(static_cast<std::uint32_t>(def.minValue));
                p->SetValidMaxValue(static_cast<std::uint32_t>(def.maxValue));
            }
        }
    }
}

void COrvexPropertyGroupKind::Reset(const Container& container, bool singleProperty,
                                    const std::u16string* propertyId) const {
    for (const OrvexPropertyDef& def : m_properties) {
        if (!m_resetIgnoresSelection && !IsSelected(def, singleProperty, propertyId))
            continue;
        const std::u16string id(def.id);
        switch (def.propertyClass) {
        case Class::kBezier:
            if (auto* p = container.GetPropertyAsCubicBezier(id))
                p->Reset(def.defaultValue);
            break;
        case Class::kColor:
            if (auto* p = container.GetPropertyAsColor(id))
                p->Reset(ToColor(def.defaultColor));
            break;
        case Class::kGradient:
            if (auto* p = container.GetPropertyAsGradient(id))
                p->Reset(GetDefaultGradient());
            break;
        case Class::kBool:
            if (auto* p = container.GetPropertyAsConstantBool(id))
                p->Reset(def.defaultValue != 0.0);
            break;
        case Class::kUInt:
            if (auto* p = container.GetPropertyAsConstantUInt(id))
                p->Reset(static_cast<std::uint32_t>(def.defaultValue));
            break;
        }
    }
}

bool COrvexPropertyGroupKind::HasKeyframeAtTime(const Container& container, const Time& t) const {
    // Walks the container's own properties so that no id is copied; the timeline asks at every frame.
    for (std::uint32_t i = 0; i < container.GetTotalProperties(); ++i) {
        const AnimationCore::Properties::AnimationPropertyBase* p = container.GetProperty(i);
        if (IsKeyframedProperty(p->GetId()) && p->KeyframeExistsAtTime(t, false))
            return true;
    }
    return false;
}

bool COrvexPropertyGroupKind::IsKeyframedProperty(std::u16string_view id) const {
    // Flags and counts hold one value for the whole tween and never have keyframes.
    return std::any_of(m_properties.begin(), m_properties.end(), [id](const OrvexPropertyDef& def) {
        return def.propertyClass != Class::kBool && def.propertyClass != Class::kUInt && id == def.id;
    });
}

BasicColorGradient COrvexPropertyGroupKind::GetDefaultGradient() const {
    BasicColorGradient gradient;
    if (m_defaultGradient.empty())
        return gradient;
    gradient.SetCount(static_cast<std::uint32_t>(m_defaultGradient.size()));
    for (std::size_t i = 0; i < m_defaultGradient.size(); ++i) {
        gradient.positions[i] = m_defaultGradient[i].ratio;
        gradient.colors[i] = ToColor(m_defaultGradient[i].color);
    }
    return gradient;
}

} // namespace OrvexMotion
