#include "motion/animation-core/MotionXMLUtilities.h"

#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlReader.h"
#include "motion/animation-core/MotionLimits.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <string_view>

namespace AnimationCore::Utilities {

namespace {

using xercesc::DOMNode;

bool IsElementNamed(const DOMNode* node, std::u16string_view name) {
    return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE && name == node->getNodeName();
}

// The attribute's value when present.
bool GetAttribute(const DOMNode* element, const char16_t* name, std::u16string& value) {
    const auto* e = static_cast<const xercesc::DOMElement*>(element);
    if (e->getAttributeNode(name) == nullptr)
        return false;
    value = e->getAttribute(name);
    return true;
}

std::size_t CountChildren(const DOMNode* node) {
    std::size_t count = 0;
    for (const DOMNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
        ++count;
    return count;
}

bool ContainersHaveSameProperties(const DOMNode* first, const DOMNode* second, int depth) {
    if (first == nullptr || second == nullptr || depth > kMaxContainerDepth ||
        CountChildren(first) != CountChildren(second))
        return false;
    const DOMNode* a = first->getFirstChild();
    const DOMNode* b = second->getFirstChild();
    for (; a != nullptr && b != nullptr; a = a->getNextSibling(), b = b->getNextSibling()) {
        std::u16string idA, idB;
        if (IsElementNamed(a, u"PropertyContainer") && IsElementNamed(b, u"PropertyContainer")) {
            if (GetAttribute(a, u"id", idA) && GetAttribute(b, u"id", idB) && idA != idB)
                return false;
            if (!ContainersHaveSameProperties(a, b, depth + 1))
                return false;
        } else if (IsElementNamed(a, u"Property") && IsElementNamed(b, u"Property")) {
            if (GetAttribute(a, u"id", idA) && GetAttribute(b, u"id", idB))
                return idA == idB;
        }
    }
    return true;
}

bool LoadMotionXML(XML::CAnimCoreXmlReader& reader, const std::u16string& text) {
    if (!reader.Initialize(false, nullptr) ||
        !reader.LoadXmlBuffer(text.data(), text.size(), nullptr, nullptr))
        return false;
    XML::CAnimCoreXmlNode* root = reader.GetRootNode();
    return root != nullptr && root->GetName() == u"AnimationCore";
}

} // namespace

bool StringIsValidMotionXML(const std::u16string& text) {
    XML::CAnimCoreXmlReader reader;
    return LoadMotionXML(reader, text);
}

bool FileIsValidMotionXML(const std::u16string& path) {
    XML::CAnimCoreXmlReader reader;
    if (!reader.Initialize(false, nullptr) || !reader.LoadXmlFile(path.c_str(), nullptr, nullptr))
        return false;
    XML::CAnimCoreXmlNode* root = reader.GetRootNode();
    return root != nullptr && root->GetName() == u"AnimationCore";
}

bool MotionXMLStringsHaveSameProperties(const std::u16string& first, const std::u16string& second) {
    XML::CAnimCoreXmlReader readerA, readerB;
    if (!LoadMotionXML(readerA, first) || !LoadMotionXML(readerB, second))
        return false;
    XML::CAnimCoreXmlNode* rootA = readerA.GetRootNode();
    XML::CAnimCoreXmlNode* rootB = readerB.GetRootNode();
    const std::uint32_t maps = rootA->GetTotalChildren(u"TimeMap");
    if (maps != rootB->GetTotalChildren(u"TimeMap"))
        return false;
    for (std::uint32_t i = 0; i < maps; ++i) {
        XML::CAnimCoreXmlNode* mapA = rootA->GetChildNode(u"TimeMap", i);
        XML::CAnimCoreXmlNode* mapB = rootB->GetChildNode(u"TimeMap", i);
        std::u16string typeA, typeB;
        if (mapA != nullptr && mapB != nullptr && mapA->GetElementAttrValueHelper(u"type", typeA) &&
            mapB->GetElementAttrValueHelper(u"type", typeB) && typeA != typeB)
            return false;
    }
    XML::CAnimCoreXmlNode* headA = rootA->GetChildNode(u"PropertyContainer", 0);
    XML::CAnimCoreXmlNode* headB = rootB->GetChildNode(u"PropertyContainer", 0);
    if (headA == nullptr || headB == nullptr)
        return false;
    return ContainersHaveSameProperties(headA->GetDOMNode(), headB->GetDOMNode(), 1);
}

bool ParseTokenizedString(const std::u16string& text, const std::u16string& separator,
                          std::vector<std::u16string>& tokens) {
    tokens.clear();
    if (text.empty() || separator.empty())
        return false;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::u16string::npos;
         found = text.find(separator, start)) {
        tokens.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    if (start < text.size())
        tokens.push_back(text.substr(start));
    return true;
}

} // namespace AnimationCore::Utilities
