#include "model/tweens/COrvexAnimationCore.h"

#include "motion/animation-core/AnimationMaths.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <algorithm>
#include <cstdint>

namespace OrvexMotion {

using AnimationCore::Utilities::CRationalTime;
using AnimationCore::Utilities::FloatingPointSign;

namespace {

constexpr std::int32_t kNewPathStep =
    10; // [time units] between the points of a new path, a hundredth of a frame

Orvex3DPathPoint Widen(const Orvex2DPathPoint& p) {
    return {p.prevX, p.prevY, p.anchorX, p.anchorY, p.nextX, p.nextY};
}

std::vector<Orvex3DPathPoint> Widen(const std::vector<Orvex2DPathPoint>& points) {
    std::vector<Orvex3DPathPoint> wide;
    wide.reserve(points.size());
    for (const Orvex2DPathPoint& p : points)
        wide.push_back(Widen(p));
    return wide;
}

// Coordinate c (0 x, 1 y, 2 z) of a record as a keyframe value with retracted handle times.
AnimationCore::DataTypes::CubicBezierPoint KeyframeValue(const Orvex3DPathPoint& p, int c,
                                                         std::uint32_t scale) {
    const double prev[3] = {p.prevX, p.prevY, p.prevZ};
    const double anchor[3] = {p.anchorX, p.anchorY, p.anchorZ};
    const double next[3] = {p.nextX, p.nextY, p.nextZ};
    AnimationCore::DataTypes::CubicBezierPoint value;
    value.previous.value = prev[c];
    value.anchor.value = anchor[c];
    value.next.value = next[c];
    value.SetTimeScale(scale);
    return value;
}

} // namespace

std::uint32_t COrvexAnimationCore::GetTotalPathBezierPoints() const {
    return m_spatialPathManager.GetTotalPathBezierPoints();
}

bool COrvexAnimationCore::Get2DBezierPointData(std::uint32_t index, double& prevX, double& prevY,
                                               double& anchorX, double& anchorY, double& nextX,
                                               double& nextY) const {
    return m_spatialPathManager.Get2DBezierPointData(index, prevX, prevY, anchorX, anchorY, nextX, nextY);
}

bool COrvexAnimationCore::Get3DBezierPointData(std::uint32_t index, double& prevX, double& prevY,
                                               double& prevZ, double& anchorX, double& anchorY,
                                               double& anchorZ, double& nextX, double& nextY,
                                               double& nextZ) const {
    return m_spatialPathManager.Get3DBezierPointData(index, prevX, prevY, prevZ, anchorX, anchorY, anchorZ,
                                                     nextX, nextY, nextZ);
}

bool COrvexAnimationCore::Set2DBezierPointData(std::uint32_t index, double prevX, double prevY,
                                               double anchorX, double anchorY, double nextX, double nextY) {
    const bool written =
        m_spatialPathManager.Set2DBezierPointData(index, prevX, prevY, anchorX, anchorY, nextX, nextY);
    CalculateRotationForOrientToPath();
    return written;
}

bool COrvexAnimationCore::Set3DBezierPointData(std::uint32_t index, double prevX, double prevY, double prevZ,
                                               double anchorX, double anchorY, double anchorZ, double nextX,
                                               double nextY, double nextZ) {
    const bool written = m_spatialPathManager.Set3DBezierPointData(index, prevX, prevY, prevZ, anchorX,
                                                                   anchorY, anchorZ, nextX, nextY, nextZ);
    CalculateRotationForOrientToPath();
    return written;
}

bool COrvexAnimationCore::RemoveBezierPoint(std::uint32_t index) {
    const bool removed = m_spatialPathManager.RemoveBezierPoint(index);
    CalculateRotationForOrientToPath();
    return removed;
}

void COrvexAnimationCore::ClearBezierPath() {
    m_spatialPathManager.ClearBezierPath();
    CalculateRotationForOrientToPath();
}

bool COrvexAnimationCore::SetPathKeyframeValues(BezierProperty* property, std::uint32_t index, const Time& t,
                                                const BezierPoint* value, Time& newTime) {
    const bool set = m_spatialPathManager.SetPathKeyframeValues(property, index, t, value, newTime);
    CalculateRotationForOrientToPath();
    return set;
}

bool COrvexAnimationCore::OffsetPathPoints(double dx, double dy, double dz, bool skipFirst) {
    return m_spatialPathManager.OffsetPathPoints(dx, dy, dz, skipFirst);
}

bool COrvexAnimationCore::OffsetPathPointsInRange(double dx, double dy, double dz, std::uint32_t first,
                                                  std::uint32_t last) {
    const bool moved = m_spatialPathManager.OffsetPathPointsInRange(dx, dy, dz, first, last);
    CalculateRotationForOrientToPath();
    return moved;
}

bool COrvexAnimationCore::ReverseMotionPath() {
    if (GetXProperty() == nullptr || GetYProperty() == nullptr || !PropertyIsSpatial(GetXProperty()))
        return false;
    m_spatialPathManager.ReverseMotionPath();
    return true;
}

bool COrvexAnimationCore::GetPathKeyframeRovingStatus(std::uint32_t index) const {
    return m_spatialPathManager.GetPathKeyframeRovingStatus(index);
}

bool COrvexAnimationCore::SetPathKeyframeRovingStatus(std::uint32_t index, bool roving) {
    const bool set = m_spatialPathManager.SetPathKeyframeRovingStatus(index, roving);
    CalculateRotationForOrientToPath();
    return set;
}

bool COrvexAnimationCore::SetPathKeyframeRovingStatus(const Time& t, bool roving) {
    const bool set = m_spatialPathManager.SetPathKeyframeRovingStatus(t, roving);
    if (set)
        RecalcRovingKeyframeTimes();
    CalculateRotationForOrientToPath();
    return set;
}

void COrvexAnimationCore::SetPathKeyframesRovingStatus(bool roving) {
    m_spatialPathManager.SetPathKeyframesRovingStatus(roving);
    CalculateRotationForOrientToPath();
}

void COrvexAnimationCore::SelectPathKeyframes(const Time& start, const Time& end, double low, double high) {
    m_spatialPathManager.SelectPathKeyframes(start, end, low, high);
}

void COrvexAnimationCore::SelectAllPathKeyframes(bool select) {
    m_spatialPathManager.SelectAllPathKeyframes(select);
}

void COrvexAnimationCore::SelectPathKeyframeAtTime(const Time& t, bool select) {
    m_spatialPathManager.SelectPathKeyframeAtTime(t, select);
}

void COrvexAnimationCore::RemoveSelectedPathKeyframes() {
    m_spatialPathManager.RemoveSelectedKeyframes();
}

void COrvexAnimationCore::BeginBatchSpatialPathChange() {
    m_spatialPathManager.SetBatchMode(true);
}

void COrvexAnimationCore::EndBatchSpatialPathChange() {
    m_spatialPathManager.SetBatchMode(false);
    ValidatePathKeyframes();
    RecalcRovingKeyframeTimes();
}

void COrvexAnimationCore::ForceRecalcOfRovingKeyframes() {
    RecalcRovingKeyframeTimes();
}

void COrvexAnimationCore::RecalcRovingKeyframeTimes() {
    m_spatialPathManager.RecalcRovingKeyframeTimes();
}

void COrvexAnimationCore::RecalcSpatialPathTimeMaps() {
    m_spatialPathManager.RecalcSpatialPathTimeMaps();
}

void COrvexAnimationCore::ValidatePathKeyframes() {
    m_spatialPathManager.ValidatePathKeyframes();
}

bool COrvexAnimationCore::PropertyIsSpatial(const PropertyBase* property) const {
    return m_spatialPathManager.PropertyIsSpatial(property);
}

void COrvexAnimationCore::SetNew2DBezierPath(const std::vector<Orvex2DPathPoint>& points) {
    if (!Has3DProperties())
        ReplaceBezierPath(Widen(points), false);
}

void COrvexAnimationCore::SetNew3DBezierPath(const std::vector<Orvex3DPathPoint>& points) {
    if (Has3DProperties())
        ReplaceBezierPath(points, true);
}

void COrvexAnimationCore::ReplaceBezierPath(const std::vector<Orvex3DPathPoint>& records, bool threeD) {
    // An empty list leaves the path as it is.
    if (records.empty())
        return;
    std::vector<BezierProperty*> props = {GetXProperty(), GetYProperty()};
    if (threeD)
        props.push_back(GetZProperty());
    if (std::find(props.begin(), props.end(), nullptr) != props.end())
        return;
    m_spatialPathManager.SetBatchMode(true);
    m_spatialPathManager.ClearBezierPath();

    const Orvex3DPathPoint& first = records.front();
    const bool offset = FloatingPointSign(first.anchorX) != 0 || FloatingPointSign(first.anchorY) != 0 ||
                        (threeD && FloatingPointSign(first.anchorZ) != 0);
    const double ox = offset ? first.anchorX : 0.0;
    const double oy = offset ? first.anchorY : 0.0;
    const double oz = offset && threeD ? first.anchorZ : 0.0;
    const auto shifted = [&](const Orvex3DPathPoint& p) {
        Orvex3DPathPoint s = p;
        s.prevX -= ox, s.anchorX -= ox, s.nextX -= ox;
        s.prevY -= oy, s.anchorY -= oy, s.nextY -= oy;
        s.prevZ -= oz, s.anchorZ -= oz, s.nextZ -= oz;
        return s;
    };

    const Orvex3DPathPoint origin = shifted(first);
    const bool curvedStart =
        FloatingPointSign(origin.prevX) != 0 || FloatingPointSign(origin.prevY) != 0 ||
        FloatingPointSign(origin.nextX) != 0 || FloatingPointSign(origin.nextY) != 0 ||
        (threeD && (FloatingPointSign(origin.prevZ) != 0 || FloatingPointSign(origin.nextZ) != 0));
    if (curvedStart) {
        const bool written =
            threeD ? m_spatialPathManager.Set3DBezierPointData(0, origin.prevX, origin.prevY, origin.prevZ,
                                                               origin.anchorX, origin.anchorY, origin.anchorZ,
                                                               origin.nextX, origin.nextY, origin.nextZ)
                   : m_spatialPathManager.Set2DBezierPointData(0, origin.prevX, origin.prevY, origin.anchorX,
                                                               origin.anchorY, origin.nextX, origin.nextY);
        if (!written) {
            m_spatialPathManager.ClearBezierPath();
            m_spatialPathManager.SetBatchMode(false);
            return;
        }
    }

    // Inner points start a step apart and end on the last frame; keep only as many as fit after zero time.
    const std::uint32_t scale = GetTimeScale();
    const std::int64_t last = static_cast<std::int64_t>(LastFrameTime().GetValue());
    const std::int64_t fitting = last > 0 ? last / kNewPathStep + 1 : 1;
    const std::size_t n = records.size();
    const std::size_t kept =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), fitting));
    for (std::size_t j = 1; j < kept; ++j) {
        const std::int64_t t = last - static_cast<std::int64_t>(kept - 1 - j) * kNewPathStep;
        const CRationalTime time(static_cast<std::int32_t>(t), scale);
        const Orvex3DPathPoint record = shifted(records[j]);
        for (std::size_t c = 0; c < props.size(); ++c)
            props[c]->AddKeyframe(time, KeyframeValue(record, static_cast<int>(c), scale));
    }
    if (n - 1 < props.front()->GetTotalKeyframes() && last >= 0)
        for (BezierProperty* p : props)
            p->SetKeyframeTime(static_cast<std::uint32_t>(n - 1),
                               CRationalTime(static_cast<std::int32_t>(last), scale), true, true);
    const std::size_t count = GetTotalPathBezierPoints();
    for (std::size_t i = 1; i + 1 < n && i + 1 < count; ++i)
        m_spatialPathManager.SetPathKeyframeRovingStatus(static_cast<std::uint32_t>(i), true);

    m_spatialPathManager.ValidatePathKeyframes();
    m_spatialPathManager.SetBatchMode(false);
    RecalcRovingKeyframeTimes();
    CalculateRotationForOrientToPath();
}

void COrvexAnimationCore::Insert2DRovingPathSegment(std::uint32_t index,
                                                    const std::vector<Orvex2DPathPoint>& points) {
    InsertRovingPathSegment(index, Widen(points), false);
}

void COrvexAnimationCore::Insert3DRovingPathSegment(std::uint32_t index,
                                                    const std::vector<Orvex3DPathPoint>& points) {
    if (Has3DProperties())
        InsertRovingPathSegment(index, points, true);
}

void COrvexAnimationCore::InsertRovingPathSegment(std::uint32_t index,
                                                  const std::vector<Orvex3DPathPoint>& records, bool threeD) {
    BezierProperty* x = GetXProperty();
    BezierProperty* y = GetYProperty();
    if (records.empty() || x == nullptr || y == nullptr || x->GetKeyframePtr(index) == nullptr ||
        x->GetKeyframePtr(index + 1) == nullptr)
        return;
    // Every path property takes the new keyframes, so that a 3D path stays in step even when given 2D points.
    std::vector<BezierProperty*> props = {x, y};
    if (BezierProperty* z = Has3DProperties() ? GetZProperty() : nullptr;
        z != nullptr && PropertyIsSpatial(z))
        props.push_back(z);
    m_spatialPathManager.SetBatchMode(true);
    const CRationalTime t0 = x->GetKeyframePtr(index)->GetTime();
    const CRationalTime t1 = x->GetKeyframePtr(index + 1)->GetTime();
    const CRationalTime step = (t1 - t0) * (1.0 / static_cast<double>(records.size() + 1));
    CRationalTime t = t0;
    std::uint32_t point = index;
    for (const Orvex3DPathPoint& r : records) {
        t += step;
        const std::uint32_t before = x->GetTotalKeyframes();
        for (BezierProperty* p : props) {
            p->InsertKeyframe(t);
            p->SetKeyframeIsRoving(t, true);
        }
        // No room left between the two points: writing on would overwrite the point after them.
        if (x->GetTotalKeyframes() == before)
            break;
        ++point;
        const bool written =
            threeD
                ? m_spatialPathManager.Set3DBezierPointData(point, r.prevX, r.prevY, r.prevZ, r.anchorX,
                                                            r.anchorY, r.anchorZ, r.nextX, r.nextY, r.nextZ)
                : m_spatialPathManager.Set2DBezierPointData(point, r.prevX, r.prevY, r.anchorX, r.anchorY,
                                                            r.nextX, r.nextY);
        if (!written)
            break;
    }
    m_spatialPathManager.SetBatchMode(false);
    RecalcRovingKeyframeTimes();
}

} // namespace OrvexMotion
