#pragma once

#include <cmath>

inline double OrvexSqrt(double x) {
    return std::sqrt(x);
}
