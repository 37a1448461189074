#include "model/tweens/COrvexAnimationCore.h"

#include "model/tweens/COrvexPropertyGroupKind.h"
#include "model/tweens/COrvexPropertyValueAccess.h"
#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

namespace OrvexMotion {

namespace {

using Container = AnimationCore::Properties::CPropertyContainer;

constexpr char16_t kFiltersId[] = u"Filters";
constexpr char16_t kDropShadowId[] = u"DropShadow_Filter";
constexpr char16_t kBlurId[] = u"Blur_Filter";
constexpr char16_t kGlowId[] = u"Glow_Filter";
constexpr char16_t kBevelId[] = u"Bevel_Filter";
constexpr char16_t kGradientGlowId[] = u"GradientGlow_Filter";
constexpr char16_t kGradientBevelId[] = u"GradientBevel_Filter";
constexpr char16_t kAdjustColorId[] = u"AdjustColor_Filter";

// The filter at the index when it is of the kind named; a filter of another kind is never touched.
const Container* FilterOfKind(const COrvexAnimationCore& core, std::uint32_t index, const char16_t* kindId) {
    const Container* filter = core.GetFilterChildContainerConst(index);
    return filter != nullptr && filter->MatchesId(kindId) ? filter : nullptr;
}

// Runs a read or a write of values at t on the filter at the index when it is of the kind named.
template <typename F>
bool WithFilter(const COrvexAnimationCore& core, std::uint32_t index, const char16_t* kindId,
                const COrvexAnimationCore::Time& t, F&& access) {
    const Container* filter = FilterOfKind(core, index, kindId);
    return filter != nullptr && access(COrvexPropertyValueAccess(*filter, t));
}

void SetRangesOfKind(const COrvexAnimationCore& core, std::uint32_t index, const char16_t* kindId) {
    if (const Container* filter = FilterOfKind(core, index, kindId))
        COrvexPropertyGroupKind::FindFilterKind(kindId)->SetRanges(*filter);
}

} // namespace

COrvexAnimationCore::Container* COrvexAnimationCore::GetFiltersContainer() {
    return GetHeadContainer().GetFirstContainerWithId(kFiltersId);
}

const COrvexAnimationCore::Container* COrvexAnimationCore::GetFiltersContainerConst() const {
    return GetHeadContainer().GetFirstContainerWithId(kFiltersId);
}

std::uint32_t COrvexAnimationCore::GetTotalFilters() const {
    const Container* filters = GetFiltersContainerConst();
    return filters != nullptr ? filters->GetTotalChildContainers() : 0;
}

bool COrvexAnimationCore::HasFilters() const {
    return GetTotalFilters() > 0;
}

COrvexAnimationCore::Container* COrvexAnimationCore::GetFilterChildContainer(std::uint32_t index) {
    Container* filters = GetFiltersContainer();
    return filters != nullptr ? filters->GetChildContainer(index) : nullptr;
}

const COrvexAnimationCore::Container*
COrvexAnimationCore::GetFilterChildContainerConst(std::uint32_t index) const {
    const Container* filters = GetFiltersContainerConst();
    return filters != nullptr ? filters->GetChildContainer(index) : nullptr;
}

COrvexAnimationCore::BezierProperty*
COrvexAnimationCore::GetFilterBezierProperty(std::uint32_t index, std::u16string propertyId) const {
    const Container* filter = GetFilterChildContainerConst(index);
    return filter != nullptr ? filter->GetPropertyAsCubicBezier(propertyId) : nullptr;
}

COrvexAnimationCore::ColorProperty*
COrvexAnimationCore::GetFilterColorProperty(std::uint32_t index, const std::u16string& propertyId) const {
    const Container* filter = GetFilterChildContainerConst(index);
    return filter != nullptr ? filter->GetPropertyAsColor(propertyId) : nullptr;
}

COrvexAnimationCore::GradientProperty*
COrvexAnimationCore::GetFilterGradientProperty(std::uint32_t index, const std::u16string& propertyId) const {
    const Container* filter = GetFilterChildContainerConst(index);
    return filter != nullptr ? filter->GetPropertyAsGradient(propertyId) : nullptr;
}

COrvexAnimationCore::BoolProperty*
COrvexAnimationCore::GetFilterBoolProperty(std::uint32_t index, const std::u16string& propertyId) const {
    const Container* filter = GetFilterChildContainerConst(index);
    return filter != nullptr ? filter->GetPropertyAsConstantBool(propertyId) : nullptr;
}

COrvexAnimationCore::UIntProperty*
COrvexAnimationCore::GetFilterUintProperty(std::uint32_t index, const std::u16string& propertyId) const {
    const Container* filter = GetFilterChildContainerConst(index);
    return filter != nullptr ? filter->GetPropertyAsConstantUInt(propertyId) : nullptr;
}

bool COrvexAnimationCore::InsertFilter(const std::u16string& filterId, std::uint32_t& index) {
    Container* filters = GetFiltersContainer();
    if (filters == nullptr)
        return false;
    Container* filter = filters->InsertPropertyContainer(filterId, index);
    const COrvexPropertyGroupKind* kind = COrvexPropertyGroupKind::FindFilterKind(filterId);
    if (kind == nullptr || !kind->AddProperties(*filter)) {
        filters->RemovePropertyContainer(filter);
        return false;
    }
    kind->SetRanges(*filter);
    ResetFilter(filter, false, nullptr);
    return true;
}

bool COrvexAnimationCore::AddFilter(const std::u16string& filterId, std::uint32_t& index) {
    index = GetTotalFilters();
    return InsertFilter(filterId, index);
}

bool COrvexAnimationCore::RemoveFilter(std::uint32_t index) {
    Container* filters = GetFiltersContainer();
    return filters != nullptr && filters->RemovePropertyContainer(index);
}

bool COrvexAnimationCore::RemoveAllFilters() {
    Container* filters = GetFiltersContainer();
    if (filters == nullptr)
        return false;
    filters->RemoveAllChildContainers();
    return true;
}

bool COrvexAnimationCore::MoveFilter(std::uint32_t from, std::uint32_t to) {
    Container* filters = GetFiltersContainer();
    return filters != nullptr && filters->MovePropertyContainer(from, to);
}

void COrvexAnimationCore::EnableFilter(std::uint32_t index, bool enabled) {
    if (Container* filter = GetFilterChildContainer(index))
        filter->SetPropertiesEnabled(enabled);
}

bool COrvexAnimationCore::FilterIsEnabled(std::uint32_t index) const {
    const Container* filter = GetFilterChildContainerConst(index);
    return filter == nullptr || filter->AllPropertiesAreEnabled();
}

void COrvexAnimationCore::SetDropShadowFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, kDropShadowId);
}

void COrvexAnimationCore::SetBlurFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, kBlurId);
}

void COrvexAnimationCore::SetGlowFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, kGlowId);
}

void COrvexAnimationCore::SetBevelFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, kBevelId);
}

void COrvexAnimationCore::SetGradientGlowFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, kGradientGlowId);
}

void COrvexAnimationCore::SetGradientBevelFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, kGradientBevelId);
}

void COrvexAnimationCore::SetAdjustColorFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, kAdjustColorId);
}

void COrvexAnimationCore::ResetFilter(Container* filter, bool singleProperty,
                                      const std::u16string* propertyId) {
    if (filter == nullptr)
        return;
    if (const COrvexPropertyGroupKind* kind = COrvexPropertyGroupKind::FindFilterKind(filter->GetId()))
        kind->Reset(*filter, singleProperty, propertyId);
}

void COrvexAnimationCore::ResetAllFilters() {
    for (std::uint32_t i = 0; i < GetTotalFilters(); ++i)
        ResetFilter(GetFilterChildContainer(i), false, nullptr);
}

bool COrvexAnimationCore::SetDropShadowFilterValues(std::uint32_t index, const Time& t, double blurX,
                                                    double blurY, double strength, double angle,
                                                    double distance, const Color& color, bool knockout,
                                                    bool innerShadow, bool hideObject,
                                                    std::uint32_t quality) {
    return WithFilter(*this, index, kDropShadowId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"DropShadow_BlurX", blurX) && v.SetBezier(u"DropShadow_BlurY", blurY) &&
               v.SetBezier(u"DropShadow_Strength", strength) && v.SetBezier(u"DropShadow_Angle", angle) &&
               v.SetBezier(u"DropShadow_Distance", distance) && v.SetColor(u"DropShadow_Color", color) &&
               v.SetBool(u"DropShadow_Knockout", knockout) &&
               v.SetBool(u"DropShadow_InnerShadow", innerShadow) &&
               v.SetBool(u"DropShadow_HideObject", hideObject) && v.SetUInt(u"DropShadow_Quality", quality);
    });
}

bool COrvexAnimationCore::GetDropShadowFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                                    double& blurY, double& strength, double& angle,
                                                    double& distance, Color& color, bool& knockout,
                                                    bool& innerShadow, bool& hideObject,
                                                    std::uint32_t& quality) const {
    return WithFilter(*this, index, kDropShadowId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"DropShadow_BlurX", blurX) && v.GetBezier(u"DropShadow_BlurY", blurY) &&
               v.GetBezier(u"DropShadow_Strength", strength) && v.GetBezier(u"DropShadow_Angle", angle) &&
               v.GetBezier(u"DropShadow_Distance", distance) && v.GetColor(u"DropShadow_Color", color) &&
               v.GetBool(u"DropShadow_Knockout", knockout) &&
               v.GetBool(u"DropShadow_InnerShadow", innerShadow) &&
               v.GetBool(u"DropShadow_HideObject", hideObject) && v.GetUInt(u"DropShadow_Quality", quality);
    });
}

bool COrvexAnimationCore::SetBlurFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                              std::uint32_t quality) {
    return WithFilter(*this, index, kBlurId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"Blur_BlurX", blurX) && v.SetBezier(u"Blur_BlurY", blurY) &&
               v.SetUInt(u"Blur_Quality", quality);
    });
}

bool COrvexAnimationCore::GetBlurFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                              double& blurY, std::uint32_t& quality) const {
    return WithFilter(*this, index, kBlurId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"Blur_BlurX", blurX) && v.GetBezier(u"Blur_BlurY", blurY) &&
               v.GetUInt(u"Blur_Quality", quality);
    });
}

bool COrvexAnimationCore::SetGlowFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                              double strength, const Color& color, bool knockout,
                                              bool innerGlow, std::uint32_t quality) {
    return WithFilter(*this, index, kGlowId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"Glow_BlurX", blurX) && v.SetBezier(u"Glow_BlurY", blurY) &&
               v.SetBezier(u"Glow_Strength", strength) && v.SetColor(u"Glow_Color", color) &&
               v.SetBool(u"Glow_Knockout", knockout) && v.SetBool(u"Glow_InnerGlow", innerGlow) &&
               v.SetUInt(u"Glow_Quality", quality);
    });
}

bool COrvexAnimationCore::GetGlowFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                              double& blurY, double& strength, Color& color, bool& knockout,
                                              bool& innerGlow, std::uint32_t& quality) const {
    return WithFilter(*this, index, kGlowId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"Glow_BlurX", blurX) && v.GetBezier(u"Glow_BlurY", blurY) &&
               v.GetBezier(u"Glow_Strength", strength) && v.GetColor(u"Glow_Color", color) &&
               v.GetBool(u"Glow_Knockout", knockout) && v.GetBool(u"Glow_InnerGlow", innerGlow) &&
               v.GetUInt(u"Glow_Quality", quality);
    });
}

bool COrvexAnimationCore::SetBevelFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                               double strength, double angle, double distance,
                                               const Color& shadowColor, const Color& highlightColor,
                                               bool knockout, std::uint32_t type, std::uint32_t quality) {
    return WithFilter(*this, index, kBevelId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"Bevel_BlurX", blurX) && v.SetBezier(u"Bevel_BlurY", blurY) &&
               v.SetBezier(u"Bevel_Strength", strength) && v.SetBezier(u"Bevel_Angle", angle) &&
               v.SetBezier(u"Bevel_Distance", distance) && v.SetColor(u"Bevel_ShadowColor", shadowColor) &&
               v.SetColor(u"Bevel_HilightColor", highlightColor) && v.SetBool(u"Bevel_Knockout", knockout) &&
               v.SetUInt(u"Bevel_Type", type) && v.SetUInt(u"Bevel_Quality", quality);
    });
}

bool COrvexAnimationCore::GetBevelFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                               double& blurY, double& strength, double& angle,
                                               double& distance, Color& shadowColor, Color& highlightColor,
                                               bool& knockout, std::uint32_t& type,
                                               std::uint32_t& quality) const {
    return WithFilter(*this, index, kBevelId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"Bevel_BlurX", blurX) && v.GetBezier(u"Bevel_BlurY", blurY) &&
               v.GetBezier(u"Bevel_Strength", strength) && v.GetBezier(u"Bevel_Angle", angle) &&
               v.GetBezier(u"Bevel_Distance", distance) && v.GetColor(u"Bevel_ShadowColor", shadowColor) &&
               v.GetColor(u"Bevel_HilightColor", highlightColor) && v.GetBool(u"Bevel_Knockout", knockout) &&
               v.GetUInt(u"Bevel_Type", type) && v.GetUInt(u"Bevel_Quality", quality);
    });
}

namespace {

// The two gradient filters differ only in their ids' prefix.
bool SetGradientFilterValues(const Container* filter, const std::u16string& prefix,
                             const COrvexAnimationCore::Time& t, double blurX, double blurY, double strength,
                             double angle, double distance, const COrvexAnimationCore::Gradient& gradient,
                             bool knockout, std::uint32_t type, std::uint32_t quality) {
    if (filter == nullptr)
        return false;
    const COrvexPropertyValueAccess v(*filter, t);
    return v.SetBezier(prefix + u"_BlurX", blurX) && v.SetBezier(prefix + u"_BlurY", blurY) &&
           v.SetBezier(prefix + u"_Strength", strength) && v.SetBezier(prefix + u"_Angle", angle) &&
           v.SetBezier(prefix + u"_Distance", distance) && v.SetBool(prefix + u"_Knockout", knockout) &&
           v.SetUInt(prefix + u"_Type", type) && v.SetGradient(prefix + u"_Gradient", gradient) &&
           v.SetUInt(prefix + u"_Quality", quality);
}

bool GetGradientFilterValues(const Container* filter, const std::u16string& prefix,
                             const COrvexAnimationCore::Time& t, double& blurX, double& blurY,
                             double& strength, double& angle, double& distance, bool& knockout,
                             std::uint32_t& type, COrvexAnimationCore::Gradient& gradient,
                             std::uint32_t& quality) {
    if (filter == nullptr)
        return false;
    const COrvexPropertyValueAccess v(*filter, t);
    return v.GetBezier(prefix + u"_BlurX", blurX) && v.GetBezier(prefix + u"_BlurY", blurY) &&
           v.GetBezier(prefix + u"_Strength", strength) && v.GetBezier(prefix + u"_Angle", angle) &&
           v.GetBezier(prefix + u"_Distance", distance) && v.GetBool(prefix + u"_Knockout", knockout) &&
           v.GetUInt(prefix + u"_Type", type) && v.GetGradient(prefix + u"_Gradient", gradient) &&
           v.GetUInt(prefix + u"_Quality", quality);
}

} // namespace

bool COrvexAnimationCore::SetGradientGlowFilterValues(std::uint32_t index, const Time& t, double blurX,
                                                      double blurY, double strength, double angle,
                                                      double distance, const Gradient& gradient,
                                                      bool knockout, std::uint32_t type,
                                                      std::uint32_t quality) {
    return SetGradientFilterValues(FilterOfKind(*this, index, kGradientGlowId), u"GradientGlow", t, blurX,
                                   blurY, strength, angle, distance, gradient, knockout, type, quality);
}

bool COrvexAnimationCore::GetGradientGlowFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                                      double& blurY, double& strength, double& angle,
                                                      double& distance, bool& knockout, std::uint32_t& type,
                                                      Gradient& gradient, std::uint32_t& quality) const {
    return GetGradientFilterValues(FilterOfKind(*this, index, kGradientGlowId), u"GradientGlow", t, blurX,
                                   blurY, strength, angle, distance, knockout, type, gradient, quality);
}

bool COrvexAnimationCore::SetGradientBevelFilterValues(std::uint32_t index, const Time& t, double blurX,
                                                       double blurY, double strength, double angle,
                                                       double distance, const Gradient& gradient,
                                                       bool knockout, std::uint32_t type,
                                                       std::uint32_t quality) {
    return SetGradientFilterValues(FilterOfKind(*this, index, kGradientBevelId), u"GradientBevel", t, blurX,
                                   blurY, strength, angle, distance, gradient, knockout, type, quality);
}

bool COrvexAnimationCore::GetGradientBevelFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                                       double& blurY, double& strength, double& angle,
                                                       double& distance, bool& knockout, std::uint32_t& type,
                                                       Gradient& gradient, std::uint32_t& quality) const {
    return GetGradientFilterValues(FilterOfKind(*this, index, kGradientBevelId), u"GradientBevel", t, blurX,
                                   blurY, strength, angle, distance, knockout, type, gradient, quality);
}

bool COrvexAnimationCore::SetAdjustColorFilterValues(std::uint32_t index, const Time& t, double brightness,
                                                     double contrast, double saturation, double hue) {
    return WithFilter(*this, index, kAdjustColorId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"AdjColor_Brightness", brightness) &&
               v.SetBezier(u"AdjColor_Contrast", contrast) &&
               v.SetBezier(u"AdjColor_Saturation", saturation) && v.SetBezier(u"AdjColor_Hue", hue);
    });
}

bool COrvexAnimationCore::GetAdjustColorFilterValues(std::uint32_t index, const Time& t, double& brightness,
                                                     double& contrast, double& saturation,
                                                     double& hue) const {
    return WithFilter(*this, index, kAdjustColorId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"AdjColor_Brightness", brightness) &&
               v.GetBezier(u"AdjColor_Contrast", contrast) &&
               v.GetBezier(u"AdjColor_Saturation", saturation) && v.GetBezier(u"AdjColor_Hue", hue);
    });
}

} // namespace OrvexMotion
