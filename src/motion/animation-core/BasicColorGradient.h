#pragma once

#include "motion/animation-core/BasicRGBAColor.h"

#include <cstdint>
#include <vector>

namespace AnimationCore::DataTypes {

// Colour stops in two parallel sequences of equal length; nothing sorts them.
class BasicColorGradient {
public:
    BasicColorGradient();

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(colors.size()); }
    void SetCount(std::uint32_t count);
    void SetSimpleGradient(std::int32_t position1, const BasicRGBAColor& color1, std::int32_t position2,
                           const BasicRGBAColor& color2);
    void SetSimpleGradient(std::int32_t position1, const BasicRGBAColor& color1, std::int32_t position2,
                           const BasicRGBAColor& color2, std::int32_t position3,
                           const BasicRGBAColor& color3);
    bool GetPosition(std::uint32_t index, std::int32_t& position) const;
    bool GetColor(std::uint32_t index, BasicRGBAColor& color) const;

    bool operator==(const BasicColorGradient& other) const = default;

    // Sets this gradient between two gradients; the one with fewer stops repeats its last stop.
    bool GetInterpolatedValues(const BasicColorGradient& from, const BasicColorGradient& to, double fraction);

    std::vector<BasicRGBAColor> colors;
    std::vector<std::int32_t> positions;
};

} // namespace AnimationCore::DataTypes
