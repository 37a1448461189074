#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
class XercesDOMParser;
class SecurityManager;
XERCES_CPP_NAMESPACE_END

namespace AnimationCore::XML {

class CAnimCoreXmlErrorHandler;
class CAnimCoreXmlNode;
class CAnimCoreSchemaResolver;

// Loads one motion XML document into a DOM tree. External DTDs and entities are never fetched and entity
// expansion is bounded, since the text comes from documents, the clipboard and scripts; a validating load
// reads the one schema its caller names and nothing a document names.
class CAnimCoreXmlReader {
public:
    CAnimCoreXmlReader();
    ~CAnimCoreXmlReader();
    CAnimCoreXmlReader(const CAnimCoreXmlReader&) = delete;
    CAnimCoreXmlReader& operator=(const CAnimCoreXmlReader&) = delete;

    bool Initialize(bool validate, const char16_t* schemaLocation);
    bool LoadXmlFile(const char16_t* path, const char16_t* schemaLocation, const char16_t* schemaNamespace);
    bool LoadXmlBuffer(const char16_t* text, std::size_t length, const char16_t* schemaLocation,
                       const char16_t* schemaNamespace);
    CAnimCoreXmlNode* GetRootNode();

    CAnimCoreXmlNode* MakeNode(xercesc::DOMNode* node);

private:
    bool PrepareLoad(const char16_t* schemaLocation, const char16_t* schemaNamespace);

    bool m_initialized = false;
    bool m_validate = false;
    std::unique_ptr<xercesc::XercesDOMParser> m_parser;
    std::unique_ptr<xercesc::SecurityManager> m_securityManager;
    std::unique_ptr<CAnimCoreXmlErrorHandler> m_errorHandler;
    std::unique_ptr<CAnimCoreSchemaResolver> m_schemaResolver;
    std::vector<std::unique_ptr<CAnimCoreXmlNode>> m_nodes;
};

} // namespace AnimationCore::XML
