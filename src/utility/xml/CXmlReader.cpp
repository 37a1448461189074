#include "utility/xml/CXmlReader.h"

#include "utility/xml/XercesInit.h"
#include "utility/xml/XmlDocument.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

using namespace xercesc;

struct CXmlReader::Impl {
    bool initialized = false;
    QZ::XmlDocument document;
};

CXmlReader::CXmlReader() : m_impl(std::make_unique<Impl>()) {}

CXmlReader::~CXmlReader() = default;

bool CXmlReader::Initialize(int, void*) {
    m_impl->initialized = XercesInit::Initialize();
    return m_impl->initialized;
}

bool CXmlReader::LoadXmlFile(const unsigned short* path, void*, void*) {
    if (!m_impl->initialized || path == nullptr)
        return false;
    return m_impl->document.LoadFromFile(path, nullptr);
}

int CXmlReader::GetTotalElements(const unsigned short* name) const {
    DOMDocument* document = m_impl->document.GetDOMDocument();
    if (document == nullptr || name == nullptr)
        return 0;
    return int(document->getElementsByTagName(reinterpret_cast<const XMLCh*>(name))->getLength());
}

CString CXmlReader::GetElementAttrValue(const unsigned short* name, int index,
                                        const unsigned short* attribute) const {
    DOMDocument* document = m_impl->document.GetDOMDocument();
    if (document == nullptr || name == nullptr || attribute == nullptr || index < 0)
        return CString();
    DOMNode* node =
        document->getElementsByTagName(reinterpret_cast<const XMLCh*>(name))->item(XMLSize_t(index));
    if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE)
        return CString();
    const XMLCh* value =
        static_cast<DOMElement*>(node)->getAttribute(reinterpret_cast<const XMLCh*>(attribute));
    return value != nullptr ? CString(value) : CString();
}
