#pragma once

#include <cstdint>

namespace AnimationCore::DataTypes {

// A colour with alpha; as one number it is 0xRRGGBBAA.
class BasicRGBAColor {
public:
    BasicRGBAColor() = default;
    BasicRGBAColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : red(r), green(g), blue(b), alpha(a) {}

    void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void SetToBlack() { SetColor(0, 0, 0, 255); }
    void SetToWhite() { SetColor(255, 255, 255, 255); }

    bool operator==(const BasicRGBAColor& other) const = default;

    // Sets this colour between two colours; false for a fraction outside [0, 1].
    bool GetInterpolatedValues(const BasicRGBAColor& from, const BasicRGBAColor& to, double fraction);

    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

} // namespace AnimationCore::DataTypes
