#pragma once

#include "framework/exceptions/CSimpleException.h"

class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException();
    CUserException(BOOL bAutoDelete, UINT nResourceID);
};

extern CUserException _simpleUserException;

// Throws a newly allocated user exception: the operation is abandoned and its failure was
// already shown to the user.
[[noreturn]] void AfxThrowUserException();
