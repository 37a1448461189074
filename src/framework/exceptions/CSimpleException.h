#pragma once

#include "framework/exceptions/CException.h"

// An exception whose message is one numbered string, loaded on first use.
class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    CSimpleException();
    CSimpleException(BOOL bAutoDelete, UINT nResourceID);

    BOOL GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

    UINT m_nResourceID;
    BOOL m_bLoaded;
    unsigned short m_szMessage[128];
};
