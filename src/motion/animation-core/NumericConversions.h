#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace AnimationCore::Utilities {

// Doubles reach 32-bit fields from files and user edits; NaN becomes 0 and everything else saturates,
// since an out-of-range conversion would be undefined.
inline std::int32_t SaturateToInt32(double x) {
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);
}

inline std::uint32_t SaturateToUInt32(double x) {
    if (std::isnan(x) || x <= 0.0)
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(x);
}

// Wrapping 32-bit arithmetic without signed overflow.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace AnimationCore::Utilities
