#include "utility/xml/XmlDocument.h"

#include "imported/coretypes/char16.h"
#include "utility/xml/PrivateXercesParser.h"
#include "utility/xml/XercesInit.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>

using namespace xercesc;

namespace QZ {

std::map<DOMDocument*, std::weak_ptr<XmlDocumentCleanup>> XmlDocumentCleanup::m_mapping;

namespace {

// The name the start-up volume has in colon-separated paths.
constexpr char16_t kStartupVolume[] = u"Macintosh HD";

std::u16string PosixFromVolumePath(std::u16string path) {
    const size_t colon = path.find(u':');
    if (colon == std::u16string::npos || colon == 0)
        return path;
    if (path.compare(0, colon, kStartupVolume) == 0)
        path.erase(0, colon);
    else
        path.insert(0, u"/Volumes/");
    for (char16_t& c : path)
        if (c == u':')
            c = u'/';
    return path;
}

} // namespace

XmlDocumentCleanup::~XmlDocumentCleanup() {
    if (m_document == nullptr)
        return;
    auto it = m_mapping.find(m_document);
    if (it != m_mapping.end() && it->second.expired())
        m_mapping.erase(it);
    if (m_owning)
        m_document->release();
}

std::shared_ptr<XmlDocumentCleanup> XmlDocumentCleanup::For(DOMDocument* document) {
    if (document == nullptr)
        return std::make_shared<XmlDocumentCleanup>(nullptr, false);
    auto it = m_mapping.find(document);
    if (it != m_mapping.end())
        if (auto live = it->second.lock())
            return live;
    auto cleanup = std::make_shared<XmlDocumentCleanup>(document, true);
    m_mapping[document] = cleanup;
    return cleanup;
}

XmlDocument::XmlDocument(DOMDocument* document)
    : XmlNode(document), m_cleanup(XmlDocumentCleanup::For(document)) {}

XmlDocument& XmlDocument::operator=(DOMDocument* document) {
    m_cleanup = XmlDocumentCleanup::For(document);
    m_node = document;
    return *this;
}

bool XmlDocument::LoadFromFile(const unsigned short* path, XmlError* err) {
    if (!XercesInit::Initialize() || path == nullptr)
        return false;
    const std::u16string posix = PosixFromVolumePath(reinterpret_cast<const char16_t*>(path));
    try {
        const LocalFileInputSource source(posix.c_str());
        return LoadFromXercesInputSource(source, err);
    } catch (const XMLException& e) {
        if (err != nullptr) {
            err->status = XmlError::kParseFailed;
            err->message = CString(e.getMessage());
        }
        return false;
    }
}

bool XmlDocument::LoadFromString(const unsigned short* text, int length, XmlError* err) {
    if (!XercesInit::Initialize() || text == nullptr)
        return false;
    const size_t units = length < 0 ? char16_wcslen(text) : size_t(length);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), units * 2, u"string", false);
    source.setEncoding(u"utf-16");
    return LoadFromXercesInputSource(source, err);
}

bool XmlDocument::LoadFromXercesInputSource(const InputSource& source, XmlError* err) {
    if (!XercesInit::Initialize())
        return false;
    PrivateXercesParser parser;
    parser.CreateDOMParser();
    if (!parser.ParseBuffer(source, err))
        return false;
    DOMDocument* document = parser.GetParser()->adoptDocument();
    *this = document;
    return true;
}

} // namespace QZ
