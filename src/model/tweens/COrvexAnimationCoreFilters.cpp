#include "model/tweens/COrvexAnimationCore.h"

#include "model/tweens/COrvexPropertyGroupKind.h"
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
using Kind = COrvexPropertyGroupKind;

// The filter at the index when it is of the kind; a filter of another kind is never touched.
const Container* FilterOfKind(const COrvexAnimationCore& core, std::uint32_t index, const Kind& kind) {
    const Container* filter = core.GetFilterChildContainerConst(index);
    return filter != nullptr && filter->MatchesId(std::u16string(kind.GetId())) ? filter : nullptr;
}

bool SetFilterValues(const COrvexAnimationCore& core, std::uint32_t index, Kind::Filter kind,
                     const COrvexAnimationCore::Time& t, std::initializer_list<OrvexValueIn> values) {
    const Kind& filterKind = Kind::FilterKind(kind);
    const Container* filter = FilterOfKind(core, index, filterKind);
    return filter != nullptr && filterKind.SetValues(*filter, t, values);
}

bool GetFilterValues(const COrvexAnimationCore& core, std::uint32_t index, Kind::Filter kind,
                     const COrvexAnimationCore::Time& t, std::initializer_list<OrvexValueOut> values) {
    const Kind& filterKind = Kind::FilterKind(kind);
    const Container* filter = FilterOfKind(core, index, filterKind);
    return filter != nullptr && filterKind.GetValues(*filter, t, values);
}

void SetRangesOfKind(const COrvexAnimationCore& core, std::uint32_t index, Kind::Filter kind) {
    if (const Container* filter = FilterOfKind(core, index, Kind::FilterKind(kind)))
        Kind::FilterKind(kind).SetRanges(*filter);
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
    SetRangesOfKind(*this, index, Kind::kDropShadow);
}

void COrvexAnimationCore::SetBlurFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, Kind::kBlur);
}

void COrvexAnimationCore::SetGlowFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, Kind::kGlow);
}

void COrvexAnimationCore::SetBevelFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, Kind::kBevel);
}

void COrvexAnimationCore::SetGradientGlowFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, Kind::kGradientGlow);
}

void COrvexAnimationCore::SetGradientBevelFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, Kind::kGradientBevel);
}

void COrvexAnimationCore::SetAdjustColorFilterMinMaxValues(std::uint32_t index) {
    SetRangesOfKind(*this, index, Kind::kAdjustColor);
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
    return SetFilterValues(
        *this, index, Kind::kDropShadow, t,
        {blurX, blurY, strength, angle, distance, color, knockout, innerShadow, hideObject, quality});
}

bool COrvexAnimationCore::GetDropShadowFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                                    double& blurY, double& strength, double& angle,
                                                    double& distance, Color& color, bool& knockout,
                                                    bool& innerShadow, bool& hideObject,
                                                    std::uint32_t& quality) const {
    return GetFilterValues(*this, index, Kind::kDropShadow, t,
                           {&blurX, &blurY, &strength, &angle, &distance, &color, &knockout, &innerShadow,
                            &hideObject, &quality});
}

bool COrvexAnimationCore::SetBlurFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                              std::uint32_t quality) {
    return SetFilterValues(*this, index, Kind::kBlur, t, {blurX, blurY, quality});
}

bool COrvexAnimationCore::GetBlurFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                              double& blurY, std::uint32_t& quality) const {
    return GetFilterValues(*this, index, Kind::kBlur, t, {&blurX, &blurY, &quality});
}

bool COrvexAnimationCore::SetGlowFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                              double strength, const Color& color, bool knockout,
                                              bool innerGlow, std::uint32_t quality) {
    return SetFilterValues(*this, index, Kind::kGlow, t,
                           {blurX, blurY, strength, color, knockout, innerGlow, quality});
}

bool COrvexAnimationCore::GetGlowFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                              double& blurY, double& strength, Color& color, bool& knockout,
                                              bool& innerGlow, std::uint32_t& quality) const {
    return GetFilterValues(*this, index, Kind::kGlow, t,
                           {&blurX, &blurY, &strength, &color, &knockout, &innerGlow, &quality});
}

bool COrvexAnimationCore::SetBevelFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                               double strength, double angle, double distance,
                                               const Color& shadowColor, const Color& highlightColor,
                                               bool knockout, std::uint32_t type, std::uint32_t quality) {
    return SetFilterValues(
        *this, index, Kind::kBevel, t,
        {blurX, blurY, strength, angle, distance, shadowColor, highlightColor, knockout, type, quality});
}

bool COrvexAnimationCore::GetBevelFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                               double& blurY, double& strength, double& angle,
                                               double& distance, Color& shadowColor, Color& highlightColor,
                                               bool& knockout, std::uint32_t& type,
                                               std::uint32_t& quality) const {
    return GetFilterValues(*this, index, Kind::kBevel, t,
                           {&blurX, &blurY, &strength, &angle, &distance, &shadowColor, &highlightColor,
                            &knockout, &type, &quality});
}

// The gradient kinds write knockout and type before the gradient, as their getters take them.
bool COrvexAnimationCore::SetGradientGlowFilterValues(std::uint32_t index, const Time& t, double blurX,
                                                      double blurY, double strength, double angle,
                                                      double distance, const Gradient& gradient,
                                                      bool knockout, std::uint32_t type,
                                                      std::uint32_t quality) {
    return SetFilterValues(*this, index, Kind::kGradientGlow, t,
                           {blurX, blurY, strength, angle, distance, knockout, type, gradient, quality});
}

bool COrvexAnimationCore::GetGradientGlowFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                                      double& blurY, double& strength, double& angle,
                                                      double& distance, bool& knockout, std::uint32_t& type,
                                                      Gradient& gradient, std::uint32_t& quality) const {
    return GetFilterValues(
        *this, index, Kind::kGradientGlow, t,
        {&blurX, &blurY, &strength, &angle, &distance, &knockout, &type, &gradient, &quality});
}

bool COrvexAnimationCore::SetGradientBevelFilterValues(std::uint32_t index, const Time& t, double blurX,
                                                       double blurY, double strength, double angle,
                                                       double distance, const Gradient& gradient,
                                                       bool knockout, std::uint32_t type,
                                                       std::uint32_t quality) {
    return SetFilterValues(*this, index, Kind::kGradientBevel, t,
                           {blurX, blurY, strength, angle, distance, knockout, type, gradient, quality});
}

bool COrvexAnimationCore::GetGradientBevelFilterValues(std::uint32_t index, const Time& t, double& blurX,
                                                       double& blurY, double& strength, double& angle,
                                                       double& distance, bool& knockout, std::uint32_t& type,
                                                       Gradient& gradient, std::uint32_t& quality) const {
    return GetFilterValues(
        *this, index, Kind::kGradientBevel, t,
        {&blurX, &blurY, &strength, &angle, &distance, &knockout, &type, &gradient, &quality});
}

bool COrvexAnimationCore::SetAdjustColorFilterValues(std::uint32_t index, const Time& t, double brightness,
                                                     double contrast, double saturation, double hue) {
    return SetFilterValues(*this, index, Kind::kAdjustColor, t, {brightness, contrast, saturation, hue});
}

bool COrvexAnimationCore::GetAdjustColorFilterValues(std::uint32_t index, const Time& t, double& brightness,
                                                     double& contrast, double& saturation,
                                                     double& hue) const {
    return GetFilterValues(*this, index, Kind::kAdjustColor, t, {&brightness, &contrast, &saturation, &hue});
}

} // namespace OrvexMotion
