#pragma once

#include "motion/animation-core/CRationalTime.h"
#include "motion/animation-core/CubicBezierPoint.h"

#include <cstdint>
#include <vector>

namespace AnimationCore::Core {
class CAnimationCore;
}
namespace AnimationCore::Properties {
class AnimationPropertyBase;
class CubicBezierProperty;
} // namespace AnimationCore::Properties

namespace AnimationCore::SpatialPath {

// Binds the X, Y and optional Z position properties into one path: keyframe i of each is path point i.
// Keeps them in step, anchored at the origin, and times roving points by distance along the path.
class SpatialPathManager {
public:
    using Time = Utilities::CRationalTime;
    using Property = Properties::CubicBezierProperty;

    SpatialPathManager() = default;
    SpatialPathManager(const SpatialPathManager&) = delete;
    SpatialPathManager& operator=(const SpatialPathManager&) = delete;
    virtual ~SpatialPathManager() = default;

    void SetXProperty(Property* p) { m_x = p; }
    void SetYProperty(Property* p) { m_y = p; }
    void SetZProperty(Property* p) { m_z = p; }
    void SetAnimationCore(Core::CAnimationCore* core) { m_core = core; }
    // While a batch runs, roving times and the path's time maps wait for the batch's end.
    void SetBatchMode(bool on) { m_busy = on; }

    bool HaveValid2DProperties() const;
    bool HaveValid3DProperties() const;
    std::uint32_t GetTotalPathBezierPoints() const;
    bool PropertyIsSpatial(const Properties::AnimationPropertyBase* p) const;
    bool HasRovingKeyframes() const;
    bool GetPathKeyframeRovingStatus(std::uint32_t index) const;
    bool GetNonRovingKeyframeIndexes(std::vector<std::uint32_t>& out) const;

    bool Get2DBezierPointData(std::uint32_t i, double& prevX, double& prevY, double& anchorX, double& anchorY,
                              double& nextX, double& nextY) const;
    bool Get3DBezierPointData(std::uint32_t i, double& prevX, double& prevY, double& prevZ, double& anchorX,
                              double& anchorY, double& anchorZ, double& nextX, double& nextY,
                              double& nextZ) const;
    bool Set2DBezierPointData(std::uint32_t i, double prevX, double prevY, double anchorX, double anchorY,
                              double nextX, double nextY);
    bool Set3DBezierPointData(std::uint32_t i, double prevX, double prevY, double prevZ, double anchorX,
                              double anchorY, double anchorZ, double nextX, double nextY, double nextZ);

    bool Get2DPosition(const Time& t, double& x, double& y) const;
    bool Get3DPosition(const Time& t, double& x, double& y, double& z) const;
    bool SetPosition(const Time& t, double x, double y, double z);

    bool OffsetPathPoints(double dx, double dy, double dz, bool skipFirst);
    bool OffsetPathPointsInRange(double dx, double dy, double dz, std::uint32_t first, std::uint32_t last);

    bool SetPathKeyframeRovingStatus(std::uint32_t index, bool roving);
    bool SetPathKeyframeRovingStatus(const Time& t, bool roving);
    void SetPathKeyframesRovingStatus(bool roving);

    void SetKeyframeHandleStatus(const Time& t, bool previousIn, bool nextIn);
    void ToggleKeyframeHandles(const Time& t);
    void SelectPathKeyframes(const Time& start, const Time& end, double low, double high);
    void SelectAllPathKeyframes(bool select);
    void SelectPathKeyframeAtTime(const Time& t, bool select);
    void RemoveSelectedKeyframes();
    void RemoveKeyframeAtTime(const Time& t, bool wholeFrame);
    void InsertKeyframeAtTime(const Time& t);
    bool RemoveBezierPoint(std::uint32_t index);
    bool SetPathKeyframeValues(Property* p, std::uint32_t index, const Time& t,
                               const DataTypes::CubicBezierPoint* value, Time& out);
    void ReverseMotionPath();
    void ClearBezierPath();
    void ClearInternalSpatialTimeMaps();
    void SetCoreHasChanges(bool touch);
    void ForcePropertyToBeInSync(Property* source, Property* destination);
    void ValidatePathKeyframes();
    bool GetSpatialPathDistanceArrays(const Time& t0, const Time& t1, std::vector<double>& times,
                                      std::vector<double>& distances) const;

    virtual bool RecalcRovingKeyframeTimes();
    virtual void RecalcSpatialPathTimeMaps();

private:
    // The properties the path edits: X, Y and Z when all three are set.
    std::vector<Property*> PathProperties() const;
    bool HaveValidPath() const { return HaveValid2DProperties() || HaveValid3DProperties(); }
    bool Is3D() const { return m_x && m_y && m_z; }
    bool GetPosition(const Time& t, double (&p)[3]) const;
    bool GetPoint(std::uint32_t i, double (&prev)[3], double (&anchor)[3], double (&next)[3]) const;
    bool SetPoint(std::uint32_t i, const double (&prev)[3], const double (&anchor)[3],
                  const double (&next)[3]);
    bool SegmentLength(std::uint32_t j, double& length) const;
    // Moves a rover off a time another keyframe holds; false when no free time is found.
    bool FindFreeTime(std::uint32_t c, Time& t) const;
    void ForEachProperty(void (*op)(Property&, const Time&), const Time& t);
    void AfterKeyframeEdit();

    Property* m_x = nullptr;
    Property* m_y = nullptr;
    Property* m_z = nullptr;
    Core::CAnimationCore* m_core = nullptr;
    bool m_busy = false;
};

} // namespace AnimationCore::SpatialPath
