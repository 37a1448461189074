#pragma once

#include "motion/animation-core/CRationalTime.h"
#include "motion/animation-core/CubicBezierEasePoint.h"

#include <cstdint>
#include <deque>

namespace AnimationCore::Easing {

// An ease drawn as a chain of cubic segments over the unit square, mapping normalised time to progress.
class CustomEaseCurve {
public:
    CustomEaseCurve() { Reset(); }

    void Reset();
    bool SetCurve(const EasePoint* points, std::uint32_t count);
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_points.size()); }

    void AddPoint(const CubicBezierEasePoint& point);
    void AddPointAtIndex(std::uint32_t index, const CubicBezierEasePoint& point);
    bool AddPoint(double x, bool retracted);
    bool SetValue(double x, double y);
    void ChangePointTime(std::uint32_t index, double x);
    void SetPoint(std::uint32_t index, const CubicBezierEasePoint& point);
    bool GetPoint(std::uint32_t index, CubicBezierEasePoint& point) const;
    bool RemovePoint(std::uint32_t index);
    bool DeleteSelectedPoints();
    void RemoveDuplicatePoints();
    void ReorderPoints();
    void EnforceHandleRestrctions();
    void SetCustomPointHandleStatus(std::uint32_t index, bool prevIn, bool nextIn);
    void ToggleCustomPointHandles(std::uint32_t index);

    void SelectPoint(std::uint32_t index, bool selected);
    void SelectAllPoints(bool selected);
    void SelectPoints(double x1, double x2, double y1, double y2);
    std::uint32_t GetTotalSelectedPoints() const;
    bool GetXRangeOfPoints(double& minX, double& maxX, bool selectedOnly) const;

    bool BinarySearchHelper(double x, std::uint32_t& index) const;
    bool BinarySearchHelper2(double x, std::uint32_t& lo, std::uint32_t& hi, bool& atStart,
                             bool& onPoint) const;
    bool FindSpline(double x, CubicBezierEasePoint& first, CubicBezierEasePoint& second,
                    std::uint32_t& index) const;
    bool FindValueInSpline(double x, const CubicBezierEasePoint& first, const CubicBezierEasePoint& second,
                           double& y) const;
    bool GetValue(double x, double& y) const;
    bool FindPointBefore(double x, std::uint32_t& index) const;
    bool FindPointAfter(double x, std::uint32_t& index) const;
    void SnapPointsToFrameBoundaries(const Utilities::CRationalTime& duration);

private:
    static bool SortPointsCompareMethod(const CubicBezierEasePoint& a, const CubicBezierEasePoint& b);
    // Splits the segment holding x; the new point is not yet inserted.
    bool SplitAt(double x, std::uint32_t& index, CubicBezierEasePoint& point, bool retracted);

    std::deque<CubicBezierEasePoint> m_points;
};

} // namespace AnimationCore::Easing
