#include "motion/animation-core/BasicRGBAColor.h"

#include <cmath>

namespace AnimationCore::DataTypes {

namespace {

// Truncation toward zero keeps the result between the two channels.
std::uint8_t InterpolateChannel(std::uint8_t from, std::uint8_t to, double fraction) {
    const int difference = static_cast<int>(to) - static_cast<int>(from);
    return static_cast<std::uint8_t>(from + static_cast<int>(std::trunc(difference * fraction)));
}

} // namespace

void BasicRGBAColor::SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    red = r;
    green = g;
    blue = b;
    alpha = a;
}

bool BasicRGBAColor::GetInterpolatedValues(const BasicRGBAColor& from, const BasicRGBAColor& to,
                                           double fraction) {
    if (!(fraction >= 0.0 && fraction <= 1.0))
        return false;
    red = InterpolateChannel(from.red, to.red, fraction);
    green = InterpolateChannel(from.green, to.green, fraction);
    blue = InterpolateChannel(from.blue, to.blue, fraction);
    alpha = InterpolateChannel(from.alpha, to.alpha, fraction);
    return true;
}

} // namespace AnimationCore::DataTypes
