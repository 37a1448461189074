#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace AnimationCore::DataTypes {
class BasicRGBAColor;
class BasicColorGradient;
class CubicBezierPoint;
} // namespace AnimationCore::DataTypes

namespace AnimationCore::Easing {
struct CubicBezierEasePoint;
}

namespace AnimationCore::XML {

class CAnimCoreXmlReader;

// One node of a loaded document; made and owned by its reader.
class CAnimCoreXmlNode {
public:
    CAnimCoreXmlNode(xercesc::DOMNode* node, CAnimCoreXmlReader& reader) : m_node(node), m_reader(reader) {}

    std::u16string GetName() const;
    std::uint32_t GetTotalChildren() const;
    CAnimCoreXmlNode* GetChildNode(std::uint32_t index);
    std::uint32_t GetTotalChildren(const char16_t* name) const;
    CAnimCoreXmlNode* GetChildNode(const char16_t* name, std::uint32_t index);
    xercesc::DOMNode* GetDOMNode() const { return m_node; }

    bool GetElementAttrValueHelper(const char16_t* name, std::u16string& value) const;
    bool GetElementAttrValue(const char16_t* name, std::u16string& value) const;
    bool GetElementAttrValue(const char16_t* name, std::int32_t& value) const;
    bool GetElementAttrValue(const char16_t* name, std::uint32_t& value) const;
    bool GetElementAttrValue(const char16_t* name, float& value) const;
    bool GetElementAttrValue(const char16_t* name, double& value) const;
    bool GetElementAttrValue(const char16_t* name, bool& value) const;
    bool GetElementAttrValue(const char16_t* name, DataTypes::BasicRGBAColor& value) const;
    bool GetElementAttrValue(const char16_t* name, DataTypes::BasicColorGradient& value) const;
    bool GetElementAttrValue(const char16_t* name, DataTypes::CubicBezierPoint& value) const;
    bool GetElementAttrValue(Easing::CubicBezierEasePoint& value) const;

private:
    template <typename T> bool ReadNumber(const char16_t* name, T& value) const;
    // The child at index among all children, or among the elements called name.
    CAnimCoreXmlNode* FindChild(const char16_t* name, std::uint32_t index);
    // Non-empty attribute text.
    bool GetText(const char16_t* name, std::u16string& text) const;

    xercesc::DOMNode* m_node;
    CAnimCoreXmlReader& m_reader;
    // Sequential look-ups continue from the last child found instead of walking from the first.
    xercesc::DOMNode* m_cursor = nullptr;
    std::uint32_t m_cursorIndex = 0;
    std::u16string m_cursorName;
    bool m_cursorByName = false;
};

} // namespace AnimationCore::XML
