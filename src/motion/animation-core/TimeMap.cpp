#include "motion/animation-core/TimeMap.h"

#include "motion/animation-core/AnimationMaths.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/NumericConversions.h"

#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace AnimationCore::Easing {

using Utilities::CRationalTime;

namespace {

struct TypeInfo {
    std::int32_t type;
    const char16_t* name;
    std::int32_t minimum, maximum, defaultStrength;
};

constexpr TypeInfo kTypes[] = {
    {TimeMap::kNone, nullptr, 0, 0, 0},
    {TimeMap::kQuadratic, u"Quadratic", -100, 100, 50},
    {TimeMap::kCubic, u"Cubic", -100, 100, 50},
    {TimeMap::kQuartic, u"Quartic", -100, 100, 50},
    {TimeMap::kQuintic, u"Quintic", -100, 100, 50},
    {TimeMap::kDualQuadratic, u"DualQuadratic", -100, 100, 50},
    {TimeMap::kDualCubic, u"DualCubic", -100, 100, 50},
    {TimeMap::kDualQuartic, u"DualQuartic", -100, 100, 50},
    {TimeMap::kDualQuintic, u"DualQuintic", -100, 100, 50},
    {TimeMap::kBounce, u"Bounce", -100, 100, 4},
    {TimeMap::kBounceIn, u"BounceIn", -100, 100, 4},
    {TimeMap::kSpring, u"Spring", 0, 100, 5},
    {TimeMap::kSineWave, u"SineWave", 0, 100, 3},
    {TimeMap::kSawtoothWave, u"SawtoothWave", 1, 100, 3},
    {TimeMap::kSquareWave, u"SquareWave", 2, 100, 3},
    {TimeMap::kRandomSquareWave, u"RandomSquareWave", 3, 100, 3},
    {TimeMap::kDampedWave, u"DampedWave", 0, 100, 3},
    {TimeMap::kCustom, u"Custom", 0, 0, 0},
};

const TypeInfo* FindType(std::int32_t type) {
    for (const TypeInfo& info : kTypes)
        if (info.type == type)
            return &info;
    return nullptr;
}

// The bounce count of a strength, bounded so that no file can ask for an enormous scratch array.
std::uint32_t BounceCount(std::int32_t strength) {
    return static_cast<std::uint32_t>(
        std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(strength)), 100));
}

} // namespace

const char16_t* TimeMap::GetTypeName(std::int32_t type) {
    const TypeInfo* info = FindType(type);
    return info != nullptr ? info->name : nullptr;
}

void TimeMap::ApplyRangeForType(bool withDefault) {
    const TypeInfo* info = FindType(m_type);
    if (info == nullptr)
        return;
    m_strengthMin = info->minimum;
    m_strengthMax = info->maximum;
    if (withDefault && m_type != kCustom)
        m_strength = info->defaultStrength;
}

void TimeMap::SetType(std::int32_t type) {
    if (type == m_type)
        return;
    m_type = type;
    if (type == kNone) {
        m_strength = 0;
        m_curve.Reset();
    }
    ApplyRangeForType(true);
}

void TimeMap::SetToLinear() {
    m_type = kNone;
    m_strength = 0;
    m_curve.Reset();
}

void TimeMap::SetStrength(std::int32_t strength) {
    if (strength == m_strength)
        return;
    m_strength = std::min(std::max(strength, m_strengthMin), m_strengthMax);
}

double TimeMap::EaseValue(double u, const CRationalTime& duration, bool& ok) const {
    const std::int32_t s = m_strength;
    const auto unsignedStrength = static_cast<std::uint32_t>(s);
    switch (m_type) {
    case kQuadratic:
    case kCubic:
    case kQuartic:
    case kQuintic:
        return Utilities::GetSimpleEaseValue(s, static_cast<std::uint32_t>(m_type - kQuadratic + 2), u);
    case kDualQuadratic:
    case kDualCubic:
    case kDualQuartic:
    case kDualQuintic:
        return Utilities::GetDualEaseValue(s, static_cast<std::uint32_t>(m_type - kDualQuadratic + 2), u);
    case kBounce:
    case kBounceIn: {
        const std::uint32_t frames = Utilities::GetTotalFramesForDuration(duration);
        const std::uint32_t bounces = BounceCount(s);
        bool snap = true;
        double step = 0.01;
        if (frames == 0 || bounces <= 1 || (frames <= 20 && frames <= 3 * bounces))
            snap = false;
        else
            step = 1.0 / (frames - 1);
        const double x = s < 0 ? 1.0 - u : u;
        if (m_type == kBounce)
            return Utilities::GetBounceValue(bounces, x, snap, step);
        const double v = Utilities::GetBounceInValue(bounces, x, snap, step);
        return s < 0 ? 1.0 - v : v;
    }
    case kSpring:
        return Utilities::GetDampedSineValue(unsignedStrength, u, 0.7);
    case kSineWave:
        return Utilities::GetSineValue(unsignedStrength, u);
    case kSawtoothWave:
        return Utilities::GetSawtoothWaveValue(unsignedStrength, u);
    case kSquareWave:
        return Utilities::GetSquareWaveValue(unsignedStrength, u);
    case kRandomSquareWave:
        return Utilities::GetPseudoRandomSquareWaveValue(unsignedStrength, u);
    case kDampedWave:
        return Utilities::GetDampedWaveValue(s, u);
    case kCustom: {
        double y = u;
        ok = m_curve.GetValue(u, y);
        return y;
    }
    default:
        return u;
    }
}

bool TimeMap::GetPropertyTime(const CRationalTime& t, const CRationalTime& duration,
                              CRationalTime& out) const {
    out = t;
    if (m_type == kNone || (m_type != kCustom && m_strength == 0))
        return true;
    double u = Utilities::GetNormalizedTimeForFrameTime(t, duration);
    if (u > 1.0 + 1e-8)
        u = 1.0;
    else if (u < -1e-8)
        u = 0.0;
    if (!Utilities::IsNormalizedValue(u))
        return false;
    bool ok = true;
    const double v = EaseValue(u, duration, ok);
    if (!ok)
        return false;
    const CRationalTime span = duration - Utilities::GetFrameDuration(duration.GetScale());
    out = Utilities::ConvertTimeToRationalTime(span.GetTime() * v, t.GetScale());
    return true;
}

bool TimeMap::SetCustomCurve(const EasePoint* points, std::uint32_t count) {
    if (m_curve.SetCurve(points, count))
        SetType(kCustom);
    return true;
}

bool TimeMap::SetCustomCurveFromLinearPoints(const EasePoint* points, std::uint32_t count) {
    if (points == nullptr || count <= 1)
        return true;
    std::vector<EasePoint> flat;
    flat.reserve(3 * static_cast<std::size_t>(count) - 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0)
            flat.push_back(points[i]);
        flat.push_back(points[i]);
        if (i + 1 < count)
            flat.push_back(points[i]);
    }
    SetCustomCurve(flat.data(), static_cast<std::uint32_t>(flat.size()));
    SetType(kCustom);
    return true;
}

bool TimeMap::GetGraphData(std::vector<double>& data) const {
    data.clear();
    const std::uint32_t count = m_curve.GetCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        CubicBezierEasePoint p;
        m_curve.GetPoint(i, p);
        if (i > 0)
            data.insert(data.end(), {p.previous.x, p.previous.y});
        data.insert(data.end(), {p.anchor.x, p.anchor.y});
        if (i + 1 < count)
            data.insert(data.end(), {p.next.x, p.next.y});
    }
    return count > 0 && data.size() == 6 * static_cast<std::size_t>(count) - 4;
}

bool TimeMap::SetGraphData(const std::vector<double>& data, bool asIs) {
    if (!IsCustom() || data.size() % 2 != 0 || data.size() / 2 > UINT32_MAX ||
        !Utilities::IsValidNumberOfCubicBezierPoints(static_cast<std::uint32_t>(data.size() / 2)))
        return false;
    if (std::any_of(data.begin(), data.end(), [](double v) { return !std::isfinite(v); }))
        return false;
    std::vector<double> fitted = data;
    if (!asIs)
        Utilities::RescaleCurvePointData(data, fitted, 0.0, 1.0, true);
    std::vector<EasePoint> points(fitted.size() / 2);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].SetValues(fitted[2 * i], fitted[2 * i + 1]);
    return m_curve.SetCurve(points.data(), static_cast<std::uint32_t>(points.size()));
}

bool TimeMap::GetCustomEasePoint(std::uint32_t index, CubicBezierEasePoint& point) const {
    return IsCustom() && m_curve.GetPoint(index, point);
}

bool TimeMap::SetCustomEasePoint(std::uint32_t index, const CubicBezierEasePoint& point) {
    if (!IsCustom() || index >= m_curve.GetCount())
        return false;
    m_curve.SetPoint(index, point);
    return true;
}

bool TimeMap::SelectAllCustomPoints(bool selected) {
    if (!IsCustom())
        return false;
    m_curve.SelectAllPoints(selected);
    return true;
}

std::uint32_t TimeMap::GetTotalSelectedCustomPoints() const {
    return IsCustom() ? m_curve.GetTotalSelectedPoints() : 0;
}

bool TimeMap::DeleteSelectedCustomPoints() {
    return IsCustom() && m_curve.DeleteSelectedPoints();
}

bool TimeMap::SelectPoints(const CRationalTime& t1, const CRationalTime& t2, const CRationalTime& duration,
                           double y1, double y2) {
    if (!IsCustom())
        return false;
    m_curve.SelectPoints(Utilities::GetNormalizedTimeForFrameTime(t1, duration),
                         Utilities::GetNormalizedTimeForFrameTime(t2, duration), y1, y2);
    return true;
}

CRationalTime TimeMap::TimeForX(double x, const CRationalTime& duration) const {
    const CRationalTime span = duration - Utilities::GetFrameDuration(duration.GetScale());
    return CRationalTime(Utilities::SaturateToInt32(std::trunc(span.GetValue() * x)), duration.GetScale());
}

bool TimeMap::GetTimeRangeOfPoints(CRationalTime& start, CRationalTime& end, const CRationalTime& duration,
                                   bool selectedOnly) const {
    double minX = 0.0, maxX = 0.0;
    if (!IsCustom() || !m_curve.GetXRangeOfPoints(minX, maxX, selectedOnly))
        return false;
    start = TimeForX(minX, duration);
    end = TimeForX(maxX, duration);
    return true;
}

bool TimeMap::HasCustomPointBeforeTime(const CRationalTime& t, const CRationalTime& duration,
                                       CRationalTime& out) const {
    std::uint32_t index = 0;
    CubicBezierEasePoint p;
    if (!IsCustom() ||
        !m_curve.FindPointBefore(Utilities::GetNormalizedTimeForFrameTime(t, duration), index) ||
        !m_curve.GetPoint(index, p))
        return false;
    out = TimeForX(p.anchor.x, duration);
    Utilities::SnapTimeToFrameBoundry(out);
    return true;
}

bool TimeMap::HasCustomPointAfterTime(const CRationalTime& t, const CRationalTime& duration,
                                      CRationalTime& out) const {
    std::uint32_t index = 0;
    CubicBezierEasePoint p;
    if (!IsCustom() ||
        !m_curve.FindPointAfter(Utilities::GetNormalizedTimeForFrameTime(t, duration), index) ||
        !m_curve.GetPoint(index, p))
        return false;
    out = TimeForX(p.anchor.x, duration);
    Utilities::SnapTimeToFrameBoundry(out);
    return true;
}

bool TimeMap::HasCustomPointAtTime(const CRationalTime& t, const CRationalTime& duration) const {
    std::uint32_t index = 0;
    return FindPointIndex(t, duration, index);
}

bool TimeMap::FindPointIndex(const CRationalTime& t, const CRationalTime& duration,
                             std::uint32_t& index) const {
    return IsCustom() &&
           m_curve.BinarySearchHelper(Utilities::GetNormalizedTimeForFrameTime(t, duration), index);
}

bool TimeMap::AnchorAt(const CRationalTime& t, const CRationalTime& duration, std::uint32_t& index) const {
    const double x = Utilities::GetNormalizedTimeForFrameTime(t, duration);
    return IsCustom() && Utilities::IsNormalizedValue(x) && m_curve.BinarySearchHelper(x, index);
}

bool TimeMap::GetCustomEasePoint(const CRationalTime& t, const CRationalTime& duration,
                                 CubicBezierEasePoint& point) const {
    std::uint32_t index = 0;
    return AnchorAt(t, duration, index) && m_curve.GetPoint(index, point);
}

bool TimeMap::SelectCustomPoint(const CRationalTime& t, const CRationalTime& duration, bool selected) {
    std::uint32_t index = 0;
    if (!AnchorAt(t, duration, index))
        return false;
    m_curve.SelectPoint(index, selected);
    return true;
}

bool TimeMap::SetCustomPointHandleStatus(const CRationalTime& t, const CRationalTime& duration, bool prevIn,
                                         bool nextIn) {
    std::uint32_t index = 0;
    if (!AnchorAt(t, duration, index))
        return false;
    m_curve.SetCustomPointHandleStatus(index, prevIn, nextIn);
    return true;
}

bool TimeMap::ToggleCustomPointHandles(const CRationalTime& t, const CRationalTime& duration) {
    std::uint32_t index = 0;
    if (!AnchorAt(t, duration, index))
        return false;
    m_curve.ToggleCustomPointHandles(index);
    return true;
}

bool TimeMap::InsertPoint(const CRationalTime& t, const CRationalTime& duration, bool retracted) {
    return IsCustom() && m_curve.AddPoint(Utilities::GetNormalizedTimeForFrameTime(t, duration), retracted);
}

bool TimeMap::SetCustomCurveValue(const CRationalTime& t, const CRationalTime& duration, double y) {
    const double x = Utilities::GetNormalizedTimeForFrameTime(t, duration);
    return IsCustom() && Utilities::IsNormalizedValue(x) && Utilities::IsNormalizedValue(y) &&
           m_curve.SetValue(x, y);
}

bool TimeMap::AddRemoveCustomPointAtTime(const CRationalTime& t, const CRationalTime& duration) {
    if (!IsCustom())
        return false;
    const double x = Utilities::GetNormalizedTimeForFrameTime(t, duration);
    std::uint32_t index = 0;
    if (m_curve.BinarySearchHelper(x, index) && index > 0 && index + 1 < m_curve.GetCount())
        return m_curve.RemovePoint(index);
    return m_curve.AddPoint(x, false);
}

bool TimeMap::AdjustCustomEasePointsForNewDuration(const CRationalTime& duration) {
    if (!IsCustom())
        return false;
    m_curve.SnapPointsToFrameBoundaries(duration);
    return true;
}

bool TimeMap::WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const {
    if (parent == nullptr)
        return false;
    xercesc::DOMElement* element = writer.CreateElement(u"TimeMap");
    if (element == nullptr)
        return false;
    if (const char16_t* name = GetTypeName(m_type))
        writer.SetElementAttribute(element, u"type", name);
    writer.SetElementAttribute(element, u"strength", m_strength);
    if (IsCustom()) {
        for (std::uint32_t i = 0; i < m_curve.GetCount(); ++i) {
            CubicBezierEasePoint p;
            m_curve.GetPoint(i, p);
            xercesc::DOMElement* point = writer.CreateElement(u"CustomTimeMapPoint");
            if (point == nullptr)
                return false;
            writer.SetElementAttribute(point, nullptr, p);
            element->appendChild(point);
        }
    }
    parent->appendChild(element);
    return true;
}

bool TimeMap::ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t) {
    std::u16string name;
    m_type = kQuadratic;
    if (node.GetElementAttrValue(u"type", name)) {
        for (const TypeInfo& info : kTypes)
            if (info.name != nullptr && name == info.name)
                m_type = info.type;
    }
    node.GetElementAttrValue(u"strength", m_strength);
    ApplyRangeForType(false);
    if (!IsCustom()) {
        m_curve.Reset();
        return true;
    }
    const std::uint32_t count = node.GetTotalChildren(u"CustomTimeMapPoint");
    if (count == 0)
        return false;
    while (m_curve.RemovePoint(0)) {
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        XML::CAnimCoreXmlNode* child = node.GetChildNode(u"CustomTimeMapPoint", i);
        CubicBezierEasePoint p;
        if (child == nullptr || !child->GetElementAttrValue(p)) {
            m_curve.Reset();
            return true;
        }
        m_curve.AddPoint(p);
    }
    return true;
}

} // namespace AnimationCore::Easing
