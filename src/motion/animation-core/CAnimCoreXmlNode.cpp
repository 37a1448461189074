#include "motion/animation-core/CAnimCoreXmlNode.h"

#include "motion/animation-core/AnimCoreStrStream.h"
#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/CAnimCoreXmlReader.h"
#include "motion/animation-core/CubicBezierEasePoint.h"
#include "motion/animation-core/CubicBezierPoint.h"
#include "motion/animation-core/MotionXMLUtilities.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <vector>

namespace AnimationCore::XML {

namespace {

bool IsElement(const xercesc::DOMNode* node) {
    return node != nullptr && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE;
}

bool IsElementNamed(const xercesc::DOMNode* node, const char16_t* name) {
    return IsElement(node) && std::u16string_view(node->getNodeName()) == name;
}

DataTypes::BasicRGBAColor ParseColor(const std::u16string& text) {
    std::uint32_t rgba = 0;
    AnimCoreStrStream stream(text);
    if (!stream.ReadHex(rgba))
        rgba = 0;
    return DataTypes::BasicRGBAColor(static_cast<std::uint8_t>(rgba >> 24),
                                     static_cast<std::uint8_t>(rgba >> 16),
                                     static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
}

// A pair "a,b" split into exactly two parts.
bool SplitPair(const std::u16string& text, std::u16string& first, std::u16string& second) {
    std::vector<std::u16string> parts;
    if (!Utilities::ParseTokenizedString(text, u",", parts) || parts.size() != 2)
        return false;
    first = parts[0];
    second = parts[1];
    return true;
}

} // namespace

std::u16string CAnimCoreXmlNode::GetName() const {
    if (!IsElement(m_node))
        return std::u16string();
    return std::u16string(m_node->getNodeName());
}

std::uint32_t CAnimCoreXmlNode::GetTotalChildren() const {
    if (!IsElement(m_node))
        return 0;
    std::uint32_t count = 0;
    for (const xercesc::DOMNode* child = m_node->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        ++count;
    return count;
}

std::uint32_t CAnimCoreXmlNode::GetTotalChildren(const char16_t* name) const {
    if (name == nullptr || !IsElement(m_node))
        return 0;
    std::uint32_t count = 0;
    for (const xercesc::DOMNode* child = m_node->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        if (IsElementNamed(child, name))
            ++count;
    return count;
}

CAnimCoreXmlNode* CAnimCoreXmlNode::FindChild(const char16_t* name, std::uint32_t index) {
    if (!IsElement(m_node))
        return nullptr;
    auto matches = [name](const xercesc::DOMNode* n) { return name == nullptr || IsElementNamed(n, name); };
    const bool byName = name != nullptr;
    xercesc::DOMNode* child = nullptr;
    std::uint32_t at = 0;
    if (m_cursor != nullptr && m_cursorByName == byName && (!byName || m_cursorName == name) &&
        m_cursorIndex <= index) {
        child = m_cursor;
        at = m_cursorIndex;
    } else {
        child = m_node->getFirstChild();
        while (child != nullptr && !matches(child))
            child = child->getNextSibling();
    }
    while (child != nullptr && at < index) {
        child = child->getNextSibling();
        while (child != nullptr && !matches(child))
            child = child->getNextSibling();
        ++at;
    }
    if (child == nullptr)
        return nullptr;
    m_cursor = child;
    m_cursorIndex = index;
    m_cursorByName = byName;
    m_cursorName = byName ? std::u16string(name) : std::u16string();
    return m_reader.MakeNode(child);
}

CAnimCoreXmlNode* CAnimCoreXmlNode::GetChildNode(std::uint32_t index) {
    return FindChild(nullptr, index);
}

CAnimCoreXmlNode* CAnimCoreXmlNode::GetChildNode(const char16_t* name, std::uint32_t index) {
    if (name == nullptr)
        return nullptr;
    return FindChild(name, index);
}

bool CAnimCoreXmlNode::GetElementAttrValueHelper(const char16_t* name, std::u16string& value) const {
    if (name == nullptr || !IsElement(m_node))
        return false;
    const auto* element = static_cast<const xercesc::DOMElement*>(m_node);
    if (element->getAttributeNode(name) == nullptr)
        return false;
    value = element->getAttribute(name);
    return true;
}

bool CAnimCoreXmlNode::GetText(const char16_t* name, std::u16string& text) const {
    return GetElementAttrValueHelper(name, text) && !text.empty();
}

template <typename T> bool CAnimCoreXmlNode::ReadNumber(const char16_t* name, T& value) const {
    std::u16string text;
    if (!GetText(name, text))
        return false;
    AnimCoreStrStream stream(text);
    stream >> value;
    return true;
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, std::u16string& value) const {
    std::u16string text;
    if (!GetText(name, text))
        return false;
    value = text;
    return true;
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, std::int32_t& value) const {
    return ReadNumber(name, value);
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, std::uint32_t& value) const {
    return ReadNumber(name, value);
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, float& value) const {
    return ReadNumber(name, value);
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, double& value) const {
    return ReadNumber(name, value);
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, bool& value) const {
    return ReadNumber(name, value);
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, DataTypes::BasicRGBAColor& value) const {
    std::u16string text;
    if (!GetText(name, text))
        return false;
    value = ParseColor(text);
    return true;
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, DataTypes::BasicColorGradient& value) const {
    if (name == nullptr)
        return false;
    value.SetCount(0);
    std::vector<DataTypes::BasicRGBAColor> colors;
    std::vector<std::int32_t> positions;
    std::u16string text;
    std::vector<std::u16string> tokens;
    if (GetText(u"colors", text) && Utilities::ParseTokenizedString(text, u",", tokens))
        for (const std::u16string& token : tokens)
            colors.push_back(ParseColor(token));
    if (GetText(u"indexes", text) && Utilities::ParseTokenizedString(text, u",", tokens)) {
        for (const std::u16string& token : tokens) {
            std::int32_t position = 0;
            AnimCoreStrStream stream(token);
            stream >> position;
            positions.push_back(position);
        }
    }
    if (colors.size() != positions.size() || colors.size() < 2)
        return false;
    value.colors = std::move(colors);
    value.positions = std::move(positions);
    return true;
}

bool CAnimCoreXmlNode::GetElementAttrValue(const char16_t* name, DataTypes::CubicBezierPoint& value) const {
    if (name == nullptr)
        return false;
    const std::pair<const char16_t*, DataTypes::PropertyCurvePoint*> parts[] = {
        {u"previous", &value.previous}, {u"anchor", &value.anchor}, {u"next", &value.next}};
    for (const auto& [attribute, point] : parts) {
        std::u16string text, time, number;
        if (!GetText(attribute, text) || !SplitPair(text, time, number))
            continue;
        std::int32_t units = 0;
        AnimCoreStrStream timeStream(time);
        timeStream >> units;
        point->time.SetValue(units);
        AnimCoreStrStream valueStream(number);
        valueStream >> point->value;
    }
    return true;
}

bool CAnimCoreXmlNode::GetElementAttrValue(Easing::CubicBezierEasePoint& value) const {
    const std::pair<const char16_t*, Easing::EasePoint*> parts[] = {
        {u"previous", &value.previous}, {u"anchor", &value.anchor}, {u"next", &value.next}};
    for (const auto& [attribute, point] : parts) {
        std::u16string text, x, y;
        if (!GetText(attribute, text) || !SplitPair(text, x, y))
            continue;
        AnimCoreStrStream xStream(x);
        xStream >> point->x;
        AnimCoreStrStream yStream(y);
        yStream >> point->y;
    }
    return true;
}

} // namespace AnimationCore::XML
