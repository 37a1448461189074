#include "framework/exceptions/CArchiveException.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, const unsigned short* lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext != nullptr) {
        *pnHelpContext = AFX_IDP_ARCH_NONE + UINT(m_cause);
    }
    AfxFormatFileMessage(lpszError, nMaxError, AFX_IDP_ARCH_NONE + UINT(m_cause), m_strFileName);
    return TRUE;
}

void AfxThrowArchiveException(int cause, const unsigned short* lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
