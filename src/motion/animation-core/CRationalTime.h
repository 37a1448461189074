#pragma once

#include <cstdint>

namespace AnimationCore::Utilities {

// A time of the motion model: a count of units over a per-second scale. One frame is 1000 units.
class CRationalTime {
public:
    CRationalTime() = default;
    CRationalTime(std::int32_t value, std::uint32_t scale)
        : m_value(value), m_scale(scale == 0 ? 1 : scale) {}

    void SetToZero() {
        m_value = 0;
        m_scale = 1;
    }
    bool IsZero() const { return m_value == 0; }

    std::int32_t GetValue() const { return m_value; }
    std::uint32_t GetScale() const { return m_scale; }
    void SetValue(std::int32_t value) { m_value = value; }
    void SetScale(std::uint32_t scale) { m_scale = scale; }

    double GetTime() const; // [seconds]
    void GetTime(std::int32_t& frames, std::int32_t& thousandths) const;

    void RecalcValueForScale(std::uint32_t newScale);

    CRationalTime operator+(const CRationalTime& other) const;
    CRationalTime operator-(const CRationalTime& other) const;
    CRationalTime& operator+=(const CRationalTime& other);
    CRationalTime& operator-=(const CRationalTime& other);

    CRationalTime operator*(double factor) const;
    CRationalTime operator*(std::int32_t factor) const;
    CRationalTime& operator*=(std::int32_t factor);
    // Multiplies by `seconds` read as a number of seconds.
    CRationalTime& operator*=(const CRationalTime& seconds);
    // Divides by `divisor` read as a number of seconds; a zero divisor gives 0.
    CRationalTime operator/(const CRationalTime& divisor) const;
    CRationalTime& operator/=(const CRationalTime& divisor);

    bool operator==(const CRationalTime& other) const {
        return m_value == other.m_value && m_scale == other.m_scale;
    }
    bool operator!=(const CRationalTime& other) const { return !(*this == other); }
    bool operator<(const CRationalTime& other) const;
    bool operator>(const CRationalTime& other) const;
    bool operator<=(const CRationalTime& other) const { return *this == other || *this < other; }
    bool operator>=(const CRationalTime& other) const { return *this == other || *this > other; }

    bool TimeIsOnFrameBoundary() const { return static_cast<std::uint32_t>(m_value) % 1000 == 0; }

private:
    CRationalTime SumWith(const CRationalTime& other, bool subtract) const;

    std::int32_t m_value = 0;
    std::uint32_t m_scale = 1;
};

std::uint32_t GetTimeScaleMultiplier();
std::uint32_t GetTimeScaleForFrameRate(double fps);
double GetFrameRateForTimeScale(std::uint32_t scale);
CRationalTime GetFrameDuration(std::uint32_t scale);
CRationalTime ConvertTimeToRationalTime(double seconds, std::uint32_t scale);
CRationalTime ConvertFrameIndexToRationalTime(std::uint32_t index, double fps);
CRationalTime ConvertTotalFramesToRationalTime(std::uint32_t frames, std::uint32_t scale);
std::uint32_t ConvertTimeToFrameIndex(const CRationalTime& time);
std::uint32_t GetTotalFramesForDuration(const CRationalTime& duration);
bool DurationIsSingleFrame(const CRationalTime& duration);
void SnapTimeToFrameBoundry(CRationalTime& time);
double CalculatePercentBetweenTimes(const CRationalTime& start, const CRationalTime& end,
                                    const CRationalTime& t);
double GetNormalizedTimeForFrameTime(const CRationalTime& t, const CRationalTime& duration);
bool GetDurationScaleFactor(const CRationalTime& oldDuration, const CRationalTime& newDuration,
                            CRationalTime& factor);

} // namespace AnimationCore::Utilities
