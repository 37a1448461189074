#include "model/tweens/COrvexPropertyValueAccess.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"

namespace OrvexMotion {

bool COrvexPropertyValueAccess::SetBezier(const std::u16string& id, double value) const {
    auto* p = m_container.GetPropertyAsCubicBezier(id);
    return p != nullptr && p->SetSimpleValueAtTime(m_time, value, true);
}

bool COrvexPropertyValueAccess::SetColor(const std::u16string& id, const Color& value) const {
    auto* p = m_container.GetPropertyAsColor(id);
    return p != nullptr && p->SetValueAtTime(m_time, value, true);
}

bool COrvexPropertyValueAccess::SetGradient(const std::u16string& id, const Gradient& value) const {
    auto* p = m_container.GetPropertyAsGradient(id);
    return p != nullptr && p->SetValueAtTime(m_time, value, true);
}

bool COrvexPropertyValueAccess::SetBool(const std::u16string& id, bool value) const {
    auto* p = m_container.GetPropertyAsConstantBool(id);
    return p != nullptr && p->SetValue(value);
}

bool COrvexPropertyValueAccess::SetUInt(const std::u16string& id, std::uint32_t value) const {
    auto* p = m_container.GetPropertyAsConstantUInt(id);
    return p != nullptr && p->SetValue(value);
}

bool COrvexPropertyValueAccess::GetBezier(const std::u16string& id, double& value) const {
    const auto* p = m_container.GetPropertyAsCubicBezier(id);
    return p != nullptr && p->GetSimpleValueAtTime(m_time, value, false);
}

bool COrvexPropertyValueAccess::GetColor(const std::u16string& id, Color& value) const {
    const auto* p = m_container.GetPropertyAsColor(id);
    return p != nullptr && p->GetValueAtTime(m_time, value, false);
}

bool COrvexPropertyValueAccess::GetGradient(const std::u16string& id, Gradient& value) const {
    const auto* p = m_container.GetPropertyAsGradient(id);
    return p != nullptr && p->GetValueAtTime(m_time, value, false);
}

bool COrvexPropertyValueAccess::GetBool(const std::u16string& id, bool& value) const {
    const auto* p = m_container.GetPropertyAsConstantBool(id);
    return p != nullptr && p->GetValue(value);
}

bool COrvexPropertyValueAccess::GetUInt(const std::u16string& id, std::uint32_t& value) const {
    const auto* p = m_container.GetPropertyAsConstantUInt(id);
    return p != nullptr && p->GetValue(value);
}

} // namespace OrvexMotion
