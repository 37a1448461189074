#pragma once

#include "utility/xml/XmlNode.h"
#include "utility/xml/XmlParseErrorList.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/sax/InputSource.hpp>

#include <map>
#include <memory>

namespace QZ {

// The one owner of a parsed DOM document, shared by every XmlDocument of it.
class XmlDocumentCleanup {
public:
    XmlDocumentCleanup(xercesc::DOMDocument* document, bool owning)
        : m_document(document), m_owning(owning) {}
    ~XmlDocumentCleanup();
    XmlDocumentCleanup(const XmlDocumentCleanup&) = delete;
    XmlDocumentCleanup& operator=(const XmlDocumentCleanup&) = delete;

    // The live cleanup of a document, or a new owning one recorded in the map.
    static std::shared_ptr<XmlDocumentCleanup> For(xercesc::DOMDocument* document);

    static std::map<xercesc::DOMDocument*, std::weak_ptr<XmlDocumentCleanup>> m_mapping;

private:
    xercesc::DOMDocument* m_document;
    bool m_owning;
};

// A parsed document; copies share it, and the last one releases it.
class XmlDocument : public XmlNode {
public:
    XmlDocument() : XmlDocument(nullptr) {}
    explicit XmlDocument(xercesc::DOMDocument* document);
    XmlDocument& operator=(xercesc::DOMDocument* document);
    XmlDocument(const XmlDocument&) = default;
    XmlDocument& operator=(const XmlDocument&) = default;
    ~XmlDocument() override = default;
    void AssertNodeType() const override {}

    // Colon-separated volume paths ("Disk:Users:a.xml") are turned into POSIX paths first.
    bool LoadFromFile(const unsigned short* path, XmlError* err);
    // UTF-16 text; a length of -1 reads up to the terminator.
    bool LoadFromString(const unsigned short* text, int length, XmlError* err);
    // On failure the document keeps what it had.
    bool LoadFromXercesInputSource(const xercesc::InputSource& source, XmlError* err);

    xercesc::DOMDocument* GetDOMDocument() const { return static_cast<xercesc::DOMDocument*>(m_node); }

private:
    std::shared_ptr<XmlDocumentCleanup> m_cleanup;
};

} // namespace QZ
