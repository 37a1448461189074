#include "motion/animation-core/CRationalTime.h"

#include "motion/animation-core/NumericConversions.h"

#include <algorithm>
#include <cmath>

namespace AnimationCore::Utilities {

namespace {

constexpr std::uint32_t kTimeScaleMultiplier = 1000;
constexpr double kTimeTolerance = 1e-8; // [seconds]

} // namespace

double CRationalTime::GetTime() const {
    if (m_scale == 0)
        return 0.0;
    return static_cast<double>(m_value) / static_cast<double>(m_scale);
}

void CRationalTime::GetTime(std::int32_t& frames, std::int32_t& thousandths) const {
    if (m_value == 0 || m_scale == 0) {
        frames = 0;
        thousandths = 0;
        return;
    }
    const std::uint32_t units = static_cast<std::uint32_t>(m_value);
    frames = static_cast<std::int32_t>(units / kTimeScaleMultiplier);
    thousandths = static_cast<std::int32_t>(units % kTimeScaleMultiplier);
}

void CRationalTime::RecalcValueForScale(std::uint32_t newScale) {
    if (newScale == 0 || newScale == m_scale)
        return;
    if (m_value == 0 || m_scale == 0) {
        // A scale of 0 reads as 0 seconds.
        m_value = 0;
        m_scale = newScale;
        return;
    }
    if (m_scale % newScale == 0) {
        m_value = static_cast<std::int32_t>(static_cast<std::int64_t>(m_value) / (m_scale / newScale));
    } else {
        const double ratio = static_cast<double>(m_scale) / static_cast<double>(newScale);
        m_value = SaturateToInt32(std::trunc(static_cast<double>(m_value) / ratio));
    }
    m_scale = newScale;
}

CRationalTime CRationalTime::SumWith(const CRationalTime& other, bool subtract) const {
    CRationalTime result;
    if (m_scale == 0 || other.m_scale == 0)
        return result;
    if (m_scale == other.m_scale) {
        result.m_value = subtract ? WrapSub(m_value, other.m_value) : WrapAdd(m_value, other.m_value);
        result.m_scale = m_scale;
        return result;
    }
    // Cross products over the product of the scales, then back to this scale; meaningful while they fit.
    const std::int32_t left = WrapMul(m_value, static_cast<std::int32_t>(other.m_scale));
    const std::int32_t right = WrapMul(other.m_value, static_cast<std::int32_t>(m_scale));
    const std::uint32_t commonScale = m_scale * other.m_scale;
    if (commonScale == 0) {
        result.m_scale = m_scale;
        return result;
    }
    result.m_value = subtract ? WrapSub(left, right) : WrapAdd(left, right);
    result.m_scale = commonScale;
    result.RecalcValueForScale(m_scale);
    return result;
}

CRationalTime CRationalTime::operator+(const CRationalTime& other) const {
    return SumWith(other, false);
}

CRationalTime CRationalTime::operator-(const CRationalTime& other) const {
    return SumWith(other, true);
}

CRationalTime& CRationalTime::operator+=(const CRationalTime& other) {
    return *this = *this + other;
}

CRationalTime& CRationalTime::operator-=(const CRationalTime& other) {
    return *this = *this - other;
}

CRationalTime CRationalTime::operator*(double factor) const {
    return CRationalTime(SaturateToInt32(std::trunc(static_cast<double>(m_value) * factor + 0.5)), m_scale);
}

CRationalTime CRationalTime::operator*(std::int32_t factor) const {
    return CRationalTime(WrapMul(m_value, factor), m_scale);
}

CRationalTime& CRationalTime::operator*=(std::int32_t factor) {
    return *this = *this * factor;
}

CRationalTime& CRationalTime::operator*=(const CRationalTime& seconds) {
    std::int32_t value = 0;
    if (seconds.m_scale != 0)
        value =
            SaturateToInt32(std::trunc(static_cast<double>(m_value) * static_cast<double>(seconds.m_value) /
                                       static_cast<double>(seconds.m_scale)));
    return *this = CRationalTime(value, m_scale);
}

CRationalTime CRationalTime::operator/(const CRationalTime& divisor) const {
    std::int32_t value = 0;
    if (divisor.m_value != 0)
        value =
            SaturateToInt32(std::trunc(static_cast<double>(m_value) * static_cast<double>(divisor.m_scale) /
                                       static_cast<double>(divisor.m_value)));
    return CRationalTime(value, m_scale);
}

CRationalTime& CRationalTime::operator/=(const CRationalTime& divisor) {
    return *this = *this / divisor;
}

bool CRationalTime::operator<(const CRationalTime& other) const {
    return GetTime() - other.GetTime() < -kTimeTolerance;
}

bool CRationalTime::operator>(const CRationalTime& other) const {
    return GetTime() - other.GetTime() > kTimeTolerance;
}

std::uint32_t GetTimeScaleMultiplier() {
    return kTimeScaleMultiplier;
}

std::uint32_t GetTimeScaleForFrameRate(double fps) {
    if (fps < -1e-8)
        return 1;
    return SaturateToUInt32(std::trunc(fps * kTimeScaleMultiplier));
}

double GetFrameRateForTimeScale(std::uint32_t scale) {
    return static_cast<double>(scale) / static_cast<double>(kTimeScaleMultiplier);
}

CRationalTime GetFrameDuration(std::uint32_t scale) {
    return CRationalTime(kTimeScaleMultiplier, scale);
}

CRationalTime ConvertTimeToRationalTime(double seconds, std::uint32_t scale) {
    if (scale == 0)
        return CRationalTime();
    const std::uint32_t units = SaturateToUInt32(std::trunc(seconds * static_cast<double>(scale)));
    return CRationalTime(static_cast<std::int32_t>(units), scale);
}

CRationalTime ConvertFrameIndexToRationalTime(std::uint32_t index, double fps) {
    return CRationalTime(static_cast<std::int32_t>(index * kTimeScaleMultiplier),
                         GetTimeScaleForFrameRate(fps));
}

CRationalTime ConvertTotalFramesToRationalTime(std::uint32_t frames, std::uint32_t scale) {
    if (scale == 0)
        return CRationalTime();
    return CRationalTime(static_cast<std::int32_t>(frames * kTimeScaleMultiplier), scale);
}

std::uint32_t ConvertTimeToFrameIndex(const CRationalTime& time) {
    return static_cast<std::uint32_t>(time.GetValue()) / kTimeScaleMultiplier;
}

std::uint32_t GetTotalFramesForDuration(const CRationalTime& duration) {
    // A negative duration has no frames (rather than four million of them).
    if (duration.GetValue() <= 0 || duration.GetScale() == 0)
        return 0;
    return static_cast<std::uint32_t>(duration.GetValue()) / kTimeScaleMultiplier;
}

bool DurationIsSingleFrame(const CRationalTime& duration) {
    return duration.GetValue() == static_cast<std::int32_t>(kTimeScaleMultiplier);
}

void SnapTimeToFrameBoundry(CRationalTime& time) {
    if (time.GetValue() == 0 || time.GetScale() == 0)
        return;
    const double frames =
        static_cast<double>(static_cast<std::uint32_t>(time.GetValue())) / kTimeScaleMultiplier;
    const std::uint32_t snapped = static_cast<std::uint32_t>(std::trunc(frames + 0.5)) * kTimeScaleMultiplier;
    time.SetValue(static_cast<std::int32_t>(snapped));
}

double CalculatePercentBetweenTimes(const CRationalTime& start, const CRationalTime& end,
                                    const CRationalTime& t) {
    double r = 0.0;
    if (end > start && t >= start && t <= end)
        r = ((t - start) / (end - start)).GetTime();
    return std::clamp(r, 0.0, 1.0);
}

double GetNormalizedTimeForFrameTime(const CRationalTime& t, const CRationalTime& duration) {
    if (t.IsZero() || duration.IsZero() || !(t < duration))
        return 0.0;
    const CRationalTime lastFrameStart = duration - CRationalTime(kTimeScaleMultiplier, duration.GetScale());
    return t.GetTime() / lastFrameStart.GetTime();
}

bool GetDurationScaleFactor(const CRationalTime& oldDuration, const CRationalTime& newDuration,
                            CRationalTime& factor) {
    if (oldDuration.IsZero() || newDuration.IsZero() || oldDuration.GetScale() != newDuration.GetScale())
        return false;
    const CRationalTime frame(kTimeScaleMultiplier, oldDuration.GetScale());
    const CRationalTime oldSpan = oldDuration - frame;
    // A one-frame duration has no span to stretch.
    if (oldSpan.IsZero())
        return false;
    factor = (newDuration - frame) / oldSpan;
    return true;
}

} // namespace AnimationCore::Utilities
