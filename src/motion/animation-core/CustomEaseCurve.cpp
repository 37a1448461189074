#include "motion/animation-core/CustomEaseCurve.h"

#include "motion/animation-core/AnimationMaths.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace AnimationCore::Easing {

using Utilities::FloatingPointCompare2;

namespace {

constexpr double kEaseTolerance = 1e-4;

bool Near(double a, double b) {
    return FloatingPointCompare2(a, b, kEaseTolerance) == 0;
}

EasePoint MakePoint(double x, double y) {
    EasePoint p;
    p.SetValues(x, y);
    return p;
}

} // namespace

void CustomEaseCurve::Reset() {
    CubicBezierEasePoint start, end;
    start.next.SetValues(0.25, 0.25);
    end.previous.SetValues(0.75, 0.75);
    end.anchor.SetValues(1.0, 1.0);
    end.next.SetValues(1.0, 1.0);
    m_points = {start, end};
}

bool CustomEaseCurve::SetCurve(const EasePoint* points, std::uint32_t count) {
    if (points == nullptr || !Utilities::IsValidNumberOfCubicBezierPoints(count))
        return false;
    m_points.clear();
    CubicBezierEasePoint first;
    first.previous = first.anchor = points[0];
    first.next = points[1];
    m_points.push_back(first);
    for (std::uint32_t k = 1; k <= (count - 4) / 3; ++k) {
        CubicBezierEasePoint inner;
        inner.previous = points[3 * k - 1];
        inner.anchor = points[3 * k];
        inner.next = points[3 * k + 1];
        m_points.push_back(inner);
    }
    CubicBezierEasePoint last;
    last.previous = points[count - 2];
    last.anchor = last.next = points[count - 1];
    m_points.push_back(last);
    for (CubicBezierEasePoint& p : m_points)
        p.ClampAnchor();
    return true;
}

void CustomEaseCurve::AddPoint(const CubicBezierEasePoint& point) {
    AddPointAtIndex(GetCount(), point);
}

void CustomEaseCurve::AddPointAtIndex(std::uint32_t index, const CubicBezierEasePoint& point) {
    CubicBezierEasePoint p = point;
    if (p.anchor.y < -1e-8)
        p.OffsetYValues(-p.anchor.y);
    else if (p.anchor.y > 1.0 + 1e-8)
        p.OffsetYValues(1.0 - p.anchor.y);
    const std::size_t at = std::min<std::size_t>(index, m_points.size());
    // Points read in curve order arrive at the end; they need no sort.
    const bool inOrder =
        at == m_points.size() && (m_points.empty() || !SortPointsCompareMethod(p, m_points.back()));
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), p);
    if (!inOrder)
        ReorderPoints();
}

bool CustomEaseCurve::SplitAt(double x, std::uint32_t& index, CubicBezierEasePoint& point, bool retracted) {
    CubicBezierEasePoint first, second;
    std::uint32_t i = 0;
    if (!FindSpline(x, first, second, i))
        return false;
    double s = 0.0;
    Utilities::FindBezierTimeAlongSpline(x, first.anchor.x, first.anchor.y, first.next.x, first.next.y,
                                         second.previous.x, second.previous.y, second.anchor.x,
                                         second.anchor.y, s);
    std::array<double, 10> split{};
    if (!Utilities::CalculatePointInSpline(s, first.anchor.x, first.anchor.y, first.next.x, first.next.y,
                                           second.previous.x, second.previous.y, second.anchor.x,
                                           second.anchor.y, split))
        return false;
    m_points[i].next = MakePoint(split[0], split[1]);
    m_points[i + 1].previous = MakePoint(split[8], split[9]);
    point = CubicBezierEasePoint();
    point.anchor = MakePoint(split[4], split[5]);
    if (retracted) {
        point.previous = point.next = point.anchor;
    } else {
        point.previous = MakePoint(split[2], split[3]);
        point.next = MakePoint(split[6], split[7]);
    }
    index = i + 1;
    return true;
}

bool CustomEaseCurve::AddPoint(double x, bool retracted) {
    std::uint32_t index = 0;
    CubicBezierEasePoint point;
    if (!SplitAt(x, index, point, retracted))
        return false;
    AddPointAtIndex(index, point);
    return true;
}

bool CustomEaseCurve::SetValue(double x, double y) {
    if (Near(x, 0.0))
        return false;
    std::uint32_t index = 0;
    if (BinarySearchHelper(x, index)) {
        m_points[index].OffsetYValues(y - m_points[index].anchor.y);
        return true;
    }
    CubicBezierEasePoint point;
    if (!SplitAt(x, index, point, false))
        return false;
    const double dy = y - point.anchor.y;
    point.previous.y += dy;
    point.anchor.y = y;
    point.next.y += dy;
    AddPointAtIndex(index, point);
    return true;
}

void CustomEaseCurve::ChangePointTime(std::uint32_t index, double x) {
    if (index >= GetCount())
        return;
    CubicBezierEasePoint& p = m_points[index];
    const double dx = x - p.anchor.x;
    p.previous.x += dx;
    p.anchor.x += dx;
    p.next.x += dx;
    p.ClampAnchor();
}

void CustomEaseCurve::SetPoint(std::uint32_t index, const CubicBezierEasePoint& point) {
    if (index >= GetCount())
        return;
    CubicBezierEasePoint p = point;
    // Points near the diagonal snap onto it.
    if (std::abs(p.anchor.x - p.anchor.y) < 0.06)
        p.OffsetYValues(p.anchor.x - p.anchor.y);
    if (index == 0 && !Near(p.anchor.y, 0.0)) {
        p.OffsetYValues(-p.anchor.y);
        p.PullPrevIn();
    }
    m_points[index] = p;
    ReorderPoints();
    EnforceHandleRestrctions();
}

bool CustomEaseCurve::GetPoint(std::uint32_t index, CubicBezierEasePoint& point) const {
    if (index >= GetCount())
        return false;
    point = m_points[index];
    return true;
}

bool CustomEaseCurve::RemovePoint(std::uint32_t index) {
    if (index >= GetCount())
        return false;
    m_points.erase(m_points.begin() + index);
    return true;
}

bool CustomEaseCurve::DeleteSelectedPoints() {
    if (GetCount() < 3)
        return false;
    bool erased = false;
    for (std::size_t i = m_points.size() - 1; i >= 1; --i) {
        if (m_points[i].selected) {
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
        }
    }
    return erased;
}

void CustomEaseCurve::RemoveDuplicatePoints() {
    for (std::size_t i = m_points.size(); i-- > 1;) {
        if (Near(m_points[i].anchor.x, m_points[i - 1].anchor.x))
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool CustomEaseCurve::SortPointsCompareMethod(const CubicBezierEasePoint& a, const CubicBezierEasePoint& b) {
    return a.anchor.x < b.anchor.x;
}

void CustomEaseCurve::ReorderPoints() {
    std::sort(m_points.begin(), m_points.end(), SortPointsCompareMethod);
}

void CustomEaseCurve::EnforceHandleRestrctions() {
    const std::size_t count = m_points.size();
    for (std::size_t i = 0; i < count; ++i) {
        CubicBezierEasePoint& p = m_points[i];
        p.ClampAnchor();
        if (FloatingPointCompare2(p.previous.x, p.anchor.x, kEaseTolerance) > 0)
            p.previous.x = p.anchor.x;
        if (FloatingPointCompare2(p.next.x, p.anchor.x, kEaseTolerance) < 0)
            p.next.x = p.anchor.x;
        if (i > 0 && FloatingPointCompare2(p.previous.x, m_points[i - 1].anchor.x, kEaseTolerance) < 0)
            p.previous.x = m_points[i - 1].anchor.x;
        if (i + 1 < count && FloatingPointCompare2(p.next.x, m_points[i + 1].anchor.x, kEaseTolerance) > 0)
            p.next.x = m_points[i + 1].anchor.x;
    }
}

void CustomEaseCurve::SetCustomPointHandleStatus(std::uint32_t index, bool prevIn, bool nextIn) {
    if (index >= GetCount() || GetCount() < 2)
        return;
    CubicBezierEasePoint& p = m_points[index];
    if (prevIn)
        p.PullPrevIn();
    else if (p.PrevIsIn() && index > 0)
        p.previous = MakePoint(p.anchor.x + (m_points[index - 1].anchor.x - p.anchor.x) / 3.0, p.anchor.y);
    if (nextIn)
        p.PullNextIn();
    else if (p.NextIsIn() && index + 1 < GetCount())
        p.next = MakePoint(p.anchor.x + (m_points[index + 1].anchor.x - p.anchor.x) / 3.0, p.anchor.y);
    EnforceHandleRestrctions();
}

void CustomEaseCurve::ToggleCustomPointHandles(std::uint32_t index) {
    if (index >= GetCount())
        return;
    CubicBezierEasePoint& p = m_points[index];
    if (index > 0) {
        if (p.PrevIsIn())
            p.previous =
                MakePoint(p.anchor.x + (m_points[index - 1].anchor.x - p.anchor.x) / 3.0, p.anchor.y);
        else
            p.PullPrevIn();
    }
    if (index + 1 < GetCount()) {
        if (p.NextIsIn())
            p.next = MakePoint(p.anchor.x + (m_points[index + 1].anchor.x - p.anchor.x) / 3.0, p.anchor.y);
        else
            p.PullNextIn();
    }
    EnforceHandleRestrctions();
}

void CustomEaseCurve::SelectPoint(std::uint32_t index, bool selected) {
    if (index < GetCount())
        m_points[index].selected = selected;
}

void CustomEaseCurve::SelectAllPoints(bool selected) {
    for (CubicBezierEasePoint& p : m_points)
        p.selected = selected;
}

void CustomEaseCurve::SelectPoints(double x1, double x2, double y1, double y2) {
    for (CubicBezierEasePoint& p : m_points)
        if (p.PointLiesInRange(x1, x2, y1, y2))
            p.selected = true;
}

std::uint32_t CustomEaseCurve::GetTotalSelectedPoints() const {
    return static_cast<std::uint32_t>(std::count_if(
        m_points.begin(), m_points.end(), [](const CubicBezierEasePoint& p) { return p.selected; }));
}

bool CustomEaseCurve::GetXRangeOfPoints(double& minX, double& maxX, bool selectedOnly) const {
    if (!selectedOnly) {
        minX = 0.0;
        maxX = 1.0;
        return true;
    }
    bool any = false;
    for (const CubicBezierEasePoint& p : m_points) {
        if (!p.selected)
            continue;
        if (!any)
            minX = p.anchor.x;
        maxX = p.anchor.x;
        any = true;
    }
    return any;
}

bool CustomEaseCurve::BinarySearchHelper(double x, std::uint32_t& index) const {
    if (m_points.empty())
        return false;
    if (Near(x, 0.0)) {
        index = 0;
        return true;
    }
    if (Near(x, 1.0)) {
        index = GetCount() - 1;
        return true;
    }
    std::int64_t lo = 0, hi = static_cast<std::int64_t>(m_points.size()) - 1;
    while (lo <= hi) {
        const std::int64_t mid = (lo + hi) / 2;
        const int c =
            FloatingPointCompare2(m_points[static_cast<std::size_t>(mid)].anchor.x, x, kEaseTolerance);
        if (c == 0) {
            index = static_cast<std::uint32_t>(mid);
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

bool CustomEaseCurve::BinarySearchHelper2(double x, std::uint32_t& lo, std::uint32_t& hi, bool& atStart,
                                          bool& onPoint) const {
    atStart = false;
    onPoint = false;
    const std::uint32_t count = GetCount();
    if (count < 2)
        return false;
    if (Near(x, 0.0)) {
        lo = 0;
        hi = 1;
        atStart = true;
        return true;
    }
    if (Near(x, 1.0)) {
        lo = count - 2;
        hi = count - 1;
        onPoint = true;
        return true;
    }
    if (FloatingPointCompare2(x, m_points.front().anchor.x, kEaseTolerance) <= 0 ||
        FloatingPointCompare2(x, m_points.back().anchor.x, kEaseTolerance) > 0)
        return false;
    lo = 0;
    hi = count - 1;
    while (hi - lo > 1) {
        const std::uint32_t mid = (lo + hi) / 2;
        const int c = FloatingPointCompare2(m_points[mid].anchor.x, x, kEaseTolerance);
        if (c > 0) {
            hi = mid;
        } else if (c == 0) {
            hi = mid;
            onPoint = true;
        } else {
            lo = mid;
        }
    }
    return true;
}

bool CustomEaseCurve::FindSpline(double x, CubicBezierEasePoint& first, CubicBezierEasePoint& second,
                                 std::uint32_t& index) const {
    std::uint32_t lo = 0, hi = 0;
    bool atStart = false, onPoint = false;
    if (!BinarySearchHelper2(x, lo, hi, atStart, onPoint))
        return false;
    first = m_points[lo];
    second = m_points[hi];
    index = lo;
    return true;
}

bool CustomEaseCurve::FindValueInSpline(double x, const CubicBezierEasePoint& first,
                                        const CubicBezierEasePoint& second, double& y) const {
    double s = 0.0;
    Utilities::FindBezierTimeAlongSpline(x, first.anchor.x, first.anchor.y, first.next.x, first.next.y,
                                         second.previous.x, second.previous.y, second.anchor.x,
                                         second.anchor.y, s);
    return Utilities::CalculatePointInSpline(s, first.anchor.x, first.anchor.y, first.next.x, first.next.y,
                                             second.previous.x, second.previous.y, second.anchor.x,
                                             second.anchor.y, y);
}

bool CustomEaseCurve::GetValue(double x, double& y) const {
    CubicBezierEasePoint first, second;
    std::uint32_t index = 0;
    if (!FindSpline(x, first, second, index))
        return false;
    double value = 0.0;
    if (Near(x, first.anchor.x))
        value = first.anchor.y;
    else if (Near(x, second.anchor.x))
        value = second.anchor.y;
    else if (!FindValueInSpline(x, first, second, value))
        return false;
    if (Utilities::FloatingPointSign(value) < 0)
        value = 0.0;
    else if (Utilities::FloatingPointCompare(value, 1.0) > 0)
        value = 1.0;
    y = value;
    return true;
}

bool CustomEaseCurve::FindPointBefore(double x, std::uint32_t& index) const {
    std::uint32_t lo = 0, hi = 0;
    bool atStart = false, onPoint = false;
    if (!BinarySearchHelper2(x, lo, hi, atStart, onPoint) || atStart)
        return false;
    index = lo;
    return true;
}

bool CustomEaseCurve::FindPointAfter(double x, std::uint32_t& index) const {
    std::uint32_t lo = 0, hi = 0;
    bool atStart = false, onPoint = false;
    if (!BinarySearchHelper2(x, lo, hi, atStart, onPoint))
        return false;
    if (onPoint) {
        if (hi + 1 >= GetCount())
            return false;
        ++hi;
    }
    index = hi;
    return true;
}

void CustomEaseCurve::SnapPointsToFrameBoundaries(const Utilities::CRationalTime& duration) {
    const Utilities::CRationalTime span =
        duration - Utilities::CRationalTime(Utilities::GetTimeScaleMultiplier(), duration.GetScale());
    bool moved = false;
    for (std::uint32_t i = 1; i + 1 < GetCount(); ++i) {
        const Utilities::CRationalTime time =
            Utilities::ConvertTimeToRationalTime(m_points[i].anchor.x * span.GetTime(), duration.GetScale());
        Utilities::CRationalTime snapped = time;
        Utilities::SnapTimeToFrameBoundry(snapped);
        if (snapped != time) {
            ChangePointTime(i, Utilities::GetNormalizedTimeForFrameTime(snapped, duration));
            moved = true;
        }
    }
    if (moved) {
        ReorderPoints();
        RemoveDuplicatePoints();
        EnforceHandleRestrctions();
    }
}

} // namespace AnimationCore::Easing
