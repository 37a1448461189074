#include "utility/xml/QZErrorHandler.h"

#include <xercesc/sax/SAXParseException.hpp>

#include <cstdint>

namespace {

CString FromXMLCh(const XMLCh* text) {
    return text != nullptr ? CString(reinterpret_cast<const char16_t*>(text)) : CString();
}

} // namespace

void QZErrorHandler::PushError(ParseErrorType type, const xercesc::SAXParseException& exc) {
    ParseError error;
    error.type = type;
    error.message = FromXMLCh(exc.getMessage());
    error.systemID = FromXMLCh(exc.getSystemId());
    error.line = int32_t(exc.getLineNumber());
    error.column = int32_t(exc.getColumnNumber());
    m_errors->push_back(error);
    m_scratch.Empty();
}

void QZErrorHandler::warning(const xercesc::SAXParseException& exc) {
    PushError(kWarning, exc);
}

void QZErrorHandler::error(const xercesc::SAXParseException& exc) {
    PushError(kError, exc);
}

void QZErrorHandler::fatalError(const xercesc::SAXParseException& exc) {
    PushError(kFatalError, exc);
    ++m_fatalCount;
    throw exc;
}

void QZErrorHandler::resetErrors() {
    m_fatalCount = 0;
    m_errors->clear();
    m_scratch.Empty();
}

std::shared_ptr<QZ::IEnumerator<QZ::XmlParseErrorList::ParseError>> QZErrorHandler::GetErrors() {
    return QZ::MakeOwningEnumerator(m_errors);
}
