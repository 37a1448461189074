#include "utility/xml/XmlNode.h"

#include "utility/xml/XmlDocument.h"

#include <xercesc/dom/DOMDocument.hpp>

using namespace xercesc;

namespace QZ {

const unsigned short* XmlNode::GetNodeValue() const {
    return m_node != nullptr ? reinterpret_cast<const unsigned short*>(m_node->getNodeValue()) : nullptr;
}

XmlDocument XmlNode::GetDocument() const {
    if (m_node == nullptr)
        return XmlDocument();
    if (m_node->getNodeType() == DOMNode::DOCUMENT_NODE)
        return XmlDocument(static_cast<DOMDocument*>(m_node));
    return XmlDocument(m_node->getOwnerDocument());
}

CString XmlNode::InnerText() const {
    if (m_node == nullptr)
        return CString();
    const auto type = m_node->getNodeType();
    if (type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE)
        return CString(GetNodeValue());
    CString text;
    XmlNodeIterator it =
        CreateNodeIterator(XmlNodeFilter::kShowText | XmlNodeFilter::kShowCDataSection, nullptr, true);
    while (it.MoveNext())
        text += it.Current().GetNodeValue();
    return text;
}

XmlNodeIterator XmlNode::CreateNodeIterator(unsigned long show, DOMNodeFilter* filter,
                                            bool expandEntityReferences) const {
    DOMDocument* document = m_node == nullptr ? nullptr
                            : m_node->getNodeType() == DOMNode::DOCUMENT_NODE
                                ? static_cast<DOMDocument*>(m_node)
                                : m_node->getOwnerDocument();
    if (document == nullptr)
        return XmlNodeIterator(nullptr);
    return XmlNodeIterator(
        document->createNodeIterator(m_node, DOMNodeFilter::ShowType(show), filter, expandEntityReferences));
}

XmlNodeIterator::XmlNodeIterator(DOMNodeIterator* iterator) : m_iterator(iterator) {}

XmlNodeIterator::XmlNodeIterator(XmlNodeIterator&& other) noexcept
    : m_iterator(other.m_iterator), m_current(other.m_current) {
    other.m_iterator = nullptr;
}

XmlNodeIterator::~XmlNodeIterator() {
    if (m_iterator != nullptr)
        m_iterator->release();
}

bool XmlNodeIterator::MoveNext() {
    if (m_iterator == nullptr)
        return false;
    DOMNode* next = m_iterator->nextNode();
    if (next == nullptr)
        return false;
    m_current = next;
    return true;
}

} // namespace QZ
