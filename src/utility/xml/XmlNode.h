#pragma once

#include "imported/coretypes/CString.h"
#include "utility/collections/IEnumerator.h"

#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeFilter.hpp>
#include <xercesc/dom/DOMNodeIterator.hpp>

#include <memory>

namespace QZ {

class XmlDocument;

namespace XmlNodeFilter {
// The DOM traversal show masks.
enum ShowType : unsigned long {
    kShowAll = 0xFFFFFFFF,
    kShowElement = 0x1,
    kShowText = 0x4,
    kShowCDataSection = 0x8,
};
} // namespace XmlNodeFilter

// One node of a parsed document. The node belongs to its document; this wrapper never frees it.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(xercesc::DOMNode* node) : m_node(node) {}
    XmlNode(const XmlNode&) = default;
    XmlNode& operator=(const XmlNode&) = default;
    virtual ~XmlNode() = default;
    virtual void AssertNodeType() const {}

    const unsigned short* GetNodeValue() const;
    XmlDocument GetDocument() const;
    // The texts and CDATA sections at and below the node, joined in document order.
    CString InnerText() const;
    class XmlNodeIterator CreateNodeIterator(unsigned long show, xercesc::DOMNodeFilter* filter,
                                             bool expandEntityReferences) const;

    xercesc::DOMNode* GetNode() const { return m_node; }
    bool IsNull() const { return m_node == nullptr; }

protected:
    xercesc::DOMNode* m_node = nullptr;
};

// Walks a DOM node iterator; Current is the node last reached (empty before the first move).
class XmlNodeIterator : public IEnumerator<XmlNode> {
public:
    explicit XmlNodeIterator(xercesc::DOMNodeIterator* iterator);
    ~XmlNodeIterator() override;
    XmlNodeIterator(XmlNodeIterator&& other) noexcept;
    XmlNodeIterator(const XmlNodeIterator&) = delete;
    XmlNodeIterator& operator=(const XmlNodeIterator&) = delete;

    XmlNode Current() override { return XmlNode(m_current); }
    bool MoveNext() override;
    void Reset() override {}

private:
    xercesc::DOMNodeIterator* m_iterator;
    xercesc::DOMNode* m_current = nullptr;
};

} // namespace QZ
