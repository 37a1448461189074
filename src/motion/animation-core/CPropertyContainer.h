#pragma once

#include "motion/animation-core/AnimationPropertyBase.h"
#include "motion/animation-core/CRationalTime.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <memory>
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

class BasicColorProperty;
class BasicGradientProperty;
class ConstantBoolProperty;
class ConstantUIntProperty;
class CubicBezierProperty;

// A node of a core's property tree: properties with ids unique among themselves, and child containers.
// Nodes below a container are numbered in pre-order: child subtrees first, then the own properties.
class CPropertyContainer {
public:
    using Time = Utilities::CRationalTime;

    CPropertyContainer() = default;
    explicit CPropertyContainer(const std::u16string& id) : m_id(id) {}
    virtual ~CPropertyContainer();
    CPropertyContainer(const CPropertyContainer&) = delete;
    CPropertyContainer& operator=(const CPropertyContainer&) = delete;

    void SetId(const std::u16string& id) { m_id = id; }
    std::u16string GetId() const { return m_id; }
    void GetId(std::u16string& out) const { out = m_id; }
    bool MatchesId(const std::u16string& id) const { return m_id == id; }
    void SetCorePointer(Core::CAnimationCore* core) {
        if (core != nullptr)
            m_core = core;
    }

    bool HasProperties() const { return !m_properties.empty(); }
    std::uint32_t GetTotalProperties() const { return static_cast<std::uint32_t>(m_properties.size()); }
    bool HasChildContainers() const { return !m_children.empty(); }
    std::uint32_t GetTotalChildContainers() const { return static_cast<std::uint32_t>(m_children.size()); }
    std::uint32_t GetTotalChildren() const;

    AnimationPropertyBase* GetProperty(std::uint32_t index) const;
    CPropertyContainer* GetChildContainer(std::uint32_t index) const;
    bool FindPropertyById(const std::u16string& id, std::uint32_t& index) const;
    AnimationPropertyBase* GetProperty(const std::u16string& id) const;
    bool PropertyExists(const std::u16string& id) const { return GetProperty(id) != nullptr; }
    bool PropertyHasKeyframeAtTime(const std::u16string& id, const Time& time, bool nonRovingOnly) const;
    ConstantBoolProperty* GetPropertyAsConstantBool(const std::u16string& id) const;
    ConstantUIntProperty* GetPropertyAsConstantUInt(const std::u16string& id) const;
    BasicColorProperty* GetPropertyAsColor(const std::u16string& id) const;
    BasicGradientProperty* GetPropertyAsGradient(const std::u16string& id) const;
    CubicBezierProperty* GetPropertyAsCubicBezier(const std::u16string& id) const;
    bool FindChildContainerById(const std::u16string& id, std::uint32_t& index, std::uint32_t start) const;
    CPropertyContainer* GetFirstContainerWithId(const std::u16string& id) const;
    CPropertyContainer* GetChildContainerFromIndex(std::uint32_t start, std::uint32_t target);
    AnimationPropertyBase* GetPropertyFromPropIndex(std::uint32_t start, std::uint32_t target) const;

    bool AddProperty(const std::u16string& id, const std::u16string& type);
    bool AddPropertyAfterId(const std::u16string& id, const std::u16string& afterId,
                            const std::u16string& type);
    bool RemoveProperty(const std::u16string& id);
    void RemoveAllProperties() { m_properties.clear(); }
    CPropertyContainer* AddPropertyContainer(const std::u16string& id);
    CPropertyContainer* InsertPropertyContainer(const std::u16string& id, std::uint32_t& index);
    bool RemovePropertyContainer(const CPropertyContainer* container);
    bool RemovePropertyContainer(std::uint32_t index);
    void RemoveAllChildContainers() { m_children.clear(); }
    bool MovePropertyContainer(std::uint32_t from, std::uint32_t to);

    void InsertKeyframeOnAllProperties(const Time& time);
    void RemoveKeyframeOnAllProperties(const Time& time, bool validate);
    void LockChangingPropertiesValuesAtTime(const Time& time);
    void SetPropertiesEnabled(bool enabled);
    bool AllPropertiesAreEnabled() const;
    void RemoveKeyframesOnAllProperties(const Time& start, const Time& end, bool recurse, bool validate);
    void OffsetKeyframeTimes(const Time& from, const Time& offset, bool recurse, bool validate, bool recalc);
    bool MoveKeyframes(const Time& start, const Time& end, const Time& offset, bool removeSource,
                       bool recurse);
    bool ReverseKeyframes(bool recurse, bool validate);
    void ScaleKeyframeTimes(const Time& factor);
    void TrimKeyframesAfterTime(const Time& time);
    bool ChangeTimeScale(std::uint32_t scale);

    bool IsTimeMapInUse(std::int32_t index) const;
    bool AreAllPropertiesUsingTimeMap(std::int32_t index) const;
    bool AllPropertiesHaveTimeMap() const;
    void SetTimeMapIndexForChildren(std::int32_t index);
    void TimeMapChangeNotify(std::int32_t index, bool& touched);
    void TimeMapRemovalNotify(std::int32_t index, bool& touched);

    bool PropertyContainerMatches(const CPropertyContainer& other) const;
    bool AppendProperties(const CPropertyContainer& other, const Time& offset);

    bool WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const;
    bool ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t version);

private:
    bool ReadXmlAtDepth(XML::CAnimCoreXmlNode& node, std::uint32_t version, int depth);
    std::unique_ptr<AnimationPropertyBase> Allocate(const std::u16string& id,
                                                    const std::u16string& type) const;
    // Calls f on every property of the subtree, child containers first.
    template <typename F> void ForEachPropertyInTree(F&& f) const;

    std::vector<std::unique_ptr<AnimationPropertyBase>> m_properties;
    std::vector<std::unique_ptr<CPropertyContainer>> m_children;
    std::u16string m_id;
    Core::CAnimationCore* m_core = nullptr;
};

} // namespace AnimationCore::Properties
