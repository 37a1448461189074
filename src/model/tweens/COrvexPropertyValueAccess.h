#pragma once

#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/BasicRGBAColor.h"
#include "motion/animation-core/CRationalTime.h"

#include <cstdint>
#include <string>

namespace AnimationCore::Properties {
class CPropertyContainer;
}

namespace OrvexMotion {

// Reads and writes the values of one container's properties at one time, each by id as its class.
// Every call answers false when the property is missing, of another class, or refuses the access, so that
// a run of values can be chained with && and stops at the first failure. Keyframed writes change nothing
// when the value already holds at the time; flags and counts hold one value for every time.
class COrvexPropertyValueAccess {
public:
    using Container = AnimationCore::Properties::CPropertyContainer;
    using Time = AnimationCore::Utilities::CRationalTime;
    using Color = AnimationCore::DataTypes::BasicRGBAColor;
    using Gradient = AnimationCore::DataTypes::BasicColorGradient;

    COrvexPropertyValueAccess(const Container& container, const Time& t)
        : m_container(container), m_time(t) {}

    bool SetBezier(const std::u16string& id, double value) const;
    bool SetColor(const std::u16string& id, const Color& value) const;
    bool SetGradient(const std::u16string& id, const Gradient& value) const;
    bool SetBool(const std::u16string& id, bool value) const;
    bool SetUInt(const std::u16string& id, std::uint32_t value) const;

    bool GetBezier(const std::u16string& id, double& value) const;
    bool GetColor(const std::u16string& id, Color& value) const;
    bool GetGradient(const std::u16string& id, Gradient& value) const;
    bool GetBool(const std::u16string& id, bool& value) const;
    bool GetUInt(const std::u16string& id, std::uint32_t& value) const;

private:
    const Container& m_container;
    const Time m_time;
};

} // namespace OrvexMotion
