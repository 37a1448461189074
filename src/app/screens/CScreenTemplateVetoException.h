#pragma once

#include "framework/exceptions/CException.h"
#include "imported/coretypes/CString.h"

// A screen template refused an edit. The text is shown to the user unless it is "false", which
// vetoes silently.
class CScreenTemplateVetoException : public CException {
    DECLARE_DYNAMIC(CScreenTemplateVetoException)
public:
    explicit CScreenTemplateVetoException(const CString& message) : CException(TRUE), m_message(message) {}

    const CString& GetMessage() const { return m_message; }

private:
    CString m_message;
};
