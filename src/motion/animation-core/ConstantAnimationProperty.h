#pragma once

#include "motion/animation-core/AnimationPropertyBase.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>

namespace AnimationCore::Properties {

// A property that holds one value at every time.
template <typename T> class ConstantAnimationProperty : public AnimationPropertyBase {
public:
    bool WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const override {
        if (parent == nullptr)
            return false;
        xercesc::DOMElement* element = writer.CreateElement(u"Property");
        if (element == nullptr)
            return false;
        WriteCommonAttributes(writer, element, false);
        writer.SetElementAttribute(element, u"value", m_value);
        WriteUserPropertyAttributes(writer, element);
        parent->appendChild(element);
        return true;
    }

    bool ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t) override {
        const bool read = node.GetElementAttrValue(u"value", m_value);
        bool flag = false;
        if (node.GetElementAttrValue(u"visible", flag))
            SetIsVisible(flag);
        if (node.GetElementAttrValue(u"readonly", flag))
            SetIsReadOnly(flag);
        if (node.GetElementAttrValue(u"enabled", flag))
            SetIsEnabled(flag);
        std::u16string text;
        if (node.GetElementAttrValueHelper(u"userProperty", text))
            SetIsUserProperty(true);
        return read;
    }

    virtual void LegalizeValue(T&) const {}

    bool GetValue(T& out) const {
        out = m_value;
        LegalizeValue(out);
        return true;
    }
    bool SetValue(const T& value) {
        if (GetIsReadOnly())
            return false;
        T legal = value;
        LegalizeValue(legal);
        m_value = legal;
        NotifyCoreOfChanges();
        return true;
    }
    void Reset(const T& value) {
        if (GetCorePtr() == nullptr || GetIsReadOnly())
            return;
        m_value = value;
        NotifyCoreOfChanges();
    }

    bool GetValidMinValue(T& out) const { return m_min ? (out = *m_min, true) : false; }
    bool GetValidMaxValue(T& out) const { return m_max ? (out = *m_max, true) : false; }
    void SetValidMinValue(const T& value) { m_min = std::make_unique<T>(value); }
    void SetValidMaxValue(const T& value) { m_max = std::make_unique<T>(value); }

protected:
    // Clamps to the valid limits; NaN passes unchanged.
    void ClampToLimits(T& value) const {
        if (m_min && value < *m_min)
            value = *m_min;
        if (m_max && value > *m_max)
            value = *m_max;
    }

    T m_value{};

private:
    std::unique_ptr<T> m_min;
    std::unique_ptr<T> m_max;
};

} // namespace AnimationCore::Properties
