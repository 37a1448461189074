#include "motion/animation-core/CPropertyContainer.h"

#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/BasicGradientProperty.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/CAnimationCore.h"
#include "motion/animation-core/ConstantBoolProperty.h"
#include "motion/animation-core/ConstantUIntProperty.h"
#include "motion/animation-core/CubicBezierProperty.h"
#include "motion/animation-core/MotionLimits.h"

#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>

namespace AnimationCore::Properties {

namespace {

bool IsKeyframed(const AnimationPropertyBase& p) {
    return p.GetSupportsKeyframes();
}

bool IsTimeMapped(const AnimationPropertyBase& p) {
    return p.GetSupportsKeyframes() && p.GetIsTweenable();
}

} // namespace

CPropertyContainer::~CPropertyContainer() {
    m_properties.clear();
    m_children.clear();
}

template <typename F> void CPropertyContainer::ForEachPropertyInTree(F&& f) const {
    for (const auto& child : m_children)
        child->ForEachPropertyInTree(f);
    for (const auto& p : m_properties)
        f(*p);
}

std::uint32_t CPropertyContainer::GetTotalChildren() const {
    std::uint32_t total = GetTotalProperties() + GetTotalChildContainers();
    for (const auto& child : m_children)
        total += child->GetTotalChildren();
    return total;
}

AnimationPropertyBase* CPropertyContainer::GetProperty(std::uint32_t index) const {
    return index < m_properties.size() ? m_properties[index].get() : nullptr;
}

CPropertyContainer* CPropertyContainer::GetChildContainer(std::uint32_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

bool CPropertyContainer::FindPropertyById(const std::u16string& id, std::uint32_t& index) const {
    for (index = 0; index < GetTotalProperties(); ++index)
        if (m_properties[index]->MatchesId(id))
            return true;
    return false;
}

AnimationPropertyBase* CPropertyContainer::GetProperty(const std::u16string& id) const {
    std::uint32_t index = 0;
    return FindPropertyById(id, index) ? m_properties[index].get() : nullptr;
}

bool CPropertyContainer::PropertyHasKeyframeAtTime(const std::u16string& id, const Time& time,
                                                   bool nonRovingOnly) const {
    const AnimationPropertyBase* p = GetProperty(id);
    return p != nullptr && p->KeyframeExistsAtTime(time, nonRovingOnly);
}

ConstantBoolProperty* CPropertyContainer::GetPropertyAsConstantBool(const std::u16string& id) const {
    return dynamic_cast<ConstantBoolProperty*>(GetProperty(id));
}

ConstantUIntProperty* CPropertyContainer::GetPropertyAsConstantUInt(const std::u16string& id) const {
    return dynamic_cast<ConstantUIntProperty*>(GetProperty(id));
}

BasicColorProperty* CPropertyContainer::GetPropertyAsColor(const std::u16string& id) const {
    return dynamic_cast<BasicColorProperty*>(GetProperty(id));
}

BasicGradientProperty* CPropertyContainer::GetPropertyAsGradient(const std::u16string& id) const {
    return dynamic_cast<BasicGradientProperty*>(GetProperty(id));
}

CubicBezierProperty* CPropertyContainer::GetPropertyAsCubicBezier(const std::u16string& id) const {
    return dynamic_cast<CubicBezierProperty*>(GetProperty(id));
}

bool CPropertyContainer::FindChildContainerById(const std::u16string& id, std::uint32_t& index,
                                                std::uint32_t start) const {
    for (index = start; index < GetTotalChildContainers(); ++index)
        if (m_children[index]->MatchesId(id))
            return true;
    index = GetTotalChildContainers();
    return false;
}

CPropertyContainer* CPropertyContainer::GetFirstContainerWithId(const std::u16string& id) const {
    std::uint32_t index = 0;
    return FindChildContainerById(id, index, 0) ? m_children[index].get() : nullptr;
}

CPropertyContainer* CPropertyContainer::GetChildContainerFromIndex(std::uint32_t start,
                                                                   std::uint32_t target) {
    if (target == start)
        return this;
    const std::uint64_t last = static_cast<std::uint64_t>(start) + GetTotalChildren();
    if (target < start || target > last || m_children.empty())
        return nullptr;
    std::uint64_t n = static_cast<std::uint64_t>(start) + 1;
    for (const auto& child : m_children) {
        const std::uint64_t below = child->GetTotalChildren();
        if (n + below >= target)
            return child->GetChildContainerFromIndex(static_cast<std::uint32_t>(n), target);
        n += below + 1;
    }
    return nullptr;
}

AnimationPropertyBase* CPropertyContainer::GetPropertyFromPropIndex(std::uint32_t start,
                                                                    std::uint32_t target) const {
    const std::uint64_t last = static_cast<std::uint64_t>(start) + GetTotalChildren();
    if (start >= target || target > last)
        return nullptr;
    std::uint64_t n = static_cast<std::uint64_t>(start) + 1;
    for (const auto& child : m_children) {
        const std::uint64_t below = child->GetTotalChildren();
        if (n + below >= target)
            return child->GetPropertyFromPropIndex(static_cast<std::uint32_t>(n), target);
        n += below + 1;
    }
    if (target < n || target >= n + m_properties.size())
        return nullptr;
    return m_properties[static_cast<std::size_t>(target - n)].get();
}

std::unique_ptr<AnimationPropertyBase> CPropertyContainer::Allocate(const std::u16string& id,
                                                                    const std::u16string& type) const {
    if (m_core == nullptr || PropertyExists(id))
        return nullptr;
    std::unique_ptr<AnimationPropertyBase> p(m_core->AllocateProperty(id, type));
    if (p && !type.empty())
        p->SetIsUserProperty(true);
    return p;
}

bool CPropertyContainer::AddProperty(const std::u16string& id, const std::u16string& type) {
    std::unique_ptr<AnimationPropertyBase> p = Allocate(id, type);
    if (!p)
        return false;
    m_properties.push_back(std::move(p));
    return true;
}

bool CPropertyContainer::AddPropertyAfterId(const std::u16string& id, const std::u16string& afterId,
                                            const std::u16string& type) {
    std::uint32_t after = 0;
    if (m_core == nullptr || PropertyExists(id) || !FindPropertyById(afterId, after))
        return false;
    std::unique_ptr<AnimationPropertyBase> p = Allocate(id, type);
    if (!p)
        return false;
    m_properties.insert(m_properties.begin() + after + 1, std::move(p));
    return true;
}

bool CPropertyContainer::RemoveProperty(const std::u16string& id) {
    std::uint32_t index = 0;
    if (!FindPropertyById(id, index))
        return false;
    m_properties.erase(m_properties.begin() + index);
    return true;
}

CPropertyContainer* CPropertyContainer::AddPropertyContainer(const std::u16string& id) {
    auto child = std::make_unique<CPropertyContainer>(id);
    child->SetCorePointer(m_core);
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

CPropertyContainer* CPropertyContainer::InsertPropertyContainer(const std::u16string& id,
                                                                std::uint32_t& index) {
    if (index >= GetTotalChildContainers()) {
        CPropertyContainer* child = AddPropertyContainer(id);
        index = GetTotalChildContainers() - 1;
        return child;
    }
    auto child = std::make_unique<CPropertyContainer>(id);
    child->SetCorePointer(m_core);
    return m_children.insert(m_children.begin() + index, std::move(child))->get();
}

bool CPropertyContainer::RemovePropertyContainer(const CPropertyContainer* container) {
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [container](const auto& child) { return child.get() == container; });
    if (container == nullptr || it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

bool CPropertyContainer::RemovePropertyContainer(std::uint32_t index) {
    if (index >= GetTotalChildContainers())
        return false;
    m_children.erase(m_children.begin() + index);
    return true;
}

bool CPropertyContainer::MovePropertyContainer(std::uint32_t from, std::uint32_t to) {
    if (from >= GetTotalChildContainers() || to > GetTotalChildContainers())
        return false;
    std::unique_ptr<CPropertyContainer> child = std::move(m_children[from]);
    m_children.erase(m_children.begin() + from);
    if (from < to)
        --to;
    m_children.insert(m_children.begin() + to, std::move(child));
    return true;
}

void CPropertyContainer::InsertKeyframeOnAllProperties(const Time& time) {
    for (const auto& p : m_properties)
        p->InsertKeyframe(time);
}

void CPropertyContainer::RemoveKeyframeOnAllProperties(const Time& time, bool validate) {
    for (const auto& p : m_properties)
        p->RemoveKeyframeAtTime(time, false);
    if (validate && m_core != nullptr)
        m_core->ValidatePathKeyframes();
}

void CPropertyContainer::LockChangingPropertiesValuesAtTime(const Time& time) {
    for (const auto& p : m_properties)
        if (p->KeyframeExistsAfterTime(time))
            p->InsertKeyframe(time);
}

void CPropertyContainer::SetPropertiesEnabled(bool enabled) {
    for (const auto& p : m_properties)
        p->SetIsEnabled(enabled);
}

bool CPropertyContainer::AllPropertiesAreEnabled() const {
    return std::all_of(m_properties.begin(), m_properties.end(),
                       [](const auto& p) { return p->GetIsEnabled(); });
}

void CPropertyContainer::RemoveKeyframesOnAllProperties(const Time& start, const Time& end, bool recurse,
                                                        bool validate) {
    if (recurse)
        for (const auto& child : m_children)
            child->RemoveKeyframesOnAllProperties(start, end, true, validate);
    for (const auto& p : m_properties)
        p->RemoveKeyframesBetweenTimes(start, end);
    if (validate && m_core != nullptr)
        m_core->ValidatePathKeyframes();
}

void CPropertyContainer::OffsetKeyframeTimes(const Time& from, const Time& offset, bool recurse,
                                             bool validate, bool recalc) {
    if (recurse)
        for (const auto& child : m_children)
            child->OffsetKeyframeTimes(from, offset, true, validate, recalc);
    for (const auto& p : m_properties)
        if (IsKeyframed(*p))
            p->OffsetKeyframeTimes(from, offset);
    if (m_core == nullptr)
        return;
    if (validate)
        m_core->ValidatePathKeyframes();
    if (recalc)
        m_core->RecalcRovingKeyframeTimes();
}

bool CPropertyContainer::MoveKeyframes(const Time& start, const Time& end, const Time& offset,
                                       bool removeSource, bool recurse) {
    if (recurse)
        for (const auto& child : m_children)
            child->MoveKeyframes(start, end, offset, removeSource, true);
    for (const auto& p : m_properties)
        if (IsKeyframed(*p))
            p->MoveKeyframes(start, end, offset, removeSource);
    return true;
}

bool CPropertyContainer::ReverseKeyframes(bool recurse, bool validate) {
    if (recurse)
        for (const auto& child : m_children)
            child->ReverseKeyframes(true, false);
    for (const auto& p : m_properties)
        if (IsKeyframed(*p))
            p->ReverseKeyframes();
    if (validate && m_core != nullptr) {
        m_core->ValidatePathKeyframes();
        m_core->RecalcRovingKeyframeTimes();
    }
    return true;
}

void CPropertyContainer::ScaleKeyframeTimes(const Time& factor) {
    ForEachPropertyInTree([&](AnimationPropertyBase& p) {
        if (IsKeyframed(p))
            p.ScaleKeyframeTimes(factor);
    });
}

void CPropertyContainer::TrimKeyframesAfterTime(const Time& time) {
    ForEachPropertyInTree([&](AnimationPropertyBase& p) {
        if (IsKeyframed(p))
            p.TrimKeyframesAfterTime(time);
    });
}

bool CPropertyContainer::ChangeTimeScale(std::uint32_t scale) {
    if (scale == 0)
        return false;
    ForEachPropertyInTree([&](AnimationPropertyBase& p) {
        if (IsKeyframed(p))
            p.ChangeTimeScale(scale);
    });
    return true;
}

bool CPropertyContainer::IsTimeMapInUse(std::int32_t index) const {
    bool used = false;
    ForEachPropertyInTree([&](const AnimationPropertyBase& p) {
        used = used || (IsTimeMapped(p) && p.IsUsingTimeMap() && p.GetTimeMapIndex() == index);
    });
    return used;
}

bool CPropertyContainer::AreAllPropertiesUsingTimeMap(std::int32_t index) const {
    bool all = true;
    ForEachPropertyInTree([&](const AnimationPropertyBase& p) {
        if (IsTimeMapped(p) && (!p.IsUsingTimeMap() || p.GetTimeMapIndex() != index))
            all = false;
    });
    return all;
}

bool CPropertyContainer::AllPropertiesHaveTimeMap() const {
    bool all = true;
    ForEachPropertyInTree([&](const AnimationPropertyBase& p) {
        if (IsTimeMapped(p) && !p.IsUsingTimeMap())
            all = false;
    });
    return all;
}

void CPropertyContainer::SetTimeMapIndexForChildren(std::int32_t index) {
    ForEachPropertyInTree([&](AnimationPropertyBase& p) {
        if (IsTimeMapped(p))
            p.SetTimeMapIndex(index);
    });
}

void CPropertyContainer::TimeMapChangeNotify(std::int32_t index, bool& touched) {
    touched = false;
    ForEachPropertyInTree([&](AnimationPropertyBase& p) {
        if (IsTimeMapped(p) && p.GetTimeMapIndex() >= 0 && p.GetTimeMapIndex() == index) {
            p.TouchLastChangeTime();
            touched = true;
        }
    });
}

void CPropertyContainer::TimeMapRemovalNotify(std::int32_t index, bool& touched) {
    touched = false;
    ForEachPropertyInTree([&](AnimationPropertyBase& p) {
        const std::int32_t own = p.GetTimeMapIndex();
        if (!IsTimeMapped(p) || own < 0 || own < index)
            return;
        p.SetTimeMapIndex(own == index ? -1 : own - 1);
        touched = true;
    });
}

bool CPropertyContainer::PropertyContainerMatches(const CPropertyContainer& other) const {
    if (GetTotalChildContainers() != other.GetTotalChildContainers() ||
        GetTotalProperties() != other.GetTotalProperties())
        return false;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->PropertyContainerMatches(*other.m_children[i]))
            return false;
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        if (!m_properties[i]->MatchesId(other.m_properties[i]->GetId()))
            return false;
    return true;
}

bool CPropertyContainer::AppendProperties(const CPropertyContainer& other, const Time& offset) {
    if (GetTotalChildContainers() != other.GetTotalChildContainers() ||
        GetTotalProperties() != other.GetTotalProperties())
        return false;
    bool result = true;
    for (std::size_t i = 0; i < m_children.size() && result; ++i)
        result = m_children[i]->AppendProperties(*other.m_children[i], offset);
    for (std::size_t i = 0; i < m_properties.size() && result; ++i) {
        AnimationPropertyBase& mine = *m_properties[i];
        const AnimationPropertyBase& theirs = *other.m_properties[i];
        if (IsKeyframed(mine) && IsKeyframed(theirs) && theirs.MatchesId(mine.GetId()))
            result = mine.AppendKeyframes(&theirs, offset);
    }
    return result;
}

bool CPropertyContainer::WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const {
    if (parent == nullptr)
        return false;
    xercesc::DOMElement* element = writer.CreateElement(u"PropertyContainer");
    if (element == nullptr)
        return false;
    writer.SetElementAttribute(element, u"id", m_id);
    for (const auto& child : m_children)
        child->WriteXml(writer, element);
    for (const auto& p : m_properties)
        p->WriteXml(writer, element);
    parent->appendChild(element);
    return true;
}

bool CPropertyContainer::ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t version) {
    return ReadXmlAtDepth(node, version, 1);
}

bool CPropertyContainer::ReadXmlAtDepth(XML::CAnimCoreXmlNode& node, std::uint32_t version, int depth) {
    // Deeper trees are not motion XML of ours; refusing them keeps the recursion bounded.
    if (depth > kMaxContainerDepth)
        return false;
    try {
        const std::uint32_t properties = node.GetTotalChildren(u"Property");
        for (std::uint32_t i = 0; i < properties; ++i) {
            XML::CAnimCoreXmlNode* element = node.GetChildNode(u"Property", i);
            if (element == nullptr)
                continue;
            std::u16string id, type;
            element->GetElementAttrValue(u"id", id);
            bool user = false;
            if (element->GetElementAttrValue(u"userProperty", user) && user)
                element->GetElementAttrValue(u"type", type);
            if (!AddProperty(id, type))
                continue;
            if (!m_properties.back()->ReadXml(*element, version))
                return false;
        }
        const std::uint32_t containers = node.GetTotalChildren(u"PropertyContainer");
        for (std::uint32_t i = 0; i < containers; ++i) {
            XML::CAnimCoreXmlNode* element = node.GetChildNode(u"PropertyContainer", i);
            if (element == nullptr)
                continue;
            std::u16string id;
            element->GetElementAttrValue(u"id", id);
            if (!AddPropertyContainer(id)->ReadXmlAtDepth(*element, version, depth + 1))
                return false;
        }
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace AnimationCore::Properties
