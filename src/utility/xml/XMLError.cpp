#include "utility/xml/XMLError.h"

#include "framework/objects/CStringZ.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/xml/XMLTag.h"
#include "utility/xml/XMLUtilities.h"

namespace {

constexpr int kMaxTagText = 80;

const char* MessageLiteral(int code) {
    switch (code) {
    case XMLError::kCDataError:
        return "$$$/IDS_XML_CDATA_ERROR=Unterminated CDATA section";
    case XMLError::kDeclError:
        return "$$$/IDS_XML_DECL_ERROR=Unterminated #{lsaquo}?xml#{rsaquo} declaration";
    case XMLError::kDoctypeError:
        return "$$$/IDS_XML_DOCTYPE_ERROR=Unterminated DOCTYPE declaration";
    case XMLError::kCommentError:
        return "$$$/IDS_XML_COMMENT_ERROR=Unterminated comment";
    case XMLError::kMalformedElement:
        return "$$$/IDS_XML_MALFORMED_ELEMENT=Malformed XML element";
    case XMLError::kOutOfMemory:
        return "$$$/IDS_XML_OUT_OF_MEMORY=Out of memory";
    case XMLError::kAttributeError:
        return "$$$/IDS_XML_ATTRIBUTE_ERROR=Unterminated attribute value";
    case XMLError::kElementError:
        return "$$$/IDS_XML_ELEMENT_ERROR=Unterminated XML element";
    case XMLError::kExpectedAttribute:
        return "$$$/IDS_XML_EXPECTED_ATTRIBUTE=The @0 attribute was not found on the @1 element";
    case XMLError::kExpectedValue:
        return "$$$/IDS_XML_EXPECTED_VALUE=The @0 attribute on the @1 element does not contain @2";
    case XMLError::kUnknownElement:
        return "$$$/IDS_XML_UNKNOWN_ELEMENT=Unknown XML element: %s";
    case XMLError::kIncludeError:
        return "$$$/IDS_XML_INCLUDE_ERROR=Included file not found: %s";
    case XMLError::kExpectedElement:
        return "$$$/IDS_XML_EXPECTED_ELEMENT=A #{lsaquo}%s#{rsaquo} element was expected";
    case XMLError::kExpectedEOF:
        return "$$$/IDS_XML_EXPECTED_EOF=End of file was expected";
    case XMLError::kUnexpectedElement:
        return "$$$/IDS_XML_UNEXPECTED_ELEMENT=Unexpected element encountered: %s";
    case XMLError::kInvalidActionID:
        return "$$$/IDS_XML_INVALID_ACTION_ID=The id attribute must contain a valid action identifier.";
    case XMLError::kExpectedTextNode:
        return "$$$/IDS_XML_EXPECTED_TEXTNODE=Text was expected";
    default:
        return "";
    }
}

CString OrQuestionMark(const unsigned short* text) {
    return text != nullptr ? CString(text) : CString(u"?");
}

} // namespace

void XMLError::AddError(const XMLTag* tag, int code, const unsigned short* encountered,
                        const unsigned short* expected, const unsigned short* expected2) {
    const int line = tag != nullptr ? tag->m_lineNumber : -1;
    CStringZ message;
    message.Format("$$$/IDS_ACTION_LINE_NUMBER=Line %i: ", line + 1);
    CStringZ text;
    if (code == kExpectedAttribute)
        text.ReplaceInString(MessageLiteral(code), OrQuestionMark(expected), OrQuestionMark(encountered));
    else if (code == kExpectedValue)
        text.ReplaceInString(MessageLiteral(code), OrQuestionMark(expected), OrQuestionMark(encountered),
                             OrQuestionMark(expected2));
    else
        text.Format(MessageLiteral(code), OrQuestionMark(encountered).GetAsUniCharStr());
    message += text;
    if (tag != nullptr && tag->m_kind != XMLTag::kCleared) {
        CString tagText = XMLUtilities::XMLTagToString(*tag);
        tagText.Remove('\r');
        tagText.Remove('\n');
        if (tagText.GetLength() > kMaxTagText)
            tagText = tagText.Left(kMaxTagText) + CString(u"...");
        message += u"\n  ";
        message += tagText;
    }
    m_errors.Add(message);
}

CString XMLError::GetReport() const {
    if (m_errors.GetSize() == 0)
        return CString();
    CStringZ report;
    report.LoadString("$$$/IDS_XML_ERRORS=*** XML Parsing Errors ***");
    report += u"\n";
    for (int i = 0; i < m_errors.GetSize(); ++i) {
        if (!m_source.IsEmpty()) {
            report += m_source;
            report += u":\n";
        }
        report += m_errors[i];
        report += u"\n\n";
    }
    return report;
}

// FIXME: posting to the main window as message 0x42A joins with the main frame; until then both
// routes append to the output panel at once.
void XMLError::DumpErrors(bool) const {
    const CString report = GetReport();
    if (!report.IsEmpty())
        ZadozuUtilities::AppendMessageToTrace(report);
}
