#include "framework/exceptions/CResourceException.h"

// The record names CException as its base: IsKindOf(CSimpleException) is false for it.
IMPLEMENT_DYNAMIC(CResourceException, CException)

CResourceException::CResourceException() : CSimpleException(TRUE, AFX_IDS_RESOURCE_EXCEPTION) {}

CResourceException::CResourceException(BOOL bAutoDelete, UINT nResourceID)
    : CSimpleException(bAutoDelete, nResourceID) {}

CResourceException _simpleResourceException(FALSE, AFX_IDS_RESOURCE_EXCEPTION);

void AfxThrowResourceException() {
    throw &_simpleResourceException;
}
