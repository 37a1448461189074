#pragma once

#include "motion/animation-core/CRationalTime.h"

namespace AnimationCore::DataTypes {

// One point of a value curve.
struct PropertyCurvePoint {
    Utilities::CRationalTime time;
    double value = 0.0;
};

} // namespace AnimationCore::DataTypes
