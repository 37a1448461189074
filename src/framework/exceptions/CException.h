#pragma once

#include "framework/objects/CObject.h"

// The root of the framework's failures. Exceptions are thrown as pointers to their most derived
// class and caught as pointers to a base; an auto-delete object was allocated for one throw and
// is destroyed by Delete, a shared static object (auto-delete false) never.
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);

    // Destroys the object when it was allocated for this throw.
    void Delete();

    // Copies the message into a UTF-16 buffer of maxChars units; false when there is none.
    virtual BOOL GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr);
    // Shows the message with the message-box style; without one, the string nMessageID (58537 when 0).
    // Answers the message box's button.
    virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

// One guarded block of the chain that deletes a caught exception when its block ends.
struct AFX_EXCEPTION_LINK {
    AFX_EXCEPTION_LINK();

    AFX_EXCEPTION_LINK* m_pLinkPrev;
    CException* m_pException; // caught in this block, or null
};

// The innermost guarded block, or null.
extern AFX_EXCEPTION_LINK* _afxExceptionContext;

AFX_EXCEPTION_LINK** AfxGetExceptionContext();
// Ends the innermost block: deletes its caught exception when that is auto-delete, then makes the
// enclosing block innermost.
void AfxTryCleanup();
// Forgets the innermost block's caught exception so that ending the block keeps it; the link or null.
AFX_EXCEPTION_LINK* AfxThrowLastCleanup();

// Framework string identifiers of the exception messages.
constexpr UINT AFX_IDP_NO_ERROR_AVAILABLE = 58537;
constexpr UINT AFX_IDS_NOT_SUPPORTED_EXCEPTION = 58538;
constexpr UINT AFX_IDS_RESOURCE_EXCEPTION = 58539;
constexpr UINT AFX_IDS_MEMORY_EXCEPTION = 58540;
constexpr UINT AFX_IDS_USER_EXCEPTION = 58541;
constexpr UINT AFX_IDP_FILE_NONE = 58544; // + cause
constexpr UINT AFX_IDS_UNNAMED_FILE = 58561;
constexpr UINT AFX_IDP_ARCH_NONE = 61872; // + cause

// (Re)defines the exception message texts in the framework's string table; runs at start-up.
void AfxDefineExceptionMessages();

// The message of `id` with "%1" replaced by the file name (or the unnamed-file text when the name
// is empty), cut into the caller's buffer.
void AfxFormatFileMessage(unsigned short* lpszError, UINT nMaxError, UINT id, const unsigned short* fileName);
