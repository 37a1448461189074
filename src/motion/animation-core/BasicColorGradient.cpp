#include "motion/animation-core/BasicColorGradient.h"

#include "motion/animation-core/NumericConversions.h"

#include <algorithm>
#include <cmath>

namespace AnimationCore::DataTypes {

BasicColorGradient::BasicColorGradient()
    : colors{BasicRGBAColor(255, 255, 255, 255), BasicRGBAColor(0, 0, 0, 255)}, positions{0, 255} {}

void BasicColorGradient::SetCount(std::uint32_t count) {
    colors.resize(count, BasicRGBAColor(0, 0, 0, 255));
    positions.resize(count, 0);
}

void BasicColorGradient::SetSimpleGradient(std::int32_t position1, const BasicRGBAColor& color1,
                                           std::int32_t position2, const BasicRGBAColor& color2) {
    colors = {color1, color2};
    positions = {position1, position2};
}

void BasicColorGradient::SetSimpleGradient(std::int32_t position1, const BasicRGBAColor& color1,
                                           std::int32_t position2, const BasicRGBAColor& color2,
                                           std::int32_t position3, const BasicRGBAColor& color3) {
    colors = {color1, color2, color3};
    positions = {position1, position2, position3};
}

bool BasicColorGradient::GetPosition(std::uint32_t index, std::int32_t& position) const {
    if (index >= positions.size())
        return false;
    position = positions[index];
    return true;
}

bool BasicColorGradient::GetColor(std::uint32_t index, BasicRGBAColor& color) const {
    if (index >= colors.size())
        return false;
    color = colors[index];
    return true;
}

bool BasicColorGradient::GetInterpolatedValues(const BasicColorGradient& from, const BasicColorGradient& to,
                                               double fraction) {
    if (from.GetCount() == 0 || to.GetCount() == 0)
        return false;
    const std::uint32_t count = std::max(from.GetCount(), to.GetCount());
    SetCount(count);
    const bool colorsMove = fraction >= 0.0 && fraction <= 1.0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t a = std::min(i, from.GetCount() - 1), b = std::min(i, to.GetCount() - 1);
        if (colorsMove)
            colors[i].GetInterpolatedValues(from.colors[a], to.colors[b], fraction);
        const double delta = (static_cast<double>(to.positions[b]) - from.positions[a]) * fraction;
        positions[i] = Utilities::SaturateToInt32(from.positions[a] + std::trunc(delta));
    }
    return true;
}

} // namespace AnimationCore::DataTypes
