#include "model/tweens/COrvexAnimationCore.h"

#include "motion/animation-core/AnimationMaths.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <cmath>
#include <cstdint>

namespace OrvexMotion {

using AnimationCore::Utilities::CRationalTime;
using AnimationCore::Utilities::FloatingPointSign;

namespace {

constexpr std::int64_t kFrameUnits = 1000;
// Directions are measured over a fiftieth of a frame, and probed for the start every tenth of a frame.
constexpr std::int64_t kLookBehindUnits = kFrameUnits / 50;
constexpr std::int64_t kProbeStride = 5;
// Beyond this many frames the look-behind grows, one step per hundred frames.
constexpr std::uint32_t kLookBehindFrames = 100;

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

bool Moved(const Point2& a, const Point2& b) {
    return FloatingPointSign(b.x - a.x) != 0 || FloatingPointSign(b.y - a.y) != 0;
}

// The direction of travel from a to b in degrees, with y growing downwards: right 0, down 90, up −90, left
// −180. Stored rotations depend on pi in single precision.
double Direction(const Point2& a, const Point2& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const int sx = FloatingPointSign(dx);
    const int sy = FloatingPointSign(dy);
    if (sx == 0)
        return sy > 0 ? 90.0 : (sy < 0 ? -90.0 : 0.0);
    if (sy == 0)
        return sx > 0 ? 0.0 : -180.0;
    const double a0 = std::atan(dy / dx) * 180.0 / AnimationCore::Utilities::kAnimationPi;
    if (sx > 0)
        return a0;
    return sy > 0 ? a0 + 180.0 : a0 - 180.0;
}

CRationalTime At(std::int64_t units, std::uint32_t scale) {
    return CRationalTime(static_cast<std::int32_t>(units), scale);
}

} // namespace

void COrvexAnimationCore::SetOrientToPath(bool on) {
    BezierProperty* rotation = GetRotationZProperty();
    if (rotation == nullptr)
        return;
    m_orientToPath = on;
    if (on) {
        rotation->SetIgnoreTimeMap(true);
        CalculateRotationForOrientToPath();
        return;
    }
    double start = 0.0;
    rotation->GetSimpleValueAtTime(GetZeroTime(), start, false);
    rotation->Reset(start);
    rotation->SetIgnoreTimeMap(false);
}

bool COrvexAnimationCore::RecalculateRotationforOrientToPath() {
    if (!m_orientToPath)
        return false;
    CalculateRotationForOrientToPath();
    return true;
}

void COrvexAnimationCore::CalculateRotationForOrientToPath() {
    BezierProperty* rotation = GetRotationZProperty();
    if (!m_orientToPath || rotation == nullptr)
        return;
    const std::uint32_t scale = GetTimeScale();
    // Computed in 64 bits so that no time wraps, whatever the duration.
    const std::int64_t duration = GetDuration().GetValue();
    std::int64_t step = kLookBehindUnits;

    rotation->SetIsReadOnly(false);
    rotation->SetIgnoreTimeMap(true);
    double r0 = 0.0;
    rotation->GetSimpleValueAtTime(GetZeroTime(), r0, false);
    rotation->Reset(r0);
    if (!HasPositionChanges())
        return;

    const auto position = [&](std::int64_t units, Point2& p) {
        return m_spatialPathManager.Get2DPosition(At(units, scale), p.x, p.y);
    };

    // The object starts facing its first movement, so that it does not jump when it sets off.
    Point2 p0;
    position(0, p0);
    double start = 0.0;
    for (std::int64_t t = step; t < duration; t += kProbeStride * step) {
        Point2 p;
        if (position(t, p) && Moved(p0, p)) {
            start = Direction(p0, p);
            break;
        }
    }
    const double offset = r0 - start;

    const std::uint32_t frames = AnimationCore::Utilities::GetTotalFramesForDuration(GetDuration());
    if (frames > kLookBehindFrames)
        step *= static_cast<std::int64_t>(frames / kLookBehindFrames + 1);

    const BezierProperty* x = GetXProperty();
    const BezierProperty* y = GetYProperty();
    const bool eased = x != nullptr && y != nullptr && x->IsUsingTimeMap() && y->IsUsingTimeMap();
    // An ease that runs both coordinates backwards there: the object keeps facing forwards.
    const auto runsBackwards = [&](std::int64_t from, std::int64_t to) {
        if (!eased)
            return false;
        CRationalTime xFrom, xTo, yFrom, yTo;
        x->GetTimeAsAffectedByTimeMap(At(from, scale), xFrom);
        x->GetTimeAsAffectedByTimeMap(At(to, scale), xTo);
        y->GetTimeAsAffectedByTimeMap(At(from, scale), yFrom);
        y->GetTimeAsAffectedByTimeMap(At(to, scale), yTo);
        return xFrom > xTo && yFrom > yTo;
    };

    double value = r0;
    for (std::int64_t t = kFrameUnits; t < duration; t += kFrameUnits) {
        Point2 a, b;
        if (position(t - step, a) && position(t, b) && Moved(a, b)) {
            double angle = Direction(a, b);
            if (runsBackwards(t - step, t))
                angle += angle < 0.0 ? 180.0 : -180.0;
            value = offset + angle;
        }
        rotation->SetSimpleValueAtTime(At(t, scale), value, false);
    }
}

} // namespace OrvexMotion
