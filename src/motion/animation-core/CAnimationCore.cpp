#include "motion/animation-core/CAnimationCore.h"

#include "motion/animation-core/AnimationCoreHost.h"
#include "motion/animation-core/AnimationMaths.h"
#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlReader.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/CPropertyFactory.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantColorGradientProperty.h"
#include "motion/animation-core/ConstantColorProperty.h"
#include "motion/animation-core/ConstantDoubleProperty.h"
#include "motion/animation-core/ConstantFloatProperty.h"
#include "motion/animation-core/ConstantIntProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"
#include "motion/animation-core/KeyframedBoolProperty.h"
#include "motion/animation-core/KeyframedDoubleProperty.h"
#include "motion/animation-core/KeyframedFloatProperty.h"
#include "motion/animation-core/KeyframedIntProperty.h"
#include "motion/animation-core/KeyframedUIntProperty.h"
#include "motion/animation-core/MotionLimits.h"
#include "motion/animation-core/MotionXMLUtilities.h"

#include <xercesc/dom/DOMElement.hpp>

#include <functional>
#include <memory>
#include <string_view>

namespace AnimationCore::Core {

using Properties::AnimationPropertyBase;

namespace {

template <typename P> AnimationPropertyBase* Make() {
    return new P();
}

struct PropertyClass {
    std::u16string_view type;
    AnimationPropertyBase* (*make)();
};

constexpr PropertyClass kPropertyClasses[] = {
    {u"Keyframed_Int", Make<Properties::KeyframedIntProperty>},
    {u"Keyframed_UInt", Make<Properties::KeyframedUIntProperty>},
    {u"Keyframed_Double", Make<Properties::KeyframedDoubleProperty>},
    {u"Keyframed_Float", Make<Properties::KeyframedFloatProperty>},
    {u"Keyframed_Bool", Make<Properties::KeyframedBoolProperty>},
    {u"Keyframed_Color", Make<Properties::BasicColorProperty>},
    {u"Keyframed_Gradient", Make<Properties::BasicGradientProperty>},
    {u"Cubic_Bezier", Make<Properties::CubicBezierProperty>},
    {u"Constant_Int", Make<Properties::ConstantIntProperty>},
    {u"Constant_UInt", Make<Properties::ConstantUIntProperty>},
    {u"Constant_Double", Make<Properties::ConstantDoubleProperty>},
    {u"Constant_Float", Make<Properties::ConstantFloatProperty>},
    {u"Constant_Bool", Make<Properties::ConstantBoolProperty>},
    {u"Constant_Color", Make<Properties::ConstantColorProperty>},
    {u"Constant_Gradient", Make<Properties::ConstantColorGradientProperty>},
};

} // namespace

CAnimationCore::CAnimationCore() {
    m_headContainer.SetCorePointer(this);
}

CAnimationCore::~CAnimationCore() {
    ClearAllPropertyContainers();
}

AnimationPropertyBase* CAnimationCore::AllocateProperty(const std::u16string& id,
                                                        const std::u16string& type) {
    AnimationPropertyBase* property = nullptr;
    if (type.empty()) {
        if (m_propertyFactory != nullptr)
            property = m_propertyFactory->AllocateProperty(id);
    } else {
        for (const PropertyClass& c : kPropertyClasses)
            if (c.type == type)
                property = c.make();
    }
    if (property != nullptr) {
        property->SetId(id);
        property->SetCorePointer(this);
    }
    return property;
}

Properties::CPropertyContainer* CAnimationCore::GetPropertyContainer(std::uint32_t index) {
    return index == UINT32_MAX ? nullptr : m_headContainer.GetChildContainerFromIndex(0, index + 1);
}

AnimationPropertyBase* CAnimationCore::GetProperty(std::uint32_t index) const {
    return index == UINT32_MAX ? nullptr : m_headContainer.GetPropertyFromPropIndex(0, index + 1);
}

AnimationPropertyBase* CAnimationCore::GetPropertyFromPath(const std::u16string& path) const {
    std::vector<std::u16string> parts;
    if (!Utilities::ParseTokenizedString(path, u"\\", parts) || parts.size() < 2)
        return nullptr;
    const Properties::CPropertyContainer* container = &m_headContainer;
    for (std::size_t i = 0; i + 1 < parts.size() && container != nullptr; ++i)
        container = container->GetFirstContainerWithId(parts[i]);
    return container != nullptr ? container->GetProperty(parts.back()) : nullptr;
}

void CAnimationCore::ClearAllPropertyContainers() {
    m_headContainer.RemoveAllProperties();
    m_headContainer.RemoveAllChildContainers();
}

bool CAnimationCore::SetPropertyFactory(CPropertyFactory* factory) {
    if (factory == nullptr)
        return false;
    m_propertyFactory = factory;
    return true;
}

void CAnimationCore::SetTimeScale(std::uint32_t scale) {
    if (scale == 0 || scale == m_timeScale)
        return;
    m_timeScale = scale;
    m_duration.SetScale(scale);
    m_headContainer.ChangeTimeScale(scale);
    SetHasChanges();
    if (m_headContainer.HasProperties() || m_headContainer.HasChildContainers())
        RecalcRovingKeyframeTimes();
}

void CAnimationCore::SetDuration(const Utilities::CRationalTime& duration, bool scaleKeyframes) {
    if (duration.IsZero() || duration == m_duration || duration.GetScale() != m_duration.GetScale())
        return;
    const bool single = Utilities::DurationIsSingleFrame(duration);
    Utilities::CRationalTime factor;
    if (scaleKeyframes && !single && Utilities::GetDurationScaleFactor(m_duration, duration, factor) &&
        !factor.IsZero())
        m_headContainer.ScaleKeyframeTimes(factor);
    m_duration = duration;
    const Utilities::CRationalTime trim =
        single ? GetZeroTime() : duration - Utilities::GetFrameDuration(m_timeScale);
    m_headContainer.TrimKeyframesAfterTime(trim);
    UpdateCustomTimeMapsToNewDuration();
    RecalcRovingKeyframeTimes();
    SetHasChanges();
}

Easing::TimeMap* CAnimationCore::GetTimeMap(std::uint32_t index) {
    return index < m_timeMaps.size() ? &m_timeMaps[index] : nullptr;
}

const Easing::TimeMap* CAnimationCore::GetTimeMapConst(std::uint32_t index) const {
    return index < m_timeMaps.size() ? &m_timeMaps[index] : nullptr;
}

bool CAnimationCore::AddSimpleTimeMap(std::int32_t type, bool useDefaultStrength, std::int32_t strength,
                                      std::uint32_t& index) {
    if (type < kSimpleEaseQuadratic || type > kSimpleEaseDampedWave)
        return false;
    Easing::TimeMap map;
    map.SetType(type + 1);
    if (!useDefaultStrength)
        map.SetStrength(strength);
    m_timeMaps.push_back(map);
    index = GetTotalTimeMaps() - 1;
    SetHasChanges();
    return true;
}

bool CAnimationCore::AddSimpleTimeMap(std::int32_t type) {
    std::uint32_t index = 0;
    return AddSimpleTimeMap(type, true, 0, index);
}

bool CAnimationCore::AddCustomTimeMap(const Easing::EasePoint* points, std::uint32_t count,
                                      std::uint32_t& index) {
    if (points == nullptr || !Utilities::IsValidNumberOfCubicBezierPoints(count))
        return false;
    Easing::TimeMap map;
    const bool set = map.SetCustomCurve(points, count) && map.IsCustom();
    m_timeMaps.push_back(map);
    index = GetTotalTimeMaps() - 1;
    if (set)
        SetHasChanges();
    return set;
}

bool CAnimationCore::AddCustomTimeMap() {
    Easing::EasePoint points[4];
    points[0].SetValues(0, 0);
    points[1].SetValues(0.33, 0.33);
    points[2].SetValues(0.66, 0.66);
    points[3].SetValues(1, 1);
    std::uint32_t index = 0;
    return AddCustomTimeMap(points, 4, index);
}

bool CAnimationCore::RemoveTimeMap(std::uint32_t index) {
    if (index >= m_timeMaps.size())
        return false;
    bool touched = false;
    m_headContainer.TimeMapRemovalNotify(static_cast<std::int32_t>(index), touched);
    m_timeMaps.erase(m_timeMaps.begin() + index);
    SetHasChanges();
    return true;
}

bool CAnimationCore::SetTimeMapStrength(std::uint32_t index, std::int32_t strength) {
    Easing::TimeMap* map = GetTimeMap(index);
    if (map == nullptr || !map->IsSimpleType())
        return false;
    map->SetStrength(strength);
    NotifyPropertiesOfTimeMapChange(index);
    return true;
}

void CAnimationCore::NotifyPropertiesOfTimeMapChange(std::uint32_t index) {
    bool touched = false;
    m_headContainer.TimeMapChangeNotify(static_cast<std::int32_t>(index), touched);
    SetHasChanges();
}

void CAnimationCore::UpdateCustomTimeMapsToNewDuration() {
    for (Easing::TimeMap& map : m_timeMaps)
        if (map.IsCustom())
            map.AdjustCustomEasePointsForNewDuration(m_duration);
}

bool CAnimationCore::GetPropertyTime(std::int32_t index, const Utilities::CRationalTime& time,
                                     Utilities::CRationalTime& result) const {
    result = time;
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_timeMaps.size())
        return false;
    return m_timeMaps[static_cast<std::uint32_t>(index)].GetPropertyTime(time, m_duration, result);
}

void CAnimationCore::SetHasChanges() {
    m_hasChanges = true;
    if (m_host != nullptr) {
        const std::uint32_t now = m_host->GetTimeStamp();
        lastChangeTime = lastChangeTime < now ? now : lastChangeTime + 1;
    } else {
        ++lastChangeTime;
    }
}

bool CAnimationCore::CanAppendAnimation(const CAnimationCore* other) const {
    return other != nullptr && m_headContainer.PropertyContainerMatches(other->m_headContainer);
}

bool CAnimationCore::AppendAnimation(const CAnimationCore* other) {
    if (other == nullptr || !CanAppendAnimation(other))
        return false;
    if (!m_headContainer.AppendProperties(other->m_headContainer, m_duration))
        return false;
    RecalcRovingKeyframeTimes();
    SetHasChanges();
    return true;
}

bool CAnimationCore::GetXmlDescription(std::u16string& text) const {
    XML::CAnimCoreXmlWriter writer;
    if (!writer.CreateDocument(nullptr, u"AnimationCore"))
        return false;
    xercesc::DOMElement* root = writer.GetDocumentElement();
    if (root == nullptr)
        return false;
    writer.SetElementAttribute(root, u"TimeScale", m_timeScale);
    writer.SetElementAttribute(root, u"duration", m_duration.GetValue());
    writer.SetElementAttribute(root, u"Version", std::uint32_t{1});
    for (const Easing::TimeMap& map : m_timeMaps)
        map.WriteXml(writer, root);
    xercesc::DOMElement* metadata = writer.CreateElement(u"metadata");
    WriteXmlMetadata(writer, metadata);
    if (metadata != nullptr)
        root->appendChild(metadata);
    m_headContainer.WriteXml(writer, root);
    return writer.GetXmlString(text, false);
}

bool CAnimationCore::SetXmlDescription(const std::u16string& text, bool applyTimeScale) {
    if (text.empty())
        return false;
    XML::CAnimCoreXmlReader reader;
    if (!reader.Initialize(false, nullptr) ||
        !reader.LoadXmlBuffer(text.data(), text.size(), nullptr, nullptr))
        return false;
    PreSetXmlNotify();
    if (XML::CAnimCoreXmlNode* root = reader.GetRootNode()) {
        std::uint32_t scale = m_timeScale;
        if (applyTimeScale && root->GetElementAttrValue(u"TimeScale", scale))
            SetTimeScale(scale);
        std::int32_t duration = 0;
        // A duration beyond the longest span is not ours; it would ask for millions of samples.
        if (root->GetElementAttrValue(u"duration", duration) && duration <= kMaxMotionTimeValue)
            SetDuration(Utilities::CRationalTime(duration, scale), true);
        std::uint32_t version = 0;
        root->GetElementAttrValue(u"Version", version);
        m_timeMaps.clear();
        const std::uint32_t maps = root->GetTotalChildren(u"TimeMap");
        for (std::uint32_t i = 0; i < maps; ++i) {
            XML::CAnimCoreXmlNode* element = root->GetChildNode(u"TimeMap", i);
            if (element == nullptr)
                continue;
            Easing::TimeMap map;
            map.SetToLinear();
            map.ReadXml(*element, version);
            m_timeMaps.push_back(map);
        }
        if (XML::CAnimCoreXmlNode* metadata = root->GetChildNode(u"metadata", 0))
            ReadXmlMetadata(*metadata);
        ClearAllPropertyContainers();
        if (XML::CAnimCoreXmlNode* head = root->GetChildNode(u"PropertyContainer", 0))
            m_headContainer.ReadXml(*head, version);
    }
    PostSetXmlNotify();
    SetHasChanges();
    return true;
}

std::uint32_t CAnimationCore::GetTimeStamp() const {
    return m_host != nullptr ? m_host->GetTimeStamp() : 0;
}

} // namespace AnimationCore::Core
