#include "motion/animation-core/CAnimCoreXmlWriter.h"

#include "motion/animation-core/AnimCoreOStrStream.h"
#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/CubicBezierEasePoint.h"
#include "motion/animation-core/CubicBezierPoint.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace AnimationCore::XML {

namespace {

std::u16string FormatColor(const DataTypes::BasicRGBAColor& color) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string text = u"0x";
    for (std::uint8_t channel : {color.red, color.green, color.blue, color.alpha}) {
        text.push_back(kHex[channel >> 4]);
        text.push_back(kHex[channel & 0xF]);
    }
    return text;
}

template <typename T> std::u16string Format(T value) {
    AnimCoreOStrStream stream;
    stream << value;
    return stream.str();
}

std::u16string FormatPair(std::u16string first, double second) {
    return first + u"," + Format(second);
}

void SetParameter(xercesc::DOMConfiguration* config, const XMLCh* name, bool value) {
    if (config->canSetParameter(name, value))
        config->setParameter(name, value);
}

} // namespace

CAnimCoreXmlWriter::~CAnimCoreXmlWriter() {
    ReleaseDocument();
    if (m_initialized)
        xercesc::XMLPlatformUtils::Terminate();
}

void CAnimCoreXmlWriter::ReleaseDocument() {
    if (m_document != nullptr)
        m_document->release();
    m_document = nullptr;
}

bool CAnimCoreXmlWriter::CreateDocument(const char16_t* namespaceUri, const char16_t* rootName) {
    if (rootName == nullptr)
        return false;
    try {
        if (!m_initialized) {
            xercesc::XMLPlatformUtils::Initialize();
            m_initialized = true;
        }
        ReleaseDocument();
        m_implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
        if (m_implementation == nullptr)
            return false;
        m_document = m_implementation->createDocument(namespaceUri, rootName, nullptr);
    } catch (...) {
        m_document = nullptr;
        return false;
    }
    return m_document != nullptr;
}

xercesc::DOMElement* CAnimCoreXmlWriter::GetDocumentElement() const {
    return m_document != nullptr ? m_document->getDocumentElement() : nullptr;
}

xercesc::DOMElement* CAnimCoreXmlWriter::CreateElement(const char16_t* name) {
    if (name == nullptr || m_document == nullptr)
        return nullptr;
    try {
        return m_document->createElement(name);
    } catch (...) {
        return nullptr;
    }
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                                             const char16_t* text) {
    if (element == nullptr || name == nullptr || text == nullptr)
        return false;
    try {
        element->setAttribute(name, text);
    } catch (...) {
        return false;
    }
    return true;
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                                             const std::u16string& text) {
    return SetElementAttribute(element, name, text.c_str());
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                                             std::int32_t value) {
    return SetElementAttribute(element, name, Format(value));
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                                             std::uint32_t value) {
    return SetElementAttribute(element, name, Format(value));
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                                             float value) {
    return SetElementAttribute(element, name, static_cast<double>(value));
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                                             double value) {
    return SetElementAttribute(element, name, Format(value));
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, bool value) {
    return SetElementAttribute(element, name, value ? u"1" : u"0");
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                                             const DataTypes::BasicRGBAColor& value) {
    return SetElementAttribute(element, name, FormatColor(value));
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t*,
                                             const DataTypes::BasicColorGradient& value) {
    if (element == nullptr || value.GetCount() == 0)
        return false;
    std::u16string colors, indexes;
    for (std::uint32_t i = 0; i < value.GetCount(); ++i) {
        if (i > 0) {
            colors += u",";
            indexes += u",";
        }
        colors += FormatColor(value.colors[i]);
        indexes += Format(value.positions[i]);
    }
    return SetElementAttribute(element, u"colors", colors) &&
           SetElementAttribute(element, u"indexes", indexes);
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t*,
                                             const DataTypes::CubicBezierPoint& value) {
    if (element == nullptr)
        return false;
    auto pair = [](const DataTypes::PropertyCurvePoint& p) {
        return FormatPair(Format(p.time.GetValue()), p.value);
    };
    return SetElementAttribute(element, u"previous", pair(value.previous)) &&
           SetElementAttribute(element, u"anchor", pair(value.anchor)) &&
           SetElementAttribute(element, u"next", pair(value.next));
}

bool CAnimCoreXmlWriter::SetElementAttribute(xercesc::DOMElement* element, const char16_t*,
                                             const Easing::CubicBezierEasePoint& value) {
    if (element == nullptr)
        return false;
    auto pair = [](const Easing::EasePoint& p) { return FormatPair(Format(p.x), p.y); };
    return SetElementAttribute(element, u"previous", pair(value.previous)) &&
           SetElementAttribute(element, u"anchor", pair(value.anchor)) &&
           SetElementAttribute(element, u"next", pair(value.next));
}

bool CAnimCoreXmlWriter::GetXmlString(std::u16string& text, bool prettyPrint) const {
    if (m_document == nullptr || m_implementation == nullptr)
        return false;
    xercesc::DOMLSSerializer* serializer = nullptr;
    XMLCh* written = nullptr;
    try {
        serializer = m_implementation->createLSSerializer();
        serializer->setNewLine(u"\n");
        xercesc::DOMConfiguration* config = serializer->getDomConfig();
        SetParameter(config, xercesc::XMLUni::fgDOMWRTDiscardDefaultContent, true);
        SetParameter(config, xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint);
        SetParameter(config, xercesc::XMLUni::fgDOMWRTSplitCdataSections, true);
        SetParameter(config, xercesc::XMLUni::fgDOMXMLDeclaration, false);
        written = serializer->writeToString(m_document);
        if (written != nullptr)
            text = written;
    } catch (...) {
        written = nullptr;
    }
    const bool ok = written != nullptr;
    if (written != nullptr)
        xercesc::XMLString::release(&written);
    if (serializer != nullptr)
        serializer->release();
    return ok;
}

} // namespace AnimationCore::XML
