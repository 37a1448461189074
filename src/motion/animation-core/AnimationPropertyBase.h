#pragma once

#include "motion/animation-core/CRationalTime.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace AnimationCore::Core {
class CAnimationCore;
}

namespace AnimationCore::XML {
class CAnimCoreXmlNode;
class CAnimCoreXmlWriter;
} // namespace AnimationCore::XML

namespace AnimationCore::Properties {

// One named, typed quantity of an animation core. Every keyframe operation has a neutral default here.
class AnimationPropertyBase {
public:
    using Time = Utilities::CRationalTime;

    AnimationPropertyBase() = default;
    virtual ~AnimationPropertyBase() = default;
    AnimationPropertyBase(const AnimationPropertyBase&) = delete;
    AnimationPropertyBase& operator=(const AnimationPropertyBase&) = delete;

    virtual bool ChangeTimeScale(std::uint32_t) { return true; }
    virtual std::uint32_t GetTotalKeyframes() const { return 0; }
    virtual bool ScaleKeyframeTimes(Time) { return false; }
    virtual bool TrimKeyframesAfterTime(Time) { return false; }
    virtual bool InsertKeyframe(const Time&) { return false; }
    virtual bool RemoveKeyframeAtTime(const Time&, bool) { return false; }
    virtual bool OffsetKeyframeTimes(const Time&, const Time&) { return false; }
    virtual bool RemoveKeyframesBetweenTimes(const Time&, const Time&) { return false; }
    virtual bool ReverseKeyframes() { return true; }
    virtual bool AppendKeyframes(const AnimationPropertyBase*, const Time&) { return false; }
    virtual bool MoveKeyframes(const Time&, const Time&, const Time&, bool) { return false; }
    virtual bool KeyframeExistsAtTime(const Time&, bool) const { return false; }
    virtual bool KeyframeExistsAfterTime(const Time&) const { return false; }
    virtual bool KeyframeExistsBeforeTime(const Time&) const { return false; }
    virtual bool GetTimeOfKeyframePrior(const Time&, Time&) const { return false; }
    virtual bool GetTimeOfKeyframeAfter(const Time&, Time&) const { return false; }
    virtual bool GetKeyframeIndex(const Time&, std::uint32_t&) const { return false; }
    virtual bool GetTimeRangeOfKeyframes(Time&, Time&, bool) const { return false; }
    virtual bool KeyframeAtTimeIsSelected(const Time&) const { return false; }
    virtual void SelectKeyframeAtTime(const Time&, bool) {}
    virtual void SelectAllKeyframes(bool) {}
    virtual std::uint32_t GetNumSelectedKeyframes() const { return 0; }
    virtual bool AnyKeyframesSelected() const { return false; }
    virtual void RemoveSelectedKeyframes() {}
    virtual bool GetKeyframeTime(std::uint32_t, Time&) const { return false; }
    virtual bool SetKeyframeTime(std::uint32_t, const Time&, bool, bool) { return false; }
    virtual bool SetKeyframeTime(const Time&, const Time&, bool, bool) { return false; }
    virtual void EnsureKeyframeTimeOrder() {}
    virtual bool KeyframeIsRoving(const Time&) const { return false; }
    virtual bool SetKeyframeIsRoving(const Time&, bool) { return false; }
    virtual bool WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const = 0;
    virtual bool ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t version) = 0;
    virtual bool CanCopyGraphData() const { return false; }
    virtual bool CanPasteGraphData() const { return false; }
    virtual bool GetGraphData(std::vector<double>&) const { return false; }
    virtual bool SetGraphData(std::vector<double>&, bool) { return false; }
    virtual void PreProcessTimeThroughTimeMap(Time&) const {}
    virtual void PostProcessTimeThroughTimeMap(Time&) const {}
    virtual void GetPropertyTypeString(std::u16string& out) const = 0;

    void SetCorePointer(Core::CAnimationCore* core) {
        if (core != nullptr)
            m_core = core;
    }
    Core::CAnimationCore* GetCorePtr() const { return m_core; }

    bool GetIsTweenable() const { return m_tweenable; }
    void SetIsTweenable(bool value) { m_tweenable = value; }
    bool GetIsEditableAsGraph() const { return m_editableAsGraph; }
    void SetIsEditableAsGraph(bool value) { m_editableAsGraph = value; }
    bool GetSupportsKeyframes() const { return m_supportsKeyframes; }
    void SetSupportsKeyframes(bool value) { m_supportsKeyframes = value; }
    bool GetSupportsRovingKeyframes() const { return m_supportsRoving; }
    void SetSupportsRovingKeyframes(bool value) { m_supportsRoving = value; }
    bool GetIsReadOnly() const { return m_readOnly; }
    void SetIsReadOnly(bool value) { m_readOnly = value; }
    bool GetIsEnabled() const { return m_enabled; }
    void SetIsEnabled(bool value) { m_enabled = value; }
    bool GetIsVisible() const { return m_visible; }
    void SetIsVisible(bool value) { m_visible = value; }
    bool GetIsUserProperty() const { return m_userProperty; }
    void SetIsUserProperty(bool value) { m_userProperty = value; }
    bool GetIgnoreTimeMap() const { return m_ignoreTimeMap; }
    void SetIgnoreTimeMap(bool ignore);

    std::int32_t GetTimeMapIndex() const { return m_timeMapIndex; }
    bool IsUsingTimeMap() const { return m_timeMapIndex >= 0; }
    void SetTimeMapIndex(std::int32_t index);

    void SetId(const std::u16string& id) { m_id = id; }
    void GetId(std::u16string& out) const { out = m_id; }
    const std::u16string& GetId() const { return m_id; }
    bool MatchesId(const std::u16string& id) const { return m_id == id; }

    std::uint32_t GetLastChangeTime() const { return m_lastChangeTime; }
    void NotifyCoreOfChanges();
    void TouchLastChangeTime();
    void RunTimeThroughActiveTimeMap(Time& t) const;
    void GetTimeAsAffectedByTimeMap(const Time& in, Time& out) const;

protected:
    // The flags and id shared by keyframed and constant properties.
    void WriteCommonAttributes(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* element,
                               bool withTimeMap) const;
    void WriteUserPropertyAttributes(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* element) const;

private:
    std::int32_t m_timeMapIndex = -1;
    bool m_editableAsGraph = false;
    bool m_supportsKeyframes = false;
    bool m_supportsRoving = false;
    bool m_tweenable = false;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_enabled = true;
    std::u16string m_id;
    bool m_userProperty = false;
    bool m_ignoreTimeMap = false;
    std::uint32_t m_lastChangeTime = 0;
    Core::CAnimationCore* m_core = nullptr;
};

} // namespace AnimationCore::Properties
