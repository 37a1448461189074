#pragma once

#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/CRationalTime.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace AnimationCore::Properties {
class CPropertyContainer;
}

namespace OrvexMotion {

// The class a property of a colour effect or a filter has, as the property factory creates it.
enum class OrvexPropertyClass : std::uint8_t { kBezier, kColor, kGradient, kBool, kUInt };

struct OrvexRGBA {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

// One property of a group: its class, its valid range (when it has one) and the value a reset stores.
struct OrvexPropertyDef {
    std::u16string_view id;
    OrvexPropertyClass propertyClass;
    bool hasRange = false;
    double minValue = 0.0;
    double maxValue = 0.0;
    double defaultValue = 0.0; // Bezier, flag (0 or 1) and count properties
    OrvexRGBA defaultColor{};
};

struct OrvexGradientStop {
    std::int32_t ratio; // 0 … 255
    OrvexRGBA color;
};

// A kind of colour effect or filter: the container id that names it and the properties, in the order a new
// container of the kind creates them. The tables are fixed; kinds are found by exact id.
class COrvexPropertyGroupKind {
public:
    using Container = AnimationCore::Properties::CPropertyContainer;
    using Time = AnimationCore::Utilities::CRationalTime;

    constexpr COrvexPropertyGroupKind(std::u16string_view id, std::uint32_t maskBit,
                                      std::span<const OrvexPropertyDef> properties,
                                      bool resetIgnoresSelection = false,
                                      std::span<const OrvexGradientStop> defaultGradient = {})
        : m_id(id), m_maskBit(maskBit), m_properties(properties),
          m_resetIgnoresSelection(resetIgnoresSelection), m_defaultGradient(defaultGradient) {}

    static const COrvexPropertyGroupKind* FindColorXformKind(std::u16string_view containerId);
    static const COrvexPropertyGroupKind* FindFilterKind(std::u16string_view containerId);
    static std::span<const COrvexPropertyGroupKind> FilterKinds();

    bool MatchesId(std::u16string_view id) const { return id == m_id; }
    // The bit of this kind in the group masks of keyframe queries and edits.
    std::uint32_t GetMaskBit() const { return m_maskBit; }
    std::span<const OrvexPropertyDef> GetProperties() const { return m_properties; }

    // Adds the properties in table order; stops at the first that cannot be added. True when all were.
    bool AddProperties(Container& container) const;
    // Installs the ranges; a property that is missing or of another class is skipped.
    void SetRanges(const Container& container) const;
    // Resets every property, or with `singleProperty` only the one whose id is given (none without an id).
    // Kinds of a single property reset it whatever the selection says.
    void Reset(const Container& container, bool singleProperty, const std::u16string* propertyId) const;
    // Whether a keyframed property of the kind has a keyframe at t; missing properties have none.
    bool HasKeyframeAtTime(const Container& container, const Time& t) const;
    AnimationCore::DataTypes::BasicColorGradient GetDefaultGradient() const;

private:
    bool IsKeyframedProperty(std::u16string_view id) const;

    std::u16string_view m_id;
    std::uint32_t m_maskBit;
    std::span<const OrvexPropertyDef> m_properties;
    bool m_resetIgnoresSelection;
    std::span<const OrvexGradientStop> m_defaultGradient;
};

} // namespace OrvexMotion
