#pragma once

#include "framework/exceptions/CSimpleException.h"

class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
    CResourceException(BOOL bAutoDelete, UINT nResourceID);
};

extern CResourceException _simpleResourceException;

// Throws the shared resource exception.
[[noreturn]] void AfxThrowResourceException();
