#pragma once

#include "framework/exceptions/CSimpleException.h"

class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    CNotSupportedException(BOOL bAutoDelete, UINT nResourceID);
};

extern CNotSupportedException _simpleNotSupportedException;

// Throws the shared not-supported exception.
[[noreturn]] void AfxThrowNotSupportedException();
