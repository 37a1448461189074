#pragma once

#include <xercesc/sax/HandlerBase.hpp>

#include <string>

namespace AnimationCore::XML {

// Records whether a parse met errors; a fatal error ends the parse.
class CAnimCoreXmlErrorHandler : public xercesc::HandlerBase {
public:
    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;
    void resetErrors() override;

    bool SawErrors() const { return m_sawErrors; }

private:
    void Remember(const xercesc::SAXParseException& exception);

    bool m_sawErrors = false;
    std::u16string m_lastSystemId;
};

} // namespace AnimationCore::XML
