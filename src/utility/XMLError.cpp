#include "utility/XMLError.h"

#include "utility/XMLTag.h"
#include "utility/XMLUtilities.h"
#include "utility/ZadozuUtilities.h"

namespace {

constexpr int kMaxTagText = 80;

const char16_t* MessageLiteral(int code) {
    switch (code) {
    case XMLError::kCDataError:
        return u"$$$/IDS_XML_CDATA_ERROR=Unterminated CDATA section";
    case XMLError::kDeclError:
        return u"$$$/IDS_XML_DECL_ERROR=Unterminated #{lsaquo}?xml#{rsaquo} declaration";
    case XMLError::kDoctypeError:
        return u"$$$/IDS_XML_DOCTYPE_ERROR=Unterminated DOCTYPE declaration";
    case XMLError::kCommentError:
        return u"$$$/IDS_XML_COMMENT_ERROR=Unterminated comment";
    case XMLError::kMalformedElement:
        return u"$$$/IDS_XML_MALFORMED_ELEMENT=Malformed XML element";
    case XMLError::kOutOfMemory:
        return u"$$$/IDS_XML_OUT_OF_MEMORY=Out of memory";
    case XMLError::kAttributeError:
        return u"$$$/IDS_XML_ATTRIBUTE_ERROR=Unterminated attribute value";
    case XMLError::kElementError:
        return u"$$$/IDS_XML_ELEMENT_ERROR=Unterminated XML element";
    case XMLError::kExpectedAttribute:
        return u"$$$/IDS_XML_EXPECTED_ATTRIBUTE=The @0 attribute was not found on the @1 element";
    case XMLError::kExpectedValue:
        return u"$$$/IDS_XML_EXPECTED_VALUE=The @0 attribute on the @1 element does not contain @2";
    case XMLError::kUnknownElement:
        return u"$$$/IDS_XML_UNKNOWN_ELEMENT=Unknown XML element: %s";
    case XMLError::kIncludeError:
        return u"$$$/IDS_XML_INCLUDE_ERROR=Included file not found: %s";
    case XMLError::kExpectedElement:
        return u"$$$/IDS_XML_EXPECTED_ELEMENT=A #{lsaquo}%s#{rsaquo} element was expected";
    case XMLError::kExpectedEOF:
        return u"$$$/IDS_XML_EXPECTED_EOF=End of file was expected";
    case XMLError::kUnexpectedElement:
        return u"$$$/IDS_XML_UNEXPECTED_ELEMENT=Unexpected element encountered: %s";
    case XMLError::kInvalidActionID:
        return u"$$$/IDS_XML_INVALID_ACTION_ID=The id attribute must contain a valid action identifier.";
    case XMLError::kExpectedTextNode:
        return u"$$$/IDS_XML_EXPECTED_TEXTNODE=Text was expected";
    default:
        return u"";
    }
}

void ReplaceFirst(CString& text, const char16_t* token, const CString& value) {
    const int at = text.Find(reinterpret_cast<const unsigned short*>(token));
    if (at < 0)
        return;
    int tokenLength = 0;
    while (token[tokenLength] != 0)
        ++tokenLength;
    text = text.Left(at) + value + text.Mid(at + tokenLength);
}

CString OrQuestionMark(const unsigned short* text) {
    return text != nullptr ? CString(text) : CString(u"?");
}

} // namespace

void XMLError::AddError(const XMLTag* tag, int code, const unsigned short* encountered,
                        const unsigned short* expected, const unsigned short* expected2) {
    const int line = tag != nullptr ? tag->m_lineNumber : -1;
    CString message;
    message.Format(XMLUtilities::LoadLiteral(u"$$$/IDS_ACTION_LINE_NUMBER=Line %i: ").GetAsUniCharStr(), line + 1);
    CString text = XMLUtilities::LoadLiteral(MessageLiteral(code));
    if (code == kExpectedAttribute) {
        ReplaceFirst(text, u"@0", OrQuestionMark(expected));
        ReplaceFirst(text, u"@1", OrQuestionMark(encountered));
    } else if (code == kExpectedValue) {
        ReplaceFirst(text, u"@0", OrQuestionMark(expected));
        ReplaceFirst(text, u"@1", OrQuestionMark(encountered));
        ReplaceFirst(text, u"@2", OrQuestionMark(expected2));
    } else {
        ReplaceFirst(text, u"%s", OrQuestionMark(encountered));
    }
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
    CString report = XMLUtilities::LoadLiteral(u"$$$/IDS_XML_ERRORS=*** XML Parsing Errors ***");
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
