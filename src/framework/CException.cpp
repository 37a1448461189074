#include "framework/CException.h"

#include "framework/AfxMessageBox.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/char16.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CException, CObject)

AFX_EXCEPTION_LINK* _afxExceptionContext = nullptr;

CException::CException() : m_bAutoDelete(TRUE) {}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

void CException::Delete() {
    if (m_bAutoDelete) {
        delete this;
    }
}

BOOL CException::GetErrorMessage(unsigned short* lpszError, UINT nMaxError, UINT*) {
    if (lpszError != nullptr && nMaxError != 0) {
        *lpszError = 0;
    }
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
    unsigned short message[512];
    if (GetErrorMessage(message, 512, nullptr)) {
        return AfxMessageBox(message, nType, 0);
    }
    return AfxMessageBox(nMessageID != 0 ? nMessageID : AFX_IDP_NO_ERROR_AVAILABLE, nType, UINT(-1));
}

AFX_EXCEPTION_LINK::AFX_EXCEPTION_LINK() : m_pLinkPrev(_afxExceptionContext), m_pException(nullptr) {
    _afxExceptionContext = this;
}

AFX_EXCEPTION_LINK** AfxGetExceptionContext() {
    return &_afxExceptionContext;
}

void AfxTryCleanup() {
    AFX_EXCEPTION_LINK* link = _afxExceptionContext;
    if (link == nullptr) {
        return;
    }
    if (link->m_pException != nullptr) {
        link->m_pException->Delete();
    }
    _afxExceptionContext = link->m_pLinkPrev;
}

AFX_EXCEPTION_LINK* AfxThrowLastCleanup() {
    AFX_EXCEPTION_LINK* link = _afxExceptionContext;
    if (link != nullptr) {
        link->m_pException = nullptr;
    }
    return link;
}

void AfxFormatFileMessage(unsigned short* lpszError, UINT nMaxError, UINT id,
                          const unsigned short* fileName) {
    if (lpszError == nullptr || nMaxError == 0) {
        return;
    }
    CString name(fileName);
    if (name.IsEmpty()) {
        name.LoadString(AFX_IDS_UNNAMED_FILE);
    }
    CString message;
    message.LoadString(id);
    static const unsigned short kPlaceholder[] = {'%', '1', 0};
    message.Replace(kPlaceholder, name);
    // Cut to the buffer, always terminated.
    const UINT n = std::min(UINT(message.GetLength()), nMaxError - 1);
    std::copy_n(message.GetAsUniCharStr(), n, lpszError);
    lpszError[n] = 0;
}
