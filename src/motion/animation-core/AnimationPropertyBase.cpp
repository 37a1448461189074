#include "motion/animation-core/AnimationPropertyBase.h"

#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/CAnimationCore.h"

namespace AnimationCore::Properties {

void AnimationPropertyBase::SetIgnoreTimeMap(bool ignore) {
    m_ignoreTimeMap = ignore;
    NotifyCoreOfChanges();
}

void AnimationPropertyBase::SetTimeMapIndex(std::int32_t index) {
    if (m_readOnly || index == m_timeMapIndex)
        return;
    m_timeMapIndex = index;
    NotifyCoreOfChanges();
}

void AnimationPropertyBase::NotifyCoreOfChanges() {
    if (m_core == nullptr)
        return;
    m_core->SetHasChanges();
    m_lastChangeTime = m_core->GetTimeStamp();
}

void AnimationPropertyBase::TouchLastChangeTime() {
    if (m_core != nullptr)
        m_lastChangeTime = m_core->GetTimeStamp();
}

void AnimationPropertyBase::RunTimeThroughActiveTimeMap(Time& t) const {
    PreProcessTimeThroughTimeMap(t);
    if (m_timeMapIndex >= 0 && !m_ignoreTimeMap && m_core != nullptr) {
        Time mapped;
        m_core->GetPropertyTime(m_timeMapIndex, t, mapped);
        t = mapped;
    }
    PostProcessTimeThroughTimeMap(t);
}

void AnimationPropertyBase::GetTimeAsAffectedByTimeMap(const Time& in, Time& out) const {
    out = in;
    RunTimeThroughActiveTimeMap(out);
}

void AnimationPropertyBase::WriteCommonAttributes(XML::CAnimCoreXmlWriter& writer,
                                                  xercesc::DOMElement* element, bool withTimeMap) const {
    writer.SetElementAttribute(element, u"id", m_id);
    if (withTimeMap) {
        if (m_timeMapIndex != -1)
            writer.SetElementAttribute(element, u"TimeMapIndex", m_timeMapIndex);
        writer.SetElementAttribute(element, u"ignoreTimeMap", m_ignoreTimeMap);
    }
    writer.SetElementAttribute(element, u"visible", m_visible);
    writer.SetElementAttribute(element, u"readonly", m_readOnly);
    writer.SetElementAttribute(element, u"enabled", m_enabled);
}

void AnimationPropertyBase::WriteUserPropertyAttributes(XML::CAnimCoreXmlWriter& writer,
                                                        xercesc::DOMElement* element) const {
    if (!m_userProperty)
        return;
    std::u16string type;
    GetPropertyTypeString(type);
    writer.SetElementAttribute(element, u"userProperty", true);
    writer.SetElementAttribute(element, u"type", type);
}

} // namespace AnimationCore::Properties
