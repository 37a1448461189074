#include "framework/exceptions/CNotSupportedException.h"

IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)

CNotSupportedException::CNotSupportedException() : CSimpleException(TRUE, AFX_IDS_NOT_SUPPORTED_EXCEPTION) {}

CNotSupportedException::CNotSupportedException(BOOL bAutoDelete, UINT nResourceID)
    : CSimpleException(bAutoDelete, nResourceID) {}

CNotSupportedException _simpleNotSupportedException(FALSE, AFX_IDS_NOT_SUPPORTED_EXCEPTION);

void AfxThrowNotSupportedException() {
    throw &_simpleNotSupportedException;
}
