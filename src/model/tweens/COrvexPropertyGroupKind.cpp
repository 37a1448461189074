#include "model/tweens/COrvexPropertyGroupKind.h"

#include "model/tweens/COrvexPropertyValueAccess.h"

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

// The first argument of each is the property's place among the kind's values.
constexpr OrvexPropertyDef Bezier(std::uint8_t at, std::u16string_view id, double min, double max,
                                  double value) {
    return {id, Class::kBezier, at, true, min, max, value, {}};
}
constexpr OrvexPropertyDef Colour(std::uint8_t at, std::u16string_view id, OrvexRGBA value) {
    return {id, Class::kColor, at, false, 0.0, 0.0, 0.0, value};
}
constexpr OrvexPropertyDef Gradient(std::uint8_t at, std::u16string_view id) {
    return {id, Class::kGradient, at, false, 0.0, 0.0, 0.0, {}};
}
constexpr OrvexPropertyDef Flag(std::uint8_t at, std::u16string_view id) {
    return {id, Class::kBool, at, false, 0.0, 0.0, 0.0, {}};
}
constexpr OrvexPropertyDef Count(std::uint8_t at, std::u16string_view id, double min, double max,
                                 double value) {
    return {id, Class::kUInt, at, true, min, max, value, {}};
}

constexpr OrvexRGBA kBlack{0, 0, 0, 255};
constexpr OrvexRGBA kWhite{255, 255, 255, 255};
constexpr OrvexRGBA kRed{255, 0, 0, 255};

constexpr std::array kAlpha = {Bezier(0, u"Alpha_Amount", 0, 100, 100)};
constexpr std::array kBrightness = {Bezier(0, u"Brightness_Amount", -100, 100, 0)};
constexpr std::array kTint = {Colour(1, u"Tint_Color", kRed), Bezier(0, u"Tint_Amount", 0, 100, 0)};
constexpr std::array kAdvanced = {
    Bezier(0, u"AdvClr_R_Pct", -100, 100, 100), Bezier(1, u"AdvClr_R_Offset", -255, 255, 0),
    Bezier(2, u"AdvClr_G_Pct", -100, 100, 100), Bezier(3, u"AdvClr_G_Offset", -255, 255, 0),
    Bezier(4, u"AdvClr_B_Pct", -100, 100, 100), Bezier(5, u"AdvClr_B_Offset", -255, 255, 0),
    Bezier(6, u"AdvClr_A_Pct", -100, 100, 100), Bezier(7, u"AdvClr_A_Offset", -255, 255, 0),
};

constexpr std::array kColorXformKinds = {
    COrvexPropertyGroupKind(u"Alpha_ColorXform", 0x400, kAlpha, true),
    COrvexPropertyGroupKind(u"Tint_ColorXform", 0x800, kTint),
    COrvexPropertyGroupKind(u"Brightness_ColorXform", 0x1000, kBrightness, true),
    COrvexPropertyGroupKind(u"Advanced_ColorXform", 0x2000, kAdvanced),
};

// Quality resets to 0 although its range starts at 1: a reset stores without clamping and reads clamp.
constexpr std::array kDropShadow = {
    Bezier(0, u"DropShadow_BlurX", 0, 255, 5),
    Bezier(1, u"DropShadow_BlurY", 0, 255, 5),
    Bezier(2, u"DropShadow_Strength", 0, 25500, 100),
    Count(9, u"DropShadow_Quality", 1, 3, 0),
    Bezier(3, u"DropShadow_Angle", 0, 360, 45),
    Bezier(4, u"DropShadow_Distance", -255, 255, 5),
    Flag(6, u"DropShadow_Knockout"),
    Flag(7, u"DropShadow_InnerShadow"),
    Flag(8, u"DropShadow_HideObject"),
    Colour(5, u"DropShadow_Color", kBlack),
};
constexpr std::array kBlur = {
    Bezier(0, u"Blur_BlurX", 0, 255, 5),
    Bezier(1, u"Blur_BlurY", 0, 255, 5),
    Count(2, u"Blur_Quality", 1, 3, 0),
};
constexpr std::array kGlow = {
    Bezier(0, u"Glow_BlurX", 0, 255, 5),
    Bezier(1, u"Glow_BlurY", 0, 255, 5),
    Bezier(2, u"Glow_Strength", 0, 25500, 100),
    Count(6, u"Glow_Quality", 1, 3, 0),
    Colour(3, u"Glow_Color", kRed),
    Flag(4, u"Glow_Knockout"),
    Flag(5, u"Glow_InnerGlow"),
};
constexpr std::array kBevel = {
    Bezier(0, u"Bevel_BlurX", 0, 255, 5),
    Bezier(1, u"Bevel_BlurY", 0, 255, 5),
    Bezier(2, u"Bevel_Strength", 0, 25500, 100),
    Count(9, u"Bevel_Quality", 1, 3, 0),
    Colour(5, u"Bevel_ShadowColor", kBlack),
    Colour(6, u"Bevel_HilightColor", kWhite),
    Bezier(3, u"Bevel_Angle", 0, 360, 45),
    Bezier(4, u"Bevel_Distance", -255, 255, 5),
    Flag(7, u"Bevel_Knockout"),
    Count(8, u"Bevel_Type", 0, 2, 0),
};
constexpr std::array kGradientGlow = {
    Bezier(0, u"GradientGlow_BlurX", 0, 255, 5),
    Bezier(1, u"GradientGlow_BlurY", 0, 255, 5),
    Bezier(2, u"GradientGlow_Strength", 0, 25500, 100),
    Count(8, u"GradientGlow_Quality", 1, 3, 0),
    Bezier(3, u"GradientGlow_Angle", 0, 360, 45),
    Bezier(4, u"GradientGlow_Distance", -255, 255, 5),
    Flag(5, u"GradientGlow_Knockout"),
    Count(6, u"GradientGlow_Type", 0, 2, 1),
    Gradient(7, u"GradientGlow_Gradient"),
};
constexpr std::array kGradientBevel = {
    Bezier(0, u"GradientBevel_BlurX", 0, 255, 5),
    Bezier(1, u"GradientBevel_BlurY", 0, 255, 5),
    Bezier(2, u"GradientBevel_Strength", 0, 25500, 100),
    Count(8, u"GradientBevel_Quality", 1, 3, 0),
    Bezier(3, u"GradientBevel_Angle", 0, 360, 45),
    Bezier(4, u"GradientBevel_Distance", -255, 255, 5),
    Flag(5, u"GradientBevel_Knockout"),
    Count(6, u"GradientBevel_Type", 0, 2, 0),
    Gradient(7, u"GradientBevel_Gradient"),
};
constexpr std::array kAdjustColor = {
    Bezier(0, u"AdjColor_Brightness", -100, 100, 0),
    Bezier(1, u"AdjColor_Contrast", -100, 100, 0),
    Bezier(2, u"AdjColor_Saturation", -100, 100, 0),
    Bezier(3, u"AdjColor_Hue", -180, 180, 0),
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

// One call operator per alternative of a variant.
template <typename... Calls> struct Overloaded : Calls... { using Calls::operator()...; };

bool IsSelected(const OrvexPropertyDef& def, bool singleProperty, const std::u16string* propertyId) {
    return !singleProperty || (propertyId != nullptr && *propertyId == def.id);
}

} // namespace

const COrvexPropertyGroupKind& COrvexPropertyGroupKind::ColorXformKind(ColorXform kind) {
    return kColorXformKinds[kind];
}

const COrvexPropertyGroupKind& COrvexPropertyGroupKind::FilterKind(Filter kind) {
    return kFilterKinds[kind];
}

const OrvexPropertyDef* COrvexPropertyGroupKind::FindProperty(std::u16string_view propertyId) {
    for (std::span<const COrvexPropertyGroupKind> kinds :
         {std::span<const COrvexPropertyGroupKind>(kColorXformKinds),
          std::span<const COrvexPropertyGroupKind>(kFilterKinds)})
        for (const COrvexPropertyGroupKind& kind : kinds)
            for (const OrvexPropertyDef& def : kind.m_properties)
                if (def.id == propertyId)
                    return &def;
    return nullptr;
}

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

const OrvexPropertyDef* COrvexPropertyGroupKind::PropertyAtValue(std::size_t position) const {
    for (const OrvexPropertyDef& def : m_properties)
        if (def.valuePosition == position)
            return &def;
    return nullptr;
}

template <typename Value, typename Apply>
bool COrvexPropertyGroupKind::ForEachValue(std::initializer_list<Value> values, Apply&& apply) const {
    std::size_t position = 0;
    for (const Value& value : values) {
        const OrvexPropertyDef* def = PropertyAtValue(position++);
        if (def == nullptr || value.index() != static_cast<std::size_t>(def->propertyClass) ||
            !apply(std::u16string(def->id), value))
            return false;
    }
    return position == m_properties.size();
}

bool COrvexPropertyGroupKind::SetValues(const Container& container, const Time& t,
                                        std::initializer_list<OrvexValueIn> values) const {
    const COrvexPropertyValueAccess access(container, t);
    return ForEachValue(values, [&access](const std::u16string& id, const OrvexValueIn& value) {
        return std::visit(Overloaded{[&](double v) { return access.SetBezier(id, v); },
                                     [&](const BasicRGBAColor& v) { return access.SetColor(id, v); },
                                     [&](const BasicColorGradient& v) { return access.SetGradient(id, v); },
                                     [&](bool v) { return access.SetBool(id, v); },
                                     [&](std::uint32_t v) { return access.SetUInt(id, v); }},
                          value);
    });
}

bool COrvexPropertyGroupKind::GetValues(const Container& container, const Time& t,
                                        std::initializer_list<OrvexValueOut> values) const {
    const COrvexPropertyValueAccess access(container, t);
    return ForEachValue(values, [&access](const std::u16string& id, const OrvexValueOut& value) {
        return std::visit(Overloaded{[&](double* v) { return access.GetBezier(id, *v); },
                                     [&](BasicRGBAColor* v) { return access.GetColor(id, *v); },
                                     [&](BasicColorGradient* v) { return access.GetGradient(id, *v); },
                                     [&](bool* v) { return access.GetBool(id, *v); },
                                     [&](std::uint32_t* v) { return access.GetUInt(id, *v); }},
                          value);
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
