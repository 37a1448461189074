#pragma once

#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/CRationalTime.h"
#include "motion/animation-core/MotionLimits.h"

#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>

namespace AnimationCore::Keyframe {

// A value of a property at a time. Roving keyframes have their times computed by the spatial path.
template <typename T> class TypedKeyframe {
public:
    TypedKeyframe() = default;
    TypedKeyframe(const T& value, const Utilities::CRationalTime& time) : m_time(time), m_value(value) {}
    virtual ~TypedKeyframe() = default;
    TypedKeyframe(const TypedKeyframe&) = default;
    TypedKeyframe& operator=(const TypedKeyframe&) = default;

    void GetValue(T& out) const { out = m_value; }
    const T& Value() const { return m_value; }
    T& Value() { return m_value; }
    void SetValue(const T& value) { m_value = value; }
    Utilities::CRationalTime GetTime() const { return m_time; }
    void SetTime(const Utilities::CRationalTime& time) { m_time = time; }
    bool GetIsRoving() const { return m_roving; }
    void SetIsRoving(bool roving) { m_roving = roving; }
    bool GetIsSelected() const { return m_selected; }
    void SetIsSelected(bool selected) { m_selected = selected; }

    // Only the scale changes; the stored count is not converted.
    virtual void SetTimeScale(std::uint32_t scale) { m_time.SetScale(scale); }

    virtual bool WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const {
        if (parent == nullptr)
            return false;
        xercesc::DOMElement* element = writer.CreateElement(u"Keyframe");
        if (element == nullptr)
            return false;
        writer.SetElementAttribute(element, u"roving", m_roving);
        writer.SetElementAttribute(element, u"timevalue", m_time.GetValue());
        writer.SetElementAttribute(element, u"value", m_value);
        parent->appendChild(element);
        return true;
    }

    // The caller sets the time scale first; only the count is read.
    virtual bool ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t) {
        if (!node.GetElementAttrValue(u"roving", m_roving))
            return false;
        if (!node.GetElementAttrValue(u"value", m_value))
            return false;
        std::int32_t units = 0;
        if (!node.GetElementAttrValue(u"timevalue", units) || units > kMaxMotionTimeValue)
            return false;
        m_time.SetValue(units);
        return true;
    }

protected:
    bool m_roving = false;
    bool m_selected = false;
    Utilities::CRationalTime m_time;
    T m_value{};
};

} // namespace AnimationCore::Keyframe
