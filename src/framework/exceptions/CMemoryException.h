#pragma once

#include "framework/exceptions/CSimpleException.h"

class CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    CMemoryException(BOOL bAutoDelete, UINT nResourceID);
};

// The shared memory exception (auto-delete false).
extern CMemoryException _simpleMemoryException;

// Throws the shared memory exception.
[[noreturn]] void AfxThrowMemoryException();
