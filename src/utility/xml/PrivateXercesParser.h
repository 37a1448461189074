#pragma once

#include "utility/xml/XmlParseErrorList.h"

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

#include <memory>

// External entities and DTDs may come only from local files; anything that names another scheme
// reads as empty text, so a document never makes the parser reach the network.
class LocalOnlyEntityResolver : public xercesc::XMLEntityResolver {
public:
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;
};

// One DOM parser, set up as the document wrapper drives it.
class PrivateXercesParser {
public:
    PrivateXercesParser() = default;
    ~PrivateXercesParser();
    PrivateXercesParser(const PrivateXercesParser&) = delete;
    PrivateXercesParser& operator=(const PrivateXercesParser&) = delete;

    bool CreateDOMParser();
    // True when the parse finished without an exception; err (when given) gets the status, the
    // message of the exception that ended it and the list of reports.
    bool ParseBuffer(const xercesc::InputSource& source, QZ::XmlError* err);

    xercesc::XercesDOMParser* GetParser() const { return m_parser.get(); }

private:
    std::unique_ptr<xercesc::XercesDOMParser> m_parser;
    LocalOnlyEntityResolver m_resolver;
};
