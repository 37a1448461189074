#include "framework/exceptions/CSimpleException.h"

#include "imported/coretypes/CString.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSimpleException, CException)

CSimpleException::CSimpleException() : CSimpleException(TRUE, 0) {}

CSimpleException::CSimpleException(BOOL bAutoDelete, UINT nResourceID)
    : CException(bAutoDelete), m_nResourceID(nResourceID), m_bLoaded(FALSE), m_szMessage{} {}

BOOL CSimpleException::GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT*) {
    if (!m_bLoaded) {
        CString text;
        text.LoadString(m_nResourceID);
        const size_t n = std::min<size_t>(size_t(text.GetLength()), std::size(m_szMessage) - 1);
        std::copy_n(text.GetAsUniCharStr(), n, m_szMessage);
        m_szMessage[n] = 0;
        m_bLoaded = TRUE;
    }
    if (lpszError != nullptr && nMaxError != 0) {
        UINT n = 0;
        while (n + 1 < nMaxError && m_szMessage[n] != 0) {
            lpszError[n] = m_szMessage[n];
            ++n;
        }
        lpszError[n] = 0;
    }
    return m_bLoaded;
}
