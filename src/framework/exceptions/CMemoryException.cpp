#include "framework/exceptions/CMemoryException.h"

IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)

CMemoryException::CMemoryException() : CSimpleException(TRUE, 0) {}

CMemoryException::CMemoryException(BOOL bAutoDelete, UINT nResourceID)
    : CSimpleException(bAutoDelete, nResourceID) {}

CMemoryException _simpleMemoryException(FALSE, AFX_IDS_MEMORY_EXCEPTION);

void AfxThrowMemoryException() {
    throw &_simpleMemoryException;
}
