#include "utility/xml/PrivateXercesParser.h"

#include "utility/xml/QZErrorHandler.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLString.hpp>

#include <string>

using namespace xercesc;

namespace {

constexpr int kValidationAuto = 2;
constexpr XMLSize_t kMaxDOMMessage = 1024;

std::u16string Text(const XMLCh* text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// The scheme of a URI ("http" of "http://host/x"), empty for a plain path. A single letter is
// taken as a drive, not a scheme.
std::u16string SchemeOf(const std::u16string& uri) {
    for (size_t i = 0; i < uri.size(); ++i) {
        const char16_t c = uri[i];
        if (c == u':')
            return i >= 2 ? uri.substr(0, i) : std::u16string();
        const bool schemeChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
        if (!schemeChar)
            return std::u16string();
    }
    return std::u16string();
}

bool IsFileScheme(const std::u16string& scheme) {
    return scheme.size() == 4 && (scheme[0] | 0x20) == u'f' && (scheme[1] | 0x20) == u'i' &&
           (scheme[2] | 0x20) == u'l' && (scheme[3] | 0x20) == u'e';
}

// The path of a file URL: "file:///a/b" and "file:/a/b" give "/a/b"; "file://host/x" gives none.
bool FileURLPath(const std::u16string& uri, std::u16string& path) {
    std::u16string rest = uri.substr(5);
    if (rest.rfind(u"//", 0) == 0) {
        rest = rest.substr(2);
        const size_t slash = rest.find(u'/');
        if (slash != 0 && !(slash != std::u16string::npos && rest.substr(0, slash) == u"localhost"))
            return false;
        rest = rest.substr(slash);
    }
    path = rest;
    return true;
}

void SetFailure(QZ::XmlError* err, const XMLCh* message) {
    if (err == nullptr)
        return;
    err->status = QZ::XmlError::kParseFailed;
    err->message = message != nullptr ? CString(reinterpret_cast<const char16_t*>(message)) : CString();
}

} // namespace

InputSource* LocalOnlyEntityResolver::resolveEntity(XMLResourceIdentifier* resource) {
    const std::u16string systemID = Text(resource->getSystemId());
    std::u16string base = Text(resource->getBaseURI());
    const std::u16string scheme = SchemeOf(systemID);
    std::u16string path;
    bool local = false;
    if (scheme.empty()) {
        const std::u16string baseScheme = SchemeOf(base);
        local = baseScheme.empty() || (IsFileScheme(baseScheme) && FileURLPath(base, base));
        path = systemID;
    } else if (IsFileScheme(scheme)) {
        local = FileURLPath(systemID, path);
        base.clear();
    }
    if (local && !path.empty()) {
        if (path[0] == u'/' || base.empty())
            return new LocalFileInputSource(path.c_str());
        return new LocalFileInputSource(base.c_str(), path.c_str());
    }
    static const XMLByte kNothing[] = {0};
    return new MemBufInputSource(kNothing, 0, systemID.c_str(), false);
}

PrivateXercesParser::~PrivateXercesParser() = default;

bool PrivateXercesParser::CreateDOMParser() {
    m_parser = std::make_unique<XercesDOMParser>();
    m_parser->setValidationScheme(static_cast<XercesDOMParser::ValSchemes>(kValidationAuto));
    m_parser->setLoadExternalDTD(true);
    m_parser->setDoNamespaces(false);
    m_parser->setDoSchema(false);
    m_parser->setValidationSchemaFullChecking(false);
    m_parser->setCreateEntityReferenceNodes(true);
    m_parser->setXMLEntityResolver(&m_resolver);
    return true;
}

bool PrivateXercesParser::ParseBuffer(const InputSource& source, QZ::XmlError* err) {
    auto handler = std::make_shared<QZErrorHandler>();
    m_parser->setErrorHandler(handler.get());
    if (err != nullptr) {
        err->status = QZ::XmlError::kNoFailure;
        err->errors = handler;
    }
    bool finished = false;
    try {
        m_parser->parse(source);
        finished = true;
    } catch (const SAXException& e) {
        SetFailure(err, e.getMessage());
    } catch (const XMLException& e) {
        SetFailure(err, e.getMessage());
    } catch (const DOMException& e) {
        if (e.getMessage() != nullptr && e.getMessage()[0] != 0) {
            SetFailure(err, e.getMessage());
        } else {
            XMLCh text[kMaxDOMMessage + 1] = {};
            DOMImplementation* impl = DOMImplementation::getImplementation();
            if (impl != nullptr && impl->loadDOMExceptionMsg(e.code, text, kMaxDOMMessage)) {
                SetFailure(err, text);
            } else {
                const std::string fallback = "DOMException " + std::to_string(int(e.code));
                XMLCh* wide = XMLString::transcode(fallback.c_str());
                SetFailure(err, wide);
                XMLString::release(&wide);
            }
        }
    }
    m_parser->setErrorHandler(nullptr);
    return finished;
}
