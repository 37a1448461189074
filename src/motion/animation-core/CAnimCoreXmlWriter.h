#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMImplementation;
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

// Builds one motion XML document and serialises it as one line of UTF-16 text.
class CAnimCoreXmlWriter {
public:
    CAnimCoreXmlWriter() = default;
    virtual ~CAnimCoreXmlWriter();
    CAnimCoreXmlWriter(const CAnimCoreXmlWriter&) = delete;
    CAnimCoreXmlWriter& operator=(const CAnimCoreXmlWriter&) = delete;

    bool CreateDocument(const char16_t* namespaceUri, const char16_t* rootName);
    xercesc::DOMElement* GetDocumentElement() const;
    xercesc::DOMElement* CreateElement(const char16_t* name);

    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, const char16_t* text);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, const std::u16string& text);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, std::int32_t value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, std::uint32_t value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, float value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, double value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name, bool value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                             const DataTypes::BasicRGBAColor& value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                             const DataTypes::BasicColorGradient& value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                             const DataTypes::CubicBezierPoint& value);
    bool SetElementAttribute(xercesc::DOMElement* element, const char16_t* name,
                             const Easing::CubicBezierEasePoint& value);

    bool GetXmlString(std::u16string& text, bool prettyPrint) const;

private:
    void ReleaseDocument();

    xercesc::DOMDocument* m_document = nullptr;
    xercesc::DOMImplementation* m_implementation = nullptr;
    bool m_initialized = false;
};

} // namespace AnimationCore::XML
