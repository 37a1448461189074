#pragma once

#include "motion/animation-core/KeyframedAnimationProperty.h"
#include "motion/animation-core/TimeMap.h"

#include <vector>

namespace AnimationCore::Properties {

using CubicBezierPropertyBase = KeyframedAnimationProperty<
    Keyframe::CKeyframeCollectionType<Keyframe::CubicBezierKeyframe, DataTypes::CubicBezierPoint>,
    Keyframe::CubicBezierKeyframe, DataTypes::CubicBezierPoint>;

// A number that moves along cubic segments in the plane of time and value. Handle times are relative to
// their keyframe; handle values are absolute.
class CubicBezierProperty : public CubicBezierPropertyBase {
public:
    using Keyframe = AnimationCore::Keyframe::CubicBezierKeyframe;
    using Point = DataTypes::CubicBezierPoint;

    CubicBezierProperty();

    bool ScaleKeyframeTimes(Time factor) override;
    bool InsertKeyframe(const Time& t) override;
    bool ReverseKeyframes() override;
    bool MoveKeyframes(const Time& start, const Time& end, const Time& offset, bool removeSource) override;
    bool CanCopyGraphData() const override { return true; }
    bool CanPasteGraphData() const override { return !GetIsReadOnly(); }
    bool GetGraphData(std::vector<double>& data) const override;
    bool SetGraphData(std::vector<double>& data, bool scaleToPercent) override;
    void PostProcessTimeThroughTimeMap(Time& t) const override { t = RunTimeThroughSpatialTimeMaps(t); }
    void GetPropertyTypeString(std::u16string& out) const override { out = u"Cubic_Bezier"; }
    bool IsSingleValue() const override;
    bool InterpolateValue(const Keyframe& from, const Keyframe& to, const Time& t, Point& out) const override;
    void LegalizeValue(Point& value) const override;

    bool InterpolateHelper(const Keyframe& k1, const Keyframe& k2, const Time& t, Point& out,
                           DataTypes::PropertyCurvePoint& newNext,
                           DataTypes::PropertyCurvePoint& newPrevious) const;
    bool GetSimpleValueAtTime(const Time& t, double& out, bool skipTimeMap) const;
    bool SetSimpleValueAtTime(const Time& t, double value, bool onlyIfChanged);
    bool GetSimpleValues(const Time& start, const Time& end, const Time& step,
                         std::vector<double>& out) const;
    bool GetSimpleValues(const Time& start, const Time& end, const Time& step, std::u16string& out) const;
    void EnforceHandleRestrictions();
    bool GetKeyframeHandleStatus(const Time& t, bool& previousIn, bool& nextIn) const;
    bool SetKeyframeHandleStatus(const Time& t, bool previousIn, bool nextIn);
    void PullKeyframeHandlesIn(const Time& t, bool previous, bool next);
    void PullKeyframeHandlesOut(const Time& t, bool previous, bool next);
    bool ToggleKeyframeHandles(const Time& t);
    void ScaleValues(double factor);
    void OffsetValues(double delta);
    bool IsSimpleLinear(double& startValue, double& endValue) const;

    using CubicBezierPropertyBase::GetValidMaxValue;
    using CubicBezierPropertyBase::GetValidMinValue;
    using CubicBezierPropertyBase::Reset;
    using CubicBezierPropertyBase::SelectKeyframes;
    using CubicBezierPropertyBase::SetValidMaxValue;
    using CubicBezierPropertyBase::SetValidMinValue;
    bool GetValidMinValue(double& out) const;
    bool GetValidMaxValue(double& out) const;
    void SetValidMinValue(double value) { SetValidMinValue(FlatPoint(value)); }
    void SetValidMaxValue(double value) { SetValidMaxValue(FlatPoint(value)); }
    void Reset(double value);
    void SelectKeyframes(const Time& start, const Time& end, double low, double high);

    Time RunTimeThroughSpatialTimeMaps(const Time& t) const;
    void SetInternalTimeMaps(const std::vector<Easing::TimeMap>& maps) { m_internalTimeMaps = maps; }
    void ClearInternalTimeMaps() { m_internalTimeMaps.clear(); }

private:
    static Point FlatPoint(double value);
    // Pulls a handle out toward the neighbouring keyframe at 0.333 of the gap.
    void PullOut(std::uint32_t index, bool previous);
    // The span that graph x values are normalised by: the duration less one frame.
    bool GraphSpan(Time& span) const;

    std::vector<Easing::TimeMap> m_internalTimeMaps;
};

} // namespace AnimationCore::Properties
