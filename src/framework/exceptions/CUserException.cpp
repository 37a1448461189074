#include "framework/exceptions/CUserException.h"

IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

CUserException::CUserException() : CSimpleException(TRUE, AFX_IDS_USER_EXCEPTION) {}

CUserException::CUserException(BOOL bAutoDelete, UINT nResourceID)
    : CSimpleException(bAutoDelete, nResourceID) {}

CUserException _simpleUserException(FALSE, AFX_IDS_USER_EXCEPTION);

void AfxThrowUserException() {
    throw new CUserException;
}
