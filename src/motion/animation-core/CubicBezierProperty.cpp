#include "motion/animation-core/CubicBezierProperty.h"

#include "motion/animation-core/AnimationMaths.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace AnimationCore::Properties {

using DataTypes::PropertyCurvePoint;
using Utilities::CRationalTime;
using Utilities::FloatingPointCompare;

namespace {

constexpr double kUnsetLowerLimit = -1000000000.0;
constexpr double kUnsetUpperLimit = 1000000000.0;
constexpr double kHandleReach = 0.333;

PropertyCurvePoint CurvePoint(const CRationalTime& time, double value) {
    PropertyCurvePoint p;
    p.time = time;
    p.value = value;
    return p;
}

} // namespace

CubicBezierProperty::CubicBezierProperty() {
    SetSupportsKeyframes(true);
    SetIsTweenable(true);
    SetIsEditableAsGraph(true);
}

CubicBezierProperty::Point CubicBezierProperty::FlatPoint(double value) {
    Point p;
    p.previous.value = p.anchor.value = p.next.value = value;
    return p;
}

bool CubicBezierProperty::InterpolateHelper(const Keyframe& k1, const Keyframe& k2, const Time& t, Point& out,
                                            PropertyCurvePoint& newNext,
                                            PropertyCurvePoint& newPrevious) const {
    const Time t1 = k1.GetTime(), t2 = k2.GetTime();
    if (!(t > t1 && t < t2))
        return false;
    const Point& p1 = k1.Value();
    const Point& p2 = k2.Value();
    bool unused = false, nextIn = false, previousIn = false;
    p1.GetHandleStatus(unused, nextIn);
    p2.GetHandleStatus(previousIn, unused);
    if (nextIn && previousIn) {
        out.SetTimeScale(p1.anchor.time.GetScale());
        const double y1 = p1.anchor.value, y2 = p2.anchor.value;
        out.anchor.value = y1 + (y2 - y1) * (t - t1).GetTime() / (t2.GetTime() - t1.GetTime());
        out.anchor.time.SetValue(0);
        out.PullHandlesIn();
        newNext = p1.next;
        newPrevious = p2.previous;
        return true;
    }
    const PropertyCurvePoint c0 = CurvePoint(t1, p1.anchor.value);
    const PropertyCurvePoint c1 = CurvePoint(t1 + p1.next.time, p1.next.value);
    const PropertyCurvePoint c2 = CurvePoint(t2 + p2.previous.time, p2.previous.value);
    const PropertyCurvePoint c3 = CurvePoint(t2, p2.anchor.value);
    double u = 0.0;
    Utilities::FindBezierTimeAlongSpline(t.GetTime(), c0.time.GetTime(), 0, c1.time.GetTime(), 0,
                                         c2.time.GetTime(), 0, c3.time.GetTime(), 0, u);
    std::array<PropertyCurvePoint, 5> split;
    if (!Utilities::CalculatePointInSpline(c0, c1, c2, c3, u, split))
        return false;
    out.previous = split[0];
    out.anchor = split[1];
    out.next = split[2];
    out.anchor.time.SetValue(0);
    out.previous.time -= t;
    out.next.time -= t;
    newNext = split[3];
    newNext.time -= t1;
    newPrevious = split[4];
    newPrevious.time -= t2;
    return true;
}

bool CubicBezierProperty::InterpolateValue(const Keyframe& from, const Keyframe& to, const Time& t,
                                           Point& out) const {
    PropertyCurvePoint newNext, newPrevious;
    return InterpolateHelper(from, to, t, out, newNext, newPrevious);
}

void CubicBezierProperty::LegalizeValue(Point& value) const {
    double limit = 0.0;
    if (GetValidMinValue(limit) && value.anchor.value < limit)
        value.anchor.value = limit;
    if (GetValidMaxValue(limit) && value.anchor.value > limit)
        value.anchor.value = limit;
}

bool CubicBezierProperty::GetValidMinValue(double& out) const {
    Point p;
    return GetValidMinValue(p) ? (out = p.anchor.value, true) : false;
}

bool CubicBezierProperty::GetValidMaxValue(double& out) const {
    Point p;
    return GetValidMaxValue(p) ? (out = p.anchor.value, true) : false;
}

CubicBezierProperty::Time CubicBezierProperty::RunTimeThroughSpatialTimeMaps(const Time& t) const {
    Time r = t;
    if (m_internalTimeMaps.empty())
        return r;
    Keyframe at;
    if (t.TimeIsOnFrameBoundary() && m_keyframes.GetKeyframeAtTime(t, at) && !at.GetIsRoving())
        return r;
    const std::int64_t maps = static_cast<std::int64_t>(m_internalTimeMaps.size());
    std::int64_t next = -1, m = maps;
    for (std::uint32_t c = m_keyframes.Count(); c-- > 0;) {
        const Keyframe* k = m_keyframes.GetKeyframePtrByIndex(c);
        if (k->GetIsRoving())
            continue;
        if (k->GetTime() < t) {
            // More segments than maps happens while the path's maps are stale; the time then stays.
            if (next >= 0 && m >= 0 && m < maps) {
                const Time t0 = k->GetTime();
                const Time tn =
                    m_keyframes.GetKeyframePtrByIndex(static_cast<std::uint32_t>(next))->GetTime();
                const std::uint32_t scale =
                    GetCorePtr() != nullptr ? GetCorePtr()->GetTimeScale() : t.GetScale();
                Time mapped;
                m_internalTimeMaps[static_cast<std::size_t>(m)].GetPropertyTime(
                    t - t0, (tn - t0) + Utilities::GetFrameDuration(scale), mapped);
                r = t0 + mapped;
            }
            break;
        }
        if (k->GetTime() > t)
            next = c;
        --m;
    }
    return r;
}

bool CubicBezierProperty::InsertKeyframe(const Time& t) {
    Keyframe before, after;
    bool hasBefore = false, hasAfter = false;
    m_keyframes.GetKeyframesBeforeAndAfter(t, before, after, hasBefore, hasAfter);
    if (hasBefore && hasAfter) {
        Point p;
        PropertyCurvePoint newNext, newPrevious;
        if (!InterpolateHelper(before, after, t, p, newNext, newPrevious))
            return false;
        if (before.NextHandleIsIn())
            p.PullPrevHandleIn();
        if (after.PreviousHandleIsIn())
            p.PullNextHandleIn();
        if (!m_keyframes.AddKeyframe(p, t, false))
            return false;
        std::uint32_t i = 0;
        m_keyframes.GetKeyframeIndex(t, i);
        if (Keyframe* k = m_keyframes.GetKeyframePtrByIndex(i - 1))
            k->Value().next = newNext;
        if (Keyframe* k = m_keyframes.GetKeyframePtrByIndex(i + 1))
            k->Value().previous = newPrevious;
        NotifyCoreOfChanges();
        return true;
    }
    if (!hasBefore && !hasAfter)
        return false;
    if (!m_keyframes.AddKeyframe(hasBefore ? before.Value() : after.Value(), t, false))
        return false;
    NotifyCoreOfChanges();
    return true;
}

void CubicBezierProperty::EnforceHandleRestrictions() {
    const std::uint32_t n = m_keyframes.Count();
    for (std::uint32_t i = 0; i < n; ++i) {
        Keyframe* k = m_keyframes.GetKeyframePtrByIndex(i);
        Point& p = k->Value();
        const Point original = p;
        bool previousIn = false, nextIn = false;
        p.GetHandleStatus(previousIn, nextIn);
        const Time t = k->GetTime();
        if (i == 0 && !previousIn)
            p.previous = CurvePoint(Time(0, p.anchor.time.GetScale()), p.anchor.value);
        if (i == n - 1 && !nextIn)
            p.next = CurvePoint(Time(0, p.anchor.time.GetScale()), p.anchor.value);
        if (i > 0 && !previousIn) {
            if (p.previous.time.GetValue() > 0)
                p.previous.time.SetValue(0);
            const Time neighbour = m_keyframes.GetKeyframePtrByIndex(i - 1)->GetTime();
            if (t + p.previous.time < neighbour)
                p.previous.time = neighbour - t;
        }
        if (i + 1 < n && !nextIn) {
            if (p.next.time.GetValue() < 0)
                p.next.time.SetValue(0);
            const Time neighbour = m_keyframes.GetKeyframePtrByIndex(i + 1)->GetTime();
            if (t + p.next.time > neighbour)
                p.next.time = neighbour - t;
        }
        if (p != original)
            NotifyCoreOfChanges();
    }
}

bool CubicBezierProperty::GetKeyframeHandleStatus(const Time& t, bool& previousIn, bool& nextIn) const {
    Point p;
    if (!m_keyframes.GetKeyframeValue(t, p))
        return false;
    p.GetHandleStatus(previousIn, nextIn);
    return true;
}

void CubicBezierProperty::PullOut(std::uint32_t index, bool previous) {
    Keyframe* k = m_keyframes.GetKeyframePtrByIndex(index);
    if (previous) {
        const Time gap = k->GetTime() - m_keyframes.GetKeyframePtrByIndex(index - 1)->GetTime();
        k->Value().PullPrevHandleOut(gap * -kHandleReach);
    } else {
        const Time gap = m_keyframes.GetKeyframePtrByIndex(index + 1)->GetTime() - k->GetTime();
        k->Value().PullNextHandleOut(gap * kHandleReach);
    }
}

void CubicBezierProperty::PullKeyframeHandlesIn(const Time& t, bool previous, bool next) {
    std::uint32_t i = 0;
    if (!m_keyframes.GetKeyframeIndex(t, i))
        return;
    Point& p = m_keyframes.GetKeyframePtrByIndex(i)->Value();
    if (previous)
        p.PullPrevHandleIn();
    if (next)
        p.PullNextHandleIn();
    NotifyCoreOfChanges();
}

void CubicBezierProperty::PullKeyframeHandlesOut(const Time& t, bool previous, bool next) {
    std::uint32_t i = 0;
    if (!m_keyframes.GetKeyframeIndex(t, i))
        return;
    const Keyframe* k = m_keyframes.GetKeyframePtrByIndex(i);
    if (previous && i > 0 && k->PreviousHandleIsIn())
        PullOut(i, true);
    if (next && i + 1 < m_keyframes.Count() && k->NextHandleIsIn())
        PullOut(i, false);
    NotifyCoreOfChanges();
}

bool CubicBezierProperty::SetKeyframeHandleStatus(const Time& t, bool previousIn, bool nextIn) {
    std::uint32_t i = 0;
    if (!m_keyframes.GetKeyframeIndex(t, i))
        return false;
    Keyframe* k = m_keyframes.GetKeyframePtrByIndex(i);
    bool isPreviousIn = false, isNextIn = false;
    k->GetHandleStatus(isPreviousIn, isNextIn);
    if (i > 0 && previousIn != isPreviousIn) {
        if (previousIn)
            k->Value().PullPrevHandleIn();
        else
            PullOut(i, true);
    }
    if (i + 1 < m_keyframes.Count() && nextIn != isNextIn) {
        if (nextIn)
            k->Value().PullNextHandleIn();
        else
            PullOut(i, false);
    }
    NotifyCoreOfChanges();
    return true;
}

bool CubicBezierProperty::ToggleKeyframeHandles(const Time& t) {
    bool previousIn = false, nextIn = false;
    if (!KeyframeExistsAtTime(t, false) || !GetKeyframeHandleStatus(t, previousIn, nextIn))
        return false;
    const bool before = KeyframeExistsBeforeTime(t), after = KeyframeExistsAfterTime(t);
    if ((!before && nextIn) || (!after && previousIn) || (before && after && (previousIn || nextIn)))
        PullKeyframeHandlesOut(t, true, true);
    else
        PullKeyframeHandlesIn(t, true, true);
    NotifyCoreOfChanges();
    return true;
}

bool CubicBezierProperty::ScaleKeyframeTimes(Time factor) {
    if (!GetSupportsKeyframes() || factor.IsZero() || GetIsReadOnly())
        return false;
    for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i) {
        Keyframe* k = m_keyframes.GetKeyframePtrByIndex(i);
        bool previousIn = false, nextIn = false;
        k->GetHandleStatus(previousIn, nextIn);
        if (!previousIn)
            k->Value().previous.time *= factor;
        if (!nextIn)
            k->Value().next.time *= factor;
    }
    return CubicBezierPropertyBase::ScaleKeyframeTimes(factor);
}

bool CubicBezierProperty::ReverseKeyframes() {
    if (!CubicBezierPropertyBase::ReverseKeyframes())
        return false;
    for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i)
        m_keyframes.GetKeyframePtrByIndex(i)->Value().ReverseHandles();
    return true;
}

bool CubicBezierProperty::MoveKeyframes(const Time& start, const Time& end, const Time& offset,
                                        bool removeSource) {
    if (!CubicBezierPropertyBase::MoveKeyframes(start, end, offset, removeSource))
        return false;
    EnforceHandleRestrictions();
    return true;
}

void CubicBezierProperty::Reset(double value) {
    Core::CAnimationCore* core = GetCorePtr();
    if (core == nullptr || GetIsReadOnly())
        return;
    Point p = FlatPoint(value);
    p.SetTimeScale(core->GetTimeScale());
    CubicBezierPropertyBase::Reset(p);
}

void CubicBezierProperty::ScaleValues(double factor) {
    for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i)
        m_keyframes.GetKeyframePtrByIndex(i)->Value().ScaleValues(factor);
}

void CubicBezierProperty::OffsetValues(double delta) {
    for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i)
        m_keyframes.GetKeyframePtrByIndex(i)->Value().OffsetValues(delta);
}

void CubicBezierProperty::SelectKeyframes(const Time& start, const Time& end, double low, double high) {
    CubicBezierPropertyBase::SelectKeyframes(start, end, FlatPoint(low), FlatPoint(high));
}

bool CubicBezierProperty::GetSimpleValueAtTime(const Time& t, double& out, bool skipTimeMap) const {
    Point p;
    if (!GetValueAtTime(t, p, skipTimeMap))
        return false;
    out = p.anchor.value;
    return true;
}

bool CubicBezierProperty::SetSimpleValueAtTime(const Time& t, double value, bool onlyIfChanged) {
    if (GetIsReadOnly())
        return false;
    Point legal = FlatPoint(value);
    LegalizeValue(legal);
    const double v = legal.anchor.value;
    double current = 0.0;
    if (onlyIfChanged && GetSimpleValueAtTime(t, current, false) && FloatingPointCompare(current, v) == 0)
        return true;
    if (KeyframeExistsAtTime(t, false)) {
        Point p;
        if (!GetValueAtTime(t, p, false))
            return false;
        p.OffsetValues(v - p.anchor.value);
        SetValueAtTime(t, p, false);
        return true;
    }
    Keyframe before, after;
    bool hasBefore = false, hasAfter = false;
    m_keyframes.GetKeyframesBeforeAndAfter(t, before, after, hasBefore, hasAfter);
    if (!hasBefore)
        return false;
    if (hasAfter) {
        Point p;
        PropertyCurvePoint newNext, newPrevious;
        if (!InterpolateHelper(before, after, t, p, newNext, newPrevious))
            return false;
        p.OffsetValues(v - p.anchor.value);
        if (before.NextHandleIsIn() && after.PreviousHandleIsIn())
            p.PullHandlesIn();
        SetValueAtTime(t, p, false);
        Point beforePoint = before.Value(), afterPoint = after.Value();
        beforePoint.next = newNext;
        afterPoint.previous = newPrevious;
        SetValueAtTime(before.GetTime(), beforePoint, false);
        SetValueAtTime(after.GetTime(), afterPoint, false);
        return true;
    }
    Point p = before.Value();
    const std::uint32_t scale = before.GetTime().GetScale();
    p.previous.time = p.anchor.time = p.next.time = Time(0, scale);
    p.OffsetValues(v - p.anchor.value);
    SetValueAtTime(t, p, false);
    return true;
}

bool CubicBezierProperty::GetSimpleValues(const Time& start, const Time& end, const Time& step,
                                          std::vector<double>& out) const {
    out.clear();
    std::vector<Point> points;
    GetValues(start, end, step, points);
    for (const Point& p : points)
        out.push_back(p.anchor.value);
    return !out.empty();
}

bool CubicBezierProperty::GetSimpleValues(const Time& start, const Time& end, const Time& step,
                                          std::u16string& out) const {
    return GetValues(start, end, step, out);
}

bool CubicBezierProperty::IsSingleValue() const {
    if (!GetSupportsKeyframes() || m_keyframes.Count() <= 1)
        return true;
    const Point& first = m_keyframes.GetKeyframePtrByIndex(0)->Value();
    for (std::uint32_t i = 1; i < m_keyframes.Count(); ++i) {
        const Point& p = m_keyframes.GetKeyframePtrByIndex(i)->Value();
        if (FloatingPointCompare(p.previous.value, first.anchor.value) != 0 ||
            FloatingPointCompare(p.anchor.value, first.anchor.value) != 0 ||
            FloatingPointCompare(p.next.value, first.next.value) != 0)
            return false;
    }
    return true;
}

bool CubicBezierProperty::IsSimpleLinear(double& startValue, double& endValue) const {
    if (!GetSupportsKeyframes())
        return false;
    const std::uint32_t n = m_keyframes.Count();
    if (n == 1) {
        const Keyframe* k = m_keyframes.GetKeyframePtrByIndex(0);
        if (!k->NextHandleIsIn())
            return false;
        startValue = endValue = k->Value().anchor.value;
        return true;
    }
    if (n != 2)
        return false;
    const Keyframe* first = m_keyframes.GetKeyframePtrByIndex(0);
    const Keyframe* second = m_keyframes.GetKeyframePtrByIndex(1);
    if (!first->NextHandleIsIn() || !second->PreviousHandleIsIn())
        return false;
    startValue = first->Value().anchor.value;
    endValue = second->Value().anchor.value;
    return true;
}

bool CubicBezierProperty::GraphSpan(Time& span) const {
    const Core::CAnimationCore* core = GetCorePtr();
    if (core == nullptr)
        return false;
    span = core->GetDuration() - Utilities::GetFrameDuration(core->GetTimeScale());
    return span.GetTime() > 0.0;
}

bool CubicBezierProperty::GetGraphData(std::vector<double>& data) const {
    Time span;
    if (!GraphSpan(span))
        return false;
    data.clear();
    const double seconds = span.GetTime();
    const std::uint32_t n = m_keyframes.Count();
    for (std::uint32_t i = 0; i < n; ++i) {
        const Keyframe* k = m_keyframes.GetKeyframePtrByIndex(i);
        const Point& p = k->Value();
        const Time t = k->GetTime();
        if (i > 0)
            data.insert(data.end(), {(t + p.previous.time).GetTime() / seconds, p.previous.value});
        data.insert(data.end(), {t.GetTime() / seconds, p.anchor.value});
        if (i + 1 < n)
            data.insert(data.end(), {(t + p.next.time).GetTime() / seconds, p.next.value});
    }
    return n > 0 && data.size() == 6 * static_cast<std::size_t>(n) - 4;
}

bool CubicBezierProperty::SetGraphData(std::vector<double>& data, bool scaleToPercent) {
    Time span;
    if (GetIsReadOnly() || !GraphSpan(span))
        return false;
    if (data.size() % 2 != 0 || data.size() / 2 > UINT32_MAX ||
        !Utilities::IsValidNumberOfCubicBezierPoints(static_cast<std::uint32_t>(data.size() / 2)))
        return false;
    if (std::any_of(data.begin(), data.end(), [](double v) { return !std::isfinite(v); }))
        return false;
    double lo = kUnsetLowerLimit, hi = kUnsetUpperLimit;
    GetValidMinValue(lo);
    GetValidMaxValue(hi);
    if (!(lo < hi - 1e-8))
        return false;
    Reset(0.0);
    if (scaleToPercent) {
        std::vector<double> scratch;
        Utilities::ScaleCurvePointYValues(data, scratch, 100.0);
    }
    std::vector<double> r;
    Utilities::RescaleCurvePointData(data, r, lo, hi, false);
    const std::uint32_t scale = GetCorePtr()->GetTimeScale();
    const std::size_t n = (r.size() / 2 + 2) / 3;
    auto x = [&](std::size_t point) { return span * r[2 * point]; };
    auto y = [&](std::size_t point) { return r[2 * point + 1]; };
    auto relative = [&](std::size_t point, const Time& anchor) {
        return CurvePoint(x(point) - anchor, y(point));
    };

    const Time zero(0, scale);
    Point first;
    first.previous = first.anchor = CurvePoint(zero, y(0));
    first.next = CurvePoint(x(1), y(1));
    SetValueAtTime(zero, first, true);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        Time t = x(3 * k);
        Utilities::SnapTimeToFrameBoundry(t);
        Point p;
        p.previous = relative(3 * k - 1, t);
        p.anchor = CurvePoint(zero, y(3 * k));
        p.next = relative(3 * k + 1, t);
        if (!KeyframeExistsAtTime(t, false))
            AddKeyframe(t, p);
    }
    Time last = x(3 * n - 3);
    Utilities::SnapTimeToFrameBoundry(last);
    Point p;
    p.previous = relative(3 * n - 4, last);
    p.anchor = p.next = CurvePoint(zero, y(3 * n - 3));
    if (!KeyframeExistsAtTime(last, false))
        AddKeyframe(last, p);
    EnforceHandleRestrictions();
    NotifyCoreOfChanges();
    return true;
}

} // namespace AnimationCore::Properties
