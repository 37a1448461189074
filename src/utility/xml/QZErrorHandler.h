#pragma once

#include "utility/xml/XmlParseErrorList.h"

#include <xercesc/sax/ErrorHandler.hpp>

#include <list>
#include <memory>

// Records every warning and error of a parse with its line and column; a fatal error is
// recorded and then ends the parse.
class QZErrorHandler : public xercesc::ErrorHandler, public QZ::XmlParseErrorList {
public:
    QZErrorHandler() : m_errors(std::make_shared<std::list<ParseError>>()) {}

    void warning(const xercesc::SAXParseException& exc) override;
    void error(const xercesc::SAXParseException& exc) override;
    void fatalError(const xercesc::SAXParseException& exc) override;
    void resetErrors() override;
    std::shared_ptr<QZ::IEnumerator<ParseError>> GetErrors() override;
    int GetErrorCount() override { return int(m_errors->size()); }

    int GetFatalCount() const { return m_fatalCount; }

private:
    void PushError(ParseErrorType type, const xercesc::SAXParseException& exc);

    int m_fatalCount = 0;
    std::shared_ptr<std::list<ParseError>> m_errors;
    CString m_scratch;
};
