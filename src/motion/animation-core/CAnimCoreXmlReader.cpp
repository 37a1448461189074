#include "motion/animation-core/CAnimCoreXmlReader.h"

#include "motion/animation-core/CAnimCoreXmlErrorHandler.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>

namespace AnimationCore::XML {

namespace {

// Real motion XML uses no entities; a small limit stops expansion bombs at once.
constexpr XMLSize_t kEntityExpansionLimit = 1000;

} // namespace

// Hands the parser the schema of the current load and refuses every other outside resource.
class CAnimCoreSchemaResolver : public xercesc::XMLEntityResolver {
public:
    void Allow(const char16_t* location) { m_location = location != nullptr ? location : u""; }

    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override {
        const XMLCh* systemId = resource != nullptr ? resource->getSystemId() : nullptr;
        if (m_location.empty() || systemId == nullptr || m_location != systemId)
            return nullptr;
        return new xercesc::LocalFileInputSource(systemId);
    }

private:
    std::u16string m_location;
};

CAnimCoreXmlReader::CAnimCoreXmlReader() = default;

CAnimCoreXmlReader::~CAnimCoreXmlReader() {
    m_nodes.clear();
    m_parser.reset();
    m_errorHandler.reset();
    m_schemaResolver.reset();
    m_securityManager.reset();
    if (m_initialized)
        xercesc::XMLPlatformUtils::Terminate();
}

bool CAnimCoreXmlReader::Initialize(bool validate, const char16_t*) {
    if (m_initialized)
        return true;
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (...) {
        return false;
    }
    try {
        m_validate = validate;
        m_parser = std::make_unique<xercesc::XercesDOMParser>();
        if (validate) {
            m_parser->setDoSchema(true);
            m_parser->setDoNamespaces(true);
            m_parser->setValidationScheme(xercesc::XercesDOMParser::Val_Auto);
        } else {
            m_parser->setValidationScheme(xercesc::XercesDOMParser::Val_Never);
            m_parser->setLoadSchema(false);
        }
        m_parser->setLoadExternalDTD(false);
        m_parser->setDisableDefaultEntityResolution(true);
        m_securityManager = std::make_unique<xercesc::SecurityManager>();
        m_securityManager->setEntityExpansionLimit(kEntityExpansionLimit);
        m_parser->setSecurityManager(m_securityManager.get());
        m_errorHandler = std::make_unique<CAnimCoreXmlErrorHandler>();
        m_parser->setErrorHandler(m_errorHandler.get());
        m_schemaResolver = std::make_unique<CAnimCoreSchemaResolver>();
        m_parser->setXMLEntityResolver(m_schemaResolver.get());
    } catch (...) {
        m_parser.reset();
        m_errorHandler.reset();
        m_schemaResolver.reset();
        m_securityManager.reset();
        xercesc::XMLPlatformUtils::Terminate();
        return false;
    }
    m_initialized = true;
    return true;
}

bool CAnimCoreXmlReader::PrepareLoad(const char16_t* schemaLocation, const char16_t* schemaNamespace) {
    m_nodes.clear();
    m_parser->reset();
    m_parser->resetDocumentPool();
    m_errorHandler->resetErrors();
    m_schemaResolver->Allow(nullptr);
    if (!m_validate)
        return true;
    if (schemaLocation == nullptr)
        return false;
    m_schemaResolver->Allow(schemaLocation);
    if (schemaNamespace != nullptr && schemaNamespace[0] != 0) {
        const std::u16string pair = std::u16string(schemaNamespace) + schemaLocation;
        m_parser->setExternalSchemaLocation(pair.c_str());
    } else {
        m_parser->setExternalNoNamespaceSchemaLocation(schemaLocation);
    }
    return true;
}

bool CAnimCoreXmlReader::LoadXmlBuffer(const char16_t* text, std::size_t length,
                                       const char16_t* schemaLocation, const char16_t* schemaNamespace) {
    if (!m_initialized || text == nullptr)
        return false;
    try {
        if (!PrepareLoad(m_validate && schemaLocation == nullptr ? u"" : schemaLocation, schemaNamespace))
            return false;
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), length * sizeof(char16_t),
                                          u"XML Memory Buffer", false);
        source.setEncoding(u"UTF-16LE");
        m_parser->parse(source);
    } catch (...) {
        return false;
    }
    return !m_validate || !m_errorHandler->SawErrors();
}

bool CAnimCoreXmlReader::LoadXmlFile(const char16_t* path, const char16_t* schemaLocation,
                                     const char16_t* schemaNamespace) {
    if (!m_initialized || path == nullptr)
        return false;
    try {
        if (!PrepareLoad(schemaLocation, schemaNamespace))
            return false;
        m_parser->parse(path);
    } catch (...) {
        return false;
    }
    return !m_validate || !m_errorHandler->SawErrors();
}

CAnimCoreXmlNode* CAnimCoreXmlReader::GetRootNode() {
    if (!m_initialized)
        return nullptr;
    xercesc::DOMDocument* document = m_parser->getDocument();
    if (document == nullptr || document->getDocumentElement() == nullptr)
        return nullptr;
    return MakeNode(document->getDocumentElement());
}

CAnimCoreXmlNode* CAnimCoreXmlReader::MakeNode(xercesc::DOMNode* node) {
    if (node == nullptr)
        return nullptr;
    m_nodes.push_back(std::make_unique<CAnimCoreXmlNode>(node, *this));
    return m_nodes.back().get();
}

} // namespace AnimationCore::XML
