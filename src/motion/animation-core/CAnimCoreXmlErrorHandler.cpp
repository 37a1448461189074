#include "motion/animation-core/CAnimCoreXmlErrorHandler.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace AnimationCore::XML {

void CAnimCoreXmlErrorHandler::Remember(const xercesc::SAXParseException& exception) {
    const XMLCh* systemId = exception.getSystemId();
    m_lastSystemId = systemId != nullptr ? std::u16string(systemId) : std::u16string();
}

void CAnimCoreXmlErrorHandler::warning(const xercesc::SAXParseException& exception) {
    Remember(exception);
}

void CAnimCoreXmlErrorHandler::error(const xercesc::SAXParseException& exception) {
    Remember(exception);
    m_sawErrors = true;
}

void CAnimCoreXmlErrorHandler::fatalError(const xercesc::SAXParseException& exception) {
    Remember(exception);
    m_sawErrors = true;
    throw xercesc::SAXParseException(exception);
}

void CAnimCoreXmlErrorHandler::resetErrors() {
    m_sawErrors = false;
    m_lastSystemId.clear();
}

} // namespace AnimationCore::XML
