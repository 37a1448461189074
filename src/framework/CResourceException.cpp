#include "framework/CResourceException.h"

IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)

CResourceException::CResourceException() : CSimpleException(TRUE, AFX_IDS_RESOURCE_EXCEPTION) {}

CResourceException::CResourceException(BOOL bAutoDelete, UINT nResourceID)
    : CSimpleException(bAutoDelete, nResourceID) {}

CResourceException _simpleResourceException(FALSE, AFX_IDS_RESOURCE_EXCEPTION);

void AfxThrowResourceException() {
    throw &_simpleResourceException;
}
