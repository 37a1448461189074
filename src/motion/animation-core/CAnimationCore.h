#pragma once

#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/CRationalTime.h"
#include "motion/animation-core/CubicBezierEasePoint.h"
#include "motion/animation-core/TimeMap.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace AnimationCore::Properties {
class AnimationPropertyBase;
}

namespace AnimationCore::XML {
class CAnimCoreXmlNode;
class CAnimCoreXmlWriter;
} // namespace AnimationCore::XML

namespace AnimationCore::Core {

class AnimationCoreHost;
class CPropertyFactory;

// One animation: its time scale and duration, its eases, and a change stamp driven by the host's clock.
// Derived cores supply the property factory and the spatial-path hooks.
class CAnimationCore {
public:
    enum SimpleEaseTypes : std::int32_t {
        kSimpleEaseQuadratic = 0,
        kSimpleEaseDampedWave = 15,
    };

    CAnimationCore();
    virtual ~CAnimationCore();
    CAnimationCore(const CAnimationCore&) = delete;
    CAnimationCore& operator=(const CAnimationCore&) = delete;

    std::u16string GetName() const { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }
    bool SetPropertyFactory(CPropertyFactory* factory);
    CPropertyFactory* GetPropertyFactory() const { return m_propertyFactory; }
    void SetHost(AnimationCoreHost* host) { m_host = host; }

    std::uint32_t GetTimeScale() const { return m_timeScale; }
    Utilities::CRationalTime GetDuration() const { return m_duration; }
    Utilities::CRationalTime GetZeroTime() const { return Utilities::CRationalTime(0, m_timeScale); }
    void SetTimeScale(std::uint32_t scale);
    virtual void SetDuration(const Utilities::CRationalTime& duration, bool scaleKeyframes);

    Properties::AnimationPropertyBase* AllocateProperty(const std::u16string& id, const std::u16string& type);
    Properties::CPropertyContainer& GetHeadContainer() { return m_headContainer; }
    const Properties::CPropertyContainer& GetHeadContainer() const { return m_headContainer; }
    Properties::CPropertyContainer* GetPropertyContainer(std::uint32_t index);
    Properties::AnimationPropertyBase* GetProperty(std::uint32_t index) const;
    Properties::AnimationPropertyBase* GetPropertyFromPath(const std::u16string& path) const;
    Properties::AnimationPropertyBase* GetProperty(const std::u16string& path) const {
        return GetPropertyFromPath(path);
    }
    void ClearAllPropertyContainers();

    std::uint32_t GetTotalTimeMaps() const { return static_cast<std::uint32_t>(m_timeMaps.size()); }
    Easing::TimeMap* GetTimeMap(std::uint32_t index);
    const Easing::TimeMap* GetTimeMapConst(std::uint32_t index) const;
    bool AddSimpleTimeMap(std::int32_t type, bool useDefaultStrength, std::int32_t strength,
                          std::uint32_t& index);
    bool AddSimpleTimeMap(std::int32_t type);
    bool AddCustomTimeMap(const Easing::EasePoint* points, std::uint32_t count, std::uint32_t& index);
    bool AddCustomTimeMap();
    bool RemoveTimeMap(std::uint32_t index);
    bool SetTimeMapStrength(std::uint32_t index, std::int32_t strength);
    void TimeMapModified(std::uint32_t index) { NotifyPropertiesOfTimeMapChange(index); }
    void NotifyPropertiesOfTimeMapChange(std::uint32_t index);
    bool IsTimeMapInUse(std::int32_t index) const { return m_headContainer.IsTimeMapInUse(index); }
    bool AreAllPropertiesUsingTimeMap(std::int32_t index) const {
        return m_headContainer.AreAllPropertiesUsingTimeMap(index);
    }
    bool AllPropertiesHaveTimeMap() const { return m_headContainer.AllPropertiesHaveTimeMap(); }
    void ApplyTimeMapToAllProperties(std::int32_t index) {
        m_headContainer.SetTimeMapIndexForChildren(index);
    }
    void UpdateCustomTimeMapsToNewDuration();
    bool GetPropertyTime(std::int32_t index, const Utilities::CRationalTime& time,
                         Utilities::CRationalTime& result) const;

    bool HasChanges() const { return m_hasChanges; }
    void ClearHasChanges() { m_hasChanges = false; }
    void SetHasChanges();
    std::uint32_t GetTimeStamp() const;

    virtual bool CanAppendAnimation(const CAnimationCore* other) const;
    virtual bool AppendAnimation(const CAnimationCore* other);
    bool GetXmlDescription(std::u16string& text) const;
    virtual bool SetXmlDescription(const std::u16string& text, bool applyTimeScale);

    virtual bool PropertyIsSpatial(const Properties::AnimationPropertyBase*) const { return false; }
    virtual void ValidatePathKeyframes() {}
    virtual void PreSetXmlNotify() {}
    virtual void PostSetXmlNotify() {}
    virtual void RecalcRovingKeyframeTimes() = 0;
    virtual void RecalcSpatialPathTimeMaps() = 0;
    virtual void WriteXmlMetadata(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* element) const = 0;
    virtual void ReadXmlMetadata(XML::CAnimCoreXmlNode& node) = 0;

    // Compared by the motion editor with a stamp it remembers.
    std::uint32_t lastChangeTime = 0;

protected:
    std::vector<Easing::TimeMap> m_timeMaps;

private:
    std::u16string m_name;
    CPropertyFactory* m_propertyFactory = nullptr;
    Properties::CPropertyContainer m_headContainer{u"headContainer"};
    std::uint32_t m_timeScale = 2400;
    Utilities::CRationalTime m_duration{0, 2400};
    bool m_hasChanges = false;
    AnimationCoreHost* m_host = nullptr;
};

} // namespace AnimationCore::Core
