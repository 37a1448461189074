#pragma once

#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/BasicRGBAColor.h"
#include "motion/animation-core/CRationalTime.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

// One property of a group: its class, its place among the values of the kind's value setter and getter,
// its valid range (when it has one) and the value a reset stores.
struct OrvexPropertyDef {
    std::u16string_view id;
    OrvexPropertyClass propertyClass;
    std::uint8_t valuePosition;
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

// A value handed to a kind's value setter, and where its getter puts one; the alternatives follow the
// order of OrvexPropertyClass.
using OrvexValueIn = std::variant<double, AnimationCore::DataTypes::BasicRGBAColor,
                                  AnimationCore::DataTypes::BasicColorGradient, bool, std::uint32_t>;
using OrvexValueOut = std::variant<double*, AnimationCore::DataTypes::BasicRGBAColor*,
                                   AnimationCore::DataTypes::BasicColorGradient*, bool*, std::uint32_t*>;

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

    enum ColorXform : std::uint8_t { kAlpha, kTint, kBrightness, kAdvanced };
    enum Filter : std::uint8_t {
        kDropShadow,
        kBlur,
        kGlow,
        kBevel,
        kGradientGlow,
        kGradientBevel,
        kAdjustColor
    };

    static const COrvexPropertyGroupKind& ColorXformKind(ColorXform kind);
    static const COrvexPropertyGroupKind& FilterKind(Filter kind);
    static const COrvexPropertyGroupKind* FindColorXformKind(std::u16string_view containerId);
    static const COrvexPropertyGroupKind* FindFilterKind(std::u16string_view containerId);
    static std::span<const COrvexPropertyGroupKind> FilterKinds();
    // The property of any colour effect or filter with the id, or null.
    static const OrvexPropertyDef* FindProperty(std::u16string_view propertyId);

    std::u16string_view GetId() const { return m_id; }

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
    // Writes or reads one value for every property of the kind at t, in value order, each as its class.
    // The first property that is missing, of another class or refuses ends the run with false; what was
    // written or read before it stays.
    bool SetValues(const Container& container, const Time& t,
                   std::initializer_list<OrvexValueIn> values) const;
    bool GetValues(const Container& container, const Time& t,
                   std::initializer_list<OrvexValueOut> values) const;

private:
    bool IsKeyframedProperty(std::u16string_view id) const;
    const OrvexPropertyDef* PropertyAtValue(std::size_t position) const;
    // Hands each value with the id of the property at its place to `apply`; false at the first value
    // without such a property, of another class, or that `apply` refuses.
    template <typename Value, typename Apply>
    bool ForEachValue(std::initializer_list<Value> values, Apply&& apply) const;

    std::u16string_view m_id;
    std::uint32_t m_maskBit;
    std::span<const OrvexPropertyDef> m_properties;
    bool m_resetIgnoresSelection;
    std::span<const OrvexGradientStop> m_defaultGradient;
};

} // namespace OrvexMotion
