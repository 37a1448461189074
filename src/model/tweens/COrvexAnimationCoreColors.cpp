#include "model/tweens/COrvexAnimationCore.h"

#include "model/tweens/COrvexPropertyGroupKind.h"
#include "model/tweens/COrvexPropertyValueAccess.h"
#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/CubicBezierProperty.h"

namespace OrvexMotion {

namespace {

constexpr char16_t kColorsId[] = u"Colors";
constexpr char16_t kAlphaId[] = u"Alpha_ColorXform";
constexpr char16_t kBrightnessId[] = u"Brightness_ColorXform";
constexpr char16_t kTintId[] = u"Tint_ColorXform";
constexpr char16_t kAdvancedId[] = u"Advanced_ColorXform";

// The active transform when its id names the given kind.
const AnimationCore::Properties::CPropertyContainer* ActiveOfKind(const COrvexAnimationCore& core,
                                                                  const char16_t* kindId) {
    const auto* active = core.GetActiveColorXformContainerConst();
    return active != nullptr && active->MatchesId(kindId) ? active : nullptr;
}

// Runs a read or a write of values at t on the active transform when it is of the kind named.
template <typename F>
bool WithTransform(const COrvexAnimationCore& core, const char16_t* kindId,
                   const COrvexAnimationCore::Time& t, F&& access) {
    const AnimationCore::Properties::CPropertyContainer* xform = ActiveOfKind(core, kindId);
    return xform != nullptr && access(COrvexPropertyValueAccess(*xform, t));
}

void SetRangesOfKind(const COrvexAnimationCore& core, const char16_t* kindId) {
    if (const auto* active = ActiveOfKind(core, kindId))
        COrvexPropertyGroupKind::FindColorXformKind(kindId)->SetRanges(*active);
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
    return ActiveOfKind(*this, kAlphaId) != nullptr;
}

bool COrvexAnimationCore::ActiveColorXformIsBrightness() const {
    return ActiveOfKind(*this, kBrightnessId) != nullptr;
}

bool COrvexAnimationCore::ActiveColorXformIsTint() const {
    return ActiveOfKind(*this, kTintId) != nullptr;
}

bool COrvexAnimationCore::ActiveColorXformIsAdvanced() const {
    return ActiveOfKind(*this, kAdvancedId) != nullptr;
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
    SetRangesOfKind(*this, kAlphaId);
}

void COrvexAnimationCore::SetBrightnessMinMaxValue() {
    SetRangesOfKind(*this, kBrightnessId);
}

void COrvexAnimationCore::SetTintMinMaxValues() {
    SetRangesOfKind(*this, kTintId);
}

void COrvexAnimationCore::SetAdvancedColorMinMaxValues() {
    SetRangesOfKind(*this, kAdvancedId);
}

bool COrvexAnimationCore::GetAlphaValue(const Time& t, double& amount) const {
    return WithTransform(*this, kAlphaId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"Alpha_Amount", amount);
    });
}

bool COrvexAnimationCore::SetAlphaValue(const Time& t, double amount) {
    return WithTransform(*this, kAlphaId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"Alpha_Amount", amount);
    });
}

bool COrvexAnimationCore::GetBrightnessValue(const Time& t, double& amount) const {
    return WithTransform(*this, kBrightnessId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"Brightness_Amount", amount);
    });
}

bool COrvexAnimationCore::SetBrightnessValue(const Time& t, double amount) {
    return WithTransform(*this, kBrightnessId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"Brightness_Amount", amount);
    });
}

bool COrvexAnimationCore::GetTintValues(const Time& t, double& amount, Color& color) const {
    return WithTransform(*this, kTintId, t, [&](const COrvexPropertyValueAccess& values) {
        return values.GetBezier(u"Tint_Amount", amount) && values.GetColor(u"Tint_Color", color);
    });
}

bool COrvexAnimationCore::SetTintValues(const Time& t, double amount, const Color& color) {
    return WithTransform(*this, kTintId, t, [&](const COrvexPropertyValueAccess& values) {
        return values.SetBezier(u"Tint_Amount", amount) && values.SetColor(u"Tint_Color", color);
    });
}

bool COrvexAnimationCore::GetAdvancedColorValues(const Time& t, double& redPct, double& redOffset,
                                                 double& greenPct, double& greenOffset, double& bluePct,
                                                 double& blueOffset, double& alphaPct,
                                                 double& alphaOffset) const {
    return WithTransform(*this, kAdvancedId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.GetBezier(u"AdvClr_R_Pct", redPct) && v.GetBezier(u"AdvClr_R_Offset", redOffset) &&
               v.GetBezier(u"AdvClr_G_Pct", greenPct) && v.GetBezier(u"AdvClr_G_Offset", greenOffset) &&
               v.GetBezier(u"AdvClr_B_Pct", bluePct) && v.GetBezier(u"AdvClr_B_Offset", blueOffset) &&
               v.GetBezier(u"AdvClr_A_Pct", alphaPct) && v.GetBezier(u"AdvClr_A_Offset", alphaOffset);
    });
}

bool COrvexAnimationCore::SetAdvancedColorValues(const Time& t, double redPct, double redOffset,
                                                 double greenPct, double greenOffset, double bluePct,
                                                 double blueOffset, double alphaPct, double alphaOffset) {
    return WithTransform(*this, kAdvancedId, t, [&](const COrvexPropertyValueAccess& v) {
        return v.SetBezier(u"AdvClr_R_Pct", redPct) && v.SetBezier(u"AdvClr_R_Offset", redOffset) &&
               v.SetBezier(u"AdvClr_G_Pct", greenPct) && v.SetBezier(u"AdvClr_G_Offset", greenOffset) &&
               v.SetBezier(u"AdvClr_B_Pct", bluePct) && v.SetBezier(u"AdvClr_B_Offset", blueOffset) &&
               v.SetBezier(u"AdvClr_A_Pct", alphaPct) && v.SetBezier(u"AdvClr_A_Offset", alphaOffset);
    });
}

} // namespace OrvexMotion
