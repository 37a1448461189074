#pragma once

#include "motion/animation-core/CRationalTime.h"
#include "motion/animation-core/CustomEaseCurve.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace AnimationCore::XML {
class CAnimCoreXmlNode;
class CAnimCoreXmlWriter;
} // namespace AnimationCore::XML

namespace AnimationCore::Easing {

// An ease: maps the time a property is asked for onto the time its curve is read at.
class TimeMap {
public:
    enum TimeMapEaseTypes : std::int32_t {
        kNone = 0,
        kQuadratic = 1,
        kCubic = 2,
        kQuartic = 3,
        kQuintic = 4,
        kDualQuadratic = 5,
        kDualCubic = 6,
        kDualQuartic = 7,
        kDualQuintic = 8,
        kBounce = 9,
        kBounceIn = 10,
        kSpring = 11,
        kSineWave = 12,
        kSawtoothWave = 13,
        kSquareWave = 14,
        kRandomSquareWave = 15,
        kDampedWave = 16,
        kCustom = 100,
    };

    TimeMap() = default;
    virtual ~TimeMap() = default;
    TimeMap(const TimeMap&) = default;
    TimeMap& operator=(const TimeMap&) = default;

    std::int32_t GetType() const { return m_type; }
    void SetType(std::int32_t type);
    void SetToLinear();
    bool IsCustom() const { return m_type == kCustom; }
    bool IsSimpleType() const { return m_type != kNone && m_type != kCustom; }
    std::int32_t GetStrength() const { return m_strength; }
    std::int32_t GetStrengthMin() const { return m_strengthMin; }
    std::int32_t GetStrengthMax() const { return m_strengthMax; }
    void SetStrength(std::int32_t strength);
    bool CanPasteGraphData() const { return true; }
    bool CanCopyGraphData() const { return IsCustom(); }
    std::uint32_t GetTotalCustomEasePoints() const { return IsCustom() ? m_curve.GetCount() : 0; }

    bool GetPropertyTime(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                         Utilities::CRationalTime& out) const;

    bool SetCustomCurve(const EasePoint* points, std::uint32_t count);
    bool SetCustomCurveFromLinearPoints(const EasePoint* points, std::uint32_t count);
    bool GetGraphData(std::vector<double>& data) const;
    bool SetGraphData(const std::vector<double>& data, bool asIs);
    bool GetCustomEasePoint(std::uint32_t index, CubicBezierEasePoint& point) const;
    bool SetCustomEasePoint(std::uint32_t index, const CubicBezierEasePoint& point);
    bool SelectAllCustomPoints(bool selected);
    std::uint32_t GetTotalSelectedCustomPoints() const;
    bool DeleteSelectedCustomPoints();
    bool SelectPoints(const Utilities::CRationalTime& t1, const Utilities::CRationalTime& t2,
                      const Utilities::CRationalTime& duration, double y1, double y2);
    bool GetTimeRangeOfPoints(Utilities::CRationalTime& start, Utilities::CRationalTime& end,
                              const Utilities::CRationalTime& duration, bool selectedOnly) const;
    bool HasCustomPointBeforeTime(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                                  Utilities::CRationalTime& out) const;
    bool HasCustomPointAfterTime(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                                 Utilities::CRationalTime& out) const;
    bool HasCustomPointAtTime(const Utilities::CRationalTime& t,
                              const Utilities::CRationalTime& duration) const;
    bool FindPointIndex(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                        std::uint32_t& index) const;
    bool GetCustomEasePoint(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                            CubicBezierEasePoint& point) const;
    bool SelectCustomPoint(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                           bool selected);
    bool SetCustomPointHandleStatus(const Utilities::CRationalTime& t,
                                    const Utilities::CRationalTime& duration, bool prevIn, bool nextIn);
    bool ToggleCustomPointHandles(const Utilities::CRationalTime& t,
                                  const Utilities::CRationalTime& duration);
    bool InsertPoint(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                     bool retracted);
    bool SetCustomCurveValue(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                             double y);
    bool AddRemoveCustomPointAtTime(const Utilities::CRationalTime& t,
                                    const Utilities::CRationalTime& duration);
    bool AdjustCustomEasePointsForNewDuration(const Utilities::CRationalTime& duration);

    virtual bool WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const;
    virtual bool ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t version);

    static const char16_t* GetTypeName(std::int32_t type);

private:
    void ApplyRangeForType(bool withDefault);
    double EaseValue(double u, const Utilities::CRationalTime& duration, bool& ok) const;
    // The anchor at x(t), when the map is custom and x(t) is normalised.
    bool AnchorAt(const Utilities::CRationalTime& t, const Utilities::CRationalTime& duration,
                  std::uint32_t& index) const;
    Utilities::CRationalTime TimeForX(double x, const Utilities::CRationalTime& duration) const;

    std::int32_t m_type = kNone;
    std::int32_t m_strength = 0;
    std::int32_t m_strengthMin = -100;
    std::int32_t m_strengthMax = 100;
    CustomEaseCurve m_curve;
};

} // namespace AnimationCore::Easing
