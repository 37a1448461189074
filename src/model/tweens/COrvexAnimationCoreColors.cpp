#include "model/tweens/COrvexAnimationCore.h"

#include "model/tweens/COrvexPropertyGroupKind.h"
#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/CubicBezierProperty.h"

namespace OrvexMotion {

namespace {

constexpr char16_t kColorsId[] = u"Colors";
using Kind = COrvexPropertyGroupKind;

// The active transform when it is of the given kind.
const AnimationCore::Properties::CPropertyContainer* ActiveOfKind(const COrvexAnimationCore& core,
                                                                  Kind::ColorXform kind) {
    const auto* active = core.GetActiveColorXformContainerConst();
    return active != nullptr && active->MatchesId(std::u16string(Kind::ColorXformKind(kind).GetId()))
               ? active
               : nullptr;
}

bool SetTransformValues(const COrvexAnimationCore& core, Kind::ColorXform kind,
                        const COrvexAnimationCore::Time& t, std::initializer_list<OrvexValueIn> values) {
    const auto* xform = ActiveOfKind(core, kind);
    return xform != nullptr && Kind::ColorXformKind(kind).SetValues(*xform, t, values);
}

bool GetTransformValues(const COrvexAnimationCore& core, Kind::ColorXform kind,
                        const COrvexAnimationCore::Time& t, std::initializer_list<OrvexValueOut> values) {
    const auto* xform = ActiveOfKind(core, kind);
    return xform != nullptr && Kind::ColorXformKind(kind).GetValues(*xform, t, values);
}

void SetRangesOfKind(const COrvexAnimationCore& core, Kind::ColorXform kind) {
    if (const auto* active = ActiveOfKind(core, kind))
        Kind::ColorXformKind(kind).SetRanges(*active);
}

} // namespace

COrvexAnimationCore::Container* COrvexAnimationCore::GetColorContainer() {
    return GetHeadContainer().GetFirstContainerWithId(kColorsId);
}

const COrvexAnimationCore::Container* COrvexAnimationCore::GetColorContainerConst() const {
    return GetHeadContainer().GetFirstContainerWithId(kColorsId);
}

COrvexAnimationCore::Container* COrvexAnimationCore::GetActiveColorXformContainer() {
    Container* colors = GetColorContainer();
    return colors != nullptr && colors->GetTotalChildContainers() == 1 ? colors->GetChildContainer(0)
                                                                       : nullptr;
}

const COrvexAnimationCore::Container* COrvexAnimationCore::GetActiveColorXformContainerConst() const {
    const Container* colors = GetColorContainerConst();
    return colors != nullptr && colors->GetTotalChildContainers() == 1 ? colors->GetChildContainer(0)
                                                                       : nullptr;
}

bool COrvexAnimationCore::HasActiveColorTransform() const {
    return GetActiveColorXformContainerConst() != nullptr;
}

bool COrvexAnimationCore::GetActiveColorTransformID(std::u16string& id) const {
    const Container* active = GetActiveColorXformContainerConst();
    if (active == nullptr)
        return false;
    active->GetId(id);
    return true;
}

bool COrvexAnimationCore::ActiveColorXformIsAlpha() const {
    return ActiveOfKind(*this, Kind::kAlpha) != nullptr;
}

bool COrvexAnimationCore::ActiveColorXformIsBrightness() const {
    return ActiveOfKind(*this, Kind::kBrightness) != nullptr;
}

bool COrvexAnimationCore::ActiveColorXformIsTint() const {
    return ActiveOfKind(*this, Kind::kTint) != nullptr;
}

bool COrvexAnimationCore::ActiveColorXformIsAdvanced() const {
    return ActiveOfKind(*this, Kind::kAdvanced) != nullptr;
}

COrvexAnimationCore::BezierProperty*
COrvexAnimationCore::GetColorTransformBezierProperty(const std::u16string& id) const {
    const Container* active = GetActiveColorXformContainerConst();
    return active != nullptr ? active->GetPropertyAsCubicBezier(id) : nullptr;
}

COrvexAnimationCore::ColorProperty*
COrvexAnimationCore::GetColorTransformColorProperty(const std::u16string& id) const {
    const Container* active = GetActiveColorXformContainerConst();
    return active != nullptr ? active->GetPropertyAsColor(id) : nullptr;
}

bool COrvexAnimationCore::SetColorTransform(const std::u16string& containerId) {
    Container* colors = GetColorContainer();
    if (colors == nullptr)
        return false;
    RemoveColorTransform();
    Container* xform = colors->AddPropertyContainer(containerId);
    const COrvexPropertyGroupKind* kind = COrvexPropertyGroupKind::FindColorXformKind(containerId);
    if (kind == nullptr || !kind->AddProperties(*xform)) {
        colors->RemovePropertyContainer(xform);
        return false;
    }
    kind->SetRanges(*xform);
    ResetColorTransform(false, nullptr);
    return true;
}

bool COrvexAnimationCore::RemoveColorTransform() {
    Container* colors = GetColorContainer();
    if (colors == nullptr)
        return false;
    colors->RemoveAllChildContainers();
    return true;
}

void COrvexAnimationCore::ResetColorTransform(bool onlyNamedProperty, const std::u16string* propertyId) {
    const Container* colors = GetColorContainerConst();
    // Resets the first transform even when "Colors" holds more than one and none is active.
    const Container* xform = colors != nullptr ? colors->GetChildContainer(0) : nullptr;
    if (xform == nullptr)
        return;
    if (const COrvexPropertyGroupKind* kind = COrvexPropertyGroupKind::FindColorXformKind(xform->GetId()))
        kind->Reset(*xform, onlyNamedProperty, propertyId);
}

void COrvexAnimationCore::SetAlphaMinMaxValue() {
    SetRangesOfKind(*this, Kind::kAlpha);
}

void COrvexAnimationCore::SetBrightnessMinMaxValue() {
    SetRangesOfKind(*this, Kind::kBrightness);
}

void COrvexAnimationCore::SetTintMinMaxValues() {
    SetRangesOfKind(*this, Kind::kTint);
}

void COrvexAnimationCore::SetAdvancedColorMinMaxValues() {
    SetRangesOfKind(*this, Kind::kAdvanced);
}

bool COrvexAnimationCore::GetAlphaValue(const Time& t, double& amount) const {
    return GetTransformValues(*this, Kind::kAlpha, t, {&amount});
}

bool COrvexAnimationCore::SetAlphaValue(const Time& t, double amount) {
    return SetTransformValues(*this, Kind::kAlpha, t, {amount});
}

bool COrvexAnimationCore::GetBrightnessValue(const Time& t, double& amount) const {
    return GetTransformValues(*this, Kind::kBrightness, t, {&amount});
}

bool COrvexAnimationCore::SetBrightnessValue(const Time& t, double amount) {
    return SetTransformValues(*this, Kind::kBrightness, t, {amount});
}

bool COrvexAnimationCore::GetTintValues(const Time& t, double& amount, Color& color) const {
    return GetTransformValues(*this, Kind::kTint, t, {&amount, &color});
}

bool COrvexAnimationCore::SetTintValues(const Time& t, double amount, const Color& color) {
    return SetTransformValues(*this, Kind::kTint, t, {amount, color});
}

bool COrvexAnimationCore::GetAdvancedColorValues(const Time& t, double& redPct, double& redOffset,
                                                 double& greenPct, double& greenOffset, double& bluePct,
                                                 double& blueOffset, double& alphaPct,
                                                 double& alphaOffset) const {
    return GetTransformValues(
        *this, Kind::kAdvanced, t,
        {&redPct, &redOffset, &greenPct, &greenOffset, &bluePct, &blueOffset, &alphaPct, &alphaOffset});
}

bool COrvexAnimationCore::SetAdvancedColorValues(const Time& t, double redPct, double redOffset,
                                                 double greenPct, double greenOffset, double bluePct,
                                                 double blueOffset, double alphaPct, double alphaOffset) {
    return SetTransformValues(
        *this, Kind::kAdvanced, t,
        {redPct, redOffset, greenPct, greenOffset, bluePct, blueOffset, alphaPct, alphaOffset});
}

} // namespace OrvexMotion
