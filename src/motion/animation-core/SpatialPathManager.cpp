#include "motion/animation-core/SpatialPathManager.h"

#include "motion/animation-core/AnimationMaths.h"
#include "motion/animation-core/CAnimationCore.h"
#include "motion/animation-core/CubicBezierEasePoint.h"
#include "motion/animation-core/CubicBezierProperty.h"
#include "motion/animation-core/MotionLimits.h"
#include "motion/animation-core/NumericConversions.h"
#include "motion/animation-core/TimeMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace AnimationCore::SpatialPath {

using DataTypes::CubicBezierPoint;
using Utilities::CRationalTime;
using Utilities::FloatingPointCompare;

namespace {

// Shifts rovers off the fixed keyframe they would land on [time units].
constexpr std::int32_t kRoverStep = 50;
constexpr std::int32_t kRoverNudge = 5;
constexpr int kRoverChecks = 6;
// A step covering more than this many whole pixels is sub-sampled, in at most kMaxSubSamples parts.
constexpr std::int64_t kSubSampleDistance = 5;
constexpr std::int64_t kMaxSubSamples = 50;

double Distance(const double (&a)[3], const double (&b)[3]) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Frames from t0 to t1 inclusive; 0 when the span is empty or longer than a document can hold.
std::uint32_t FramesInclusive(const CRationalTime& t0, const CRationalTime& t1) {
    if (!(t0 < t1))
        return 0;
    const std::uint32_t frames = Utilities::GetTotalFramesForDuration(t1 - t0);
    if (frames > static_cast<std::uint32_t>(kMaxMotionFrames))
        return 0;
    return frames + 1;
}

// Saves every property's ignore-time-map setting, sets it, and puts it back when the scope ends.
class IgnoreTimeMaps {
public:
    explicit IgnoreTimeMaps(std::vector<Properties::CubicBezierProperty*> props) : m_props(std::move(props)) {
        for (auto* p : m_props) {
            m_saved.push_back(p->GetIgnoreTimeMap());
            p->SetIgnoreTimeMap(true);
        }
    }
    IgnoreTimeMaps(const IgnoreTimeMaps&) = delete;
    IgnoreTimeMaps& operator=(const IgnoreTimeMaps&) = delete;
    ~IgnoreTimeMaps() {
        for (std::size_t i = 0; i < m_props.size(); ++i)
            m_props[i]->SetIgnoreTimeMap(m_saved[i]);
    }

private:
    std::vector<Properties::CubicBezierProperty*> m_props;
    std::vector<bool> m_saved;
};

} // namespace

std::vector<SpatialPathManager::Property*> SpatialPathManager::PathProperties() const {
    std::vector<Property*> props;
    if (m_x && m_y) {
        props = {m_x, m_y};
        if (m_z)
            props.push_back(m_z);
    }
    return props;
}

bool SpatialPathManager::HaveValid2DProperties() const {
    return m_core && m_x && m_y && m_x->GetTotalKeyframes() == m_y->GetTotalKeyframes();
}

bool SpatialPathManager::HaveValid3DProperties() const {
    return HaveValid2DProperties() && m_z && m_z->GetTotalKeyframes() == m_x->GetTotalKeyframes();
}

std::uint32_t SpatialPathManager::GetTotalPathBezierPoints() const {
    return HaveValid2DProperties() ? m_x->GetTotalKeyframes() : 0;
}

bool SpatialPathManager::PropertyIsSpatial(const Properties::AnimationPropertyBase* p) const {
    return p != nullptr && (p == m_x || p == m_y || p == m_z);
}

bool SpatialPathManager::HasRovingKeyframes() const {
    return HaveValidPath() && m_x->HasRovingKeyframes();
}

bool SpatialPathManager::GetPathKeyframeRovingStatus(std::uint32_t index) const {
    const auto* k = m_x ? m_x->GetKeyframePtr(index) : nullptr;
    return k != nullptr && k->GetIsRoving();
}

bool SpatialPathManager::GetNonRovingKeyframeIndexes(std::vector<std::uint32_t>& out) const {
    out.clear();
    const std::uint32_t count = GetTotalPathBezierPoints();
    if (count < 2)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (!GetPathKeyframeRovingStatus(i))
            out.push_back(i);
    return !out.empty();
}

bool SpatialPathManager::GetPoint(std::uint32_t i, double (&prev)[3], double (&anchor)[3],
                                  double (&next)[3]) const {
    if (i >= GetTotalPathBezierPoints())
        return false;
    const Property* props[3] = {m_x, m_y, m_z};
    for (int c = 0; c < 3; ++c) {
        prev[c] = anchor[c] = next[c] = 0.0;
        if (props[c] == nullptr)
            continue;
        const auto* k = props[c]->GetKeyframePtr(i);
        if (k == nullptr)
            return false;
        prev[c] = k->Value().previous.value;
        anchor[c] = k->Value().anchor.value;
        next[c] = k->Value().next.value;
    }
    return true;
}

bool SpatialPathManager::SetPoint(std::uint32_t i, const double (&prev)[3], const double (&anchor)[3],
                                  const double (&next)[3]) {
    const std::uint32_t count = GetTotalPathBezierPoints();
    const std::vector<Property*> props = PathProperties();
    if (i >= count)
        return false;
    for (auto* p : props)
        if (p->GetKeyframePtr(i) == nullptr)
            return false;
    const auto coincide = [&](const double(&handle)[3]) {
        for (std::size_t c = 0; c < props.size(); ++c)
            if (FloatingPointCompare(handle[c], anchor[c]) != 0)
                return false;
        return true;
    };
    bool previousIn = false, nextIn = false;
    m_x->GetKeyframePtr(i)->GetHandleStatus(previousIn, nextIn);
    const CRationalTime t = m_x->GetKeyframePtr(i)->GetTime();
    const bool prevCoincides = coincide(prev), nextCoincides = coincide(next);
    for (auto* p : props) {
        if (i > 0 && prevCoincides != previousIn) {
            if (prevCoincides)
                p->PullKeyframeHandlesIn(t, true, false);
            else
                p->PullKeyframeHandlesOut(t, true, false);
        }
        if (i + 1 < count && nextCoincides != nextIn) {
            if (nextCoincides)
                p->PullKeyframeHandlesIn(t, false, true);
            else
                p->PullKeyframeHandlesOut(t, false, true);
        }
    }
    for (std::size_t c = 0; c < props.size(); ++c) {
        auto* k = props[c]->GetKeyframePtr(i);
        CubicBezierPoint point = k->Value();
        point.previous.value = prev[c];
        point.anchor.value = anchor[c];
        point.next.value = next[c];
        k->SetValue(point);
    }
    SetCoreHasChanges(true);
    // A batch runs the pass once when it ends.
    if (!m_busy)
        RecalcRovingKeyframeTimes();
    return true;
}

bool SpatialPathManager::Get2DBezierPointData(std::uint32_t i, double& prevX, double& prevY, double& anchorX,
                                              double& anchorY, double& nextX, double& nextY) const {
    double p[3], a[3], n[3];
    if (!GetPoint(i, p, a, n))
        return false;
    prevX = p[0], prevY = p[1], anchorX = a[0], anchorY = a[1], nextX = n[0], nextY = n[1];
    return true;
}

bool SpatialPathManager::Get3DBezierPointData(std::uint32_t i, double& prevX, double& prevY, double& prevZ,
                                              double& anchorX, double& anchorY, double& anchorZ,
                                              double& nextX, double& nextY, double& nextZ) const {
    double p[3], a[3], n[3];
    if (!Is3D() || !GetPoint(i, p, a, n))
        return false;
    prevX = p[0], prevY = p[1], prevZ = p[2], anchorX = a[0], anchorY = a[1], anchorZ = a[2];
    nextX = n[0], nextY = n[1], nextZ = n[2];
    return true;
}

bool SpatialPathManager::Set2DBezierPointData(std::uint32_t i, double prevX, double prevY, double anchorX,
                                              double anchorY, double nextX, double nextY) {
    double p[3], a[3], n[3];
    if (!GetPoint(i, p, a, n))
        return false;
    const double prev[3] = {prevX, prevY, p[2]}, anchor[3] = {anchorX, anchorY, a[2]},
                 next[3] = {nextX, nextY, n[2]};
    return SetPoint(i, prev, anchor, next);
}

bool SpatialPathManager::Set3DBezierPointData(std::uint32_t i, double prevX, double prevY, double prevZ,
                                              double anchorX, double anchorY, double anchorZ, double nextX,
                                              double nextY, double nextZ) {
    if (!Is3D())
        return false;
    const double prev[3] = {prevX, prevY, prevZ}, anchor[3] = {anchorX, anchorY, anchorZ};
    const double next[3] = {nextX, nextY, nextZ};
    return SetPoint(i, prev, anchor, next);
}

bool SpatialPathManager::GetPosition(const Time& t, double (&p)[3]) const {
    p[0] = p[1] = p[2] = 0.0;
    if (!m_x || !m_y || !m_x->GetSimpleValueAtTime(t, p[0], false) ||
        !m_y->GetSimpleValueAtTime(t, p[1], false))
        return false;
    return !m_z || m_z->GetSimpleValueAtTime(t, p[2], false);
}

bool SpatialPathManager::Get2DPosition(const Time& t, double& x, double& y) const {
    if (!m_x || !m_y)
        return false;
    return m_x->GetSimpleValueAtTime(t, x, false) && m_y->GetSimpleValueAtTime(t, y, false);
}

bool SpatialPathManager::Get3DPosition(const Time& t, double& x, double& y, double& z) const {
    double p[3];
    if (!Is3D() || !GetPosition(t, p))
        return false;
    x = p[0], y = p[1], z = p[2];
    return true;
}

bool SpatialPathManager::SetPosition(const Time& t, double x, double y, double z) {
    if (!HaveValidPath())
        return false;
    bool ok = m_x->SetSimpleValueAtTime(t, x, false);
    ok = m_y->SetSimpleValueAtTime(t, y, false) && ok;
    if (m_z)
        ok = m_z->SetSimpleValueAtTime(t, z, false) && ok;
    SetCoreHasChanges(false);
    RecalcRovingKeyframeTimes();
    return ok;
}

bool SpatialPathManager::OffsetPathPoints(double dx, double dy, double dz, bool skipFirst) {
    const std::uint32_t count = GetTotalPathBezierPoints();
    if (count == 0)
        return false;
    return OffsetPathPointsInRange(dx, dy, dz, skipFirst ? 1 : 0, count - 1);
}

bool SpatialPathManager::OffsetPathPointsInRange(double dx, double dy, double dz, std::uint32_t first,
                                                 std::uint32_t last) {
    const std::uint32_t count = GetTotalPathBezierPoints();
    if (count == 0)
        return false;
    last = std::min(last, count - 1);
    const double d[3] = {dx, dy, m_z ? dz : 0.0};
    const bool outerBatch = m_busy;
    m_busy = true;
    bool ok = true;
    for (std::uint32_t i = first; ok && i <= last; ++i) {
        double p[3], a[3], n[3];
        ok = GetPoint(i, p, a, n);
        for (int c = 0; ok && c < 3; ++c)
            p[c] += d[c], a[c] += d[c], n[c] += d[c];
        ok = ok && SetPoint(i, p, a, n);
    }
    m_busy = outerBatch;
    RecalcRovingKeyframeTimes();
    return ok;
}

bool SpatialPathManager::SetPathKeyframeRovingStatus(std::uint32_t index, bool roving) {
    const std::uint32_t count = GetTotalPathBezierPoints();
    const bool inRange = roving ? (index > 0 && index + 1 < count) : index < count;
    const std::vector<Property*> props = PathProperties();
    if (!inRange || (m_z && !HaveValid3DProperties()))
        return false;
    for (auto* p : props)
        if (p->GetKeyframePtr(index) == nullptr)
            return false;
    if (!roving) {
        const CRationalTime t = m_x->GetKeyframePtr(index)->GetTime();
        CRationalTime snapped = t;
        Utilities::SnapTimeToFrameBoundry(snapped);
        if (snapped != t) {
            if (m_x->KeyframeExistsAtTime(snapped, false)) {
                SetCoreHasChanges(false);
                return false;
            }
            for (auto* p : props)
                p->SetKeyframeTime(index, snapped, true, true);
            if (!m_x->GetKeyframeIndex(snapped, index))
                return false;
        }
    }
    for (auto* p : props)
        p->GetKeyframePtr(index)->SetIsRoving(roving);
    if (!roving) {
        const bool nextIn = std::all_of(props.begin(), props.end(), [&](Property* p) {
            return p->GetKeyframePtr(index)->Value().AreAnchorAndNextYvaluesEqual();
        });
        const bool prevIn = std::all_of(props.begin(), props.end(), [&](Property* p) {
            return p->GetKeyframePtr(index)->Value().AreAnchorAndPrevYvaluesEqual();
        });
        for (auto* p : props) {
            auto* k = p->GetKeyframePtr(index);
            CubicBezierPoint point = k->Value();
            if (nextIn)
                point.PullNextHandleIn();
            if (prevIn)
                point.PullPrevHandleIn();
            k->SetValue(point);
        }
    }
    SetCoreHasChanges(false);
    return true;
}

bool SpatialPathManager::SetPathKeyframeRovingStatus(const Time& t, bool roving) {
    std::uint32_t index = 0;
    if (!m_x || !m_x->GetKeyframeIndex(t, index) || GetPathKeyframeRovingStatus(index) == roving)
        return false;
    return SetPathKeyframeRovingStatus(index, roving);
}

void SpatialPathManager::SetPathKeyframesRovingStatus(bool roving) {
    const std::uint32_t count = GetTotalPathBezierPoints();
    if (!HaveValidPath() || count == 0)
        return;
    const bool outerBatch = m_busy;
    m_busy = true;
    for (std::uint32_t i = 1; i + 1 < count; ++i)
        SetPathKeyframeRovingStatus(i, roving);
    if (!roving) {
        SetPathKeyframeRovingStatus(0u, false);
        SetPathKeyframeRovingStatus(count - 1, false);
    }
    SetCoreHasChanges(true);
    m_busy = outerBatch;
    RecalcRovingKeyframeTimes();
}

void SpatialPathManager::AfterKeyframeEdit() {
    ValidatePathKeyframes();
    SetCoreHasChanges(false);
    RecalcRovingKeyframeTimes();
}

void SpatialPathManager::SetKeyframeHandleStatus(const Time& t, bool previousIn, bool nextIn) {
    if (!HaveValidPath())
        return;
    for (auto* p : PathProperties())
        p->SetKeyframeHandleStatus(t, previousIn, nextIn);
    AfterKeyframeEdit();
}

void SpatialPathManager::ToggleKeyframeHandles(const Time& t) {
    if (!HaveValidPath())
        return;
    for (auto* p : PathProperties())
        p->ToggleKeyframeHandles(t);
    AfterKeyframeEdit();
}

void SpatialPathManager::SelectPathKeyframes(const Time& start, const Time& end, double low, double high) {
    if (HaveValidPath())
        for (auto* p : PathProperties())
            p->SelectKeyframes(start, end, low, high);
}

void SpatialPathManager::SelectAllPathKeyframes(bool select) {
    if (HaveValidPath())
        for (auto* p : PathProperties())
            p->SelectAllKeyframes(select);
}

void SpatialPathManager::SelectPathKeyframeAtTime(const Time& t, bool select) {
    if (HaveValidPath())
        for (auto* p : PathProperties())
            p->SelectKeyframeAtTime(t, select);
}

void SpatialPathManager::RemoveSelectedKeyframes() {
    if (!HaveValidPath())
        return;
    for (auto* p : PathProperties())
        p->RemoveSelectedKeyframes();
    AfterKeyframeEdit();
}

void SpatialPathManager::RemoveKeyframeAtTime(const Time& t, bool wholeFrame) {
    if (!HaveValidPath())
        return;
    for (auto* p : PathProperties())
        p->RemoveKeyframeAtTime(t, wholeFrame);
    AfterKeyframeEdit();
}

void SpatialPathManager::InsertKeyframeAtTime(const Time& t) {
    if (!HaveValidPath())
        return;
    for (auto* p : PathProperties())
        p->InsertKeyframe(t);
    AfterKeyframeEdit();
}

bool SpatialPathManager::RemoveBezierPoint(std::uint32_t index) {
    const std::uint32_t count = GetTotalPathBezierPoints();
    // A one-point path has no point 1 to become the new origin.
    if (!HaveValidPath() || index >= count || count < 2)
        return false;
    double p[3], origin[3], n[3];
    if (index == 0 && !GetPoint(1, p, origin, n))
        return false;
    for (auto* prop : PathProperties())
        prop->RemoveKeyframe(index);
    if (index == 0) {
        for (auto* prop : PathProperties())
            prop->SetKeyframeTime(0u, m_core->GetZeroTime(), true, false);
        OffsetPathPoints(-origin[0], -origin[1], -origin[2], false);
        for (auto* prop : PathProperties())
            if (auto* k = prop->GetKeyframePtr(0))
                k->SetIsRoving(false);
    } else if (index + 1 == count) {
        for (auto* prop : PathProperties())
            if (auto* k = prop->GetKeyframePtr(index - 1))
                k->SetIsRoving(false);
    }
    RecalcRovingKeyframeTimes();
    return true;
}

bool SpatialPathManager::SetPathKeyframeValues(Property* p, std::uint32_t index, const Time& t,
                                               const CubicBezierPoint* value, Time& out) {
    if (!HaveValidPath() || value == nullptr || !PropertyIsSpatial(p) || index >= p->GetTotalKeyframes())
        return false;
    const std::vector<Property*> props = PathProperties();
    for (auto* q : props)
        if (q->GetKeyframePtr(index) == nullptr)
            return false;
    bool changed = false;
    if (p->GetKeyframePtr(index)->Value() != *value) {
        CubicBezierPoint v = *value;
        if (index == 0)
            v.OffsetValues(-v.anchor.value);
        for (auto* q : props) {
            auto* k = q->GetKeyframePtr(index);
            CubicBezierPoint point = q == p ? v : k->Value();
            point.SyncTimesWithPoint(v);
            q->SetValueAtTime(k->GetTime(), point, false);
        }
        changed = true;
    }
    const CRationalTime current = m_x->GetKeyframePtr(index)->GetTime();
    if (index > 0 && current != t) {
        CRationalTime f = t;
        Utilities::SnapTimeToFrameBoundry(f);
        const CRationalTime lastFrame =
            m_core->GetDuration() - Utilities::GetFrameDuration(m_core->GetTimeScale());
        if (lastFrame < f)
            f = lastFrame;
        const CRationalTime before = m_x->GetKeyframePtr(index - 1)->GetTime();
        const auto* after = m_x->GetKeyframePtr(index + 1);
        if (before < f && (after == nullptr || f < after->GetTime())) {
            const bool wasRoving = GetPathKeyframeRovingStatus(index);
            for (auto* q : props)
                q->SetKeyframeTime(index, f, true, true);
            out = f;
            if (wasRoving && f != t)
                for (auto* q : props)
                    q->GetKeyframePtr(index)->SetIsRoving(false);
            SetCoreHasChanges(false);
            changed = true;
        }
    }
    if (changed) {
        ValidatePathKeyframes();
        RecalcRovingKeyframeTimes();
    }
    return changed;
}

void SpatialPathManager::ReverseMotionPath() {
    if (!HaveValidPath())
        return;
    for (auto* p : PathProperties())
        p->ReverseKeyframes();
    double origin[3];
    if (GetPosition(m_core->GetZeroTime(), origin))
        OffsetPathPoints(-origin[0], -origin[1], -origin[2], false);
    AfterKeyframeEdit();
}

void SpatialPathManager::ClearBezierPath() {
    for (auto* p : {m_x, m_y, m_z})
        if (p) {
            p->Reset(0.0);
            p->ClearInternalTimeMaps();
        }
    SetCoreHasChanges(false);
}

void SpatialPathManager::ClearInternalSpatialTimeMaps() {
    if (!HaveValidPath())
        return;
    for (auto* p : PathProperties())
        p->ClearInternalTimeMaps();
    SetCoreHasChanges(false);
}

void SpatialPathManager::SetCoreHasChanges(bool touch) {
    if (m_core == nullptr)
        return;
    m_core->SetHasChanges();
    if (touch)
        for (auto* p : PathProperties())
            p->TouchLastChangeTime();
}

void SpatialPathManager::ForcePropertyToBeInSync(Property* source, Property* destination) {
    if (source == nullptr || destination == nullptr || source->GetTotalKeyframes() < 2 ||
        source->GetTotalKeyframes() < destination->GetTotalKeyframes())
        return;
    for (std::uint32_t i = 0; i < source->GetTotalKeyframes(); ++i) {
        const auto* s = source->GetKeyframePtr(i);
        if (destination->GetTotalKeyframes() < i + 1)
            destination->InsertKeyframe(s->GetTime());
        auto* d = destination->GetKeyframePtr(i);
        if (d == nullptr)
            return;
        if (d->GetTime() != s->GetTime())
            d->SetTime(s->GetTime());
        d->SetIsRoving(s->GetIsRoving());
        if (!d->Value().TimesAreInSync(s->Value())) {
            CubicBezierPoint point = d->Value();
            point.SyncTimesWithPoint(s->Value());
            d->SetValue(point);
        }
    }
}

void SpatialPathManager::ValidatePathKeyframes() {
    if (!HaveValidPath())
        return;
    const std::vector<Property*> props = PathProperties();
    for (auto* p : props)
        p->EnforceHandleRestrictions();
    const std::uint32_t count = GetTotalPathBezierPoints();
    if (count > 0) {
        const CRationalTime zero = m_core->GetZeroTime();
        for (auto* p : props) {
            if (auto* k = p->GetKeyframePtr(0))
                k->SetIsRoving(false);
            if (auto* k = p->GetKeyframePtr(0); k && k->GetTime() != zero)
                p->SetKeyframeTime(0u, zero, true, false);
            if (auto* k = p->GetKeyframePtr(count - 1); k && count >= 2)
                k->SetIsRoving(false);
        }
        double prev[3], anchor[3], next[3];
        if (GetPoint(0, prev, anchor, next) &&
            (FloatingPointCompare(anchor[0], 0.0) != 0 || FloatingPointCompare(anchor[1], 0.0) != 0 ||
             FloatingPointCompare(anchor[2], 0.0) != 0))
            OffsetPathPoints(-anchor[0], -anchor[1], -anchor[2], false);
    }
    for (std::uint32_t i = 0; i < m_x->GetTotalKeyframes(); ++i) {
        const auto* x = m_x->GetKeyframePtr(i);
        const bool outOfStep = std::any_of(props.begin() + 1, props.end(), [&](const Property* p) {
            const auto* k = p->GetKeyframePtr(i);
            return k == nullptr || k->GetTime() != x->GetTime() || !k->Value().TimesAreInSync(x->Value());
        });
        if (outOfStep) {
            for (auto it = props.begin() + 1; it != props.end(); ++it)
                ForcePropertyToBeInSync(m_x, *it);
            break;
        }
    }
}

bool SpatialPathManager::GetSpatialPathDistanceArrays(const Time& t0, const Time& t1,
                                                      std::vector<double>& times,
                                                      std::vector<double>& distances) const {
    const std::uint32_t n = m_core ? FramesInclusive(t0, t1) : 0;
    if (n < 2)
        return false;
    const CRationalTime frame = Utilities::GetFrameDuration(t0.GetScale());
    std::vector<double> outTimes;
    outTimes.reserve(n);
    double previous[3];
    if (!GetPosition(t0, previous))
        return false;
    for (std::uint32_t k = 1; k < n; ++k) {
        double p[3];
        if (!GetPosition(t0 + frame * static_cast<std::int32_t>(k), p))
            return false;
        // Whole pixels only decide how finely a step is sampled.
        const double d = Distance(previous, p);
        const std::int64_t whole = std::isfinite(d) ? static_cast<std::int64_t>(std::min(d, 1e9)) : 0;
        const double s0 = static_cast<double>(k - 1) / (n - 1), s1 = static_cast<double>(k) / (n - 1);
        outTimes.push_back(s0);
        if (whole > kSubSampleDistance) {
            const std::int64_t parts = std::min(whole, kMaxSubSamples);
            for (std::int64_t j = 1; j < parts; ++j)
                outTimes.push_back(s0 + (s1 - s0) * static_cast<double>(j) / static_cast<double>(parts));
        }
        std::copy(std::begin(p), std::end(p), std::begin(previous));
    }
    outTimes.push_back(1.0);
    std::vector<double> outDistances;
    outDistances.reserve(outTimes.size());
    const CRationalTime span = t1 - t0;
    double sum = 0.0;
    for (std::size_t i = 0; i < outTimes.size(); ++i) {
        double p[3];
        if (!GetPosition(t0 + span * outTimes[i], p))
            return false;
        if (i > 0)
            sum += Distance(previous, p);
        outDistances.push_back(sum);
        std::copy(std::begin(p), std::end(p), std::begin(previous));
    }
    times = std::move(outTimes);
    distances = std::move(outDistances);
    return true;
}

bool SpatialPathManager::SegmentLength(std::uint32_t j, double& length) const {
    double p0[3], a0[3], n0[3], p1[3], a1[3], n1[3];
    if (!GetPoint(j, p0, a0, n0) || !GetPoint(j + 1, p1, a1, n1))
        return false;
    if (m_z)
        return Utilities::CalculateSplineLength(a0[0], a0[1], a0[2], n0[0], n0[1], n0[2], p1[0], p1[1], p1[2],
                                                a1[0], a1[1], a1[2], length);
    return Utilities::CalculateSplineLength(a0[0], a0[1], n0[0], n0[1], p1[0], p1[1], a1[0], a1[1], length);
}

bool SpatialPathManager::FindFreeTime(std::uint32_t c, Time& t) const {
    std::uint32_t occupant = 0;
    if (!m_x->GetKeyframeIndex(t, occupant) || occupant == c)
        return true;
    const std::uint32_t scale = t.GetScale();
    const bool earlier = c < occupant;
    const auto* neighbour = earlier ? (occupant > 0 ? m_x->GetKeyframePtr(occupant - 1) : nullptr)
                                    : m_x->GetKeyframePtr(occupant + 1);
    std::int32_t step = kRoverStep;
    if (neighbour) {
        const CRationalTime gap = earlier ? t - neighbour->GetTime() : neighbour->GetTime() - t;
        if (gap.GetValue() <= kRoverStep - 1)
            step = gap.GetValue() / 2;
    }
    const std::int32_t sign = earlier ? -1 : 1;
    t = t + CRationalTime(sign * step, scale);
    for (int check = 0; check < kRoverChecks; ++check) {
        if (!m_x->GetKeyframeIndex(t, occupant) || occupant == c)
            return true;
        if (check + 1 < kRoverChecks)
            t = t + CRationalTime(sign * kRoverNudge, scale);
    }
    return false;
}

bool SpatialPathManager::RecalcRovingKeyframeTimes() {
    if (m_busy)
        return false;
    if (!HaveValid2DProperties())
        return false;
    const std::vector<Property*> props = PathProperties();
    const std::uint32_t count = GetTotalPathBezierPoints();
    const bool zUsable = !m_z || (HaveValid3DProperties() && !m_z->GetIsReadOnly());
    bool ok = true;
    if (count > 2 && m_x->HasRovingKeyframes() && !m_x->GetIsReadOnly() && !m_y->GetIsReadOnly() && zUsable) {
        IgnoreTimeMaps ignore(props);
        for (auto* p : props) {
            p->DisableBinaryKeyframeSearches();
            p->ClearInternalTimeMaps();
        }
        std::vector<std::uint32_t> fixed;
        GetNonRovingKeyframeIndexes(fixed);
        bool moved = false;
        for (std::size_t f = 0; ok && f + 1 < fixed.size(); ++f) {
            const std::uint32_t a = fixed[f], b = fixed[f + 1];
            if (b - a < 2)
                continue;
            std::vector<double> lengths;
            double total = 0.0;
            for (std::uint32_t j = a; j < b; ++j) {
                double length = 0.0;
                SegmentLength(j, length);
                lengths.push_back(length);
                total += length;
            }
            const CRationalTime ta = m_x->GetKeyframePtr(a)->GetTime(),
                                tb = m_x->GetKeyframePtr(b)->GetTime();
            const CRationalTime span = tb - ta;
            const std::uint32_t scale = ta.GetScale();
            double before = 0.0;
            std::int64_t offset = 0;
            for (std::uint32_t j = a; ok && j < b; ++j) {
                const std::uint32_t c = j + 1;
                before += lengths[j - a];
                offset += kRoverStep;
                if (GetPathKeyframeRovingStatus(c)) {
                    const double fraction = total > 1e-8 ? before / total : 0.0;
                    CRationalTime t = ta + span * fraction;
                    if (t == tb) {
                        t = t - CRationalTime(Utilities::SaturateToInt32(static_cast<double>(
                                                  kRoverStep * static_cast<std::int64_t>(b - a) - offset)),
                                              scale);
                    } else if (t == ta) {
                        if (total <= 1e-8)
                            t = ta + span * (static_cast<double>(c - a) / static_cast<double>(b - a));
                        else
                            t = t +
                                CRationalTime(Utilities::SaturateToInt32(static_cast<double>(offset)), scale);
                    }
                    ok = FindFreeTime(c, t);
                    if (ok && m_x->GetKeyframePtr(c)->GetTime() != t) {
                        // No other keyframe holds t and the index is known: no search per rover.
                        for (auto* p : props)
                            if (auto* k = p->GetKeyframePtr(c))
                                k->SetTime(t);
                        moved = true;
                    }
                }
                if (!ok)
                    break;
                const CRationalTime h =
                    (m_x->GetKeyframePtr(c)->GetTime() - m_x->GetKeyframePtr(j)->GetTime()) *
                    0.3333333333333333;
                for (auto* p : props) {
                    CubicBezierPoint pj = p->GetKeyframePtr(j)->Value();
                    pj.next.time = h;
                    p->GetKeyframePtr(j)->SetValue(pj);
                    CubicBezierPoint pc = p->GetKeyframePtr(c)->Value();
                    pc.previous.time = CRationalTime(0, scale) - h;
                    p->GetKeyframePtr(c)->SetValue(pc);
                }
            }
        }
        if (moved)
            for (auto* p : props) {
                p->EnsureKeyframeTimeOrder();
                p->NotifyCoreOfChanges();
            }
        for (auto* p : props)
            p->EnableBinaryKeyframeSearches();
    }
    RecalcSpatialPathTimeMaps();
    return ok;
}

void SpatialPathManager::RecalcSpatialPathTimeMaps() {
    if (m_busy || !HaveValid2DProperties() || GetTotalPathBezierPoints() < 2)
        return;
    const std::vector<Property*> props = PathProperties();
    for (auto* p : props)
        p->ClearInternalTimeMaps();
    std::vector<Easing::TimeMap> maps;
    {
        IgnoreTimeMaps ignore(props);
        std::vector<std::uint32_t> fixed;
        GetNonRovingKeyframeIndexes(fixed);
        for (std::size_t f = 0; f + 1 < fixed.size(); ++f) {
            const auto* ka = m_x->GetKeyframePtr(fixed[f]);
            const auto* kb = m_x->GetKeyframePtr(fixed[f + 1]);
            maps.emplace_back();
            const std::uint32_t m = FramesInclusive(ka->GetTime(), kb->GetTime());
            if (m < 2)
                continue;
            std::vector<Easing::EasePoint> points(m);
            const bool straight = ka->NextHandleIsIn() && kb->PreviousHandleIsIn();
            std::vector<double> times, distances;
            if (!straight && !GetSpatialPathDistanceArrays(ka->GetTime(), kb->GetTime(), times, distances))
                continue;
            const double length = straight ? 0.0 : distances.back();
            for (std::uint32_t i = 0; i < m; ++i) {
                const double s = static_cast<double>(i) / (m - 1);
                points[i].SetValues(s, straight ? s
                                                : Utilities::FindTimeForDistanceInChordedApproximation(
                                                      s * length, times, distances));
            }
            maps.back().SetCustomCurveFromLinearPoints(points.data(), m);
        }
    }
    for (auto* p : props)
        p->SetInternalTimeMaps(maps);
}

} // namespace AnimationCore::SpatialPath
